#pragma once
// The platform log. Game code writes lines here; hosts route them to the
// console, the phone log or a trace. "Verbose" lines are diagnostics of the
// engine itself (missing assets) and are off unless a host turns them on.
#include <functional>
#include <string>
#include <string_view>

namespace eng {

using LogSink = std::function<void(std::string_view line)>;

// Formats like printf and writes one line to the platform log.
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void setLogSink(LogSink sink);

void setVerbose(bool on);
bool verbose();
// Reports `what` once per distinct text while verbose; silent otherwise.
void verboseOnce(const std::string& what);
void resetVerboseOnce();

} // namespace eng
