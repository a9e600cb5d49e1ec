#pragma once
// An XML property list read into a small value tree: dictionaries, arrays,
// strings, reals, integers and booleans. Parsing is all or nothing: any
// malformed input (bad XML, a key without a value, a number that does not
// read, nesting deeper than kMaxDepth, a document over kMaxBytes) gives a
// None value, never an exception.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class Plist {
  public:
    enum class Type { None, Dict, Array, String, Real, Integer, Bool };
    // Deeper nesting than this is refused: no real file needs it, and the
    // reader recurses once per level.
    static constexpr int kMaxDepth = 64;
    // Bytes. A larger document is refused unparsed: the tree of one takes
    // several times its size, and no file of ours comes near a megabyte.
    static constexpr std::size_t kMaxBytes = 32u * 1024 * 1024;

    // The top value of the document (the one element inside <plist>).
    static Plist parse(std::string_view xml);

    Plist() = default;
    static Plist makeString(std::string s);
    static Plist makeReal(double v);
    static Plist makeInteger(std::int64_t v);
    static Plist makeBool(bool v);
    static Plist makeArray(std::vector<Plist> items);
    static Plist makeDict(std::vector<std::pair<std::string, Plist>> entries);

    Type type() const { return type_; }
    bool isNone() const { return type_ == Type::None; }

    // Reals, integers and booleans as a number; `fallback` for anything else.
    double number(double fallback = 0.0) const;
    // The text of a string; empty for anything else.
    const std::string& string() const { return text_; }
    // Array items; empty for anything else.
    const std::vector<Plist>& items() const { return items_; }
    // Dictionary entries in file order; empty for anything else.
    const std::vector<std::pair<std::string, Plist>>& entries() const { return entries_; }
    // The value under `key` in a dictionary (the last one when a key repeats),
    // or null.
    const Plist* find(std::string_view key) const;

  private:
    Type type_ = Type::None;
    double real_ = 0.0;
    std::int64_t integer_ = 0;
    std::string text_;
    std::vector<Plist> items_;
    std::vector<std::pair<std::string, Plist>> entries_;
};

} // namespace eng
