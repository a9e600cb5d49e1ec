/*
 * Formats log lines for one replaceable sink and remembers, in two separate sets, which
 * diagnostics were already given. log and misuse go through the sink; verboseOnce and warnOnce
 * write straight to stderr.
 */
#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <unordered_set>

namespace eng {

namespace {
LogSink& sink() {
    static LogSink s;
    return s;
}
bool gVerbose = false;
std::unordered_set<std::string>& seen() {
    static std::unordered_set<std::string> s;
    return s;
}
std::unordered_set<std::string>& misuseSeen() {
    static std::unordered_set<std::string> s;
    return s;
}
} // namespace

void log(const char* fmt, ...) {
    // A longer line is cut to 1023 characters; with no sink set it is dropped.
    char buf[1024];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    if (sink()) sink()(buf);
}

void setLogSink(LogSink s) {
    sink() = std::move(s);
}
void setVerbose(bool on) {
    gVerbose = on;
}
bool verbose() {
    return gVerbose;
}

void verboseOnce(const std::string& what) {
    // The verbose test comes first, so text met while verbose is off is not marked as said.
    if (!gVerbose || !seen().insert(what).second) return;
    std::fprintf(stderr, "[assets] %s\n", what.c_str());
}

void warnOnce(const std::string& what) {
    // The prefix keeps a warning distinct from a verbose line of the same text in the shared set.
    if (!seen().insert("warning: " + what).second) return;
    std::fprintf(stderr, "[assets] warning: %s\n", what.c_str());
}

void resetVerboseOnce() {
    seen().clear();
}

void misuse(std::string_view key, std::string_view what) {
    if (!misuseSeen().emplace(key).second) return;
    log("misuse: %.*s", static_cast<int>(what.size()), what.data());
}

void resetMisuse() {
    misuseSeen().clear();
}

} // namespace eng
