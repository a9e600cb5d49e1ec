#pragma once
// The settings file between visits. The game reads and writes it in the
// page's memory file system like any file; the browser's local storage keeps
// its text. What was stored is put in place before the game starts, and
// after each frame a file that changed (the store renames a new one over the
// old at every flush) is stored again.
//
// Storage the browser refuses (a browser set to keep no site data) or that
// is full is said once in the log; the settings then last as long as the
// page, and the game plays on.
#include <string>
#include <sys/types.h>

namespace chores::web {

class WebStorage {
  public:
    // `path` is the settings file; its folder is made when missing, and
    // what the browser kept is written to it.
    explicit WebStorage(std::string path);
    const std::string& path() const { return path_; }
    // Stores the file when it changed since the last call. The first call
    // also says when the browser refused to give back what it kept (the
    // log is the game's by then).
    void sync();

  private:
    struct Stamp {
        ino_t inode = 0;
        off_t size = -1;
        bool operator==(const Stamp&) const = default;
    };
    Stamp stamp() const;

    std::string path_;
    Stamp stored_;
    bool refused_ = false; // the storage could not be read at all
    bool said_ = false;    // a refusal has been logged
};

} // namespace chores::web
