/*
 * Parses an expectation made of a path, an operator and a value, and checks it against a JSON dump
 * or a settings lookup. parseExpectation has PathReader turn the path into a root and a list of
 * steps, finds the operator in kOps and reads the value as a JSON scalar. checkExpectation follows
 * those steps to a value and compares it with the expected one. Both return nullopt on success and
 * a complete message otherwise, so an Expectation is fit for checking only after a parse that
 * returned nullopt.
 */
#include "hosts/sim/Expectation.h"

#include "hosts/common/QuotedText.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace chores::sim {

namespace {

using Compare = Expectation::Compare;
using Root = Expectation::Root;
using host::quotedText;

constexpr struct {
    const char* text;
    Compare compare;
} kOps[] = {
    {"==", Compare::Eq}, {"!=", Compare::Ne}, {"<", Compare::Lt},
    {"<=", Compare::Le}, {">", Compare::Gt},  {">=", Compare::Ge},
};

// Most bytes of a value the failure message shows: a node is a screenful.
constexpr std::size_t kShownMost = 120;

// The characters left out matter as well: '.', '[', ']' and '=' end a name, which is how
// PathReader finds the parts of a path.
bool nameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// An empty string is not a number, although the loop would find nothing wrong with it.
bool allDigits(std::string_view s) {
    for (const char c : s)
        if (c < '0' || c > '9') return false;
    return !s.empty();
}

// Text the failure message can repeat as it stands: no control byte (C1
// included) and nothing that is not UTF-8.
bool plainText(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and would
        // pass for ASCII.
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7F) return false;
            ++i;
            continue;
        }
        const std::size_t n = host::detail::utf8Length(s.substr(i));
        // U+0080 to U+009F, the C1 controls, are encoded as 0xC2 followed by 0x80 to 0x9F. The n
        // == 0 test comes first, so s[i + 1] is read only inside a complete character.
        if (n == 0 || (c == 0xC2 && static_cast<unsigned char>(s[i + 1]) < 0xA0)) return false;
        i += n;
    }
    return true;
}

