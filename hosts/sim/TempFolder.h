#pragma once
// A fresh, empty folder under the system's temporary folder, removed with
// everything in it when the object goes. Each run's settings file lives in
// one, so no run sees another's settings.
//
// A run that is killed cannot remove its folder, so the next one does. While
// a folder is in use its process holds a lock on it, which the kernel drops
// when that process ends, however it ends; making a folder first removes the
// unheld ones of its prefix. Only folders that are surely a dead run's go:
//   - named PREFIX-XXXXXX, as mkdtemp names them (not a link, not a file);
//   - owned by this user;
//   - holding the file "owner", which a run writes only once it holds the
//     lock, so a folder another run has just made is never taken for dead;
//   - and not locked by anyone.
// A lock rather than a recorded process id: an id comes round again, and
// another container sharing /tmp sees other ids, so "that process is gone"
// could remove a live run's folder; the lock cannot be wrong that way.
#include <string>

namespace chores::sim {

class TempFolder {
  public:
    explicit TempFolder(const std::string& prefix = "chores-sim");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Empty when no folder could be made.
    const std::string& path() const { return path_; }

    // Removes the folders of dead runs named `prefix`-XXXXXX in `base`, as
    // above; what cannot be read or removed stays.
    static void removeStale(const std::string& base, const std::string& prefix);

  private:
    std::string path_;
    int lock_ = -1; // open on the folder, holding its lock
};

} // namespace chores::sim
