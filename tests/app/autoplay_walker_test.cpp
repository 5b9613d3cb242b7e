// The autoplay player's walker on the first island of the running game: it goes round what the
// navigation mesh knows and past what it does not (a fence put up after the mesh was made), without
// standing pressed against either.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/autoplay_hands.h"
#include "app/autoplay_walker.h"
#include "app/game_session.h"
#include "app/options.h"
#include "app/script_protocol.h"
#include "platform/engine.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/box_collider.h"
#include "support/temp_dir.h"

namespace {

using app::AutoplayWalker;
using testing_support::TempDir;

constexpr double kFrame = 1.0 / 60;

class AutoplayWalkerOnTheIsland : public ::testing::Test {
protected:
    AutoplayWalkerOnTheIsland() {
        app::Options options;
        options.headless = true;
        options.dataDir = dir.path();
        options.seed = 1;
        options.seedGiven = true;
        session = app::StartGameSession(options);
        session.engine->log().SetEcho(false);
        protocol = std::make_unique<app::ScriptProtocol>(*session.engine, kFrame, session.clock);
        hands = std::make_unique<app::AutoplayHands>(*protocol);
        walker = std::make_unique<AutoplayWalker>(*session.engine, *hands);
        Run("seconds 9");  // the logo, then the world
    }

    engine::Engine& e() { return *session.engine; }
    void Run(const std::string& line) {
        std::string answer;
        protocol->Execute(line, &answer);
    }
    glm::vec3 Player() {
        engine::GameObject* player = e().FindByPath("Gameplay/Player");
        return player != nullptr ? player->transform().position() : glm::vec3(0.0f);
    }
    void Teleport(const glm::vec3& at) {
        Run("teleport " + std::to_string(at.x) + " " + std::to_string(at.y) + " " + std::to_string(at.z));
        Run("seconds 0.5");
    }

    // Walks to `target` for at most `seconds` of game time; the seconds it took, or `seconds` when it
    // never arrived.
    double WalkTo(const glm::vec3& target, double seconds) {
        walker->WalkTo(target, 1.0f);
        double t = 0;
        for (; t < seconds; t += kFrame) {
            if (walker->Step(Player(), t) != AutoplayWalker::State::Walking) break;
            e().Frame(kFrame);
        }
        hands->LetGo();
        return walker->state() == AutoplayWalker::State::Arrived ? t : seconds;
    }

    TempDir dir;
    app::GameSession session;
    std::unique_ptr<app::ScriptProtocol> protocol;
    std::unique_ptr<app::AutoplayHands> hands;
    std::unique_ptr<AutoplayWalker> walker;
};

// A fence piece the mesh does not know about, square across the straight way from (46, -24) to
// (30, -24), as a monster standing in the way would be.
TEST_F(AutoplayWalkerOnTheIsland, HeldUpByAFenceOnTheWayItStepsAsideAndArrives) {
    // Into the island's east side first: its block volume makes the mesh again, and the fence goes up
    // only after that.
    Teleport({46, 0, -24});
    engine::GameObject& fence = e().CreateObject("Fence");
    fence.transform().SetPosition({38, 1.2f, -24});
    fence.AddComponent<engine::BoxCollider>().size = {0.4f, 2.4f, 2.4f};
    const double took = WalkTo({30, 0, -24}, 30);
    EXPECT_LT(took, 30) << "stood at " << Player().x << "," << Player().z;
    EXPECT_LT(glm::distance(glm::vec2(Player().x, Player().z), glm::vec2(30, -24)), 1.5f);
}

// A wall the mesh goes round, whose end lies just ahead and beside the player: the way bends round
// it there, and cutting that corner short would walk into the wall.
TEST_F(AutoplayWalkerOnTheIsland, GoesRoundAWallEndCloseByRatherThanIntoTheWall) {
    engine::GameObject& wall = e().CreateObject("Wall");
    wall.transform().SetPosition({38, 1.2f, -25});
    wall.AddComponent<engine::BoxCollider>().size = {0.4f, 2.4f, 8};
    auto* nav = e().GetService<engine::NavigationWorld>();
    ASSERT_NE(nav, nullptr);
    const glm::vec3 start(37.1f, 0, -21.7f);
    const glm::vec3 target(41, 0, -25);
    Teleport(start);
    ASSERT_TRUE(nav->BuildNavMesh());
    const auto way = nav->PathLength(Player(), target);
    ASSERT_TRUE(way.has_value());
    const double took = WalkTo(target, 30);
    // At a run of 8 units a second, with time to turn round at the start: never held up for the
    // seconds after which the walker would look for another way.
    EXPECT_LT(took, *way / 8.0 + 4.0) << "stood at " << Player().x << "," << Player().z;
}

}  // namespace
