/*
 * Gets spoken prompts from the espeak-ng program. One function searches PATH for it; another runs
 * it as a child process that writes a scratch WAV file, waits for it to end, reads the clip back,
 * trims the quiet at both ends and deletes the file. Failures come back as an empty path or no
 * clip.
 */
#include "tools/assets/Speech.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

extern char** environ;

namespace tools {

std::string Speech::findEspeak() {
    const char* path = std::getenv("PATH");
    if (!path) return {};
    std::string all(path);
    std::size_t start = 0;
    // For "/bin:/usr/bin", 13 characters long, start goes 0, 5, 14 and the loop ends.
    while (start <= all.size()) {
        std::size_t end = all.find(':', start);
        if (end == std::string::npos) end = all.size();
        const std::string dir = all.substr(start, end - start);
        start = end + 1;
        // Empty entries, which traditionally mean the current directory, are skipped.
        if (dir.empty()) continue;
        const std::string candidate = dir + "/espeak-ng";
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

void Speech::trimSilence(PcmClip& clip, float threshold) {
    auto& s = clip.mono;
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    // Relative to the clip's own peak: 0.02 of a peak of 0.5 cuts at 0.01.
    const float limit = threshold * peak;
    std::size_t first = 0, last = s.size();
    while (first < s.size() && std::fabs(s[first]) <= limit) ++first;
    while (last > first && std::fabs(s[last - 1]) <= limit) --last;
    if (first >= last) return; // all quiet: leave it as it is
    const auto margin = static_cast<std::size_t>(kMarginSeconds * clip.rate);
    // Compared first, since an unsigned subtraction below zero would wrap round. At 22050 Hz the
    // margin is 661 samples.
    first = first > margin ? first - margin : 0;
    last = std::min(s.size(), last + margin);
    s = std::vector<float>(s.begin() + static_cast<std::ptrdiff_t>(first),
                           s.begin() + static_cast<std::ptrdiff_t>(last));
}

std::optional<PcmClip> Speech::speak(const std::string& espeak, const std::string& text,
                                     const std::string& scratchWav) {
    if (espeak.empty() || text.empty()) return std::nullopt;
    // A friendly voice for small children: US English, female variant,
    // a little slower and higher than the default.
    std::vector<std::string> args{espeak, "-v", "en-us+f3", "-s", "135", "-p", "60", "-w", scratchWav, text};
    // These pointers lead into the strings of args, which must stay unchanged until the spawn; the
    // list has to end with a null.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, espeak.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error code instead of setting errno.
    if (rc != 0) return std::nullopt;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        // A signal can interrupt the wait, which is then simply repeated.
        if (errno != EINTR) return std::nullopt;
    }
    std::optional<PcmClip> clip;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) clip = WavFile::read(scratchWav);
    if (clip) trimSilence(*clip);
    std::error_code ec;
    // The error_code form does not throw, so a file that was never written does no harm.
    std::filesystem::remove(scratchWav, ec);
    return clip;
}

} // namespace tools
