// The scene form of the data files: where values go on lines, and that nothing about a value changes.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>

#include "platform/json.h"
#include "scene_form.h"

namespace {

using sceneform::FormatSceneText;

// Runs small JSON texts through FormatSceneText and compares the output character for character
// with layouts written by hand. Each row of the table becomes a test of its own through the
// parameterized fixture, which also formats the output again and parses both texts. Two plain
// tests stand beside it: one compares numbers as doubles, the other gives broken texts and expects
// the exact reason. No state passes between the tests.
struct FormCase {
    // Serves as the failure text and as the source of the test's name, so two rows must not differ
    // in punctuation alone: their names would collide.
    const char* what;
    std::string input;
    // The whole output, with the newline that ends every formed text even though the inputs have
    // none.
    std::string expected;
};

// `n` times "é", two bytes and one column each.
std::string Accents(int n) {
    // In the row that uses this, 7 + 55 + 56 + 2 makes 120 columns but 176 bytes, so a formatter
    // that counted bytes would break a line that still fits.
    std::string s;
    for (int i = 0; i < n; ++i) s += "\u00e9";
    return s;
}

// The width rows pin the limit at 120 columns: the opening up to the text takes 7 and the closing
// quote and brace 2, so 111 letters give exactly 120 and 112 give 121. In the raw string inputs a
// backslash reaches the parser as written, so the escaped accent there is six characters of JSON
// and must come out as the same six.
const FormCase kFormCases[] = {
    {"a vector stands on one line", "{\"position\": [\n 0,\n 1.5,\n -2\n ]}",
     "{\"position\": [0, 1.5, -2]}\n"},
    {"numbers keep their text to the last digit",
     "[0.10000000000000001,1E+2, -0.0,3.4028235e38, 16777217, 1e-7]",
     "[0.10000000000000001, 1E+2, -0.0, 3.4028235e38, 16777217, 1e-7]\n"},
    {"a component of scalars stands on one line", R"({"type":"Text","text":"OK","fontSize":36})",
     "{\"type\": \"Text\", \"text\": \"OK\", \"fontSize\": 36}\n"},
    {"members keep their order and texts their escapes", R"({"b":"\u00e9\"x\\", "a":null,"c":true})",
     "{\"b\": \"\\u00e9\\\"x\\\\\", \"a\": null, \"c\": true}\n"},
    {"empty lists and objects stay short", R"({"objects": [], "fields": {}})",
     "{\"objects\": [], \"fields\": {}}\n"},
    {"a node shows its header, then its components and children",
     R"({"name":"Panel","active":false,"position":[0,1,0],"components":[{"type":"Image","color":[1,1,1,0.5]}],)"
     R"("children":[{"name":"Label","components":[{"type":"Text","text":"Hi"}]}]})",
     "{\"name\": \"Panel\", \"active\": false, \"position\": [0, 1, 0],\n"
     "  \"components\": [{\"type\": \"Image\", \"color\": [1, 1, 1, 0.5]}],\n"
     "  \"children\": [\n"
     "    {\"name\": \"Label\",\n"
     "      \"components\": [{\"type\": \"Text\", \"text\": \"Hi\"}]\n"
     "    }\n"
     "  ]\n"
     "}\n"},
    {"a header written after the children stays after them",
     R"({"name":"P","children":[{"name":"C","children":[{"name":"D"}]}],"position":[1,2,3]})",
     "{\"name\": \"P\",\n"
     "  \"children\": [\n"
     "    {\"name\": \"C\",\n"
     "      \"children\": [{\"name\": \"D\"}]\n"
     "    }\n"
     "  ],\n"
     "  \"position\": [1, 2, 3]\n"
     "}\n"},
    {"a line of exactly the width stays one line", "{\"k\": \"" + std::string(111, 'x') + "\"}",
     "{\"k\": \"" + std::string(111, 'x') + "\"}\n"},
    {"one column more opens the object, the member on a line of its own",
     "{\"k\": \"" + std::string(112, 'x') + "\"}", "{\n  \"k\": \"" + std::string(112, 'x') + "\"\n}\n"},
    {"accented letters count as one column each", "{\"k\": \"" + std::string(55, 'x') + Accents(56) + "\"}",
     "{\"k\": \"" + std::string(55, 'x') + Accents(56) + "\"}\n"},
    {"a long component fills its lines with its members",
     R"({"type":"GameManager","player":"Gameplay/Player","cameraFollow":"Gameplay/Main Camera",)"
     R"("mainCanvas":"Gameplay/Canvas","settingPopup":"Gameplay/Canvas/SettingPopup","typeGame":0})",
     "{\"type\": \"GameManager\", \"player\": \"Gameplay/Player\", \"cameraFollow\": \"Gameplay/Main "
     "Camera\",\n"
     "  \"mainCanvas\": \"Gameplay/Canvas\", \"settingPopup\": \"Gameplay/Canvas/SettingPopup\", "
     "\"typeGame\": 0\n"
     "}\n"},
    {"a list of texts too long for a line has a text a line",
     R"({"type":"PopupUI","listButtonClose":[")" + std::string(60, 'a') + R"(",")" + std::string(60, 'b') +
         R"("],"popup":"P"})",
     "{\"type\": \"PopupUI\",\n"
     "  \"listButtonClose\": [\n"
     "    \"" +
         std::string(60, 'a') +
         "\",\n"
         "    \"" +
         std::string(60, 'b') +
         "\"\n"
         "  ],\n"
         "  \"popup\": \"P\"\n"
         "}\n"},
    {"an array of nodes puts each node on its own line",
     R"([{"name":"A","children":[{"name":"B","components":[]}]},{"name":"C"}])",
     "[\n"
     "  {\"name\": \"A\",\n"
     "    \"children\": [{\"name\": \"B\", \"components\": []}]\n"
     "  },\n"
     "  {\"name\": \"C\"}\n"
     "]\n"},
};

