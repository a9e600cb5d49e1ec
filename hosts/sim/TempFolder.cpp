#include "hosts/sim/TempFolder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace chores::sim {

namespace {

constexpr const char* kOwnerFile = "owner";
constexpr std::size_t kUniqueChars = 6; // mkdtemp's XXXXXX

// PREFIX-XXXXXX, with the six letters and digits mkdtemp puts there.
bool isFolderName(std::string_view name, const std::string& prefix) {
    if (name.size() != prefix.size() + 1 + kUniqueChars || name.substr(0, prefix.size()) != prefix ||
        name[prefix.size()] != '-')
        return false;
    const std::string_view unique = name.substr(prefix.size() + 1);
    return std::all_of(unique.begin(), unique.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

std::string tempBase() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    return ec ? std::string("/tmp") : base.string();
}

// Marks a locked folder as a run's: the process id is for a person looking.
bool writeOwner(const std::string& folder) {
    const std::string file = folder + "/" + kOwnerFile;
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const std::string text = "chores-sim run, process " + std::to_string(::getpid()) + "\n";
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return ::close(fd) == 0 && ok;
}

} // namespace

void TempFolder::removeStale(const std::string& base, const std::string& prefix) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(base, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!isFolderName(name, prefix)) continue;
        const std::string folder = it->path().string();
        // O_NOFOLLOW: a link of that name is never followed to what it names.
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        const bool marked = ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() &&
                            ::faccessat(fd, kOwnerFile, F_OK, AT_SYMLINK_NOFOLLOW) == 0;
        // Held through the removal, so two starts at once do not both remove.
        if (marked && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            std::error_code removing;
            std::filesystem::remove_all(folder, removing);
        }
        ::close(fd);
    }
}

TempFolder::TempFolder(const std::string& prefix) {
    const std::string base = tempBase();
    removeStale(base, prefix);
    std::string templ = base + "/" + prefix + "-" + std::string(kUniqueChars, 'X');
    if (!::mkdtemp(templ.data())) return;
    path_ = templ;
    // Without the lock the folder works all the same, but is not marked, so
    // a killed run leaves it behind rather than risk another's.
    lock_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock_ >= 0 && ::flock(lock_, LOCK_EX | LOCK_NB) == 0) writeOwner(path_);
}

TempFolder::~TempFolder() {
    if (!path_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    if (lock_ >= 0) ::close(lock_);
}

} // namespace chores::sim
