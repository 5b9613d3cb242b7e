// The player's settings: first-run defaults, the quality levels and the shadow and sound switches,
// the volume slider's first event, the resolution list, and the start-up's half second at the
// highest quality.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/preference_store.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/event_system.h"
#include "platform/ui/layout.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "support/headless_game.h"
#include "ui/setting.h"
#include "world/game_manager.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TempDir;

// Runs the whole game headless and checks that the settings panel, the stored preferences and the
// live render and audio state agree. A test first writes what an earlier run would have stored,
// lets the scene start, then clicks, taps or moves the panel's controls and reads all three
// places. The order matters: the store and the display have to be filled in before the world
// loads, and the start-up's passing look has to be over before the settled one is read. Tests that
// reload the scene show which choices carry over.
constexpr const char* kPanel = "Gameplay/Canvas/SettingPopup";
// Ends in a slash, so the helpers append a path relative to the panel's body directly.
constexpr const char* kBody = "Gameplay/Canvas/SettingPopup/Panel/";

// Holds one game per test. Most tests call Start and then OpenPanel; those that need the first
// frames or another display build the game themselves. The small accessors ask the current game
// each time, so they stay right after the game is replaced or the scene reloaded, while a pointer
// kept by a test would not.
class Settings : public ::testing::Test {
protected:
    // Starts the game; `before` may write the store first, as an earlier run would have.
    void Start(const std::function<void(engine::PreferenceStore&)>& before = {}) {
        // The game is built before the callback runs because the store belongs to it, but the
        // world is not loaded yet, so the scene's settings start with the values written here.
        game = std::make_unique<HeadlessGame>(dir.path());
        if (before) before(game->prefs());
        game->RunToWorld();
        game->Run("seconds 1");  // the start-up's quality sequence is over
    }
    engine::Engine& E() { return game->engine(); }
    engine::RenderSettings& Render() { return E().renderSettings(); }
    engine::PreferenceStore& Prefs() { return game->prefs(); }
    engine::GameObject& At(const std::string& path) {
        engine::GameObject* o = E().FindByPath(kBody + path);
        // Throwing ends the test with the missing path in the message, where a null pointer would
        // crash the whole test program.
        if (o == nullptr) throw std::runtime_error("no " + path);
        return *o;
    }
    // Reads the object's own switch and not its parents', so it answers even while the panel
    // around it is hidden.
    bool Shown(const std::string& path) { return At(path).activeSelf(); }
    void Click(const std::string& path) {
        const auto answer = game->Run("click " + std::string(kBody) + path);
        // A failed assertion returns from this helper only; the calling test is marked as failed
        // but runs on.
        ASSERT_TRUE(answer.Get("clicked").AsBool()) << path;
    }
    void OpenPanel() {
        game::GameManager::Instance->settingPopup->SetActive(true);
        game->Run("seconds 1");  // opened all the way
    }
    engine::Slider& VolumeSlider() { return *At("VolumeRow/VolumeSlider").GetComponent<engine::Slider>(); }
    float Listener() { return E().audio().ListenerVolume(); }
    std::size_t Clicks() {
        const auto& played = static_cast<engine::SilentAudioDevice&>(E().audio()).played();
        // Counts just the click clip, so that other sounds played meanwhile do not disturb the
        // before-and-after comparisons.
        return static_cast<std::size_t>(std::count_if(played.begin(), played.end(),
                                                      [](const auto& p) { return p.clip == "click_right"; }));
    }
    int LogCount(const std::string& line) {
        const auto& m = E().log().Messages();
        // Matches whole messages: looking for "0.25" does not count a longer line that contains
        // it.
        return static_cast<int>(std::count(m.begin(), m.end(), line));
    }
    // A player's tap on the slider at a fraction of its width.
    void TapSlider(float fraction) {
        const glm::vec2 screen(E().screen().width, E().screen().height);
        const engine::UiLayout l =
            engine::ComputeLayout(At("VolumeRow/VolumeSlider"), engine::CanvasSize(screen));
        // The fraction runs from the slider's left edge to its right: with local edges at -100 and
        // 100, 0.25 gives -50. The point then goes from the slider's own space to the canvas and
        // from there to screen pixels, which is what the input expects.
        const glm::vec2 local(l.localMin.x + (l.localMax.x - l.localMin.x) * fraction, 0);
        const glm::vec2 pixels = l.CanvasPoint(local) * engine::CanvasScale(screen);
        E().input().PointerDown(0, pixels);
        // Press and release get a frame each, so the interface sees the pointer down before it
        // goes up.
        game->Run("frames 1");
        E().input().PointerUp(0, pixels);
        game->Run("frames 1");
    }