// Failures name the case by what it shows.
void PrintTo(const FormCase& c, std::ostream* os) {
    *os << c.what;
}

// Holds nothing; it only ties the row type to the parameterized test.
class SceneForm : public ::testing::TestWithParam<FormCase> {};

TEST_P(SceneForm, LaysTheValueOutByTheRuleAndKeepsItAsItWas) {
    const FormCase& c = GetParam();
    std::string why;
    const std::optional<std::string> formed = FormatSceneText(c.input, &why);
    // Stops here on a refusal, since the lines below dereference the result.
    ASSERT_TRUE(formed.has_value()) << why;
    EXPECT_EQ(*formed, c.expected);
    // Formatting what is in form changes nothing, and the value reads back exactly as before.
    EXPECT_EQ(FormatSceneText(*formed), formed);
    // Compares values only; that the spelling of each number survives is held by the comparison
    // with the expected text above.
    EXPECT_EQ(engine::Json::Parse(*formed), engine::Json::Parse(c.input));
}

// Test names may hold only letters, digits and underscores, so "a vector stands on one line"
// becomes a_vector_stands_on_one_line.
INSTANTIATE_TEST_SUITE_P(Cases, SceneForm, ::testing::ValuesIn(kFormCases), [](const auto& testInfo) {
    std::string name;
    // The cast matters because isalnum is undefined for a negative char.
    for (const char* p = testInfo.param.what; *p != 0; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

TEST(SceneFormNumbers, ANumberThatNeedsAllItsDigitsLoadsBitForBitTheSame) {
    // 0.1 and 0.10000000000000001 are the same double, 0.10000000000000002 is the next one up: the
    // form must not shorten or round any of them.
    const std::string text = "[0.10000000000000002, 0.30000000000000004, 1.0000001]";
    const std::optional<std::string> formed = FormatSceneText(text);
    ASSERT_TRUE(formed.has_value());
    const engine::Json before = *engine::Json::Parse(text);
    const engine::Json after = *engine::Json::Parse(*formed);
    // Exact equality is meant here: a tolerance would hide the very rounding this looks for.
    for (std::size_t i = 0; i < before.Size(); ++i) EXPECT_EQ(after[i].AsDouble(), before[i].AsDouble()) << i;
    // Both sides of the loop went through the same parser, so they would agree even if it dropped
    // the last digit; this shows that it does not.
    EXPECT_NE(after[0].AsDouble(), 0.1);
}

TEST(SceneFormErrors, TextThatIsNotJsonIsRefusedWithItsLine) {
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"{\n  \"a\": 01\n}", "line 2: a badly written number"},
        {"{\"a\": 1,}", "line 1: expected a member's key"},
        {"[1, 2", "line 1: expected ',' or ']'"},
        {"{\"a\": \"open}", "line 1: a text that never ends"},
        {"[1] [2]", "line 1: text after the end of the value"},
        {"\n\n", "line 3: the text ends where a value should stand"},
        {"{\"a\" 1}", "line 1: expected ':' after \"a\""},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so a reason left by the case before cannot pass for this one.
        std::string why;
        EXPECT_FALSE(FormatSceneText(c.text, &why).has_value()) << c.text;
        // The whole message is compared, so a change of wording in the formatter has to be made in
        // the table too.
        EXPECT_EQ(why, c.reason) << c.text;
    }
}

}  // namespace
