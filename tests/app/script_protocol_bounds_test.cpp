// The runner's guards and read-outs: bounded frame and second counts, quoted words, answers that
// stay valid UTF-8 JSON, checked operation arguments, and the transform, animator, audio, renderer
// and time-scale read-outs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/script_protocol.h"
#include "support/headless_game.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TempDir;

// Each command has to be refused before it runs, so the closing frame count is what shows that
// none of the eight advanced the game.
TEST(ScriptBounds, FramesAndSecondsPastTheirLimitsAnswerAnErrorAtOnce) {
    TempDir dir;
    HeadlessGame game(dir.path());
    // 9223372036854775808 is 2^63, one more than a signed 64-bit integer holds, while
    // 9223372036854775807 still fits and must fail on the limit itself. 2160001 is one more than
    // 36000 * 60. 1e39 lies above the largest float, about 3.4e38, and nan compares false with
    // both bounds, so a test for "too small or too big" alone would let it pass.
    for (const std::string command :
         {"frames 923372036854775808", "frames 9223372036854775807", "frames 2160001", "seconds 1e39",
          "seconds 36000.5", "seconds inf", "seconds nan", "seconds -1"}) {
        const engine::Json answer = game.Run(command);
        EXPECT_TRUE(answer.Has("error")) << command << " -> " << answer.Dump();
    }
    // The count runs from the start of the game: had "frames 2160001" or a seconds command run
    // even one frame, the answer would be above 3.
    EXPECT_EQ(game.Run("frames 3").Get("frame").AsInt(), 3) << "nothing ran meanwhile";
}

// A line as the script gives it and the words it must split into, with the quotes and escapes
// already taken out.
struct SplitCase {
    const char* line;
    std::vector<std::string> words;
};