    TempDir dir;
    std::unique_ptr<HeadlessGame> game;
};

// Marks the first-run defaults as already given, so that the start-up keeps what a test stores.
// Level, shadows and volume are left for the test to write.
void SetUpEarlierRun(engine::PreferenceStore& s) {
    s.WriteText("FirstQuality", "OK");
    s.WriteText("FirstSound", "OK");
    s.WriteText("FirstSoundSlider", "OK");
    s.WriteText("Sound", "OK");
}

TEST_F(Settings, TheFirstRunChoosesLevelOneWithShadowsSoundOnAndFullVolume) {
    Start();
    EXPECT_EQ(Prefs().ReadInt("Quality"), 1);
    EXPECT_EQ(Prefs().ReadText("Shadow"), "OK");
    EXPECT_EQ(Prefs().ReadText("Sound"), "OK");
    EXPECT_EQ(Prefs().ReadFloat("SoundSlider"), 1.0f);
    // The first run stores a render scale below 1 along with its level.
    EXPECT_EQ(Prefs().ReadFloat("ScaleRender"), 0.65f);
    for (const char* flag : {"FirstQuality", "FirstSound", "FirstSoundSlider"}) {
        EXPECT_EQ(Prefs().ReadText(flag), "OK") << flag;
    }
    EXPECT_EQ(Listener(), 1.0f);
    EXPECT_FALSE(Render().post.enabled);
    EXPECT_EQ(Render().antiAliasing, 0);
    EXPECT_EQ(Render().shadows, engine::ShadowMode::Soft);

    OpenPanel();
    EXPECT_TRUE(Shown("QualityButtons/Quality1/Selected"));
    EXPECT_FALSE(Shown("QualityButtons/Quality0/Selected"));
    EXPECT_TRUE(Shown("ShadowRow/ShadowOn"));
    EXPECT_FALSE(Shown("ShadowRow/ShadowOff"));
    EXPECT_TRUE(Shown("SoundRow/SoundOn"));
    EXPECT_FALSE(Shown("SoundRow/SoundOff"));
    EXPECT_EQ(VolumeSlider().value(), 1.0f);
}

// A tap on a level has to set its entire row, whatever the level before it left behind. The rows
// are visited out of order, so effects must go off as well as on: from 3 to 1 occlusion and
// vignette have to disappear, from 4 to 2 bloom does.
TEST_F(Settings, EachLevelSetsItsRowOfTheTable) {
    struct Row {
        int level;
        bool volume;
        int samples;
        engine::ShadowResolution resolution;
        bool shadow;
        bool occlusion;
        bool vignette;
        float smoothness;
        bool bloom;
    };
    using R = engine::ShadowResolution;
    const Row rows[] = {
        {0, false, 0, R::Low, false, false, false, 0.5f, false},
        {3, true, 2, R::Medium, true, true, true, 0.5f, false},
        {1, false, 0, R::Low, true, false, false, 0.5f, false},
        {4, true, 4, R::Medium, true, true, true, 0.5f, true},
        {2, true, 2, R::Low, true, false, true, 1.0f, false},
    };
    Start();
    OpenPanel();
    for (const Row& row : rows) {
        // No level uses these three effects. They are switched on before each tap so that the
        // check below proves the level turns them off.
        Render().post.depthOfField = Render().post.chromaticAberration = Render().post.motionBlur = true;
        const std::size_t clicks = Clicks();
        Click("QualityButtons/Quality" + std::to_string(row.level));
        SCOPED_TRACE("level " + std::to_string(row.level));
        EXPECT_EQ(Prefs().ReadInt("Quality"), row.level);
        EXPECT_EQ(Render().post.enabled, row.volume);
        EXPECT_EQ(Render().antiAliasing, row.samples);
        EXPECT_EQ(Render().shadowResolution, row.resolution);
        EXPECT_EQ(Render().post.ambientOcclusion, row.occlusion);
        EXPECT_EQ(Render().post.vignette, row.vignette);
        EXPECT_EQ(Render().post.vignetteSmoothness, row.smoothness);
        EXPECT_EQ(Render().post.bloom, row.bloom);
        EXPECT_FALSE(Render().post.depthOfField || Render().post.chromaticAberration ||
                     Render().post.motionBlur);
        // Choosing a level also overwrites the stored shadow choice. "OK" stands for on and an
        // empty text for off, as with the sound switch.
        EXPECT_EQ(Prefs().ReadText("Shadow"), row.shadow ? "OK" : "");
        EXPECT_EQ(Render().shadows, row.shadow ? engine::ShadowMode::Soft : engine::ShadowMode::Off);
        EXPECT_EQ(Shown("ShadowRow/ShadowOn"), row.shadow);
        EXPECT_EQ(Shown("ShadowRow/ShadowOff"), !row.shadow);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(Shown("QualityButtons/Quality" + std::to_string(i) + "/Selected"), i == row.level) << i;
        }
        EXPECT_EQ(Clicks(), clicks + 1);
    }
}

