#pragma once
// A fresh, empty folder under the system's temporary folder, removed with
// everything in it when the object goes. Each run's settings file lives in
// one, so no run sees another's settings.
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

  private:
    std::string path_;
};

} // namespace chores::sim
