#include "engine/resources/SettingsStore.h"

#include "engine/core/Log.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

namespace eng {

namespace {

// File layout, one record per line, every line ending in '\n':
//   chores-settings 1
//   1 <key>        (true)
//   0 <key>        (false)
// Keys are escaped ("\\" for a backslash, "\n" for a newline) so that any
// key, spaces and all, fits on one line and reads back unchanged.
constexpr std::string_view kHeader = "chores-settings 1\n";

std::string escapeKey(const std::string& key) {
    std::string out;
    out.reserve(key.size());
    for (char c : key) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

std::optional<std::string> unescapeKey(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) return std::nullopt;
        if (text[i] == '\\')
            out += '\\';
        else if (text[i] == 'n')
            out += '\n';
        else
            return std::nullopt;
    }
    return out;
}

// Everything or nothing: one bad line means the file is not ours (or was
// damaged), and half a set of settings is worse than defaults.
std::optional<std::map<std::string, bool>> parse(std::string_view text) {
    if (text.substr(0, kHeader.size()) != kHeader) return std::nullopt;
    text.remove_prefix(kHeader.size());
    std::map<std::string, bool> values;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) return std::nullopt; // cut short
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (line.size() < 2 || (line[0] != '0' && line[0] != '1') || line[1] != ' ') return std::nullopt;
        auto key = unescapeKey(line.substr(2));
        if (!key) return std::nullopt;
        values[std::move(*key)] = line[0] == '1';
    }
    return values;
}

bool writeAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename itself durable. Some file systems cannot sync a folder and
// say EINVAL; the rename has happened there all the same.
bool syncFolder(const std::string& file) {
    std::filesystem::path folder = std::filesystem::path(file).parent_path();
    if (folder.empty()) folder = std::filesystem::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    const int err = errno;
    ::close(fd);
    errno = err;
    return ok;
}

// Opens a temporary file beside `file` that no other writer has open: two
// players of one user share the settings file, and a name they both wrote
// into would mix their bytes. Beside it, so the rename stays inside one file
// system. The name holds the process id and a count; one left by a crashed
// process whose id came round again is stepped over.
int openAside(const std::string& file, std::string& name) {
    static std::atomic<unsigned> count{0};
    const std::string stem = file + ".tmp." + std::to_string(::getpid()) + ".";
    for (int tries = 0; tries < 100; ++tries) {
        name = stem + std::to_string(count++);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The file as a flush writes `values`: the header, then one line a key in
// key order.
std::string fileText(const std::map<std::string, bool>& values) {
    std::string text(kHeader);
    for (const auto& [key, value] : values) {
        text += value ? "1 " : "0 ";
        text += escapeKey(key);
        text += '\n';
    }
    return text;
}

} // namespace

SettingsStore::SettingsStore(std::string path) : path_(std::move(path)) {
    load();
}

void SettingsStore::load() {
    values_.clear();
    onDisk_.clear();
    // No file: the defaults are what it would hold.
    onDiskKnown_ = true;
    if (path_.empty()) return;
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec) && !ec) return;
    onDiskKnown_ = false;
    if (!std::filesystem::is_regular_file(path_, ec)) return;
    std::ifstream in(path_, std::ios::binary);
    if (!in) return;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return;
    if (auto values = parse(text)) {
        values_ = std::move(*values);
        onDisk_ = values_;
        // Only a file exactly as a flush would write it counts as known: one
        // that reads but holds a key twice or out of order is written afresh
        // by the first flush, so the file always ends in the one form.
        onDiskKnown_ = text == fileText(values_);
    }
}

bool SettingsStore::getBool(const std::string& key, bool fallback) const {
    const auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

void SettingsStore::setBool(const std::string& key, bool value) {
    values_[key] = value;
    if (onWrite) onWrite(key, value);
}

bool SettingsStore::flush() {
    lastError_.clear();
    if (path_.empty()) return true; // in memory only: nothing to lose
    if (onDiskKnown_ && values_ == onDisk_) return true;

    const std::string text = fileText(values_);

    // Write aside, sync, then rename over the old file: a crash at any point
    // leaves either the old file or the new one, never a mix. Each writer has
    // a file aside of its own, so when two flush at once the one that renames
    // last wins, whole.
    std::string tmp;
    const int fd = openAside(path_, tmp);
    if (fd < 0) return failed("cannot create", tmp);
    std::string why; // the first step that failed, and errno just after it
    int err = 0;
    const auto fail = [&](const char* step) {
        if (!why.empty()) return;
        err = errno;
        why = step;
    };
    if (!writeAll(fd, text))
        fail("cannot write");
    else if (::fsync(fd) != 0)
        fail("cannot sync");
    if (::close(fd) != 0) fail("cannot close");
    if (why.empty() && ::rename(tmp.c_str(), path_.c_str()) != 0) fail("cannot rename");
    if (!why.empty()) {
        ::unlink(tmp.c_str());
        errno = err;
        return failed(why.c_str(), tmp);
    }
    // Until the rename is durable too, the next flush writes again.
    if (!syncFolder(path_)) return failed("written, but cannot sync the folder of", path_);
    onDisk_ = values_;
    onDiskKnown_ = true;
    return true;
}

// The values stay in memory, but the next launch will not see them and
// nobody else can tell: so it goes to the platform log, with the system's
// reason. Reads errno, so nothing may run between the failing call and this.
bool SettingsStore::failed(const char* step, const std::string& file) {
    const int err = errno;
    lastError_ = std::string(step) + " " + file + ": " + std::strerror(err);
    log("settings: flush failed: %s", lastError_.c_str());
    return false;
}

} // namespace eng
