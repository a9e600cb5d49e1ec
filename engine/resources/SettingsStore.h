#pragma once
// Persistent booleans by key. Writes stay in memory until flush(), which
// writes a temporary file, syncs it and renames it over the old one, so a
// crash never leaves half a file. A missing or corrupt file reads as empty.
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
    // Returns false when the file could not be written.
    bool flush();
    const std::string& path() const { return path_; }

    // Observer of every write, for traces.
    std::function<void(const std::string& key, bool value)> onWrite;

  private:
    void load();
    std::string path_;
    std::map<std::string, bool> values_;
};

} // namespace eng