TEST(ScriptBounds, QuotedWordsKeepTheirSpacesAndEscapes) {
    const std::vector<SplitCase> cases{
        {"get Gameplay/Player", {"get", "Gameplay/Player"}},
        {"get \"Gameplay/Main Camera\"", {"get", "Gameplay/Main Camera"}},
        {"  pref set text Key \"\"  ", {"pref", "set", "text", "Key", ""}},
        {"call A.B \"say \\\"hi\\\"\" x", {"call", "A.B", "say \"hi\"", "x"}},
        {"get Gameplay/\"Main Camera\"/#0", {"get", "Gameplay/Main Camera/#0"}},
        {"x \"back\\\\slash\"", {"x", "back\\slash"}},
    };
    for (const SplitCase& c : cases) {
        // A fresh string for each line, so that a message left by one case cannot be shown for
        // another.
        std::string error;
        const auto words = app::SplitWords(c.line, &error);
        // Must stop the test here, since the next line dereferences the optional.
        ASSERT_TRUE(words.has_value()) << c.line << ": " << error;
        EXPECT_EQ(*words, c.words) << c.line;
    }
    for (const char* bad : {"get \"Gameplay/Main Camera", "x \"a\\n\"", "x \"\\"}) {
        std::string error;
        EXPECT_FALSE(app::SplitWords(bad, &error).has_value()) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(ScriptBounds, AnObjectNameWithASpaceGoesBackAsAQuotedPath) {
    TempDir dir;
    HeadlessGame game(dir.path());
    game.RunToWorld();
    // The path is taken from the runner's own answer, so the test checks that what "objects"
    // prints can be handed back to "get".
    const engine::Json cameras = game.Run("objects CameraFollow").Get("objects");
    ASSERT_EQ(cameras.Size(), 1U);
    const std::string path = cameras[0].Get("path").AsString();
    // Without a space in the path the quoting below would prove nothing.
    ASSERT_NE(path.find(' '), std::string::npos);
    const engine::Json answer = game.Run("get \"" + path + "\"");
    EXPECT_EQ(answer.Get("path").AsString(), path) << answer.Dump();
    EXPECT_TRUE(game.Run("get \"Gameplay/Main Camera").Has("error"));
}

TEST(ScriptBounds, InvalidUtf8IsAnsweredAsTheReplacementCharacter) {
    TempDir dir;
    HeadlessGame game(dir.path());
    struct Case {
        std::string sent, answered;
    };
    // Each byte that belongs to no valid sequence becomes its own U+FFFD (ef bf bd). e2 announces
    // three bytes, so "cut" with e2 82 ends one short and gives two marks. c0 af would decode to
    // 2f, the slash, in two bytes where one is enough, and ed a0 80 to U+D800; neither is allowed
    // in UTF-8. A \x escape takes in the hex digits that follow it, so a letter from a to f may
    // not come right after one here.
    const std::vector<Case> cases{
        {"plain", "plain"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},                                    // two bytes, whole
        {"\xe2\x82\xac\xf0\x9f\x90\x89", "\xe2\x82\xac\xf0\x9f\x90\x89"},  // three and four bytes
        {"a\xffz", "a\xef\xbf\xbdz"},                                      // no UTF-8 byte at all
        {"cut\xe2\x82", "cut\xef\xbf\xbd\xef\xbf\xbd"},                    // a sequence cut short
        {"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},                          // an overlong slash
        {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},          // a lone surrogate
    };
    for (const Case& c : cases) {
        // The error echoes the unknown command: the answer must parse, and carry the text mended.
        const engine::Json answer = game.Run(c.sent);
        EXPECT_EQ(answer.Get("error").AsString(), "unknown command " + c.answered);
    }
}

TEST(ScriptBounds, OperationsRefuseIndexesOutsideTheirRangesAndTheGameGoesOn) {
    TempDir dir;
    HeadlessGame game(dir.path());
    game.RunToWorld();
    // The popups and managers are called in the running world, so that the refusal comes from the
    // argument and not from a missing object.
    for (const std::string command :
         {"call GameManager.UpdateCheckpointInMap 6", "call GameManager.UpdateCheckpointInMap -1",
          "call GameManager.MoveToArea 42", "call GameManager.ButtonEvolveAnimal 60",
          "call PopupPet.ButtonChooseAnimal -3", "call PopupPet.ShowUnlockPanel 4",
          "call PopupArea.ButtonClickArea 9", "call Setting.OnClickQuality 5"}) {
        const engine::Json answer = game.Run(command);
        // The wording is checked, not just the presence of an error: "no live GameManager" would
        // be an error too, but not the one meant here.
        EXPECT_NE(answer.Get("error").AsString().find("out of range"), std::string::npos)
            << command << " -> " << answer.Dump();
    }
    // The last index accepted: with 6 refused above, this pins the upper end of the range from
    // both sides.
    EXPECT_EQ(game.Run("call GameManager.UpdateCheckpointInMap 5").Get("called").AsString(),
              "GameManager.UpdateCheckpointInMap");
    EXPECT_FALSE(game.Run("frames 2").Has("error"));
}

TEST(ScriptBounds, TheCamerasZoomsWorkRightAfterAReturnHome) {
    TempDir dir;
    HeadlessGame game(dir.path());
    game.RunToWorld();
    game.Run("seconds 1");
    ASSERT_FALSE(game.Run("call GameManager.ButtonReturnHome").Has("error"));
    // The new world's camera answers its zooms from the frames of the scene change on.
    for (int frame = 0; frame < 90; ++frame) {
        for (const char* zoom : {"CameraFollow.ZoomOut", "CameraFollow.ZoomIn", "CameraFollow.BattleMode",
                                 "CameraFollow.ZoomInForCatch"}) {
            game.Run(std::string("call ") + zoom);
        }
        game.Run("frames 1");
    }
    game.RunToWorld();
    EXPECT_EQ(game.Run("scene").Get("scenes")[0].AsString(), "Gameplay");
    // Also fails for a NaN focal length, as NaN is not greater than 0.
    EXPECT_GT(game.Run("player").Get("camera").Get("focalLength").AsDouble(), 0.0);
}

TEST(ScriptBounds, GetGivesRotationInDegreesAndLocalScale) {
    TempDir dir;
    HeadlessGame game(dir.path());
    game.RunToWorld();
    const engine::Json camera = game.Run("get \"Gameplay/Map Camera\"");
    ASSERT_FALSE(camera.Has("error")) << camera.Dump();
    // Tells degrees from radians: the same quarter turn would read about 1.57 in radians.
    EXPECT_NEAR(camera.Get("rotation")[0].AsDouble(), 90.0, 1e-3);
    EXPECT_EQ(camera.Get("localScale"), engine::Json(engine::Json::Array{1.0, 1.0, 1.0}));
}

TEST(ScriptBounds, InspectGivesTheAnimatorsStateAndTheAudioSourcesClip) {
    TempDir dir;
    HeadlessGame game(dir.path());
    game.RunToWorld();
    const engine::Json idle = game.Run("inspect Gameplay/Player").Get("animator");
    ASSERT_TRUE(idle.IsObject());
    EXPECT_TRUE(idle.Get("state").IsString());
    EXPECT_TRUE(idle.Get("parameters").Has("Speed_f"));
    // The resting value is checked first, so that the 1.0 read while W is held shows a change made
    // by the key.
    EXPECT_EQ(idle.Get("parameters").Get("Speed_f").AsDouble(), 0.0);
    // The key stays down over the commands that follow, until "key up".
    game.Run("key down W");
    game.Run("seconds 0.5");
    const engine::Json running = game.Run("inspect Gameplay/Player").Get("animator");
    EXPECT_EQ(running.Get("parameters").Get("Speed_f").AsDouble(), 1.0);
    EXPECT_GE(running.Get("normalizedTime").AsDouble(), 0.0);
    game.Run("key up W");

    const engine::Json sound = game.Run("inspect DontDestroyOnLoad/SoundManager").Get("audioSource");
    ASSERT_TRUE(sound.IsObject());
    // The clip's key must be there whatever its value; its name is not part of the check.
    EXPECT_TRUE(sound.Has("clip"));
    EXPECT_TRUE(sound.Get("playing").IsBool());
}

TEST(ScriptBounds, RenderAnswersTheLiveSettingsAndTimescaleSetsTheGamesPace) {
    TempDir dir;
    HeadlessGame game(dir.path());
    game.RunToWorld();
    game.Run("seconds 2");
    const engine::Json render = game.Run("render");
    // Compared with the engine's own settings instead of fixed numbers, so the test holds when the
    // default quality changes.
    EXPECT_EQ(render.Get("qualityLevel").AsInt(), game.engine().renderSettings().qualityLevel);
    EXPECT_EQ(render.Get("antiAliasing").AsInt(), game.engine().renderSettings().antiAliasing);
    EXPECT_EQ(render.Get("resolution"), engine::Json(engine::Json::Array{1080, 1920}));
    EXPECT_TRUE(render.Get("shadows").IsString());
    EXPECT_TRUE(render.Get("fog").Get("enabled").IsBool());
    EXPECT_TRUE(render.Get("post").Has("bloom"));
    EXPECT_EQ(render.Get("listenerVolume").AsDouble(), 1.0);
    game.Run("call Setting.OnClickShadow 0");
    EXPECT_EQ(game.Run("render").Get("shadows").AsString(), "off");

    EXPECT_EQ(game.Run("timescale").Get("timeScale").AsDouble(), 1.0);
    EXPECT_EQ(game.Run("timescale set 0").Get("timeScale").AsDouble(), 0.0);
    // "frames 0" runs nothing and just reads the clock. At scale 0 each of the 30 frames adds
    // exactly 0 to it, which is why the two times can be compared for equality.
    const double before = game.Run("frames 0").Get("time").AsDouble();
    EXPECT_EQ(game.Run("frames 30").Get("time").AsDouble(), before) << "scaled time stands still";
    EXPECT_EQ(game.Run("timescale set 2").Get("timeScale").AsDouble(), 2.0);
    // A refused value must leave the scale alone: the last read still gives the 2 set before these
    // four.
    for (const char* bad : {"timescale set -1", "timescale set 101", "timescale set nan", "timescale up"})
        EXPECT_TRUE(game.Run(bad).Has("error")) << bad;
    EXPECT_EQ(game.Run("timescale get").Get("timeScale").AsDouble(), 2.0);
}

}  // namespace
