// The scene form's layout (see scene_form.h): a small reader that keeps every scalar's own text, and a
// writer that places the values on lines by the form's rule.
#include "scene_form.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace sceneform {

namespace {

// A value as read: scalars keep their text (numbers and texts untouched, escapes included).
struct Value {
    // Number stands apart from the other scalars because arrays made only of numbers get their own
    // layout rule; texts, true, false and null share OtherScalar.
    enum class Kind { Number, OtherScalar, Array, Object };
    Kind kind = Kind::OtherScalar;
    std::string text;
    std::vector<std::string> keys;  // objects: each member's key with its quotes
    std::vector<Value> items;       // arrays: elements; objects: member values

    bool IsScalar() const { return kind == Kind::Number || kind == Kind::OtherScalar; }
};

// Recursive descent over one cursor, `pos_`. A method that fails records the reason and returns
// nullopt, and its callers pass that straight up. The reader only views the text, so the caller's
// buffer must outlive it, and since cursor and error are not reset, one reader serves one
// document.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    std::optional<Value> ReadDocument(std::string* error) {
        std::optional<Value> v = ReadValue();
        SkipSpace();
        // A value followed by anything but white space is an error too, so `{} {}` is refused. The
        // result therefore hangs on `error_` below, not on whether a value was read.
        if (v && pos_ != text_.size()) Fail("text after the end of the value");
        if (!error_.empty()) {
            if (error != nullptr) *error = error_;
            return std::nullopt;
        }
        return v;
    }

