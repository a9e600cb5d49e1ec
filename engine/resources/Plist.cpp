/*
 * Turns property list text into a tree of Plist values and answers lookups in it. parse() has
 * tinyxml2 build the document, steps inside <plist> and hands the one value there to readValue(),
 * which calls itself for array items and goes through readDict() for dictionaries. A nullopt at
 * any depth is passed straight up, so one bad leaf makes the whole result None rather than a
 * partial tree. Each make function sets the type tag and the one field that type uses, leaving the
 * others at their defaults.
 */
#include "engine/resources/Plist.h"

#include <tinyxml2.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace eng {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Null text, which tinyxml2 gives for an element without text, counts as empty. The view points
// into the caller's text, so it must not outlive it.
std::string_view trimmed(const char* text) {
    std::string_view s = text ? text : "";
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// strtod/strtoll need a terminated buffer and must consume all of it, so
// "12abc" or "" is a broken value rather than a silent 12 or 0.
std::optional<double> readReal(const char* text) {
    const std::string s(trimmed(text));
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // "nan" and "inf" read as numbers but would poison every sum they meet.
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<std::int64_t> readInteger(const char* text) {
    const std::string s(trimmed(text));
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an older ERANGE would
    // refuse a good number.
    errno = 0;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    if (end != s.c_str() + s.size() || errno == ERANGE) return std::nullopt;
    return static_cast<std::int64_t>(v);
}

std::optional<Plist> readValue(const tinyxml2::XMLElement& e, int depth);

// Keys and values are siblings, taken in pairs: k is the key and v the element after it. A key
// left last without a value fails the whole dictionary.
std::optional<Plist> readDict(const tinyxml2::XMLElement& e, int depth) {
    std::vector<std::pair<std::string, Plist>> entries;
    for (const auto* k = e.FirstChildElement(); k; k = k->NextSiblingElement()) {
        if (std::strcmp(k->Name(), "key") != 0) return std::nullopt;
        const auto* v = k->NextSiblingElement();
        if (!v) return std::nullopt;
        auto value = readValue(*v, depth + 1);
        if (!value) return std::nullopt;
        entries.emplace_back(std::string(k->GetText() ? k->GetText() : ""), std::move(*value));
        // Moves onto the value, so that the loop's own step lands on the next key.
        k = v;
    }
    return Plist::makeDict(std::move(entries));
}

std::optional<Plist> readValue(const tinyxml2::XMLElement& e, int depth) {
    // The top value has depth 0, so depth 64 is still read and 65 is refused.
    if (depth > Plist::kMaxDepth) return std::nullopt;
    const std::string_view name = e.Name();
    if (name == "dict") return readDict(e, depth);
    if (name == "array") {
        std::vector<Plist> items;
        for (const auto* c = e.FirstChildElement(); c; c = c->NextSiblingElement()) {
            auto value = readValue(*c, depth + 1);
            if (!value) return std::nullopt;
            items.push_back(std::move(*value));
        }
        return Plist::makeArray(std::move(items));
    }
    // <data> (base64) and <date> are kept as their text; readers that want
    // them decode it themselves.
    if (name == "string" || name == "data" || name == "date")
        return Plist::makeString(e.GetText() ? e.GetText() : "");
    if (name == "real") {
        if (auto v = readReal(e.GetText())) return Plist::makeReal(*v);
        return std::nullopt;
    }
    if (name == "integer") {
        if (auto v = readInteger(e.GetText())) return Plist::makeInteger(*v);
        return std::nullopt;
    }
    if (name == "true") return Plist::makeBool(true);
    if (name == "false") return Plist::makeBool(false);
    return std::nullopt;
}

} // namespace

Plist Plist::parse(std::string_view xml) {
    tinyxml2::XMLDocument doc;
    if (xml.empty() || xml.size() > kMaxBytes || doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS)
        return {};
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root) return {};
    // The document is <plist> around exactly one value; a bare value as the
    // root is accepted too, as some tools write it that way.
    if (std::strcmp(root->Name(), "plist") == 0) {
        root = root->FirstChildElement();
        if (!root || root->NextSiblingElement()) return {};
    }
    auto value = readValue(*root, 0);
    return value ? std::move(*value) : Plist{};
}

Plist Plist::makeString(std::string s) {
    Plist p;
    p.type_ = Type::String;
    p.text_ = std::move(s);
    return p;
}

Plist Plist::makeReal(double v) {
    Plist p;
    p.type_ = Type::Real;
    p.real_ = v;
    return p;
}

Plist Plist::makeInteger(std::int64_t v) {
    Plist p;
    p.type_ = Type::Integer;
    p.integer_ = v;
    return p;
}

Plist Plist::makeBool(bool v) {
    Plist p;
    p.type_ = Type::Bool;
    // Kept in integer_, so number() reads a boolean as 1 or 0 by the same path as an integer.
    p.integer_ = v ? 1 : 0;
    return p;
}

Plist Plist::makeArray(std::vector<Plist> items) {
    Plist p;
    p.type_ = Type::Array;
    p.items_ = std::move(items);
    return p;
}

Plist Plist::makeDict(std::vector<std::pair<std::string, Plist>> entries) {
    Plist p;
    p.type_ = Type::Dict;
    p.entries_ = std::move(entries);
    return p;
}

double Plist::number(double fallback) const {
    switch (type_) {
    case Type::Real:
        return real_;
    case Type::Integer:
    case Type::Bool:
        return static_cast<double>(integer_);
    default:
        return fallback;
    }
}

// Searches from the back, so for a=1, a=2 it finds 2. Other types have no entries and give null.
// The pointer is into this value's own storage and lasts only while that is unchanged.
const Plist* Plist::find(std::string_view key) const {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->first == key) return &it->second;
    return nullptr;
}

} // namespace eng
