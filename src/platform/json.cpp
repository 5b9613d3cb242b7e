/*
 * Implements a JSON value held in a variant, with its reader and writer. Reading a value as the
 * wrong type gives a fallback, an empty container or a shared null instead of an error, so lookups
 * can be chained without checks; the writing calls instead replace a value of the wrong type.
 * Parse measures the nesting first, lets nlohmann parse the text and copies the resulting tree
 * into Json values. Dump goes the other way, visiting the variant and recursing through the
 * elements.
 */
#include "platform/json.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

// One null shared by every failed lookup, so operator[] and Get can return a reference that
// outlives the call.
const Json& NullJson() {
    static const Json kNull;
    return kNull;
}

// Copies the library's tree depth first, one call per level; Parse's limit on nesting bounds that
// recursion.
Json FromLibrary(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null:
        case nlohmann::json::value_t::discarded:
        case nlohmann::json::value_t::binary:
            return {};
        case nlohmann::json::value_t::boolean:
            return Json(j.get<bool>());
        case nlohmann::json::value_t::number_integer:
            return Json(j.get<std::int64_t>());
        case nlohmann::json::value_t::number_unsigned:
            return Json(static_cast<std::int64_t>(j.get<std::uint64_t>()));
        case nlohmann::json::value_t::number_float:
            return Json(j.get<double>());
        case nlohmann::json::value_t::string:
            return Json(j.get<std::string>());
        case nlohmann::json::value_t::array: {
            Json::Array a;
            a.reserve(j.size());
            for (const auto& e : j) a.push_back(FromLibrary(e));
            return Json(std::move(a));
        }
        case nlohmann::json::value_t::object: {
            Json::Object o;
            // The library's default object type sorts its keys and holds each once, so members
            // arrive in key order, not in the order of the text, and can be appended without
            // looking for duplicates.
            for (auto it = j.begin(); it != j.end(); ++it) o.emplace_back(it.key(), FromLibrary(it.value()));
            return Json(std::move(o));
        }
    }
    return {};
}

// The length of the well-formed UTF-8 sequence at s[i], or 0 when the bytes there are not one
// (a stray continuation byte, a cut sequence, an overlong form, a surrogate, beyond U+10FFFF).
std::size_t Utf8SequenceAt(const std::string& s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    // The caller must pass an i inside s; only the bytes after the lead are checked against the
    // end.
    const unsigned lead = byte(i);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    // These bounds are for the second byte alone, where some leads allow a narrower range; later
    // bytes may be anything from 0x80 to 0xBF. For example E0 80 80 is refused because 0x80 is
    // below 0xA0.
    unsigned lowest = 0x80;
    unsigned highest = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) lowest = 0xA0;   // overlong
        if (lead == 0xED) highest = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) lowest = 0x90;   // overlong
        if (lead == 0xF4) highest = 0x8F;  // beyond U+10FFFF
    } else {
        return 0;
    }
    if (i + length > s.size()) return 0;
    if (byte(i + 1) < lowest || byte(i + 1) > highest) return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    }
    return length;
}

void DumpString(std::string& out, const std::string& s) {
    out += '"';
    for (std::size_t i = 0; i < s.size();) {
        const char c = s[i];
        // The cast matters where char is signed: bytes from 0x80 up would compare as negative.
        if (static_cast<unsigned char>(c) >= 0x80) {
            // Answers are UTF-8 JSON: bytes that are no UTF-8 go out as the replacement character.
            const std::size_t length = Utf8SequenceAt(s, i);
            if (length == 0) {
                out += "\\ufffd";
                // Skips a single byte, so valid text right after a bad one is kept. The bytes E2
                // 82 41 give two replacement characters, one for the cut lead and one for the
                // stray 82, and then A.
                ++i;
            } else {
                out.append(s, i, length);
                i += length;
            }
            continue;
        }
        ++i;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x",
                                  static_cast<unsigned>(static_cast<unsigned char>(c)));
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

void DumpDouble(std::string& out, double d) {
    // JSON has no notation for infinity or NaN, so they are written as null and read back as null,
    // not as a number.
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    // Shortest text that reads back as the same float: the game's values are floats.
    char buf[32];
    // Tries more digits until the text gives the same float. 0.1f is stored as the double
    // 0.10000000149..., yet six digits print 0.1, which reads back as 0.1f, so the loop stops at
    // once.
    for (int precision = 6; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, d);
        if (static_cast<float>(std::strtod(buf, nullptr)) == static_cast<float>(d)) break;
    }
    out += buf;
    bool hasDot = false;
    for (const char* p = buf; *p != 0; ++p) {
        if (*p == '.' || *p == 'e' || *p == 'E' || *p == 'n' || *p == 'i') hasDot = true;
    }
    // Keeps a whole float from being read back as an integer: 5.0 prints as 5 and becomes 5.0,
    // while 1e+20 already has its exponent and stays as it is.
    if (!hasDot) out += ".0";
}

}  // namespace

bool Json::AsBool(bool fallback) const {
    if (const auto* b = std::get_if<bool>(&value_)) return *b;
    return fallback;
}

