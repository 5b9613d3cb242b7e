// Evolving a field-team member: the card's button asks for an ad and remembers the monster; the
// ad's reward evolves it on the field, heals it to its new total and redraws its card.
#include <gtest/gtest.h>

#include <string>

#include "support/headless_game.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TempDir;

// The kind is part of the saved keys, so with 5 the level is kept under "Animal5Level" and the
// stage under "Animal5Evolve".
constexpr int kKind = 5;
const std::string kCard = "Gameplay/Canvas/TeamBar/Card0";

// Drives a headless game through text commands only. The constructor reaches the world first, then
// saves the team's first slot and marks the ad as ready, so a test has only to set the level
// before it looks at the card.
class EvolveOnTheField : public ::testing::Test {
protected:
    EvolveOnTheField() : game(dir.path()) {
        game.RunToWorld();
        game.Run("pref set int Team0 " + std::to_string(kKind));
        game.Run("pref set text RequestRewardAds OK");
    }

    // Writing the preference alone leaves the field as it was. The team has to be created again
    // from the saved values, and the frames let the replaced members go before anything is
    // inspected.
    void SetLevel(int level) {
        game.Run("pref set int Animal" + std::to_string(kKind) + "Level " + std::to_string(level));
        game.Run("call GameManager.UpdateAnimalInTeam");
        game.Run("frames 2");
    }
    bool ButtonUsable() {
        return game.Run("inspect " + kCard + "/EvolveButton")
            .Get("components")
            .Get("Button")
            .Get("interactable")
            .AsBool();
    }
    bool StarShown(int k) {
        return game.Run("get " + kCard + "/Face/Stars/#" + std::to_string(k) + "/#0").Get("active").AsBool();
    }
    // Looks for the kind on the player's side, team 0. Without a match it returns an empty value,
    // which is why the caller asserts IsObject before reading hit points.
    engine::Json Member() {
        const engine::Json answer = game.Run("animals");
        for (const engine::Json& a : answer.Get("animals").AsArray()) {
            if (a.Get("team").AsInt() == 0 && a.Get("kind").AsInt() == kKind) return a;
        }
        return engine::Json();
    }
    long long Pref(const std::string& key) { return game.Run("pref get " + key).Get("value").AsInt(); }

    // Declared before the game because members are built in this order and destroyed in reverse:
    // the directory exists before the game starts and outlasts it.
    TempDir dir;
    HeadlessGame game;
};

TEST_F(EvolveOnTheField, TheButtonWaitsForLevelTenAndAskingForTheAdRemembersTheMonster) {
    // Saved levels count from zero, so 8 is the ninth level and 9 is the tenth, the first at which
    // the button works.
    SetLevel(8);
    EXPECT_FALSE(ButtonUsable());
    SetLevel(9);
    EXPECT_TRUE(ButtonUsable());

    game.Run("click " + kCard + "/EvolveButton");
    EXPECT_EQ(Pref("IDAnimalForAD"), kKind);
    EXPECT_EQ(Pref("VideoAdRewarded"), 5);
    EXPECT_EQ(Pref("Animal" + std::to_string(kKind) + "Evolve"), 0) << "nothing evolves before the ad pays";
}

TEST_F(EvolveOnTheField, TheRewardEvolvesTheMonsterHealsItToItsNewTotalAndRedrawsItsCard) {
    SetLevel(9);
    // Three hit points leave the member alive but hurt, so the heal to the new total can be told
    // from a value that was full all along.
    game.Run("pref set int Animal" + std::to_string(kKind) + "CurrentHP 3");
    game.Run("call GameManager.UpdateAnimalInTeam");
    game.Run("frames 2");
    const engine::Json before = Member();
    ASSERT_TRUE(before.IsObject());
    ASSERT_EQ(before.Get("hp").AsInt(), 3);
    EXPECT_FALSE(StarShown(1));

    // Calls the reward directly, with no click or ad before it. The kind is passed in the call, so
    // IDAnimalForAD need not be set.
    game.Run("call GameManager.ButtonEvolveAnimal " + std::to_string(kKind));
    const engine::Json after = Member();
    EXPECT_EQ(Pref("Animal" + std::to_string(kKind) + "Evolve"), 1);
    EXPECT_GT(after.Get("maxHP").AsInt(), before.Get("maxHP").AsInt()) << "five stat draws more";
    EXPECT_EQ(after.Get("hp").AsInt(), after.Get("maxHP").AsInt());
    EXPECT_EQ(Pref("Animal" + std::to_string(kKind) + "CurrentHP"), after.Get("maxHP").AsInt());
    EXPECT_TRUE(StarShown(1)) << "the card shows the second star";
    const engine::Json anchor = game.Run("get " + after.Get("path").AsString() + "/PositionCrit");
    EXPECT_FALSE(anchor.Get("children").AsArray().empty()) << "the evolution's light plays on the monster";
    EXPECT_FALSE(ButtonUsable()) << "stage 1 waits for level 20";
}

TEST_F(EvolveOnTheField, ARewardForAMonsterThatFellMeanwhileIsLost) {
    SetLevel(9);
    // Zero saved hit points must be in place before the team is created, so that the member is
    // already down when the reward comes.
    game.Run("pref set int Animal" + std::to_string(kKind) + "CurrentHP 0");
    game.Run("call GameManager.UpdateAnimalInTeam");
    game.Run("frames 2");
    game.Run("call GameManager.ButtonEvolveAnimal " + std::to_string(kKind));
    EXPECT_EQ(Pref("Animal" + std::to_string(kKind) + "Evolve"), 0);
    EXPECT_EQ(Pref("Animal" + std::to_string(kKind) + "CurrentHP"), 0);
}

}  // namespace
