/*
 * Parses text by recursive descent into a tree of Json values. parse starts value at depth 0;
 * value picks a reader by the first character, and array and object call it again one level
 * deeper. All share the cursor pos_, which only moves forward. Apart from literal, a trial match
 * that leaves the cursor alone on a mismatch, a reader that returns false ends the whole parse,
 * and parse then returns nothing.
 */
#include "hosts/sim/JsonReader.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace chores::sim {

namespace {

// U+00E9 takes the two-byte form, C3 A9. Surrogate halves must not get here: string joins or
// refuses them first, and the largest pair it can join is 0x10FFFF, which four bytes hold.
void appendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

Json::Json() = default;
Json::Json(const Json&) = default;
Json::Json(Json&&) noexcept = default;
Json& Json::operator=(const Json&) = default;
Json& Json::operator=(Json&&) noexcept = default;
Json::~Json() = default;

// Linear search, where the first of duplicate keys wins. The reader leaves fields empty for a
// value that isn't an object, so the answer there is null.
const Json* Json::get(std::string_view key) const {
    for (const auto& [k, v] : fields)
        if (k == key) return &v;
    return nullptr;
}

std::vector<std::string> Json::keys() const {
    std::vector<std::string> out;
    for (const auto& f : fields) out.push_back(f.first);
    return out;
}

std::optional<Json> JsonReader::parse(std::string_view text) {
    JsonReader r(text);
    Json v;
    if (!r.value(v, 0)) return std::nullopt;
    r.skipSpace();
    // Refuses leftovers, such as the 2 in "1 2" or the x in "truex".
    if (r.pos_ != text.size()) return std::nullopt;
    return v;
}

void JsonReader::skipSpace() {
    while (pos_ < t_.size() && (t_[pos_] == ' ' || t_[pos_] == '\n' || t_[pos_] == '\r' || t_[pos_] == '\t'))
        ++pos_;
}

// Near the end of the text substr gives a shorter piece, which can't match. pos_ moves only on a
// match, so value can try one word after another.
bool JsonReader::literal(std::string_view word) {
    if (t_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
}

// v has to be a fresh Json: null sets no type, false sets no b, and str, items and fields are
// appended to. Leading space is skipped before begin is taken, so " 12 " gives [1, 3).
bool JsonReader::value(Json& v, int depth) {
    if (depth > kMaxDepth) return false;
    skipSpace();
    if (pos_ >= t_.size()) return false;
    v.begin = pos_;
    const char c = t_[pos_];
    bool ok = false;
    if (c == '{') {
        ok = object(v, depth);
    } else if (c == '[') {
        ok = array(v, depth);
    } else if (c == '"') {
        v.type = Json::Type::String;
        ok = string(v.str);
    } else if (literal("true")) {
        v.type = Json::Type::Bool;
        v.b = true;
        ok = true;
    } else if (literal("false")) {
        v.type = Json::Type::Bool;
        ok = true;
    } else if (literal("null")) {
        ok = true;
    } else {
        ok = number(v);
    }
    v.end = pos_;
    return ok;
}

// The grammar is walked by hand first because from_chars takes forms JSON forbids, such as 01, 5.
// or inf. In 01 the walk stops after the 0, and the caller refuses the 1.
bool JsonReader::number(Json& v) {
    const std::size_t start = pos_;
    if (pos_ < t_.size() && t_[pos_] == '-') ++pos_;
    auto digits = [&] {
        const std::size_t s = pos_;
        while (pos_ < t_.size() && t_[pos_] >= '0' && t_[pos_] <= '9') ++pos_;
        return pos_ > s;
    };
    if (pos_ < t_.size() && t_[pos_] == '0')
        ++pos_;
    else if (!digits())
        return false;
    if (pos_ < t_.size() && t_[pos_] == '.') {
        ++pos_;
        if (!digits()) return false;
    }
    if (pos_ < t_.size() && (t_[pos_] == 'e' || t_[pos_] == 'E')) {
        ++pos_;
        if (pos_ < t_.size() && (t_[pos_] == '+' || t_[pos_] == '-')) ++pos_;
        if (!digits()) return false;
    }
    // from_chars, not stod: no locale, no exception, and a number too large
    // for a double is refused instead of read as infinity.
    const char* first = t_.data() + start;
    const char* last = t_.data() + pos_;
    const auto r = std::from_chars(first, last, v.num);
    if (r.ec != std::errc() || r.ptr != last || !std::isfinite(v.num)) return false;
    v.type = Json::Type::Number;
    return true;
}

bool JsonReader::hex4(unsigned& code) {
    if (pos_ + 4 > t_.size()) return false;
    const char* first = t_.data() + pos_;
    const auto r = std::from_chars(first, first + 4, code, 16);
    // from_chars accepts neither a sign nor a 0x prefix here and may stop early, so reaching first
    // + 4 proves four hex digits.
    if (r.ec != std::errc() || r.ptr != first + 4) return false;
    pos_ += 4;
    return true;
}

// Callers have checked that pos_ is on the opening quote. On success pos_ is past the closing one;
// running out of text first is a failure.
bool JsonReader::string(std::string& out) {
    ++pos_; // opening quote
    while (pos_ < t_.size()) {
        const auto c = static_cast<unsigned char>(t_[pos_++]);
        if (c == '"') return true;
        if (c < 0x20) return false;
        if (c != '\\') {
            out += static_cast<char>(c);
            continue;
        }
        if (pos_ >= t_.size()) return false;
        const char e = t_[pos_++];
        constexpr std::pair<char, char> kEscapes[] = {{'"', '"'},  {'\\', '\\'}, {'/', '/'},  {'n', '\n'},
                                                      {'r', '\r'}, {'t', '\t'},  {'b', '\b'}, {'f', '\f'}};
        bool simple = false;
        for (const auto& [name, ch] : kEscapes)
            if (e == name) {
                out += ch;
                simple = true;
            }
        if (simple) continue;
        if (e != 'u') return false;
        unsigned cp = 0;
        if (!hex4(cp)) return false;
        if (cp >= 0xDC00 && cp <= 0xDFFF) return false; // a second half alone
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            // A character beyond U+FFFF comes as two halves, high then low.
            unsigned low = 0;
            if (!literal("\\u") || !hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUtf8(out, cp);
    }
    return false;
}

bool JsonReader::array(Json& v, int depth) {
    v.type = Json::Type::Array;
    ++pos_;
    skipSpace();
    if (pos_ < t_.size() && t_[pos_] == ']') return ++pos_, true;
    for (;;) {
        Json item;
        // After a comma a value must follow, so [1,] fails here: ] starts none.
        if (!value(item, depth + 1)) return false;
        v.items.push_back(std::move(item));
        skipSpace();
        if (pos_ >= t_.size()) return false;
        if (t_[pos_] == ']') return ++pos_, true;
        if (t_[pos_++] != ',') return false;
    }
}

bool JsonReader::object(Json& v, int depth) {
    v.type = Json::Type::Object;
    ++pos_;
    skipSpace();
    if (pos_ < t_.size() && t_[pos_] == '}') return ++pos_, true;
    for (;;) {
        skipSpace();
        std::string key;
        // This also refuses a trailing comma, since } is not a quote.
        if (pos_ >= t_.size() || t_[pos_] != '"' || !string(key)) return false;
        skipSpace();
        if (pos_ >= t_.size() || t_[pos_++] != ':') return false;
        Json item;
        if (!value(item, depth + 1)) return false;
        // Duplicate keys are all kept, in order.
        v.fields.emplace_back(std::move(key), std::move(item));
        skipSpace();
        if (pos_ >= t_.size()) return false;
        if (t_[pos_] == '}') return ++pos_, true;
        if (t_[pos_++] != ',') return false;
    }
}

} // namespace chores::sim
