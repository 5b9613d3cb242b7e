// The looks the logo asks the renderer to prepare are the ones the playing scene then shows: the
// highest for its first half second, then the stored level with the stored shadow choice (or the
// first run's level 1 with shadows at the first run's render scale).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/preference_store.h"
#include "platform/render/look_preparation.h"
#include "support/headless_game.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TempDir;

// What of a look decides what the renderer has to prepare.
void ExpectSameLook(const engine::RenderSettings& prepared, const engine::RenderSettings& shown,
                    const std::string& what) {
    EXPECT_EQ(prepared.antiAliasing, shown.antiAliasing) << what;
    EXPECT_EQ(prepared.shadows, shown.shadows) << what;
    EXPECT_EQ(prepared.post.enabled, shown.post.enabled) << what;
    EXPECT_EQ(prepared.post.ambientOcclusion, shown.post.ambientOcclusion) << what;
    EXPECT_EQ(prepared.post.bloom, shown.post.bloom) << what;
    EXPECT_EQ(prepared.post.vignette, shown.post.vignette) << what;
    EXPECT_EQ(prepared.post.depthOfField, shown.post.depthOfField) << what;
    EXPECT_EQ(prepared.post.motionBlur, shown.post.motionBlur) << what;
    EXPECT_FLOAT_EQ(prepared.renderScale, shown.renderScale) << what;
}

TEST(LooksAtStart, TheLogoPreparesTheHighestLookThenTheOneTheStoredChoicesGive) {
    struct Case {
        const char* name;
        std::function<void(engine::PreferenceStore&)> earlierRun;
    };
    auto earlier = [](int quality, const char* shadow, float scale) {
        return [=](engine::PreferenceStore& s) {
            s.WriteText("FirstQuality", "OK");
            s.WriteInt("Quality", quality);
            s.WriteText("Shadow", shadow);
            s.WriteFloat("ScaleRender", scale);
        };
    };
    const Case cases[] = {
        {"first run", {}},
        {"level 3 without shadows", earlier(3, "", 1.0f)},
        {"level 4 with shadows at 0.8", earlier(4, "OK", 0.8f)},
        {"level 0 with shadows at 0.5", earlier(0, "OK", 0.5f)},
        {"a level outside the table", earlier(7, "OK", 0.7f)},
    };
    for (const Case& c : cases) {
        TempDir dir;
        HeadlessGame game(dir.path());
        if (c.earlierRun) c.earlierRun(game.prefs());
        game.Run("frames 2");  // the logo shows
        engine::LookPreparation& preparation = engine::LookPreparation::Of(game.engine());
        std::vector<engine::RenderSettings> looks;
        for (engine::RenderSettings look; preparation.TakeNext(look);) looks.push_back(look);
        ASSERT_EQ(looks.size(), 2u) << c.name;

        // The frame on which the playing scene's settings start: the highest look.
        auto started = [&] { return game.engine().FindByPath("Gameplay/Setting") != nullptr; };
        for (int i = 0; i < 60 * 10 && !started(); ++i) game.engine().Frame(1.0 / 60);
        ASSERT_TRUE(started()) << c.name;
        game.engine().Frame(1.0 / 60);
        ExpectSameLook(looks[0], game.engine().renderSettings(), std::string(c.name) + ", at the start");
        game.Run("seconds 1");
        ExpectSameLook(looks[1], game.engine().renderSettings(), std::string(c.name) + ", settled");
    }
}

}  // namespace