// The shadow switch and the level share one stored shadow choice, and the last one tapped wins. A
// tap on the switch leaves the level alone, while a tap on a level replaces what the switch had
// set.
TEST_F(Settings, TheShadowSwitchChangesShadowsOnItsOwnUntilTheNextLevelIsChosen) {
    Start();
    OpenPanel();
    Click("QualityButtons/Quality0");
    EXPECT_EQ(Render().shadows, engine::ShadowMode::Off);
    Click("ShadowRow/ShadowOff");  // the switch shows "off"; tapping it turns shadows on
    EXPECT_EQ(Prefs().ReadText("Shadow"), "OK");
    EXPECT_EQ(Render().shadows, engine::ShadowMode::Soft);
    EXPECT_TRUE(Shown("ShadowRow/ShadowOn"));
    EXPECT_EQ(Prefs().ReadInt("Quality"), 0) << "the level stays";
    EXPECT_FALSE(Render().post.enabled);

    // Level 1 has shadows, so the switch shows "on" again and can be tapped off. That leaves level
    // 1 with a choice that differs from its row, which the reload below must keep.
    Click("QualityButtons/Quality1");
    Click("ShadowRow/ShadowOn");
    EXPECT_EQ(Prefs().ReadText("Shadow"), "");
    EXPECT_EQ(Render().shadows, engine::ShadowMode::Off);
    EXPECT_TRUE(Shown("ShadowRow/ShadowOff"));

    // The next scene keeps the player's shadow choice: loading a level does not write it.
    E().LoadScene("Gameplay");
    game->RunToWorld();
    game->Run("seconds 1");
    EXPECT_EQ(Prefs().ReadText("Shadow"), "");
    EXPECT_EQ(Render().shadows, engine::ShadowMode::Off);
}

TEST_F(Settings, TheSceneStartsAtTheHighestQualityThenSettlesOnTheStoredLevelWithoutWritingShadows) {
    // Start is not used here, because it runs a second past the start-up and would miss the half
    // second under test.
    game = std::make_unique<HeadlessGame>(dir.path());
    SetUpEarlierRun(game->prefs());
    // Level 3 has shadows in the table, so storing them as off tells the stored choice apart from
    // the level's own.
    game->prefs().WriteInt("Quality", 3);
    game->prefs().WriteText("Shadow", "");
    // Frames up to the one in which the scene's Setting starts.
    auto started = [this] {
        engine::GameObject* keeper = E().FindByPath("Gameplay/Setting");
        return keeper != nullptr && keeper->GetComponent<game::Setting>()->started();
    };
    // At most 600 frames, ten seconds of game time, so a scene that never starts fails the
    // assertion below and does not hang the test.
    for (int i = 0; i < 60 * 10 && !started(); ++i) E().Frame(1.0 / 60);
    ASSERT_TRUE(started());
    const double t0 = E().time().time();
    EXPECT_TRUE(Render().post.enabled);
    EXPECT_EQ(Render().antiAliasing, 4);
    EXPECT_EQ(Render().shadows, engine::ShadowMode::Soft);
    EXPECT_EQ(Render().shadowResolution, engine::ShadowResolution::Medium);
    EXPECT_TRUE(Render().post.ambientOcclusion && Render().post.vignette && Render().post.bloom);
    while (E().time().time() < t0 + 0.45) E().Frame(1.0 / 60);
    // The switch is bracketed between 0.45 and 0.55 seconds and not pinned to one frame, since
    // frames of a sixtieth of a second need not land on the half second.
    EXPECT_EQ(Render().antiAliasing, 4) << "still the highest before half a second";
    while (E().time().time() < t0 + 0.55) E().Frame(1.0 / 60);
    // Two samples without bloom but with occlusion is level 3's row; the highest look had four
    // samples and bloom.
    EXPECT_EQ(Render().antiAliasing, 2);
    EXPECT_FALSE(Render().post.bloom);
    EXPECT_TRUE(Render().post.ambientOcclusion);
    EXPECT_EQ(Render().shadows, engine::ShadowMode::Off) << "the stored choice, not the level's";
    EXPECT_EQ(game->prefs().ReadText("Shadow"), "");
}

