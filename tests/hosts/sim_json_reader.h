#pragma once
// A small strict JSON reader for the runner's tests: it checks that trace
// lines and dumps are well-formed and keeps object keys in their written
// order, so tests can compare key lists exactly.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace chores::sim::test {

struct Json {
    enum class Type { Null, Bool, Number, String, Array, Object };
    Type type = Type::Null;
    bool b = false;
    double num = 0;
    std::string str;
    std::vector<Json> items;                          // arrays
    std::vector<std::pair<std::string, Json>> fields; // objects, in order

    const Json* get(std::string_view key) const {
        for (const auto& [k, v] : fields)
            if (k == key) return &v;
        return nullptr;
    }
    bool has(std::string_view key) const { return get(key) != nullptr; }
    std::vector<std::string> keys() const {
        std::vector<std::string> out;
        for (const auto& f : fields) out.push_back(f.first);
        return out;
    }
};

class JsonReader {
  public:
    // The value of the whole text, or nothing when it is not exactly one
    // JSON value (surrounding white space allowed).
    static std::optional<Json> parse(std::string_view text) {
        JsonReader r(text);
        Json v;
        if (!r.value(v, 0)) return std::nullopt;
        r.skipSpace();
        if (r.pos_ != text.size()) return std::nullopt;
        return v;
    }

  private:
    explicit JsonReader(std::string_view t) : t_(t) {}

    void skipSpace() {
        while (pos_ < t_.size() &&
               (t_[pos_] == ' ' || t_[pos_] == '\n' || t_[pos_] == '\r' || t_[pos_] == '\t'))
            ++pos_;
    }
    bool literal(std::string_view word) {
        if (t_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }
    bool value(Json& v, int depth) {
        if (depth > 200) return false;
        skipSpace();
        if (pos_ >= t_.size()) return false;
        const char c = t_[pos_];
        if (c == '{') return object(v, depth);
        if (c == '[') return array(v, depth);
        if (c == '"') {
            v.type = Json::Type::String;
            return string(v.str);
        }
        if (literal("true")) {
            v.type = Json::Type::Bool;
            v.b = true;
            return true;
        }
        if (literal("false")) {
            v.type = Json::Type::Bool;
            return true;
        }
        if (literal("null")) return true;
        return number(v);
    }
    bool number(Json& v) {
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
        v.type = Json::Type::Number;
        v.num = std::stod(std::string(t_.substr(start, pos_ - start)));
        return true;
    }
    bool string(std::string& out) {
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
            switch (e) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'u': {
                if (pos_ + 4 > t_.size()) return false;
                const unsigned code =
                    static_cast<unsigned>(std::stoul(std::string(t_.substr(pos_, 4)), nullptr, 16));
                pos_ += 4;
                if (code >= 0x80) return false; // the writer escapes only control characters
                out += static_cast<char>(code);
                break;
            }
            default:
                return false;
            }
        }
        return false;
    }
    bool array(Json& v, int depth) {
        v.type = Json::Type::Array;
        ++pos_;
        skipSpace();
        if (pos_ < t_.size() && t_[pos_] == ']') return ++pos_, true;
        for (;;) {
            Json item;
            if (!value(item, depth + 1)) return false;
            v.items.push_back(std::move(item));
            skipSpace();
            if (pos_ >= t_.size()) return false;
            if (t_[pos_] == ']') return ++pos_, true;
            if (t_[pos_++] != ',') return false;
        }
    }
    bool object(Json& v, int depth) {
        v.type = Json::Type::Object;
        ++pos_;
        skipSpace();
        if (pos_ < t_.size() && t_[pos_] == '}') return ++pos_, true;
        for (;;) {
            skipSpace();
            std::string key;
            if (pos_ >= t_.size() || t_[pos_] != '"' || !string(key)) return false;
            skipSpace();
            if (pos_ >= t_.size() || t_[pos_++] != ':') return false;
            Json item;
            if (!value(item, depth + 1)) return false;
            v.fields.emplace_back(std::move(key), std::move(item));
            skipSpace();
            if (pos_ >= t_.size()) return false;
            if (t_[pos_] == '}') return ++pos_, true;
            if (t_[pos_++] != ',') return false;
        }
    }

    std::string_view t_;
    std::size_t pos_ = 0;
};

} // namespace chores::sim::test
