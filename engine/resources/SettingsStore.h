#pragma once
// Persistent booleans by key. Writes stay in memory until flush(), which
// writes a temporary file of its own, syncs it and renames it over the old
// one, so a crash never leaves half a file and of two processes flushing at
// once the later rename wins whole. A missing or corrupt file reads as empty.
//
// flush() touches the disk only when the values differ from what this store
// last read from or wrote to its file: screens set and flush the same value
// every time they are built, and each real write costs two syncs (more on
// phone storage). A file that did not read back whole, or is not exactly
// as a flush writes it (a key twice, keys out of order), is rewritten by the
// first flush, changed or not.
#include <functional>
#include <map>
#include <string>

namespace eng {

class SettingsStore {
  public:
    // `path` may be empty: the store then lives in memory only.
    explicit SettingsStore(std::string path = {});

    bool getBool(const std::string& key, bool fallback = false) const;
    void setBool(const std::string& key, bool value);
    // False when the file could not be written. The values stay in memory
    // (and the next flush tries again),
    // and the failure and its reason go to the platform log here, where the
    // reason is known: a caller has nothing to add to it.
    bool flush();
    // Why the last flush failed ("cannot write /home/.../settings.xml.tmp.
    // 4242.0: No space left on device"); empty after one that did not.
    const std::string& lastError() const { return lastError_; }
    const std::string& path() const { return path_; }

    // Observer of every write, for traces.
    std::function<void(const std::string& key, bool value)> onWrite;

  private:
    void load();
    bool failed(const char* step, const std::string& file);
    std::string path_;
    std::string lastError_;
    std::map<std::string, bool> values_;
    // What the file holds as far as this store knows: what it read or last
    // wrote. Unknown (false) while the file is damaged or a write failed.
    std::map<std::string, bool> onDisk_;
    bool onDiskKnown_ = false;
};

} // namespace eng
