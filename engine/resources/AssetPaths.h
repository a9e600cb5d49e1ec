#pragma once
// Where asset files are found. The game names files plainly ("bg.png"); the
// host lists root folders (a user's art first, then the generated pack) and
// a name resolves to the first root that has it. Names are not paths: a name
// with a folder part or ".." never leaves the roots.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class AssetPaths {
  public:
    // Bytes. No image or particle file of ours comes near a megabyte; a file
    // larger than this is damage, and reading it whole would stall the game
    // and fill memory.
    static constexpr std::uintmax_t kMaxFileBytes = 32u * 1024 * 1024;

    struct FileRead {
        std::optional<std::string> bytes; // the whole file; none on failure
        std::string problem;              // why not, e.g. "cannot be opened"; empty when read
    };

    void setRoots(std::vector<std::string> roots) { roots_ = std::move(roots); }
    void addRoot(std::string root) { roots_.push_back(std::move(root)); }
    const std::vector<std::string>& roots() const { return roots_; }

    // Full path of the first root holding `name`, or nothing.
    std::optional<std::string> resolve(const std::string& name) const;
    // Full paths of every root holding `name`, in search order: the first is
    // the one to use, the others stand in when it turns out to be damaged.
    std::vector<std::string> findAll(const std::string& name) const;
    // The bytes of `name` as resolve() finds it, or nothing when it is
    // missing, unreadable or over kMaxFileBytes.
    std::optional<std::string> read(const std::string& name) const;
    // A whole file of at most kMaxFileBytes, or only its first `atMost`
    // bytes; a file over the limit is refused unread either way.
    static FileRead readFile(const std::string& path, std::size_t atMost = kMaxFileBytes);
    // True when `name` is a plain relative name that stays inside a root.
    static bool isSafeName(const std::string& name);

  private:
    std::vector<std::string> roots_;
};

} // namespace eng
