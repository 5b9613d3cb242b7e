// Between fights: a wild monster guards its post, a team member follows the player; and the first
// fight of each, walking in on the path-finding agents.
#include <gtest/gtest.h>

#include "battle/point_spawn_animal.h"
#include "battle_scene.h"

namespace {

using battle_test::BattleScene;
using game::Animal;

class AnimalIdle : public ::testing::Test {
protected:
    // The second argument installs the navigation world and builds the walkable mesh over the
    // ground, which the agents need to find paths.
    AnimalIdle() : s(1, true) {}

    // A spawn point held as a template, so that only its posts and its list are used.
    game::PointSpawnAnimal& SpawnPoint(glm::vec3 at) {
        engine::GameObject& point = s.e.CreateTemplate("PointSpawnAnimal");
        point.transform().SetPosition(at);
        // The posts lie 1.5 apart along x, relative to the spawn point. A monster's index in
        // listAnimal is also the child index of its post.
        for (int i = 0; i < 4; ++i) {
            engine::GameObject& post = s.e.CreateObject("Post", &point);
            post.transform().localPosition = {1.5f * static_cast<float>(i), 0.5f,
                                              0};  // at a monster's height
        }
        return point.AddComponent<game::PointSpawnAnimal>();
    }
    static float Distance(const engine::GameObject& a, const engine::GameObject& b) {
        return glm::distance(a.transform().position(), b.transform().position());
    }

    BattleScene s;
};

// The monster starts in battle with an enemy far from the spawn point. It has to give up the
// fight, walk to its own post, rest there and lose its 40 gauge points.
TEST_F(AnimalIdle, AWildMonsterWithNobodyInItsRadiusWalksBackToItsPostAndLosesItsGauge) {
    game::PointSpawnAnimal& point = SpawnPoint({10, 0, 10});
    Animal& wild = s.Spawn(20, 1, {0, 0.5f, 0});
    // The empty first entry moves the monster to index 1, so its post is child 1 at x = 10 + 1.5 =
    // 11.5 and z = 10.
    point.listAnimal = {nullptr, &wild.gameObject()};
    wild.pointSpawnAnimal = &point;
    // This member is about 57 units from the spawn point, yet it is the only opponent, so it is
    // still picked as the enemy at first.
    Animal& far = s.Spawn(1, 0, {-30, 0.5f, -30}, true);
    s.Frames(1);
    wild.status = Animal::Status::Battle;
    wild.skillPoint = 40;
    s.Frames(1);
    ASSERT_EQ(wild.enemy.get(), &far.gameObject());
    s.Seconds(0.25f);
    EXPECT_EQ(wild.status, Animal::Status::Idle) << "nobody within radiusCombat of the spawn point";
    engine::GameObject& post = *point.gameObject().GetChild(1);
    s.Seconds(6);
    EXPECT_EQ(wild.target.get(), &post);
    EXPECT_LT(Distance(wild.gameObject(), post), 0.65f);
    EXPECT_EQ(wild.skillPoint, 0.0f) << "three idle seconds empty the gauge";
    EXPECT_EQ(wild.navMeshAgent->speed, 0.0f) << "it came to rest";
}

TEST_F(AnimalIdle, AWildMonsterJoinsTheFightWhenATeamMemberComesIntoItsRadius) {
    game::PointSpawnAnimal& point = SpawnPoint({0, 0, 0});
    Animal& wild = s.Spawn(20, 1, {0, 0.5f, 0});
    point.listAnimal = {&wild.gameObject()};
    wild.pointSpawnAnimal = &point;
    Animal& member = s.Spawn(1, 0, {30, 0.5f, 0}, true);
    s.Frames(1);
    s.Seconds(1.5f);
    EXPECT_EQ(wild.status, Animal::Status::Idle);
    // The member jumps from 30 units away to 8, which is inside the spawn point's radius. The wild
    // monster has 1.1 s to notice it.
    member.transform().SetPosition({8, 0.5f, 0});
    s.Seconds(1.1f);
    EXPECT_EQ(wild.status, Animal::Status::Battle);
}

TEST_F(AnimalIdle, ATeamMemberFollowsItsTargetAndStopsWithinReachOfIt) {
    engine::GameObject& player = s.e.CreateObject("Player");
    player.transform().SetPosition({0, 0.5f, 0});
    Animal& member = s.Spawn(1, 0, {2, 0.5f, 0}, true);
    s.Frames(1);
    // The target is set after the set-up frame, and the player then moves 18 units away from the
    // member, well beyond the 4.7 at which it starts to run.
    member.target = player;
    player.transform().SetPosition({20, 0.5f, 0});
    s.Seconds(0.5f);
    EXPECT_EQ(member.navMeshAgent->speed, 7.0f) << "farther than 4.7: it runs after the player";
    s.Seconds(6);
    const float d = Distance(member.gameObject(), player);
    EXPECT_LT(d, 4.7f);
    EXPECT_EQ(member.navMeshAgent->speed, 0.0f);
    // The turn restarts every quarter of a second while the member waits, each time from where it
    // stands, so it faces the player without ever finishing a turn.
    const glm::vec3 toPlayer = glm::normalize(player.transform().position() - member.transform().position());
    // A product of 0.95 allows about 18 degrees between the member's direction and the player.
    EXPECT_GT(glm::dot(member.transform().forward(), toPlayer), 0.95f);
}

// The stats make the outcome certain enough to check. With equal elements a plain hit of attack
// 300 deals 300, all that a wild monster has, while an attack of 1 barely touches 5000 hit points.
TEST_F(AnimalIdle, TwoSmallTeamsWalkTogetherAndFightUntilOneSideIsDown) {
    std::vector<Animal*> team, wild;
    for (int i = 0; i < 2; ++i) team.push_back(&s.Spawn(i, 0, {static_cast<float>(3 * i), 0.5f, -8}, true));
    for (int i = 0; i < 2; ++i) wild.push_back(&s.Spawn(10 + i, 1, {static_cast<float>(3 * i), 0.5f, 8}));
    s.Frames(1);
    for (Animal* a : team) {
        // The stats have to follow the first frame, because the set-up in that frame would
        // overwrite them.
        BattleScene::SetStats(*a, 5000, 300, 100, 300, 0);
        a->status = Animal::Status::Battle;
    }
    for (Animal* a : wild) {
        BattleScene::SetStats(*a, 300, 1, 0, 0, 0);
        a->status = Animal::Status::Battle;
    }
    // The wild monsters are destroyed during the fight, which leaves the plain pointers in `wild`
    // dangling. These references can still be asked afterwards.
    std::vector<engine::Ref<Animal>> wildRefs(wild.begin(), wild.end());
    s.Seconds(30);
    for (const auto& w : wildRefs) EXPECT_FALSE(w) << "every wild monster was beaten and removed";
    for (Animal* a : team) {
        EXPECT_FALSE(a->isDeath);
        EXPECT_EQ(a->status, Animal::Status::Idle) << "no enemy left for a second";
    }
    // Two monsters were beaten and each needs at least one logged hit.
    EXPECT_GE(game::BattleLog::Of(s.e).totalAppended(), 2u);
}

}  // namespace
