// The marker at the screen's edge that points to a catch offer: where it goes for an offer in each
// direction, and in the real game that it shows while an offer lasts off the screen, points the
// right way, and hides when the offer is in sight and when it is over.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/point_spawn_animal.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "support/headless_game.h"
#include "support/temp_dir.h"
#include "ui/catch_offer_marker.h"

namespace {

using game::CatchOfferMarker;

constexpr const char* kThrow = "Gameplay/Canvas/CatchAnimalPopup/Panel/Content/ButtonCatch";

TEST(CatchOfferMarkerPlace, StandsOnThePlayAreasBorderTowardTheOfferAndHidesWhileTheOfferIsInSight) {
    const glm::vec2 screen(1080, 1920);
    const glm::vec4 insets(90, 260, 340,
                           430);  // left, right, top, bottom: the play area 90..820 by 430..1580
    struct Case {
        const char* what;
        glm::vec3 offer;
        bool visible;
        glm::vec2 position;
        float angle;
    };
    const Case cases[] = {
        {"in the play area: hidden", {500, 1000, 30}, false, {0, 0}, 0},
        {"right of the screen", {2000, 1005, 30}, true, {820, 1005}, 0},
        {"in sight beside the side buttons: hidden", {900, 1005, 30}, false, {0, 0}, 0},
        {"at the right edge", {1040, 1005, 30}, true, {820, 1005}, 0},
        {"above the screen", {455, 2500, 30}, true, {455, 1580}, 90},
        {"left of the screen", {-800, 1005, 30}, true, {90, 1005}, 180},
        {"below, under the team bar", {455, 200, 30}, true, {455, 430}, -90},
        {"behind the camera, seen mirrored above: it lies below", {455, 1500, -10}, true, {455, 430}, -90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CatchOfferMarker::Placement p = CatchOfferMarker::Place(c.offer, screen, insets, 90);
        EXPECT_EQ(p.visible, c.visible);
        if (!c.visible) continue;
        EXPECT_NEAR(p.position.x, c.position.x, 0.5f);
        EXPECT_NEAR(p.position.y, c.position.y, 0.5f);
        EXPECT_NEAR(p.angle, c.angle, 0.5f);
    }
    // Toward a corner, the marker stays on the line from the centre and on the border.
    const CatchOfferMarker::Placement corner = CatchOfferMarker::Place({3000, 3000, 30}, screen, insets, 90);
    ASSERT_TRUE(corner.visible);
    EXPECT_TRUE(std::abs(corner.position.x - 820) < 0.5f || std::abs(corner.position.y - 1580) < 0.5f);
    EXPECT_GT(corner.angle, 0.0f);
    EXPECT_LT(corner.angle, 90.0f);
}

// The first game's offer waits near the start for as long as its kind is not caught.
class OfferInTheWorld : public ::testing::Test {
protected:
    void SetUp() override {
        game.RunToWorld();
        for (game::PointSpawnAnimal* p : game.engine().FindObjectsOfType<game::PointSpawnAnimal>()) {
            if (p->isForFirstGame) point = p;
        }
        ASSERT_NE(point, nullptr);
        game.Run("seconds 2");  // the point's 1-second check offers its monster
        ASSERT_TRUE(point->isCatch);
    }
    engine::GameObject& Marker() {
        return *game.engine().FindByPath("Gameplay/Canvas/CatchOfferEdge/Marker");
    }
    CatchOfferMarker& Behaviour() { return *game.engine().FindObjectOfType<CatchOfferMarker>(); }

    testing_support::TempDir dir;
    testing_support::HeadlessGame game{dir.path(), 7};
    game::PointSpawnAnimal* point = nullptr;
};

TEST_F(OfferInTheWorld, TheMarkerShowsWhileTheOfferIsOffTheScreenPointsTowardItAndHidesOnceItIsOver) {
    // At the start the offer stands in sight, a few steps ahead.
    EXPECT_FALSE(Marker().activeSelf());

    // Far to the offer's left, it lies off the right of the screen.
    game.Run("teleport -16 0.5 -22");
    game.Run("seconds 2");
    ASSERT_TRUE(Marker().activeSelf());
    const float right = Marker().Find("Arrow")->transform().localEulerAngles().z;
    EXPECT_TRUE(right < 30.0f || right > 330.0f) << "points right: " << right;

    // Far behind it, it lies off the top of the screen.
    game.Run("teleport 2 0.5 -40");
    game.Run("seconds 2");
    ASSERT_TRUE(Marker().activeSelf());
    EXPECT_NEAR(Marker().Find("Arrow")->transform().localEulerAngles().z, 90.0f, 20.0f) << "points up";

    // At the offer the player is catching: no marker. The throw catches the kind, and the first
    // game's point goes away with its offer.
    const std::string kind = std::to_string(point->ReturnKindOfSlot(1));
    const glm::vec3 at = point->gameObject().transform().position();
    game.Run("teleport " + std::to_string(at.x) + " " + std::to_string(at.y + 0.1f) + " " +
             std::to_string(at.z));
    game.Run("seconds 1.25");
    EXPECT_FALSE(Marker().activeSelf());
    ASSERT_TRUE(game.Run("click " + std::string(kThrow)).Get("clicked").AsBool());
    game.Run("seconds 10");
    ASSERT_EQ(game.Run("pref get Animal" + kind + "IsCatched").Get("value").AsString(), "OK");
    game.Run("teleport -16 0.5 -22");
    game.Run("seconds 2");
    EXPECT_FALSE(Marker().activeSelf()) << "no offer, no marker";
    EXPECT_FALSE(Behaviour().isShowing);
}

}  // namespace
