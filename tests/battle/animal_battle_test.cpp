// How monsters choose, chase, face and hit each other, counted in frames of game time.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/battle_rules.h"
#include "battle_scene.h"

namespace {

using battle_test::BattleScene;
using game::Animal;

// The framework builds a new fixture for each test, so each starts with its own scene and no
// monster or log entry carries over.
class AnimalBattle : public ::testing::Test {
protected:
    BattleScene s;
};

TEST_F(AnimalBattle, AnEnemyAtTheSameDistanceAsAnotherIsTheOneCreatedFirst) {
    Animal& wild = s.Spawn(3, 1, {0, 0.5f, 0});
    Animal& first = s.Spawn(1, 0, {3, 0.5f, 0});
    Animal& second = s.Spawn(2, 0, {-3, 0.5f, 0});
    Animal& further = s.Spawn(4, 0, {0, 0.5f, 1});
    // Spawned at distance 1, then moved to 3.5 before the first frame, so it ends up behind the
    // two at distance 3. Those tie, and the order of creation has to decide.
    further.transform().SetPosition({0, 0.5f, 3.5f});
    s.Frames(1);
    wild.status = Animal::Status::Battle;
    s.Frames(1);
    EXPECT_EQ(wild.enemy.get(), &first.gameObject());
    EXPECT_EQ(wild.target.get(), &first.gameObject());
    (void)second;
}

// The distances are set around the limit of 6: near starts at 2 and is chosen, then jumps to 9,
// while other waits at 5 and is the one left within reach.
TEST_F(AnimalBattle, AnEnemyThatMovedBeyondSixIsChosenAgainAtTheNextFifthOfASecond) {
    Animal& wild = s.Spawn(3, 1, {0, 0.5f, 0});
    Animal& near = s.Spawn(1, 0, {2, 0.5f, 0});
    Animal& other = s.Spawn(2, 0, {0, 0.5f, 5});
    s.Frames(1);
    for (Animal* a : {&wild, &near, &other}) BattleScene::SetStats(*a, 1000, 1, 0, 0, 0);
    wild.status = Animal::Status::Battle;
    s.Frames(1);
    ASSERT_EQ(wild.enemy.get(), &near.gameObject());
    near.transform().SetPosition({9, 0.5f, 0});
    s.Frames(1);
    EXPECT_EQ(wild.enemy.get(), &near.gameObject()) << "no re-choice between two checks";
    // 0.25 s is longer than the 0.2 s between two checks, so at least one check falls inside it
    // wherever the last one was.
    s.Seconds(0.25f);
    EXPECT_EQ(wild.enemy.get(), &other.gameObject());
}

TEST_F(AnimalBattle, AStadiumMonsterTakesTheFirstOpponentInOrderWhateverTheDistance) {
    Animal& far = s.Spawn(1, 0, {0, 0.5f, 5.5f});
    Animal& near = s.Spawn(2, 0, {0, 0.5f, 1});
    Animal& stadium = s.Spawn(3, 1, {0, 0.5f, 0});
    // Set before the first frame. Without it near, at distance 1, would win over far at 5.5; in
    // the stadium the order of creation decides.
    stadium.isInStadium = true;
    s.Frames(1);
    stadium.status = Animal::Status::Battle;
    s.Frames(1);
    EXPECT_EQ(stadium.enemy.get(), &far.gameObject());
    (void)near;
}

// By distance alone caught (1) would be chosen, then down (1.5); alive at 4 wins because the other
// two are passed over.
TEST_F(AnimalBattle, CatchAndDefeatedMonstersAreNeverChosen) {
    Animal& wild = s.Spawn(3, 1, {0, 0.5f, 0});
    Animal& caught = s.Spawn(1, 0, {1, 0.5f, 0});
    caught.status = Animal::Status::Catch;
    Animal& down = s.Spawn(2, 0, {1.5f, 0.5f, 0});
    Animal& alive = s.Spawn(4, 0, {4, 0.5f, 0});
    s.Frames(1);
    down.isDeath = true;
    wild.status = Animal::Status::Battle;
    s.Frames(1);
    EXPECT_EQ(wild.enemy.get(), &alive.gameObject());
}

TEST_F(AnimalBattle, AHiddenMonsterIsNotChosenAndKeepsItsPlaceInTheOrderOnceShownAgain) {
    Animal& wild = s.Spawn(3, 1, {0, 0.5f, 0});
    Animal& first = s.Spawn(1, 0, {3, 0.5f, 0});
    Animal& second = s.Spawn(2, 0, {-3, 0.5f, 0});
    s.Frames(1);
    first.gameObject().SetActive(false);
    wild.status = Animal::Status::Battle;
    s.Frames(1);
    EXPECT_EQ(wild.enemy.get(), &second.gameObject());
    first.gameObject().SetActive(true);
    // Clearing the enemy forces a new choice in the next frame. Otherwise wild would keep second,
    // which is still a valid enemy.
    wild.enemy = nullptr;
    s.Frames(1);
    EXPECT_EQ(wild.enemy.get(), &first.gameObject()) << "equal distances: the one created first";
    EXPECT_EQ(Animal::ActiveAnimals(s.e), (std::vector<Animal*>{&wild, &first, &second}));
    // The list is read after another frame has run, so the destroyed monster is gone from it by
    // then.
    s.e.Destroy(second.gameObject());
    s.Frames(1);
    EXPECT_EQ(Animal::ActiveAnimals(s.e), (std::vector<Animal*>{&wild, &first}));
}

TEST_F(AnimalBattle, AMonsterAtACatchPointNeverFightsNorMoves) {
    // The status is put on s.monster before the Spawn so that the shown monster has it from its
    // very start, and set back to Idle before the member is spawned, which must be able to fight.
    s.monster->GetComponent<Animal>()->status = Animal::Status::Catch;
    Animal& shown = s.Spawn(5, 1, {0, 0.5f, 0});
    s.monster->GetComponent<Animal>()->status = Animal::Status::Idle;
    Animal& member = s.Spawn(1, 0, {2, 0.5f, 0});
    s.Frames(1);
    member.status = Animal::Status::Battle;
    // Longer than the one second after which a monster without an enemy goes idle, so the member's
    // Idle below shows that it never took the shown one as its enemy.
    s.Seconds(2);
    EXPECT_FALSE(member.enemy);
    EXPECT_EQ(member.status, Animal::Status::Idle);
    EXPECT_EQ(shown.transform().position(), glm::vec3(0, 0.5f, 0));
    EXPECT_FALSE(shown.enemy);
    EXPECT_EQ(shown.skillPoint, 0.0f);
}

TEST_F(AnimalBattle, AMonsterWithoutEnemyGoesIdleAfterOneSecond) {
    Animal& member = s.Spawn(1, 0, {0, 0.5f, 0});
    s.Frames(1);
    member.status = Animal::Status::Battle;
    // Looks at 0.9 s and again at 1.1 s, on either side of the one second limit.
    s.Seconds(0.9f);
    EXPECT_EQ(member.status, Animal::Status::Battle);
    s.Seconds(0.2f);
    EXPECT_EQ(member.status, Animal::Status::Idle);
}

TEST_F(AnimalBattle, AStunnedMonsterDoesNotAttackUntilThreeQuartersOfASecondAfterTheLastHit) {
    Animal& attacker = s.Spawn(1, 1, {0, 0.5f, 0});
    Animal& victim = s.Spawn(2, 0, {0, 0.5f, 2});
    s.Frames(1);
    BattleScene::SetStats(attacker, 1000, 10, 0, 300, 0);
    BattleScene::SetStats(victim, 1000, 10, 0, 0, 0);
    attacker.status = Animal::Status::Battle;
    // A high timer makes the attack due at once, so the stun is the one thing holding it back. An
    // attack sets the timer back, which is how the test later tells that one was made.
    attacker.timeAttack = 50;
    attacker.isStun = true;
    attacker.timeStun = 0;
    s.Seconds(0.5f);
    // A second hit restarts the stun.
    attacker.timeStun = 0;
    // 0.5 + 0.7 = 1.2 s after the first hit but 0.7 s after the second: still stunned, since the
    // stun counts from the last hit. The 0.1 s that follows brings it to 0.8 s, past 0.75.
    s.Seconds(0.7f);
    EXPECT_TRUE(attacker.isStun);
    EXPECT_GE(attacker.timeAttack, 50.0f) << "the attack timer stands still while stunned";
    EXPECT_EQ(game::BattleLog::Of(s.e).totalAppended(), 0u);
    s.Seconds(0.1f);
    EXPECT_FALSE(attacker.isStun);
    s.Seconds(2.0f);
    EXPECT_LT(attacker.timeAttack, 50.0f) << "attacks once the stun is over";
    EXPECT_GT(game::BattleLog::Of(s.e).totalAppended(), 0u);
}

TEST_F(AnimalBattle, AFullGaugeCastsTheSkillAtTheFirstFacingFrameInReachAndMakesNoNormalAttack) {
    std::vector<std::int64_t> casts;
    // Stands in for the creation of the skill and notes the frame of each cast. It captures casts
    // by reference, so that list has to live as long as the scene may still cast.
    game::BattleHooks::Of(s.e).createSkill = [&](Animal& main, Animal* target) {
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(main.enemy.get(), &target->gameObject());
        casts.push_back(s.e.time().frameCount());
    };
    Animal& caster = s.Spawn(1, 1, {0, 0.5f, 0});
    // 5.5 is near enough to be chosen as an enemy, which happens within 6, but too far for the
    // skill, so the full gauge has to wait.
    Animal& foe = s.Spawn(2, 0, {0, 0.5f, 5.5f});
    s.Frames(1);
    BattleScene::SetStats(caster, 1000, 10, 0, 300, 0);
    BattleScene::SetStats(foe, 1000, 10, 0, 0, 0);
    caster.status = Animal::Status::Battle;
    caster.skillPoint = 100;
    s.Seconds(1.0f);  // out of reach: chasing, the gauge full
    EXPECT_TRUE(caster.isSkill);
    EXPECT_TRUE(casts.empty());
    foe.transform().SetPosition({0, 0.5f, 3});
    std::int64_t facedAt = -1;
    // The first frame seen facing is noted once and compared with the frame of the cast. The bound
    // of 100 frames makes a skill that never comes fail the test instead of hanging it.
    for (int i = 0; i < 100 && casts.empty(); ++i) {
        s.Frames(1);
        if (facedAt < 0 && caster.isFaceToTarget) facedAt = s.e.time().frameCount();
    }
    ASSERT_EQ(casts.size(), 1u);
    EXPECT_EQ(casts[0], facedAt) << "cast in the first frame after the turn finished";
    EXPECT_FALSE(caster.isSkill);
    EXPECT_EQ(caster.skillPoint, 0.0f);
    EXPECT_EQ(game::BattleLog::Of(s.e).totalAppended(), 0u) << "no normal attack while the gauge was full";
}

TEST_F(AnimalBattle, ALandedAttackDealsTheRecordedDamageAndMakesTheAttackerChooseAgain) {
    Animal& attacker = s.Spawn(1, 0, {0, 0.5f, 0});
    Animal& victim = s.Spawn(2, 1, {0, 0.5f, 2});
    s.Frames(1);
    BattleScene::SetStats(attacker, 5000, 100, 0, 0, 1);  // Water
    BattleScene::SetStats(victim, 5000, 1, 0, 0, 0);      // Fire: the attack is strong
    victim.status = Animal::Status::Idle;
    attacker.status = Animal::Status::Battle;
    attacker.timeAttack = 50;
    const auto& log = game::BattleLog::Of(s.e);
    // Stays valid over evaded attacks, since those must leave the victim's hit points as they
    // were.
    int hpBefore = victim.hp;
    for (int i = 0; i < 500; ++i) {
        // The running total is compared, not the number of entries kept, because that number stops
        // growing once the log is full.
        const std::uint64_t before = log.totalAppended();
        s.Frames(1);
        if (log.totalAppended() == before) continue;
        // A reference into the log: it is read before further frames run, as those may append
        // entries and drop or move this one.
        const game::BattleLogEntry& entry = log.entries().back();
        EXPECT_EQ(entry.evaded, game::RollSucceeds(entry.evadeThreshold, entry.evadeRoll));
        EXPECT_EQ(entry.critical, game::RollSucceeds(entry.criticalThreshold, entry.criticalRoll));
        if (entry.evaded) {
            EXPECT_EQ(victim.hp, hpBefore);
            // 500 frames are 10 s here, so a frame is 0.02 s and 6 frames are 0.12 s: just past
            // the 0.1 s after which a landed hit would have cleared the enemy.
            s.Frames(6);
            EXPECT_EQ(attacker.enemy.get(), &victim.gameObject()) << "an evaded attack keeps the enemy";
            continue;
        }
        // The plain hit is the attack of 100 times the element factor of 1.75 checked on the next
        // line, which gives 175.
        EXPECT_EQ(entry.damage, entry.critical ? 437 : 175);
        EXPECT_EQ(entry.elementFactor, 1.75f);
        EXPECT_EQ(victim.hp, hpBefore - entry.damage);
        EXPECT_EQ(entry.hpLeft, victim.hp);
        EXPECT_TRUE(victim.isStun);
        EXPECT_TRUE(attacker.enemy) << "the enemy is kept for 0.1 s after the hit";
        s.Frames(1);
        EXPECT_GT(glm::length(victim.gameObject().GetComponent<engine::Rigidbody>()->velocity()), 1.0f)
            << "knocked back";
        bool cleared = false;
        // Ten frames, or 0.2 s, leave room for the 0.1 s delay. The loop stops at the first frame
        // without an enemy, so that the next frame is the one in which it is chosen again.
        for (int k = 0; k < 10 && !cleared; ++k) {
            s.Frames(1);
            cleared = !attacker.enemy;
        }
        EXPECT_TRUE(cleared) << "the enemy is cleared 0.1 s after the hit";
        s.Frames(1);
        EXPECT_EQ(attacker.enemy.get(), &victim.gameObject()) << "and chosen afresh in the next battle frame";
        return;
    }
    FAIL() << "no landed attack in 10 s";
}

// Two small teams fight it out; the record is the same for the same seed.
std::string RecordOfBattle(std::uint64_t seed) {
    // A scene of its own for each record, so the seed is the one thing that differs between two
    // calls.
    BattleScene s(seed);
    std::vector<Animal*> all;
    all.reserve(6);
    for (int i = 0; i < 3; ++i) all.push_back(&s.Spawn(i, 0, {static_cast<float>(i) - 1, 0.5f, 0}, true));
    // The two rows face each other 2.5 apart, well within the distance of 6 at which enemies are
    // chosen.
    for (int i = 0; i < 3; ++i) all.push_back(&s.Spawn(10 + i, 1, {static_cast<float>(i) - 1, 0.5f, 2.5f}));
    s.Frames(1);
    for (Animal* a : all) {
        // The last number is the element: the ids 0, 1, 2 and 10, 11, 12 both give 0, 1, 2 by % 5,
        // so the two teams have the same elements and equal stats.
        BattleScene::SetStats(*a, 400, 40, 150, 150, a->idAnimal % 5);
        a->status = Animal::Status::Battle;
    }
    s.Seconds(12);
    return game::BattleLog::Of(s.e).ToJsonLines();
}

TEST(AnimalBattleRecord, TheSameSeedGivesTheSameBattleRecord) {
    const std::string first = RecordOfBattle(11);
    const std::string again = RecordOfBattle(11);
    const std::string other = RecordOfBattle(12);
    // Makes sure that there was a fight: two empty records would be equal as well.
    EXPECT_GT(std::count(first.begin(), first.end(), '\n'), 5);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

// With room for three, the damages 0 to 4 leave 2, 3 and 4, so the front is 2. The total still
// counts the dropped ones and reads 5.
TEST(AnimalBattleRecord, KeepsOnlyTheNewestEntries) {
    game::BattleLog log;
    log.SetCapacity(3);
    for (int i = 0; i < 5; ++i) {
        game::BattleLogEntry e;
        e.damage = i;
        log.Append(e);
    }
    ASSERT_EQ(log.entries().size(), 3u);
    EXPECT_EQ(log.entries().front().damage, 2);
    EXPECT_EQ(log.totalAppended(), 5u);
    // Asks for fewer lines than are kept; each entry ends with a line break, so counting the
    // breaks counts the entries.
    const std::string lines = log.ToJsonLines(2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2);
}

}  // namespace