std::int64_t Json::AsInt(std::int64_t fallback) const {
    if (const auto* i = std::get_if<std::int64_t>(&value_)) return *i;
    if (const auto* d = std::get_if<double>(&value_)) return static_cast<std::int64_t>(*d);
    return fallback;
}

double Json::AsDouble(double fallback) const {
    if (const auto* d = std::get_if<double>(&value_)) return *d;
    if (const auto* i = std::get_if<std::int64_t>(&value_)) return static_cast<double>(*i);
    return fallback;
}

const std::string& Json::AsString() const {
    static const std::string kEmpty;
    if (const auto* s = std::get_if<std::string>(&value_)) return *s;
    return kEmpty;
}

const Json::Array& Json::AsArray() const {
    static const Array kEmpty;
    if (const auto* a = std::get_if<Array>(&value_)) return *a;
    return kEmpty;
}

// Unlike the const overload, this one changes a value that is not an array into an empty array,
// dropping what it held. It is the overload picked on any non-const Json, even if the caller only
// means to read.
Json::Array& Json::AsArray() {
    if (!IsArray()) value_ = Array{};
    return std::get<Array>(value_);
}

const Json::Object& Json::AsObject() const {
    static const Object kEmpty;
    if (const auto* o = std::get_if<Object>(&value_)) return *o;
    return kEmpty;
}

std::size_t Json::Size() const {
    if (const auto* a = std::get_if<Array>(&value_)) return a->size();
    if (const auto* o = std::get_if<Object>(&value_)) return o->size();
    return 0;
}

// An index past the end, or a value that is not an array, gives the shared null.
const Json& Json::operator[](std::size_t i) const {
    const auto& a = AsArray();
    return i < a.size() ? a[i] : NullJson();
}

// Members are searched one by one from the front, so the cost grows with the size of the object.
const Json& Json::Get(std::string_view key) const {
    for (const auto& [k, v] : AsObject()) {
        if (k == key) return v;
    }
    return NullJson();
}

bool Json::Has(std::string_view key) const {
    for (const auto& member : AsObject()) {
        if (member.first == key) return true;
    }
    return false;
}

// A value that is not an object is replaced by an empty one first. The returned reference points
// into the member vector, so a later Set that adds a member may invalidate it.
Json& Json::Set(std::string_view key, Json value) {
    if (!IsObject()) value_ = Object{};
    auto& o = std::get<Object>(value_);
    for (auto& [k, v] : o) {
        if (k == key) {
            // Replacing keeps the member's place in the order; only new keys go to the end.
            v = std::move(value);
            return v;
        }
    }
    o.emplace_back(std::string(key), std::move(value));
    return o.back().second;
}

// Goes through the non-const AsArray, so pushing onto null starts a new array.
void Json::Push(Json value) {
    AsArray().push_back(std::move(value));
}

std::string Json::Dump() const {
    std::string out;
    struct Writer {
        std::string& out;
        void operator()(std::monostate) const { out += "null"; }
        void operator()(bool b) const { out += b ? "true" : "false"; }
        void operator()(std::int64_t i) const { out += std::to_string(i); }
        void operator()(double d) const { DumpDouble(out, d); }
        void operator()(const std::string& s) const { DumpString(out, s); }
        void operator()(const Array& a) const {
            out += '[';
            for (std::size_t i = 0; i < a.size(); ++i) {
                if (i > 0) out += ',';
                // Each element builds its own string through Dump, which is then copied into this
                // one.
                out += a[i].Dump();
            }
            out += ']';
        }
        void operator()(const Object& o) const {
            out += '{';
            for (std::size_t i = 0; i < o.size(); ++i) {
                if (i > 0) out += ',';
                DumpString(out, o[i].first);
                out += ':';
                out += o[i].second.Dump();
            }
            out += '}';
        }
    };
    std::visit(Writer{out}, value_);
    return out;
}

// Counts brackets in one pass without recursion, so the check itself uses no stack for deep text.
// [{"a":"["}] gives 2, as the bracket in the string does not count.
std::size_t Json::NestingDepth(std::string_view text) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so an escaped quote does not end the string.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Closing brackets without an opener are ignored, since depth is unsigned and would
            // wrap below zero; malformed text is left for the parser to report.
            --depth;
        }
    }
    return deepest;
}

std::optional<Json> Json::Parse(std::string_view text, std::string* error) {
    // Reading and freeing a value recurse once per level: a file nested far deeper than any real
    // one would run the stack out, so it is refused before it is read.
    if (const std::size_t depth = NestingDepth(text); depth > kMaxDepth) {
        if (error != nullptr) {
            *error = "nested " + std::to_string(depth) + " levels deep, more than the " +
                     std::to_string(kMaxDepth) + " allowed";
        }
        return std::nullopt;
    }
    try {
        // Syntax errors come out of the library as exceptions and are turned into an empty result
        // here. Text nested 256 deep gets this far; 257 does not.
        return FromLibrary(nlohmann::json::parse(text.begin(), text.end()));
    } catch (const nlohmann::json::exception& e) {
        if (error != nullptr) *error = e.what();
        return std::nullopt;
    }
}

}  // namespace engine
