// A wild spawn point's cycle in the real game: a group at its posts, the catch offer of an uncaught
// kind for 10 s once the group is gone, then 60 s of quiet and a new group; and the grow-in and
// shrink-out of monsters.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "battle/animal.h"
#include "battle/point_spawn_animal.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/transform.h"
#include "profile/database.h"
#include "support/headless_game.h"
#include "world/game_manager.h"
#include "world/player.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TempDir;

// Runs spawn points in a headless game that has already reached its world, and reads their lists
// and flags after measured stretches of time. A test marks kinds as caught in the database, makes
// a point from four slot numbers and then steps frames, since the point acts only as the engine
// runs. Destroying the point's monsters pushes it on from the group to the offer or the quiet
// wait. The database and the game manager are reached through their global instances, so the game
// has to be running before a helper is used.
class SpawnPoint : public ::testing::Test {
protected:
    SpawnPoint() : game(dir.path()) { game.RunToWorld(); }

    game::Database& db() { return *game::Database::Instance; }
    engine::Engine& e() { return game.engine(); }

    // A point of area 0 away from the player, with its four posts and its catch trigger.
    game::PointSpawnAnimal& MakePoint(int s1, int s2, int s3, int s4) {
        engine::GameObject& root = e().CreateObjectInScene("TestPoint", *e().FindScene("Gameplay"));
        root.transform().SetPosition(game::GameManager::Instance->player->transform().position() +
                                     glm::vec3(40, 0, 40));
        const glm::vec3 posts[4] = {{-3, 0, -3}, {3, 0, -3}, {-3, 0, 3}, {3, 0, 3}};
        // The posts are created before the trigger, so child k is the post of slot k + 1. The
        // position test relies on this order.
        for (int k = 0; k < 4; ++k) {
            e().CreateObject("Post" + std::to_string(k), &root).transform().localPosition = posts[k];
        }
        e().CreateObject("TriggerCatch", &root);
        auto& point = root.AddComponent<game::PointSpawnAnimal>();
        point.idArea = 0;
        point.idAnimalInArea1 = s1;
        point.idAnimalInArea2 = s2;
        point.idAnimalInArea3 = s3;
        point.idAnimalInArea4 = s4;
        point.minLevel = 2;
        point.maxLevel = 4;
        // No frame has run yet, so a caller can still set flags such as isCatch or isForFirstGame
        // before the point's first update.
        return point;
    }

    // A point's slot numbers are not kind ids, so whatever is compared with idAnimal goes through
    // this lookup.
    int Kind(int s) { return db().ReturnIDAnimalEnemyInArea(s); }
    void CatchKind(int s) { db().SetIsCatchedAnimal(Kind(s), "OK"); }
    bool TriggerShown(game::PointSpawnAnimal& p) { return p.gameObject().Find("TriggerCatch")->activeSelf(); }

    int LiveEntries(const game::PointSpawnAnimal& p) {
        int n = 0;
        // A reference turns false once its object is destroyed, so the entries are tested one by
        // one instead of trusting the list's size.
        for (const auto& entry : p.listAnimal) n += entry ? 1 : 0;
        return n;
    }
    // Destroys the monsters but leaves the list as it is, so the point has to notice the loss by
    // itself.
    void DestroyGroup(game::PointSpawnAnimal& p) {
        for (const auto& entry : p.listAnimal) {
            if (entry) e().Destroy(*entry);
        }
    }
    void RunSeconds(float seconds) {
        // Time is turned into whole frames of 1/60 s: 0.12 s is 7.2 and gives 7 frames. Rounding
        // keeps a product such as 35.9999 from losing a frame, as truncation would.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) e().Frame(1.0 / 60);
    }

    // Declared before the game, which takes its path on construction. Members are destroyed in
    // reverse order, so the directory also outlasts the game.
    TempDir dir;
    HeadlessGame game;
};

TEST_F(SpawnPoint, AGroupStandsTwoUnitsBehindItsPostsWithLevelsOfThePointsRange) {
    game::PointSpawnAnimal& point = MakePoint(-1, 4, 6, -1);
    e().Frame(1.0 / 60);  // start-up: an empty slot 1 still takes its 0.1 s
    EXPECT_EQ(point.listAnimal.size(), 0u);
    // With the frame above, 8 frames or about 0.133 s have passed: more than the empty slot's 0.1
    // s, but too little for a second monster. The next 6 frames bring it to about 0.233 s.
    RunSeconds(0.12f);
    EXPECT_EQ(point.listAnimal.size(), 1u);
    RunSeconds(0.1f);
    ASSERT_EQ(point.listAnimal.size(), 2u);

    // Empty slots leave no entry, so list entries 0 and 1 belong to slots 2 and 3, whose posts are
    // children 1 and 2.
    const glm::vec3 posts[2] = {point.gameObject().GetChild(1)->transform().position(),
                                point.gameObject().GetChild(2)->transform().position()};
    const int kinds[2] = {Kind(4), Kind(6)};
    for (int k = 0; k < 2; ++k) {
        const auto* animal = point.listAnimal[static_cast<std::size_t>(k)]->GetComponent<game::Animal>();
        EXPECT_EQ(animal->idAnimal, kinds[k]);
        EXPECT_EQ(animal->idTeam, 1);
        EXPECT_EQ(animal->pointSpawnAnimal.get(), &point);
        EXPECT_GE(animal->level, 2);
        EXPECT_LE(animal->level, 4);
        // Facing 180 degrees, so 2 units backwards is 2 units toward +z.
        const glm::vec3 at = animal->transform().position();
        EXPECT_NEAR(at.x, posts[k].x, 0.05f);
        EXPECT_NEAR(at.z, posts[k].z + 2.0f, 0.05f);
        EXPECT_NEAR(animal->transform().eulerAngles().y, 180.0f, 0.5f);
    }
    EXPECT_FALSE(TriggerShown(point));
}

