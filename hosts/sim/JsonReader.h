#pragma once
// A small strict JSON reader: the runner's `expect` reads its dumps and its
// script values with it, and the tests read traces and dumps. Object keys
// keep their written order, so a key list compares exactly, and every value
// knows where its text lies in what was read, so a message can quote the
// value as it was written.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace chores::sim {

struct Json {
    // Declared here, defined where Json is whole: a pair holding a Json asks
    // whether a Json can be copied while the pair itself is still being
    // made, and the answer must not need the pair.
    Json();
    Json(const Json&);
    Json(Json&&) noexcept;
    Json& operator=(const Json&);
    Json& operator=(Json&&) noexcept;
    ~Json();

    enum class Type { Null, Bool, Number, String, Array, Object };
    Type type = Type::Null;
    bool b = false;
    double num = 0;
    std::string str;                                  // strings, unescaped
    std::vector<Json> items;                          // arrays
    std::vector<std::pair<std::string, Json>> fields; // objects, in order
    // The value's text in what was read: [begin, end) as byte offsets.
    std::size_t begin = 0, end = 0;

    // The field `key` of an object; null when there is none.
    const Json* get(std::string_view key) const;
    bool has(std::string_view key) const { return get(key) != nullptr; }
    // An object's keys, in their written order.
    std::vector<std::string> keys() const;
};

class JsonReader {
  public:
    // Deeper nesting than this is refused rather than followed.
    static constexpr int kMaxDepth = 200;

    // The value of the whole text, or nothing when it is not exactly one
    // JSON value (surrounding white space allowed).
    static std::optional<Json> parse(std::string_view text);

  private:
    explicit JsonReader(std::string_view t) : t_(t) {}
    void skipSpace();
    bool literal(std::string_view word);
    bool value(Json& v, int depth);
    bool number(Json& v);
    bool string(std::string& out);
    bool hex4(unsigned& code);
    bool array(Json& v, int depth);
    bool object(Json& v, int depth);

    std::string_view t_;
    std::size_t pos_ = 0;
};

} // namespace chores::sim
