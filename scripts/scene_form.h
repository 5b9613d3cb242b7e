// The written form of the game's data files under assets/ (scenes, panels, templates, tables): JSON a
// person can read and review, with vectors and colours on one line and a node's header on one line.
//
// The rule, applied to every value from the outside in (indent two spaces per level; width counts
// characters, indentation and the member's key included):
//   1. Numbers, texts, true, false and null are written exactly as they stand in the input, so every
//      number keeps its text and loads bit for bit the same. Members keep their order.
//   2. An array of numbers only (a vector, a colour, a small list) is always on one line:
//      "position": [0, 1.5, -2].
//   3. Counting number lists and empty lists and objects as scalars, any array or object nested at
//      most two deep (its members are scalars, or arrays and objects of scalars) is on one line when
//      that line fits in kSceneFormWidth columns: {"type": "Text", "text": "OK", "color": [1, 1, 1, 1]},
//      "components": [{"type": "Database"}], {"name": "Body"}. A node with a component or a child is
//      three deep, so it always opens (rule 4).
//   4. Any other object opens with "{" and closes with "}" on a line of its own. Its short members
//      (scalars, number lists, and arrays of scalars that fit on a line) fill lines of up to
//      kSceneFormWidth columns, the first of them on the opening line after "{", the next lines one
//      level in; any other member starts a new line one level in. A node written name, active,
//      position, rotation, scale first thus shows its header on its opening line, then its components
//      and children.
//   5. Any other array opens with "[", has each element on its own line one level in, and closes with
//      "]" on a line of its own.
// Members are separated by ", ", keys from values by ": "; the file ends with one newline.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sceneform {

inline constexpr int kSceneFormWidth = 120;

// Lays JSON text out in the form above; on text that is not JSON returns nothing and puts the line
// and the reason in *error.
std::optional<std::string> FormatSceneText(std::string_view text, std::string* error = nullptr);

}  // namespace sceneform
