#pragma once
// What every fuzz target shares: a check that stops the run with a message
// (libFuzzer keeps the input that made it), and a scratch folder for the
// readers that only take files.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <signal.h>
#include <unistd.h>

namespace chores::fuzz {

[[noreturn]] inline void fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", file, line, what);
    std::abort();
}

#define FUZZ_CHECK(cond)                                                                                     \
    do {                                                                                                     \
        if (!(cond)) ::chores::fuzz::fail(#cond, __FILE__, __LINE__);                                        \
    } while (0)

// One folder per fuzzing process, in memory when the machine has /dev/shm
// (every input is written and read back, and some readers sync), removed
// when the process ends. A process that crashed (as fuzzing processes do)
// left its folder behind; the next one removes those of processes gone.
class Scratch {
  public:
    static const Scratch& get() {
        static const Scratch s;
        return s;
    }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

  private:
    static constexpr std::string_view kPrefix = "chores-fuzz-";

    Scratch() {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? "/dev/shm"
                                               : std::filesystem::temp_directory_path(ec);
        removeStale(base);
        std::string pattern =
            (base / (std::string(kPrefix) + std::to_string(::getpid()) + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) fail("cannot make a scratch folder", __FILE__, __LINE__);
        path_ = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }

    // chores-fuzz-<pid>-XXXXXX of a process that no longer runs.
    static void removeStale(const std::filesystem::path& base) {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(base, ec)) {
            const std::string name = e.path().filename().string();
            if (name.rfind(kPrefix, 0) != 0) continue;
            const long pid = std::strtol(name.c_str() + kPrefix.size(), nullptr, 10);
            if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
                std::filesystem::remove_all(e.path(), ec);
        }
    }

    std::string path_;
};

inline void writeFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    FUZZ_CHECK(!out.fail());
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace chores::fuzz
