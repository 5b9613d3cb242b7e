// A small JSON value: what the headless protocol answers with, what the content files are read into,
// and what `inspect` turns a behaviour's fields into. Integers and floats are kept apart so that a
// stored int prints as 5, not 5.0.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Json {
public:
    using Array = std::vector<Json>;
    using Object = std::vector<std::pair<std::string, Json>>;  // keeps insertion order

    Json() = default;  // null
    Json(std::nullptr_t) {}
    Json(bool b) : value_(b) {}
    Json(int i) : value_(static_cast<std::int64_t>(i)) {}
    Json(std::int64_t i) : value_(i) {}
    Json(std::size_t i) : value_(static_cast<std::int64_t>(i)) {}
    Json(float f) : value_(static_cast<double>(f)) {}
    Json(double d) : value_(d) {}
    Json(const char* s) : value_(std::string(s)) {}
    Json(std::string s) : value_(std::move(s)) {}
    Json(std::string_view s) : value_(std::string(s)) {}
    Json(Array a) : value_(std::move(a)) {}
    Json(Object o) : value_(std::move(o)) {}

    static Json MakeArray() { return Json(Array{}); }
    static Json MakeObject() { return Json(Object{}); }

    bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
    bool IsBool() const { return std::holds_alternative<bool>(value_); }
    bool IsInt() const { return std::holds_alternative<std::int64_t>(value_); }
    bool IsNumber() const { return IsInt() || std::holds_alternative<double>(value_); }
    bool IsString() const { return std::holds_alternative<std::string>(value_); }
    bool IsArray() const { return std::holds_alternative<Array>(value_); }
    bool IsObject() const { return std::holds_alternative<Object>(value_); }

    bool AsBool(bool fallback = false) const;
    std::int64_t AsInt(std::int64_t fallback = 0) const;
    double AsDouble(double fallback = 0) const;
    const std::string& AsString() const;  // empty text when not a string

    const Array& AsArray() const;
    Array& AsArray();
    const Object& AsObject() const;

    std::size_t Size() const;
    const Json& operator[](std::size_t i) const;

    // Object access: Get returns null when absent; Set adds or replaces a member.
    const Json& Get(std::string_view key) const;
    bool Has(std::string_view key) const;
    Json& Set(std::string_view key, Json value);
    void Push(Json value);

    // Compact one-line text, as the protocol answers.
    std::string Dump() const;

    // The deepest nesting of arrays and objects Parse accepts.
    static constexpr std::size_t kMaxDepth = 256;
    // Parses text; on failure returns nothing and puts a readable reason in *error. Text nested
    // deeper than kMaxDepth is refused unread.
    static std::optional<Json> Parse(std::string_view text, std::string* error = nullptr);
    // The deepest nesting of arrays and objects in the text, strings skipped.
    static std::size_t NestingDepth(std::string_view text);

    friend bool operator==(const Json& a, const Json& b) { return a.value_ == b.value_; }

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, Array, Object> value_;
};

}  // namespace engine
