#pragma once
// Where asset files are found. The game names files plainly ("bg.png"); the
// host lists root folders (a user's art first, then the generated pack) and
// a name resolves to the first root that has it. Names are not paths: a name
// with a folder part or ".." never leaves the roots.
#include <optional>
#include <string>
#include <vector>

namespace eng {

class AssetPaths {
  public:
    void setRoots(std::vector<std::string> roots) { roots_ = std::move(roots); }
    void addRoot(std::string root) { roots_.push_back(std::move(root)); }
    const std::vector<std::string>& roots() const { return roots_; }

    // Full path of the first root holding `name`, or nothing.
    std::optional<std::string> resolve(const std::string& name) const;
    // The file's bytes, or nothing when it is missing or unreadable.
    std::optional<std::string> read(const std::string& name) const;
    // True when `name` is a plain relative name that stays inside a root.
    static bool isSafeName(const std::string& name);

  private:
    std::vector<std::string> roots_;
};

} // namespace eng
