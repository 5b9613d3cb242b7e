// The water across an island in the running game: a player walking from the first checkpoint toward
// the land beyond a river is stopped at its bank, and at the locked bridge by its block; once the
// bridge is bought, the same player walks over it to the far side.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "content/island.h"
#include "platform/engine.h"
#include "platform/navigation/navigation_world.h"
#include "support/headless_game.h"
#include "world/game_manager.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TempDir;

constexpr const char* kArea1 = "Gameplay/World/NPCAndCheckpointAreas/NPCAndCheckpointArea1";
constexpr const char* kBridge = "Gameplay/World/BridgeAreas/BridgeArea1/Bridge1";
constexpr const char* kGoldButton = "Gameplay/Canvas/UnlockBridgePopup/Panel/Body/ButtonGold";

glm::vec3 PositionOf(const engine::Json& answer) {
    const engine::Json& p = answer.Get("position");
    return {static_cast<float>(p[0].AsDouble()), static_cast<float>(p[1].AsDouble()),
            static_cast<float>(p[2].AsDouble())};
}

class WaterCrossing : public ::testing::Test {
protected:
    void SetUp() override {
        game_.RunToWorld();
        game_.Run("seconds 1.6");
        const engine::Json bridge = game_.Run(std::string("get ") + kBridge);
        bridge_ = PositionOf(bridge);
        const float yaw = glm::radians(static_cast<float>(bridge.Get("rotation")[1].AsDouble()));
        along_ = {std::sin(yaw), 0, std::cos(yaw)};
        // The deck's ends: the near one faces the first checkpoint.
        start_ = PositionOf(game_.Run(std::string("get ") + kArea1 + "/Checkpoint0"));
        if (glm::dot(start_ - bridge_, along_) < 0) along_ = -along_;
    }

    glm::vec3 Player() { return PositionOf(game_.Run("player")); }

    // Steers with the joystick toward `to` (on the ground plane), as a player would: straight at it,
    // and a step to the side, one way then the other, when a rock or a tree holds the walk up. Until
    // there or until `seconds` of game time have passed; where the player ends up.
    glm::vec3 WalkToward(glm::vec3 to, float seconds) {
        glm::vec3 last = Player();
        float aside = 0;  // time left of the step to the side
        float side = 1;
        for (float t = 0; t < seconds; t += 0.1f) {
            const glm::vec3 at = Player();
            glm::vec2 d(to.x - at.x, to.z - at.z);
            if (glm::length(d) < 1.5f) break;
            d = glm::normalize(d);
            if (aside > 0) {
                d = side * glm::vec2(-d.y, d.x);
                aside -= 0.1f;
            } else if (std::fmod(t, 0.5f) < 0.1f) {
                if (glm::distance(at, last) < 0.5f && t > 0) {
                    aside = 0.8f;
                    side = -side;
                }
                last = at;
            }
            // Held exactly along an axis the joystick does nothing: a player's thumb is never so exact.
            if (std::abs(d.x) < 0.02f) d.x = 0.02f;
            if (std::abs(d.y) < 0.02f) d.y = 0.02f;
            game_.Run("joystick " + std::to_string(d.x) + " " + std::to_string(d.y));
            game_.Run("seconds 0.1");
        }
        game_.Run("joystick release");
        game_.Run("seconds 0.5");
        return Player();
    }

    // How far beyond the river's middle a place lies, toward the far side.
    float Beyond(glm::vec3 p) const { return glm::dot(p - bridge_, -along_); }

    TempDir dir_;
    HeadlessGame game_{dir_.path()};
    glm::vec3 bridge_{0};
    glm::vec3 along_{0};  // from the bridge toward its near end
    glm::vec3 start_{0};
};

TEST_F(WaterCrossing, ThePlayerIsStoppedByTheRiverThenByTheLockedBlockAndCrossesOnceTheBridgeIsBought) {
    ASSERT_EQ(game_.prefs().ReadText("Area0Bridge1"), "");
    // Off the first checkpoint, away from the monster that waits beside it.
    WalkToward(start_ + glm::vec3(0, 0, -11), 6);

    // Straight for the far bank, well off the bridge: the water stops the walk at the near bank.
    const glm::vec3 sideways(along_.z, 0, -along_.x);
    const glm::vec3 farBank = bridge_ - along_ * 18.0f + sideways * -24.0f;
    ASSERT_TRUE(game::IslandIsDryLand(0, farBank.x, farBank.z)) << "the target is land beyond the water";
    const glm::vec3 stopped = WalkToward(farBank, 40);
    EXPECT_LT(Beyond(stopped), -3.0f) << "still on the near side";
    EXPECT_GT(Beyond(stopped), -10.0f) << "come as far as the bank";
    EXPECT_GT(std::abs(glm::dot(stopped - bridge_, sideways)), 4.0f) << "and not by way of the bridge";
    EXPECT_GT(stopped.y, 0.0f) << "on the bank, not down in the river";

    // Along the deck of the locked bridge: its block stops the walk on the near half.
    WalkToward(bridge_ + along_ * 10.0f, 30);
    const glm::vec3 blocked = WalkToward(bridge_ - along_ * 12.0f, 8);
    EXPECT_LT(Beyond(blocked), 0.0f) << "the block holds the player on the near half";
    ASSERT_TRUE(game_.Run("get Gameplay/Canvas/UnlockBridgePopup").Get("activeInHierarchy").AsBool())
        << "walking onto the bridge's end offered it";

    // The monsters' ground is cut at the block as well: no way over the deck for them either.
    const auto* nav = game_.engine().GetService<engine::NavigationWorld>();
    ASSERT_NE(nav, nullptr);
    const glm::vec3 nearEnd = bridge_ + along_ * 9.0f, farEnd = bridge_ - along_ * 9.0f;
    const std::optional<float> lockedWay = nav->PathLength(nearEnd, farEnd);
    EXPECT_TRUE(!lockedWay || *lockedWay > 30.0f) << "a short way over the locked bridge";

    // Bought with gold: the block sinks and the same walk reaches the far side, dry.
    ASSERT_TRUE(game_.Run(std::string("click ") + kGoldButton).Get("clicked").AsBool());
    EXPECT_EQ(game_.prefs().ReadText("Area0Bridge1"), "OK");
    game_.Run("seconds 2.6");
    // And the team can follow: the monsters' ground now runs over the deck.
    const std::optional<float> openWay = nav->PathLength(nearEnd, farEnd);
    ASSERT_TRUE(openWay.has_value()) << "no way over the open bridge for the monsters";
    EXPECT_LT(*openWay, 24.0f);
    const glm::vec3 across = WalkToward(bridge_ - along_ * 12.0f, 20);
    EXPECT_GT(Beyond(across), 10.0f) << "over the bridge";
    EXPECT_TRUE(game::IslandIsDryLand(0, across.x, across.z));
    EXPECT_GT(across.y, 0.0f);
}

}  // namespace
