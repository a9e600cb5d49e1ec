#pragma once
// The platform log. Game code writes lines here; hosts route them to the
// console, the phone log or a trace. "Verbose" lines are diagnostics of the
// engine itself (missing assets) and are off unless a host turns them on;
// warnings (assets present but damaged) go to stderr always, once each.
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
// Reports `what` once per distinct text, verbose or not: for damage the user
// must hear about (an asset file present but unusable), where a miss may be
// intended (a folder of art that replaces only some files).
void warnOnce(const std::string& what);
// Forgets what verboseOnce and warnOnce have said.
void resetVerboseOnce();

// A caller's mistake the engine refused, leaving its state as it was. The
// first report under `key` writes "misuse: <what>" to the platform log;
// later ones under the same key are silent, so a mistake made every frame
// is said once. `key` names the call and the kind of mistake
// ("Node::addChild parented"); `what` says what to do instead. Asserts are
// kept for our own broken invariants, never for a caller's mistake.
void misuse(std::string_view key, std::string_view what);
// Forgets which misuse keys have been reported.
void resetMisuse();

} // namespace eng