// Text for a failure message (a value from the dump, a path as written),
// cut to kShownMost bytes on a character boundary, with what a terminal
// should not get escaped.
std::string shownValue(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t n = 1;
        std::string piece;
        if (c >= 0x80) n = host::detail::utf8Length(text.substr(i));
        if (c < 0x80 && c >= 0x20 && c != 0x7F) {
            piece = static_cast<char>(c);
        } else if (n > 1 && !(c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0)) {
            piece = text.substr(i, n);
        } else {
            // Only this one byte is escaped, and reading resumes at the next, so a broken sequence
            // costs no valid text after it.
            n = 1;
            host::detail::appendHex(piece, c);
        }
        // A piece goes in whole or not at all, so neither a character nor an escape is cut in
        // half. With 121 plain letters, 120 are shown, followed by "... (121 bytes)"; that note
        // comes on top of the limit and counts the bytes of the original text.
        if (out.size() + piece.size() > kShownMost) break;
        out += piece;
        i += n;
    }
    if (i < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

const char* typeName(Json::Type t) {
    switch (t) {
    case Json::Type::Null:
        return "null";
    case Json::Type::Bool:
        return "a boolean";
    case Json::Type::Number:
        return "a number";
    case Json::Type::String:
        return "a string";
    case Json::Type::Array:
        return "an array";
    case Json::Type::Object:
        return "an object";
    }
    return "a value";
}

std::optional<double> numberIn(std::string_view s) {
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // Text left over after the number, as in "12px", makes the whole string no number.
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// A search's V against a field: a string by its text, the rest as written.
bool fieldIs(const Json* field, const std::string& text) {
    // A missing field differs from a null one: [KEY=null] matches only where KEY is present.
    if (!field) return false;
    switch (field->type) {
    case Json::Type::String:
        return field->str == text;
    case Json::Type::Number: {
        // Compared by value, so [x=1.0] finds a field written as 1. The search text carries no
        // type: [id=5] matches the number 5 and the string "5" alike.
        const std::optional<double> v = numberIn(text);
        return v && *v == field->num;
    }
    case Json::Type::Bool:
        return text == (field->b ? "true" : "false");
    case Json::Type::Null:
        return text == "null";
    default:
        return false;
    }
}

// Depth first, starting with v itself: an object is tested before anything inside it, and the
// first match wins. The result points into the tree it was given, so it lives only as long as that
// tree.
const Json* search(const Json& v, const PathStep& s) {
    if (v.type == Json::Type::Object && fieldIs(v.get(s.name), s.value)) return &v;
    for (const auto& field : v.fields)
        if (const Json* found = search(field.second, s)) return found;
    for (const Json& item : v.items)
        if (const Json* found = search(item, s)) return found;
    return nullptr;
}

// Reads a path from left to right with i_ as the cursor and writes what it finds straight into
// out_. For example, state.cows[id=3].pos.0 sets the root to State and adds four steps: field
// cows, search id=3, field pos, index 0. On an error out_ may already hold some of the steps.
class PathReader {
  public:
    PathReader(std::string_view path, Expectation& out) : p_(path), out_(out) {}

    std::optional<std::string> read() {
        const std::string_view first = name();
        if (first.empty()) return bad("it must start with a name");
        if (first == "settings") {
            if (!eat('.')) return bad("settings takes one key, as in settings.KEY");
            const std::string_view key = name();
            if (key.empty() || i_ != p_.size()) return bad("settings takes one key, as in settings.KEY");
            out_.root = Root::Settings;
            out_.settingsKey = std::string(key);
            return std::nullopt;
        }
        // "state" itself adds no step, since the walk then starts at the state value; the path
        // "state" alone is therefore complete.
        if (first == "state") {
            out_.root = Root::State;
        } else {
            out_.root = Root::Dump;
            // Here the first name is already a step, looked up as a field of the dump. It stays a
            // Field even when it is all digits.
            out_.steps.push_back(PathStep{PathStep::Kind::Field, std::string(first), 0, {}, i_});
        }
        while (i_ < p_.size()) {
            // When neither '.' nor '[' comes next, no step is read and the check below reports the
            // character: for "a=b", that '=' cannot follow 'a'. That check also ensures the loop
            // cannot spin without moving i_.
            std::optional<std::string> error = eat('.') ? field() : eat('[') ? searchStep() : std::nullopt;
            if (error) return error;
            if (i_ < p_.size() && p_[i_] != '.' && p_[i_] != '[')
                return bad(quotedText(p_.substr(i_, 1)) + " cannot follow " + quotedText(p_.substr(0, i_)));
        }
        return std::nullopt;
    }

  private:
    std::optional<std::string> bad(const std::string& why) const {
        return "expect: " + quotedText(p_) + " is not a path: " + why;
    }

    bool eat(char c) {
        if (i_ >= p_.size() || p_[i_] != c) return false;
        ++i_;
        return true;
    }

    std::string_view name() {
        const std::size_t start = i_;
        while (i_ < p_.size() && nameChar(p_[i_])) ++i_;
        return p_.substr(start, i_ - start);
    }

    std::optional<std::string> field() {
        const std::string_view n = name();
        if (n.empty()) return bad("'.' must be followed by a name or a number");
        // The last member records where the step ends in the path, so that walk() can quote the
        // part already followed.
        PathStep s{PathStep::Kind::Field, std::string(n), 0, {}, i_};
        if (allDigits(n)) {
            // The text is all digits, so the only failure left is a number too large for the
            // index. The name is kept beside the index because walk() uses it when the value turns
            // out to be an object.
            const auto r = std::from_chars(n.data(), n.data() + n.size(), s.index);
            if (r.ec != std::errc()) return bad("item " + quotedText(n) + " is out of range");
            s.kind = PathStep::Kind::Index;
        }
        out_.steps.push_back(std::move(s));
        return std::nullopt;
    }

    std::optional<std::string> searchStep() {
        const char* const form = "a search is [KEY=VALUE]";
        const std::string_view key = name();
        if (key.empty() || !eat('=')) return bad(form);
        std::string value;
        // Quotes let VALUE hold ']', '[' or a quote. The scan takes a backslash together with the
        // character after it, so the middle quote in "a\"b" does not end the string.
        if (i_ < p_.size() && p_[i_] == '"') {
            // A JSON string: up to the first quote no backslash escapes.
            std::size_t j = i_ + 1;
            while (j < p_.size() && p_[j] != '"') j += p_[j] == '\\' ? 2 : 1;
            // Tested with >= because a backslash as the last character moves j one past the end.
            if (j >= p_.size()) return bad("a quoted VALUE is not closed");
            const std::optional<Json> text = JsonReader::parse(p_.substr(i_, j + 1 - i_));
            if (!text) return bad(quotedText(p_.substr(i_, j + 1 - i_)) + " is not a JSON string");
            value = text->str;
            i_ = j + 1;
        } else {
            const std::size_t start = i_;
            while (i_ < p_.size() && p_[i_] != ']' && p_[i_] != '[' && p_[i_] != '"') ++i_;
            // An unquoted VALUE cannot be empty; [KEY=""] searches for empty text.
            if (i_ == start) return bad(form);
            value = std::string(p_.substr(start, i_ - start));
        }
        // Also catches an unquoted VALUE that stopped at '[' or a quote instead of ']'.
        if (!eat(']')) return bad(form);
        out_.steps.push_back(PathStep{PathStep::Kind::Search, std::string(key), 0, std::move(value), i_});
        return std::nullopt;
    }

    std::string_view p_;
    Expectation& out_;
    std::size_t i_ = 0;
};

// Where a path led: the value, or why it led nowhere.
struct Reached {
    const Json* value = nullptr;
    std::string why;
};

// Follows the steps from `at`. prefixEnd is how many bytes of the path have been followed, 0
// standing for the dump itself. For root.children.2 the steps end at 4, 13 and 15, so with two
// children the last step fails with "root.children has 2 items".
Reached walk(const Expectation& e, const Json* at, std::size_t prefixEnd) {
    for (const PathStep& s : e.steps) {
        const std::string prefix =
            prefixEnd ? shownValue(e.path.substr(0, prefixEnd)) : std::string("the dump");
        // Moved on only after the prefix is taken, so a message names the value the step started
        // from, not the step that failed.
        prefixEnd = s.end;
        // A number names a field of an object, an item of an array.
        const bool byName = s.kind == PathStep::Kind::Field || at->type == Json::Type::Object;
        if (s.kind == PathStep::Kind::Search) {
            const Json* found = search(*at, s);
            if (!found)
                return {nullptr,
                        "nothing at or below " + prefix + " has " + shownValue(s.name + "=" + s.value)};
            at = found;
        } else if (byName) {
            if (at->type != Json::Type::Object)
                return {nullptr, prefix + " is " + typeName(at->type) + ", not an object"};
            const Json* next = at->get(s.name);
            if (!next) return {nullptr, prefix + " has no field '" + shownValue(s.name) + "'"};
            at = next;
        } else {
            if (at->type != Json::Type::Array)
                return {nullptr, prefix + " is " + typeName(at->type) + ", not an array"};
            if (s.index >= at->items.size())
                return {nullptr, prefix + " has " + std::to_string(at->items.size()) +
                                     (at->items.size() == 1 ? " item" : " items")};
            at = &at->items[s.index];
        }
    }
    return {at, {}};
}

// The node whose class the trace names as the running screen.
Reached stateObject(const Json& dump) {
    const Json* root = dump.get("root");
    if (!root || root->type != Json::Type::Object) return {nullptr, "no scene is running"};
    // The screen is the first child of the root that has a class; when no child has one, the root
    // itself is used.
    const Json* screen = root;
    if (const Json* children = root->get("children"))
        for (const Json& child : children->items)
            if (child.has("class")) {
                screen = &child;
                break;
            }
    const Json* cls = screen->get("class");
    const std::string name =
        cls && cls->type == Json::Type::String ? shownValue(cls->str) : std::string("the scene");
    const Json* state = screen->get("state");
    if (!state) return {nullptr, name + " has no state"};
    return {state, {}};
}

// Types must agree, so the number 1 never equals the string "1". Numbers are compared as doubles,
// which makes 1 and 1.0 equal.
bool sameValue(const Json& a, const Json& b) {
    if (a.type != b.type) return false;
    switch (a.type) {
    case Json::Type::Null:
        return true;
    case Json::Type::Bool:
        return a.b == b.b;
    case Json::Type::Number:
        return a.num == b.num;
    case Json::Type::String:
        return a.str == b.str;
    default:
        return false; // VALUE is never an array or an object
    }
}

bool holds(Compare c, const Json& actual, const Json& expected) {
    if (c == Compare::Eq) return sameValue(actual, expected);
    // The exact opposite of Eq, so values of different types satisfy !=.
    if (c == Compare::Ne) return !sameValue(actual, expected);
    // An ordering against anything but a number fails. The expected side needs no such test,
    // because parseExpectation refuses these operators with a VALUE that is not a number.
    if (actual.type != Json::Type::Number) return false;
    switch (c) {
    case Compare::Lt:
        return actual.num < expected.num;
    case Compare::Le:
        return actual.num <= expected.num;
    case Compare::Gt:
        return actual.num > expected.num;
    default:
        return actual.num >= expected.num;
    }
}

} // namespace

std::optional<std::string> parseExpectation(std::string_view path, std::string_view op,
                                            std::string_view value, Expectation& out) {
    // Cleared first, so steps from an earlier parse cannot remain in a reused object.
    out = Expectation{};
    for (const std::string_view word : {path, value})
        if (!plainText(word))
            return "expect: " + quotedText(word) + " holds a control character or bytes that are not UTF-8";
    if (std::optional<std::string> error = PathReader(path, out).read()) return error;
    bool knownOp = false;
    for (const auto& o : kOps)
        if (op == o.text) {
            out.compare = o.compare;
            knownOp = true;
        }
    if (!knownOp) return "expect: " + quotedText(op) + " is not one of == != < <= > >=";
    const std::optional<Json> v = JsonReader::parse(value);
    // VALUE is JSON, so a string needs its quotes: a bare cow is refused, "cow" is accepted.
    if (!v || v->type == Json::Type::Array || v->type == Json::Type::Object)
        return "expect: " + quotedText(value) + " is not a JSON number, string, true, false or null";
    if (out.compare != Compare::Eq && out.compare != Compare::Ne && v->type != Json::Type::Number)
        return "expect: " + std::string(op) + " compares numbers, got " + quotedText(value);
    out.expected = *v;
    // The end offsets stored in the steps index into this text, so it must stay exactly the path
    // that was parsed.
    out.path = std::string(path);
    out.op = std::string(op);
    out.value = std::string(value);
    return std::nullopt;
}

// dumpText must be the very text that dump was parsed from: the failure message cuts the actual
// value out of it by the value's begin and end offsets.
std::optional<std::string> checkExpectation(const Expectation& e, const Json& dump, std::string_view dumpText,
                                            const SettingsLookup& settings) {
    // Path and value as written, cut short like what was there instead.
    const std::string expected =
        "expected " + shownValue(e.path) + " " + e.op + " " + shownValue(e.value) + ", got ";
    if (e.root == Root::Settings) {
        // With no lookup, or no answer for the key, the actual value becomes null, so settings.KEY
        // == null holds for such a key.
        const std::optional<bool> v = settings ? settings(e.settingsKey) : std::nullopt;
        Json actual;
        actual.type = v ? Json::Type::Bool : Json::Type::Null;
        actual.b = v.value_or(false);
        if (holds(e.compare, actual, e.expected)) return std::nullopt;
        return expected + (v ? (*v ? "true" : "false") : "null");
    }
    // The walk starts with "state" already followed, so an error at the first step reads "state
    // has no field ..." and not "the dump has ...".
    constexpr std::size_t kStateEnd = std::string_view("state").size();
    Reached r = e.root == Root::State ? stateObject(dump) : Reached{&dump, {}};
    // If the state was not found, r keeps the reason given by stateObject.
    if (r.value) r = walk(e, r.value, e.root == Root::State ? kStateEnd : 0);
    // A path that leads nowhere fails under every operator, != included, so a misspelled path
    // cannot pass as "not equal".
    if (!r.value) return expected + "nothing: " + r.why;
    if (holds(e.compare, *r.value, e.expected)) return std::nullopt;
    return expected + shownValue(dumpText.substr(r.value->begin, r.value->end - r.value->begin));
}

} // namespace chores::sim