// A level without a row changes neither samples nor effects, yet the steps that do not depend on
// the row still run: the smoothness goes to 0.5 and the shadows follow the store. The stored
// number is not corrected.
TEST_F(Settings, AStoredLevelOutsideTheTableLeavesTheEffectsButSetsSmoothnessAndShadows) {
    Start([](engine::PreferenceStore& s) {
        SetUpEarlierRun(s);
        s.WriteInt("Quality", 7);
        s.WriteText("Shadow", "OK");
    });
    // What the start-up's highest settings left stays.
    EXPECT_EQ(Render().antiAliasing, 4);
    EXPECT_TRUE(Render().post.enabled && Render().post.bloom);
    EXPECT_EQ(Render().post.vignetteSmoothness, 0.5f);
    EXPECT_EQ(Render().shadows, engine::ShadowMode::Soft);

    // Each value is moved away from what the start-up left, so the call shows which it touches:
    // the 2 samples stay, while the smoothness returns from 0.9 to 0.5.
    Render().antiAliasing = 2;
    Render().post.vignetteSmoothness = 0.9f;
    Prefs().WriteText("Shadow", "");
    EXPECT_EQ(game->Run("call Setting.LoadQualitySetting").Get("called").AsString(),
              "Setting.LoadQualitySetting");
    EXPECT_EQ(Render().antiAliasing, 2);
    EXPECT_EQ(Render().post.vignetteSmoothness, 0.5f);
    EXPECT_EQ(Render().shadows, engine::ShadowMode::Off);
    EXPECT_EQ(Prefs().ReadInt("Quality"), 7);
}

// The switch and the slider are stored apart, and the volume heard comes from both: zero while the
// switch is off, the slider's value while it is on. Turning sound off therefore loses nothing.
TEST_F(Settings, SoundOffSilencesButKeepsTheVolumeAndSoundOnRestoresTheSlidersVolume) {
    Start([](engine::PreferenceStore& s) {
        SetUpEarlierRun(s);
        s.WriteFloat("SoundSlider", 0.6f);
    });
    OpenPanel();
    EXPECT_FLOAT_EQ(Listener(), 0.6f);
    Click("SoundRow/SoundOn");
    EXPECT_EQ(Prefs().ReadText("Sound"), "");
    EXPECT_EQ(Listener(), 0.0f);
    EXPECT_FLOAT_EQ(Prefs().ReadFloat("SoundSlider"), 0.6f);
    EXPECT_TRUE(Shown("SoundRow/SoundOff"));
    EXPECT_FALSE(Shown("SoundRow/SoundOn"));

    VolumeSlider().SetValue(0.3f);  // moved while silent: stored, still silent
    EXPECT_FLOAT_EQ(Prefs().ReadFloat("SoundSlider"), 0.3f);
    EXPECT_EQ(Listener(), 0.0f);

    Click("SoundRow/SoundOff");
    EXPECT_EQ(Prefs().ReadText("Sound"), "OK");
    // The volume comes back as the 0.3 set during silence, not the 0.6 that was heard before it.
    EXPECT_FLOAT_EQ(Listener(), 0.3f);

    // A later scene starts silent when sound is off.
    Click("SoundRow/SoundOn");
    E().LoadScene("Gameplay");
    game->RunToWorld();
    EXPECT_EQ(Listener(), 0.0f);
}