TEST_F(SpawnPoint, LevelsCoverTheWholeRangeBothEndsIncluded) {
    game::PointSpawnAnimal& point = MakePoint(0, 1, 2, 3);
    std::set<int> seen;
    // Twelve rounds of four monsters give 48 draws. If the three levels are equally likely, one of
    // them stays unseen about once in a hundred million runs.
    for (int round = 0; round < 12; ++round) {
        // The monsters of the last round are destroyed but their dead references stay in the list,
        // and the loop below dereferences every entry.
        point.listAnimal.clear();
        for (int k = 0; k < 4; ++k)
            game::GameManager::Instance->CreateAnimalEnemy(Kind(k), glm::vec3(0), point);
        for (const auto& entry : point.listAnimal) seen.insert(entry->GetComponent<game::Animal>()->level);
        DestroyGroup(point);
        e().Frame(1.0 / 60);
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
}

TEST_F(SpawnPoint, AGoneGroupLeadsToATenSecondOfferThenSixtySecondsOfQuietThenANewGroup) {
    for (int s = 0; s < 10; ++s) CatchKind(s);
    db().SetIsCatchedAnimal(Kind(1), "");
    db().SetIsCatchedAnimal(Kind(5), "");
    game::PointSpawnAnimal& point = MakePoint(1, -1, 5, 7);  // slots 1 and 3 uncaught, slot 4 caught
    RunSeconds(0.5f);
    ASSERT_EQ(LiveEntries(point), 3);

    // One monster gone is not the whole group.
    e().Destroy(*point.listAnimal[0]);
    // This is longer than the 1.1 s that suffice below once the whole group is gone, so the point
    // had time to react and did not.
    RunSeconds(1.5f);
    EXPECT_FALSE(point.isCatch);
    EXPECT_FALSE(point.isWaitingToSpawn);

    DestroyGroup(point);
    RunSeconds(1.1f);
    ASSERT_TRUE(point.isCatch);
    EXPECT_EQ(point.idAnimalToCatch, Kind(5)) << "the highest-numbered uncaught slot";
    EXPECT_TRUE(TriggerShown(point));
    // The offer began at some moment within the last 1.1 s, so its clock is read instead of
    // assumed. With 0.4 s on it, the wait below is 9.1 s and ends at 9.5 s, and 0.6 s more passes
    // the limit at 10.1 s.
    const float offered = point.timeCatch;
    EXPECT_GT(offered, 0.0f);

    // The clock stands still while the player is in a catch.
    game::GameManager::Instance->player->isCatch = true;
    RunSeconds(2.0f);
    EXPECT_FLOAT_EQ(point.timeCatch, offered);
    game::GameManager::Instance->player->isCatch = false;

    RunSeconds(9.5f - offered);
    EXPECT_TRUE(TriggerShown(point)) << "still offered before 10 s";
    RunSeconds(0.6f);
    EXPECT_TRUE(point.isCancelCatch);
    EXPECT_FALSE(TriggerShown(point));
    RunSeconds(1.1f);
    EXPECT_TRUE(point.isWaitingToSpawn);
    EXPECT_FALSE(point.isCatch);

    // The wait began within the last 1.1 s, so at most 58.1 s of it are over after this run. The
    // next 3.5 s bring it to at least 60.5 s.
    RunSeconds(57.0f);
    EXPECT_EQ(LiveEntries(point), 0) << "quiet for 60 s";
    RunSeconds(3.5f);
    EXPECT_EQ(LiveEntries(point), 3) << "a new group";
    EXPECT_FALSE(point.isCancelCatch);
    EXPECT_FALSE(point.isWaitingToSpawn);
}

TEST_F(SpawnPoint, WithEveryKindCaughtTheGroupIsFollowedStraightByTheWait) {
    for (int s = 0; s < 10; ++s) CatchKind(s);
    game::PointSpawnAnimal& point = MakePoint(0, 1, -1, -1);
    RunSeconds(0.5f);
    DestroyGroup(point);
    RunSeconds(1.2f);
    EXPECT_TRUE(point.isWaitingToSpawn);
    EXPECT_FALSE(point.isCatch);
    EXPECT_FALSE(TriggerShown(point));
    EXPECT_EQ(point.idAnimalToCatch, -1);
}

TEST_F(SpawnPoint, APointWithoutSlotsNeverCreatesAMonsterAndCyclesThroughItsWaits) {
    game::PointSpawnAnimal& point = MakePoint(-1, -1, -1, -1);
    // Counts by owner over the whole engine, so a monster of this point that is missing from its
    // list would still be found, and monsters of other points do not disturb the result.
    const auto count = [&] {
        int n = 0;
        for (const game::Animal* a : e().FindObjectsOfType<game::Animal>())
            n += a->pointSpawnAnimal.get() == &point;
        return n;
    };
    RunSeconds(1.2f);
    EXPECT_TRUE(point.isWaitingToSpawn);
    // Long enough for two full waits of 60 s, so the point also passes through the moments when a
    // new group would be due.
    RunSeconds(125.0f);
    EXPECT_EQ(count(), 0);
    EXPECT_TRUE(point.listAnimal.empty());
}

TEST_F(SpawnPoint, MonstersGrowInFromAFifthAndShrinkOutUntilTheyAreGone) {
    game::PointSpawnAnimal& point = MakePoint(-1, -1, -1, -1);
    game::GameManager::Instance->CreateAnimalEnemy(Kind(3), glm::vec3(0), point);
    // The point has no slots to fill, so the last entry is the monster created just above.
    engine::ObjectRef monster = point.listAnimal.back();
    EXPECT_NEAR(monster->transform().localScale.x, 0.2f, 1e-4f);
    RunSeconds(0.05f);  // two or three physics steps: each moves by clock / 1.25 of what is left
    const float early = monster->transform().localScale.x;
    EXPECT_GT(early, 0.2f);
    EXPECT_LT(early, 0.3f);
    RunSeconds(1.4f);
    EXPECT_NEAR(monster->transform().localScale.x, 1.0f, 0.01f);

    // The shrink is a routine that advances with the frames: after 0.6 s the monster still exists
    // but is smaller, and by 1.4 s it is gone.
    game::GameManager::Instance->StartRoutine(game::GameManager::Instance->AnimationDestroy(monster));
    RunSeconds(0.6f);
    ASSERT_TRUE(monster);
    EXPECT_LT(monster->transform().localScale.x, 0.99f);
    RunSeconds(0.8f);
    EXPECT_FALSE(monster) << "destroyed once the shrink is over";
}

TEST_F(SpawnPoint, TheFirstGamePointOffersItsKindWithoutATimeLimitAndGoesOnceItIsCaught) {
    game::PointSpawnAnimal& point = MakePoint(2, -1, -1, -1);
    point.isForFirstGame = true;
    // The point's object is destroyed later, which would leave the plain reference dangling. The
    // handle turns false instead, so it alone is read at the end.
    engine::ObjectRef handle = &point.gameObject();
    RunSeconds(2.5f);
    ASSERT_TRUE(point.isCatch);
    EXPECT_EQ(point.idAnimalToCatch, Kind(2));
    EXPECT_TRUE(TriggerShown(point));
    RunSeconds(12.0f);
    EXPECT_TRUE(TriggerShown(point)) << "no time limit";
    EXPECT_FLOAT_EQ(point.timeCatch, 0.0f);
    EXPECT_FALSE(point.isCancelCatch);

    // Once caught, the offer ends and the point is removed.
    CatchKind(2);
    // No catch is played here; the test sets the caught mark and both flags by hand, and the next
    // frames remove the point.
    point.isCancelCatch = true;
    point.isCatch = false;
    RunSeconds(0.1f);
    EXPECT_FALSE(handle);
}

TEST_F(SpawnPoint, AFirstGamePointWhoseKindIsCaughtIsRemovedAtOnce) {
    CatchKind(2);
    game::PointSpawnAnimal& point = MakePoint(2, -1, -1, -1);
    point.isForFirstGame = true;
    engine::ObjectRef handle = &point.gameObject();
    RunSeconds(0.1f);
    EXPECT_FALSE(handle);
}

TEST_F(SpawnPoint, ACatchPointShowsItsTriggerOnlyWhileItHasAnUncaughtKind) {
    for (int s = 0; s < 10; ++s) CatchKind(s);
    game::PointSpawnAnimal& allCaught = MakePoint(0, 1, -1, -1);
    allCaught.isCatch = true;
    db().SetIsCatchedAnimal(Kind(8), "");
    game::PointSpawnAnimal& offering = MakePoint(0, 8, -1, -1);
    // Set before the first frame, so the point starts out as a catch point.
    offering.isCatch = true;
    e().Frame(1.0 / 60);
    EXPECT_FALSE(TriggerShown(allCaught));
    EXPECT_TRUE(TriggerShown(offering));
    // A catch point starts with no wild group: its list holds only the catchable monster.
    ASSERT_EQ(offering.listAnimal.size(), 1u);
    const auto* offered = offering.listAnimal[0]->GetComponent<game::Animal>();
    EXPECT_EQ(offered->idAnimal, Kind(8));
    EXPECT_EQ(offered->status, game::Animal::Status::Catch);
    EXPECT_TRUE(allCaught.listAnimal.empty());
}

}  // namespace
