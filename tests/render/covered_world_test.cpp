// A world behind an opaque interface cover (a fade at full black) goes through its draws unshaded.
// Nothing of that may show: the covered screen is the cover and what lies above it, and the first
// frame after the cover lifts is the picture a renderer never covered draws.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/window/window_service.h"
#include "support/lit_box_scene.h"
#include "support/offscreen_window.h"
#include "support/temp_dir.h"

namespace {

using engine::Engine;
using engine::GameObject;

struct Screen {
    Engine e;
    std::unique_ptr<engine::WindowService> window;
    std::string error;
    testing_support::TempDir shots;

    Screen() { window = testing_support::OpenOffscreenWindow(e, error); }
    std::vector<unsigned char> Shoot() {
        return testing_support::ShootAndRead(*window, (shots.path() / "shot.png").string()).rgb;
    }
};

GameObject& Rect(Engine& e, GameObject& parent, const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                 glm::vec4 color) {
    GameObject& o = e.CreateObject(name, &parent);
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.sizeDelta = {0, 0};
    o.AddComponent<engine::Image>().color = color;
    return o;
}

// A black cover over the whole screen with a panel above it, as a fade with a notice over it.
GameObject& AddCover(Engine& e) {
    GameObject& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    GameObject& cover = Rect(e, canvas, "Cover", {0, 0}, {1, 1}, {0, 0, 0, 1});
    Rect(e, canvas, "Notice", {0.2f, 0.4f}, {0.8f, 0.6f}, {0.9f, 0.8f, 0.3f, 1});
    return cover;
}

#define OPEN_OR_SKIP(screen) SKIP_WITHOUT_GRAPHICS((screen).window, (screen).error)

TEST(CoveredWorld, ShowsOnlyTheCoverAndWhatLiesAboveItAsWithoutAnyWorld) {
    std::vector<unsigned char> picture;
    {
        Screen covered;
        OPEN_OR_SKIP(covered);
        testing_support::AddLitBoxScene(covered.e);
        AddCover(covered.e);
        covered.e.Frame(1.0 / 60);
        EXPECT_TRUE(covered.window->renderStats().worldHidden);
        picture = covered.Shoot();
    }
    Screen empty;
    OPEN_OR_SKIP(empty);
    AddCover(empty.e);
    empty.e.Frame(1.0 / 60);
    EXPECT_FALSE(empty.window->renderStats().worldHidden) << "no camera draws a world";
    ASSERT_FALSE(picture.empty());
    EXPECT_TRUE(picture == empty.Shoot()) << "the world or a cut-off interface shows";
}

TEST(CoveredWorld, TheFirstFrameAfterTheCoverLiftsIsThePictureOfAWorldNeverCovered) {
    std::vector<unsigned char> after;
    {
        Screen covered;
        OPEN_OR_SKIP(covered);
        testing_support::AddLitBoxScene(covered.e);
        GameObject& cover = AddCover(covered.e);
        for (int i = 0; i < 3; ++i) covered.e.Frame(1.0 / 60);
        EXPECT_TRUE(covered.window->renderStats().worldHidden);
        // The notice goes with the cover, so that the world shows whole.
        cover.parent()->SetActive(false);
        covered.e.Frame(1.0 / 60);
        EXPECT_FALSE(covered.window->renderStats().worldHidden);
        after = covered.Shoot();
    }
    Screen never;
    OPEN_OR_SKIP(never);
    testing_support::AddLitBoxScene(never.e);
    for (int i = 0; i < 4; ++i) never.e.Frame(1.0 / 60);
    ASSERT_FALSE(after.empty());
    EXPECT_TRUE(after == never.Shoot()) << "the covered frames left something behind";
}

TEST(CoveredWorld, IsShadedInFullUnderAMotionBlurThatCarriesItIntoTheNextFrame) {
    Screen screen;
    OPEN_OR_SKIP(screen);
    testing_support::AddLitBoxScene(screen.e);
    AddCover(screen.e);
    screen.e.renderSettings().post.motionBlur = true;
    screen.e.Frame(1.0 / 60);
    EXPECT_FALSE(screen.window->renderStats().worldHidden);
}

}  // namespace