TEST_F(Settings, TheSlidersFirstEventAfterTheStartUpsOwnIsHonoured) {
    Start([](engine::PreferenceStore& s) {
        SetUpEarlierRun(s);
        s.WriteFloat("SoundSlider", 0.6f);
    });
    // At the scene's start the slider moves from its laid-out 1.0 to 0.6: that event is swallowed.
    EXPECT_FLOAT_EQ(Listener(), 0.6f) << "the stored volume applies before the panel is ever opened";
    OpenPanel();
    EXPECT_FLOAT_EQ(VolumeSlider().value(), 0.6f);
    EXPECT_FLOAT_EQ(Prefs().ReadFloat("SoundSlider"), 0.6f);
    EXPECT_EQ(LogCount("0.6"), 0) << "nothing was stored, so nothing is logged";

    // With the start-up's event already used up, this move is the first to count: it is stored,
    // logged once and heard.
    VolumeSlider().SetValue(0.25f);
    EXPECT_FLOAT_EQ(Prefs().ReadFloat("SoundSlider"), 0.25f);
    EXPECT_EQ(LogCount("0.25"), 1);
    EXPECT_FLOAT_EQ(Listener(), 0.25f);
}

// One slider event after the start is dropped, whoever causes it. When the stored volume equals
// the laid-out one, the start-up causes none, so the player's first tap is dropped in its place
// and the slider jumps back to the stored value. The second tap counts.
TEST_F(Settings, WhenTheStoredVolumeMatchesTheSliderThePlayersFirstMoveIsSwallowed) {
    Start();  // first run: 1.0 stored, the slider laid out at 1.0, so the start-up raises no event
    OpenPanel();
    TapSlider(0.25f);
    EXPECT_FLOAT_EQ(VolumeSlider().value(), 1.0f) << "put back to the stored volume";
    EXPECT_FLOAT_EQ(Prefs().ReadFloat("SoundSlider"), 1.0f);
    EXPECT_EQ(Listener(), 1.0f);

    TapSlider(0.5f);
    const float chosen = VolumeSlider().value();
    // The tap goes through screen pixels, so the value is only near one half. The checks after
    // this use the value the slider really took.
    EXPECT_NEAR(chosen, 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(Prefs().ReadFloat("SoundSlider"), chosen);
    EXPECT_FLOAT_EQ(Listener(), chosen);
    ASSERT_FALSE(E().log().Messages().empty());
    char expected[32];
    // The logged volume has up to seven significant digits and no trailing zeros, so 0.25 appears
    // as "0.25".
    std::snprintf(expected, sizeof expected, "%.7g", static_cast<double>(chosen));
    EXPECT_EQ(E().log().Messages().back(), expected);
}

TEST_F(Settings, TheResolutionListOffersTheWindowsThatFitTheDisplayAndItsFullScreen) {
    game = std::make_unique<HeadlessGame>(dir.path());
    // Set before the world loads, because the list is filled from the display while the scene
    // starts.
    Render().display = {1920, 1080};  // a landscape desktop screen
    game->RunToWorld();
    OpenPanel();
    auto* list = At("ResolutionRow/ResolutionDropdown").GetComponent<engine::Dropdown>();
    ASSERT_EQ(list->options,
              (std::vector<std::string>{"360 x 640", "450 x 800", "540 x 960", "FULL SCREEN"}));
    ASSERT_EQ(Render().resolutions.size(), 4u) << "the platform's list is the one offered";
    const std::size_t clicks = Clicks();

    // A window size: the window takes it (headless, the wish is stored), out of full screen.
    Render().fullscreen = true;
    ASSERT_TRUE(engine::ClickObject(list->gameObject()));
    // The entries are looked up after the click that opens the list. Index 1 is 450 x 800, the
    // same position as in the options above.
    ASSERT_NE(list->item(1), nullptr);
    EXPECT_TRUE(engine::ClickObject(*list->item(1)));
    game->Run("frames 1");
    EXPECT_EQ(Prefs().ReadInt("Resolution"), 1);
    EXPECT_EQ(Render().currentResolution, 1);
    EXPECT_EQ(Render().window.width, 450);
    EXPECT_EQ(Render().window.height, 800);
    EXPECT_FALSE(Render().fullscreen);
    EXPECT_EQ(Prefs().ReadInt("WindowWidth"), 450);
    EXPECT_EQ(Prefs().ReadInt("WindowHeight"), 800);
    EXPECT_EQ(Prefs().ReadText("WindowFullScreen"), "");
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_EQ(At("ResolutionRow/ResolutionDropdown/Label").GetComponent<engine::Text>()->text, "450 x 800");

    // The full screen: the window size stays for when it comes back.
    ASSERT_TRUE(engine::ClickObject(list->gameObject()));
    EXPECT_TRUE(engine::ClickObject(*list->item(3)));
    game->Run("frames 1");
    EXPECT_EQ(Prefs().ReadInt("Resolution"), 3);
    EXPECT_TRUE(Render().fullscreen);
    EXPECT_EQ(Prefs().ReadText("WindowFullScreen"), "OK");
    EXPECT_EQ(Prefs().ReadInt("WindowWidth"), 450);

    // The next visit shows the stored choice.
    E().LoadScene("Gameplay");
    game->RunToWorld();
    OpenPanel();
    // The dropdown is looked up anew, since the earlier pointer belonged to the scene that was
    // replaced.
    EXPECT_EQ(At("ResolutionRow/ResolutionDropdown").GetComponent<engine::Dropdown>()->value(), 3);
}

TEST_F(Settings, HeadlessTheResolutionListIsAPhonesDisplaysAndShowsTheWindowAsItIs) {
    Start();
    OpenPanel();
    auto* list = At("ResolutionRow/ResolutionDropdown").GetComponent<engine::Dropdown>();
    EXPECT_EQ(list->options, (std::vector<std::string>{"360 x 640", "450 x 800", "540 x 960", "720 x 1280",
                                                       "900 x 1600", "1080 x 1920", "FULL SCREEN"}));
    // The list shows the window in use, not a stored index: 540 x 960 stands third, so its index
    // is 2.
    EXPECT_EQ(list->value(), 2) << "the first run's window, 540 x 960";

    // Full screen since (F11): the next visit's list shows it, whatever was chosen last.
    Render().fullscreen = true;
    game->Run("frames 1");
    E().LoadScene("Gameplay");
    game->RunToWorld();
    OpenPanel();
    // The full screen follows the six window sizes, so its index is 6.
    EXPECT_EQ(At("ResolutionRow/ResolutionDropdown").GetComponent<engine::Dropdown>()->value(), 6);
}

TEST_F(Settings, TheOpenedResolutionListLeavesTheFrameRateInSight) {
    // Short lists open below the row, long ones above it: both ways the read-out stays clear.
    struct Case {
        engine::Resolution display;
        std::size_t entries;
    };
    const Case cases[] = {{{1080, 1920}, 7}, {{1920, 1080}, 4}, {{1280, 720}, 2}};
    for (const Case& c : cases) {
        // The old game is destroyed first. Assigning straight away would build the new one while
        // the old still lived, with two games on the same directory.
        game.reset();
        game = std::make_unique<HeadlessGame>(dir.path());
        Render().display = c.display;
        game->RunToWorld();
        OpenPanel();
        auto* list = At("ResolutionRow/ResolutionDropdown").GetComponent<engine::Dropdown>();
        ASSERT_EQ(list->options.size(), c.entries);
        ASSERT_TRUE(engine::ClickObject(list->gameObject()));
        ASSERT_NE(list->list(), nullptr);
        game->Run("frames 1");
        const glm::vec2 canvas = engine::CanvasSize(glm::vec2(E().screen().width, E().screen().height));
        // Both as rectangles on the canvas (neither is turned).
        const auto box = [&](const engine::GameObject& o) {
            const engine::UiLayout l = engine::ComputeLayout(o, canvas);
            // Taking the smaller and larger of the two corners on each axis gives a proper box
            // even if the canvas mapping swaps them.
            return std::pair(glm::min(l.CanvasPoint(l.localMin), l.CanvasPoint(l.localMax)),
                             glm::max(l.CanvasPoint(l.localMin), l.CanvasPoint(l.localMax)));
        };
        const auto [listLow, listHigh] = box(*list->list());
        const auto [fpsLow, fpsHigh] = box(At("FPSText"));
        // Guards against a trivial pass: a list still closed or cut short could not overlap
        // anything. Seven entries need at least 420 canvas units, two need 120.
        ASSERT_GE(listHigh.y - listLow.y, static_cast<float>(c.entries) * 60.0f) << "every entry open";
        // Two boxes are apart when one ends before the other begins on either axis; touching edges
        // count as apart.
        const bool apart = listHigh.x <= fpsLow.x || fpsHigh.x <= listLow.x || listHigh.y <= fpsLow.y ||
                           fpsHigh.y <= listLow.y;
        EXPECT_TRUE(apart) << c.entries << " entries: list " << listLow.x << "," << listLow.y << " - "
                           << listHigh.x << "," << listHigh.y << ", FPS " << fpsLow.x << "," << fpsLow.y
                           << " - " << fpsHigh.x << "," << fpsHigh.y;
    }
}

}  // namespace
