#pragma once
// Compact JSON text for traces and scene dumps. The writer only appends: the
// caller opens and closes objects and arrays in order, and the writer puts
// the commas in. Strings pass bytes of 0x80 and above through untouched (the
// game's text is UTF-8); control characters are escaped.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace chores::sim {

class JsonWriter {
  public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    // The next value belongs to `name` (inside an object).
    JsonWriter& key(std::string_view name);

    JsonWriter& value(std::string_view s);
    JsonWriter& value(const char* s) { return value(std::string_view(s)); }
    JsonWriter& value(bool b);
    JsonWriter& value(int n) { return value(static_cast<std::int64_t>(n)); }
    JsonWriter& value(unsigned n) { return value(static_cast<std::uint64_t>(n)); }
    JsonWriter& value(std::int64_t n);
    JsonWriter& value(std::uint64_t n);
    // Shortest text that reads back as the same float (5 -> 5, 0.5 -> 0.5);
    // non-finite values, which JSON cannot hold, are written as null.
    JsonWriter& value(float f);
    JsonWriter& null();

    const std::string& str() const { return out_; }
    std::string take() { return std::move(out_); }

  private:
    void separate();
    std::string out_;
    // One entry per open container: true once it holds a member.
    std::vector<bool> hasMember_;
    bool afterKey_ = false;
};

// `s` as a quoted JSON string.
std::string jsonQuote(std::string_view s);
// `f` as JsonWriter::value(float) writes it.
std::string jsonNumber(float f);

} // namespace chores::sim