private:
    // Bounds the recursion here and, since they walk the same tree, in Depth, OneLine and
    // Writer::Write. The 256th nested container is still read; the 257th fails.
    static constexpr int kMaxDepth = 256;

    void Fail(const std::string& why) {
        // Keeps the first failure only, the one nearest the cause, so a later Fail cannot replace
        // it.
        if (error_.empty()) error_ = "line " + std::to_string(Line()) + ": " + why;
    }
    int Line() const {
        return 1 + static_cast<int>(std::count(text_.begin(), text_.begin() + static_cast<long>(pos_), '\n'));
    }
    void SkipSpace() {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\n' || text_[pos_] == '\r' || text_[pos_] == '\t'))
            ++pos_;
    }
    // Skips white space even when `c` is not found, so a failed Eat leaves the cursor on the next
    // real character and another Eat can try a different one there.
    bool Eat(char c) {
        SkipSpace();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    std::optional<Value> ReadValue() {
        SkipSpace();
        if (pos_ >= text_.size()) {
            Fail("the text ends where a value should stand");
            return std::nullopt;
        }
        const char c = text_[pos_];
        if (c == '{' || c == '[') {
            if (++depth_ > kMaxDepth) {
                Fail("nested too deep");
                return std::nullopt;
            }
            std::optional<Value> v = c == '{' ? ReadObject() : ReadArray();
            // Needed on the way out so that `depth_` measures nesting, not the total number of
            // containers: siblings in a long list must not add up to the limit.
            --depth_;
            return v;
        }
        Value v;
        if (c == '"') {
            std::optional<std::string> s = ReadString();
            if (!s) return std::nullopt;
            v.text = std::move(*s);
            return v;
        }
        // Only the prefix is compared. In `truex` the word is accepted here, and the leftover `x`
        // then fails in the caller, which expects a comma, a closing bracket or the end.
        for (const std::string_view word : {"true", "false", "null"}) {
            if (text_.substr(pos_, word.size()) == word) {
                pos_ += word.size();
                v.text = std::string(word);
                return v;
            }
        }
        if (c == '-' || (c >= '0' && c <= '9')) return ReadNumber();
        Fail(std::string("unexpected '") + c + "'");
        return std::nullopt;
    }

    std::optional<std::string> ReadString() {
        const std::size_t start = pos_++;
        while (pos_ < text_.size() && text_[pos_] != '"') {
            if (static_cast<unsigned char>(text_[pos_]) < 0x20) {
                Fail("a control character inside a text");
                return std::nullopt;
            }
            pos_ += text_[pos_] == '\\' ? 2 : 1;
        }
        if (pos_ >= text_.size()) {
            Fail("a text that never ends");
            return std::nullopt;
        }
        ++pos_;
        // The slice takes in both quotes and leaves escapes undecoded, so keys and texts can be
        // written back without any quoting step.
        return std::string(text_.substr(start, pos_ - start));
    }

    // JSON's number grammar, checked, and the text kept as written.
    std::optional<Value> ReadNumber() {
        const std::size_t start = pos_;
        auto digits = [this] {
            const std::size_t from = pos_;
            while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
            return pos_ > from;
        };
        if (text_[pos_] == '-') ++pos_;
        const bool leadingZero = pos_ < text_.size() && text_[pos_] == '0';
        const std::size_t intStart = pos_;
        // The length is counted after the sign, so `0`, `-0` and `0.5` pass while `01` and `-01`,
        // with two digits after a leading zero, are refused. Each later part runs only if the one
        // before it was good.
        bool ok = digits() && !(leadingZero && pos_ - intStart > 1);
        if (ok && pos_ < text_.size() && text_[pos_] == '.') {
            ++pos_;
            ok = digits();
        }
        if (ok && pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            ++pos_;
            if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
            ok = digits();
        }
        if (!ok) {
            Fail("a badly written number");
            return std::nullopt;
        }
        Value v;
        v.kind = Value::Kind::Number;
        v.text = std::string(text_.substr(start, pos_ - start));
        return v;
    }

    std::optional<Value> ReadArray() {
        ++pos_;
        Value v;
        v.kind = Value::Kind::Array;
        // The empty array is settled before the loop, because the loop demands a value after each
        // comma. That is also what refuses `[1,]`: ReadValue meets the `]` and fails.
        if (Eat(']')) return v;
        do {
            std::optional<Value> item = ReadValue();
            if (!item) return std::nullopt;
            v.items.push_back(std::move(*item));
        } while (Eat(','));
        if (!Eat(']')) {
            Fail("expected ',' or ']'");
            return std::nullopt;
        }
        return v;
    }

    std::optional<Value> ReadObject() {
        ++pos_;
        Value v;
        v.kind = Value::Kind::Object;
        if (Eat('}')) return v;
        do {
            SkipSpace();
            if (pos_ >= text_.size() || text_[pos_] != '"') {
                Fail("expected a member's key");
                return std::nullopt;
            }
            std::optional<std::string> key = ReadString();
            if (!key) return std::nullopt;
            if (!Eat(':')) {
                Fail("expected ':' after " + *key);
                return std::nullopt;
            }
            std::optional<Value> item = ReadValue();
            if (!item) return std::nullopt;
            // Key and value are pushed together, so `keys[i]` belongs to `items[i]`; the writer
            // relies on that. Repeated keys are not merged: each stays in its place.
            v.keys.push_back(std::move(*key));
            v.items.push_back(std::move(*item));
        } while (Eat(','));
        if (!Eat('}')) {
            Fail("expected ',' or '}'");
            return std::nullopt;
        }
        return v;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    std::string error_;
};

// True for an empty array as well, since all_of holds over no elements.
bool IsNumberList(const Value& v) {
    return v.kind == Value::Kind::Array && std::all_of(v.items.begin(), v.items.end(), [](const Value& i) {
               return i.kind == Value::Kind::Number;
           });
}

// How deep containers nest inside a value, counting number lists and empty containers as scalars:
// 0 for 5, [0, 1.5, -2] and []; 1 for {"type": "Text", "color": [1, 1, 1, 1]}; 2 for a list of those.
int Depth(const Value& v) {
    if (v.IsScalar() || v.items.empty() || IsNumberList(v)) return 0;
    int deepest = 0;
    for (const Value& item : v.items) deepest = std::max(deepest, Depth(item));
    // In {"a": [[1, 2]]} the number list gives 0, the array around it 1 and the object 2, so Write
    // still tries it on one line.
    return deepest + 1;
}

// Screen columns of UTF-8 text: continuation bytes take none.
int Columns(std::string_view s) {
    return static_cast<int>(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Ignores width altogether; callers measure the result and decide whether to use it.
std::string OneLine(const Value& v) {
    if (v.IsScalar()) return v.text;
    const bool isObject = v.kind == Value::Kind::Object;
    std::string out(1, isObject ? '{' : '[');
    for (std::size_t i = 0; i < v.items.size(); ++i) {
        if (i > 0) out += ", ";
        if (isObject) out += v.keys[i] + ": ";
        out += OneLine(v.items[i]);
    }
    out += isObject ? '}' : ']';
    return out;
}

// Builds the output line by line. Write calls itself for nested values, handing down the indent,
// the key and the comma, so that a comma lands after a nested value's closing bracket and not on a
// line of its own.
class Writer {
public:
    // Moves the text out, so it is to be called once, after the last Write.
    std::string Take() { return std::move(out_); }

    // Writes `v` starting a line at `indent`, after `lead` (a member's key and ": "), and puts `trail`
    // (a separating comma) after its last character.
    void Write(const Value& v, int indent, const std::string& lead, const std::string& trail) {
        const std::string pad(static_cast<std::size_t>(indent), ' ');
        const int depth = Depth(v);
        // Written whole at any width: a number list longer than kSceneFormWidth is not broken up.
        if (depth == 0) {
            Line(pad + lead + OneLine(v) + trail);
            return;
        }
        // The trailing comma is part of the measured line, so a value that fits in exactly 120
        // columns without its comma opens up when one must follow. Deeper values skip the attempt
        // even if they are short.
        if (depth <= 2) {
            std::string line = pad + lead + OneLine(v) + trail;
            if (Columns(line) <= kSceneFormWidth) {
                Line(line);
                return;
            }
        }
        const std::string inner(static_cast<std::size_t>(indent + 2), ' ');
        if (v.kind == Value::Kind::Array) {
            Line(pad + lead + "[");
            for (std::size_t i = 0; i < v.items.size(); ++i)
                Write(v.items[i], indent + 2, "", i + 1 < v.items.size() ? "," : "");
            Line(pad + "]" + trail);
            return;
        }
        // Short members (scalars and arrays of scalars) fill lines, starting on the opening line, so a
        // node's header stands there; every other member starts a line of its own.
        std::string line = pad + lead + "{";
        bool opening = true;  // nothing but "{" on the line so far
        bool empty = true;    // `line` holds no member yet
        for (std::size_t i = 0; i < v.items.size(); ++i) {
            const Value& item = v.items[i];
            const bool more = i + 1 < v.items.size();
            const std::string text = v.keys[i] + ": " + OneLine(item);
            // Objects are never short, not even `{}`. A number list is short at any width because
            // it cannot be split; other candidates must fit on a fresh inner line, with one column
            // kept for a comma.
            const bool isShort = item.kind != Value::Kind::Object && Depth(item) <= 1 &&
                                 (IsNumberList(item) || Columns(inner + text) + 1 <= kSceneFormWidth);
            if (isShort) {
                const std::string joined = line + (empty ? "" : ", ") + text;
                // One column is reserved for the comma when more members follow: 119 columns pass,
                // 120 do not. The second test lets an overlong number list stay on a fresh line,
                // where flushing would only put out bare indentation.
                if (Columns(joined) + (more ? 1 : 0) <= kSceneFormWidth || (empty && !opening)) {
                    line = joined;
                } else {
                    // With no member held yet, this sends out the opening "{" alone, and the
                    // member moves to the next line.
                    Line(line + (empty ? "" : ","));
                    line = inner + text;
                }
                empty = false;
                opening = false;
                continue;
            }
            // Sends out pending short members, or the bare "{" if the object starts with a long
            // member. After another long member `line` is only indentation, and writing it would
            // leave a blank line.
            if (!empty || opening) Line(line + (empty ? "" : ","));
            Write(item, indent + 2, v.keys[i] + ": ", more ? "," : "");
            line = inner;
            empty = true;
            opening = false;
        }
        // Members still held are the object's last, so they take no comma. The "{" is out by now,
        // as empty objects were handled at depth 0 and the loop ran at least once.
        if (!empty) Line(line);
        Line(pad + "}" + trail);
    }

private:
    void Line(const std::string& text) {
        out_ += text;
        out_ += '\n';
    }
    std::string out_;
};

}  // namespace

// The layout depends only on the values read, not on the input's white space, so formatting the
// result again gives the same text; callers can compare the two to tell whether a file is in the
// form. `error` may be null, and it is left untouched on success.
std::optional<std::string> FormatSceneText(std::string_view text, std::string* error) {
    std::optional<Value> root = Reader(text).ReadDocument(error);
    if (!root) return std::nullopt;
    Writer writer;
    writer.Write(*root, 0, "", "");
    return writer.Take();
}

}  // namespace sceneform
