// The team and rune panel in the real game: the player opens it from the HUD's team button, puts
// caught kinds into the four slots, removes them, and buys rune steps for gold or for an ad; the
// field team follows every change. And the hint that shows a new player the way to the panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/transform.h"
#include "platform/ui/button.h"
#include "support/headless_game.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TempDir;

// Plays the team panel in a running game by clicking object paths and calling methods through
// console commands, then checks the outcome in the shown objects, the saved prefs and the list of
// animals on the field. Tests write the caught kinds, team, gold and runes into the prefs and then
// call Open, which brings the field team and the panel in line with them. A team slot without a
// member reads -1, and slot 0 is the selected one after opening. Levels are saved from 0 but
// displayed from 1, so a saved 13 appears as LV.14. Rune numbers 0, 1, 2 and 3 go with the pref
// names ending in HP, ATK, CTR and SPD.
const std::string kPanel = "Gameplay/Canvas/PetPopup";
const std::string kBody = kPanel + "/Panel";
const std::string kCards = kBody + "/Catalogue/Content";
const std::string kDetail = kBody + "/Detail";

class TeamPanel : public ::testing::Test {
protected:
    TeamPanel() : game(dir.path()) { game.RunToWorld(); }

    // Writes the save alone, without a fight or a catch; the card for the kind is there once the
    // panel is opened afterwards.
    void Catch(int kind) { game.Run("pref set text Animal" + std::to_string(kind) + "IsCatched OK"); }
    void PutInTeam(int slot, int kind) {
        game.Run("pref set int Team" + std::to_string(slot) + " " + std::to_string(kind));
    }
    void SetGold(int gold) { game.Run("pref set int Gold " + std::to_string(gold)); }
    int Pref(const std::string& key) {
        return static_cast<int>(game.Run("pref get " + key).Get("value").AsInt());
    }
    std::string Text(const std::string& path) { return game.Run("get " + path).Get("text").AsString(); }
    bool Shown(const std::string& path) { return game.Run("get " + path).Get("activeInHierarchy").AsBool(); }
    bool Click(const std::string& path) { return game.Run("click " + path).Get("clicked").AsBool(); }

    // The team button on the HUD, as the player touches it; the panel has finished opening after.
    void Open() {
        // PutInTeam changes prefs and nothing else, so the game is told to rebuild the field team
        // first; tests compare FieldTeam with the saved slots right after opening.
        game.Run("call GameManager.UpdateAnimalInTeam");
        ASSERT_TRUE(Click("Gameplay/Canvas/SideButtons/ButtonPet"));
        game.Run("seconds 1");
        ASSERT_TRUE(Shown(kPanel));
    }

    // Returns the child names in their order under the list, so one comparison covers which cards
    // exist, their order and any doubled card.
    std::vector<std::string> CardNames() {
        std::vector<std::string> names;
        const engine::Json answer = game.Run("get " + kCards);
        for (const engine::Json& c : answer.Get("children").AsArray()) names.push_back(c.AsString());
        return names;
    }

    // The kinds of the field team that walks with the player.
    std::multiset<int> FieldTeam() {
        // A multiset ignores the order in which the animals are listed but still counts repeats:
        // two walking members of kind 3 would not equal {3}. Entries of other teams are skipped.
        std::multiset<int> kinds;
        const engine::Json answer = game.Run("animals");
        for (const engine::Json& a : answer.Get("animals").AsArray()) {
            if (a.Get("team").AsInt() == 0) kinds.insert(static_cast<int>(a.Get("kind").AsInt()));
        }
        return kinds;
    }

    // Takes a path below the Canvas, such as PetPopup/UnlockRune1, unlike the click and get
    // helpers, which take the full path from Gameplay. Gives null when nothing is found.
    engine::GameObject* Object(const std::string& underCanvas) {
        engine::GameObject* canvas = game.engine().FindObjectByName("Canvas");
        return canvas != nullptr ? canvas->Find(underCanvas) : nullptr;
    }

    // Reads the button's interactable flag without pressing it. A missing object or a missing
    // button component counts as not usable.
    bool Usable(const std::string& underCanvas) {
        engine::GameObject* o = Object(underCanvas);
        auto* button = o != nullptr ? o->GetComponent<engine::Button>() : nullptr;
        return button != nullptr && button->interactable;
    }

    bool NoErrors() { return game.Run("log errors").Get("log").AsArray().empty(); }

    // The directory comes first so that its path exists when the constructor hands it to the game,
    // and so that it is removed after the game is gone.
    TempDir dir;
    HeadlessGame game;
};

TEST_F(TeamPanel, WithNothingCaughtTheListIsEmptyAndEverySlotShowsItsEmptyState) {
    Open();
    EXPECT_TRUE(CardNames().empty());
    for (int slot = 0; slot < 4; ++slot) {
        const std::string at = kBody + "/Slots/Slot" + std::to_string(slot);
        EXPECT_FALSE(Shown(at + "/Card")) << slot;
        EXPECT_FALSE(Shown(at + "/Highlight")) << slot;
        // An empty slot shows its mark only while selected, so slot 0 has it and slots 1 to 3 show
        // nothing at all.
        EXPECT_EQ(Shown(at + "/Empty"), slot == 0) << "the selected slot marks itself empty";
    }
    EXPECT_FALSE(Shown(kDetail)) << "no details without a monster";
    EXPECT_FALSE(Shown("Gameplay/Canvas/TeamHint/Hint")) << "nothing caught, nothing to hint at";
    EXPECT_TRUE(NoErrors());
}

TEST_F(TeamPanel, OpeningMakesOneCardPerCaughtKindInKindOrderAndMarksTheTeam) {
    // Caught out of order on purpose: the cards must come out as 3, 8, 12 and not in the order of
    // the writes.
    for (int kind : {12, 3, 8}) Catch(kind);
    PutInTeam(2, 8);
    Open();
    EXPECT_EQ(CardNames(), (std::vector<std::string>{"Card3", "Card8", "Card12"}));
    EXPECT_TRUE(Shown(kCards + "/Card8/InTeam"));
    EXPECT_FALSE(Shown(kCards + "/Card3/InTeam"));
    EXPECT_TRUE(Shown(kBody + "/Slots/Slot2/Card"));
    EXPECT_FALSE(Shown(kDetail)) << "slot 0 is selected on opening, and it is empty";

    ASSERT_TRUE(Click(kBody + "/Slots/Slot2"));
    EXPECT_TRUE(Shown(kDetail));
    EXPECT_TRUE(Shown(kBody + "/Slots/Slot2/Highlight"));
    // The saved level counts from 0 and the label from 1, hence the added one.
    EXPECT_EQ(Text(kDetail + "/Level"), "LV." + std::to_string(Pref("Animal8Level") + 1));
    EXPECT_EQ(Text(kDetail + "/Power"), Text(kBody + "/Slots/Slot2/Card/Power"));
    const std::string power = Text(kDetail + "/Power");
    // The subtraction below is unsigned and would wrap for a text under three characters, making
    // substr throw. The bound also demands at least one character in front of the suffix.
    ASSERT_GT(power.size(), 3u);
    EXPECT_EQ(power.substr(power.size() - 3), " CP");

    // A second opening starts afresh: the same cards, not twice as many, and slot 0 selected.
    ASSERT_TRUE(Click(kBody + "/ButtonClose"));
    game.Run("seconds 0.5");
    Open();
    EXPECT_EQ(CardNames().size(), 3u);
    EXPECT_FALSE(Shown(kBody + "/Slots/Slot2/Highlight"));
}

TEST_F(TeamPanel, TouchingTheCardOfAKindAlreadyInTheTeamChangesNothing) {
    Catch(3);
    Catch(8);
    PutInTeam(0, 3);
    Open();
    // Selects an empty slot first, so that a wrongly accepted touch on card 3 would show up as a
    // change of Team1.
    ASSERT_TRUE(Click(kBody + "/Slots/Slot1"));
    ASSERT_TRUE(Click(kCards + "/Card3/Frame/Content"));
    EXPECT_EQ(Pref("Team0"), 3);
    EXPECT_EQ(Pref("Team1"), -1) << "no swap into the selected slot";
    EXPECT_FALSE(Shown(kBody + "/Slots/Slot1/Card"));
    EXPECT_TRUE(Shown(kBody + "/Slots/Slot1/Empty"));
    EXPECT_EQ(FieldTeam(), (std::multiset<int>{3}));
}

TEST_F(TeamPanel, ReplacingAMemberMovesTheInTeamFramesAndRebuildsTheFieldTeam) {
    Catch(3);
    Catch(8);
    PutInTeam(0, 3);
    Open();
    // Fixes the starting point, so the later {8} is known to be a change made by the touch.
    ASSERT_EQ(FieldTeam(), (std::multiset<int>{3}));
    // Slot 0 is still selected from opening, so this touch replaces kind 3 there instead of
    // filling a free slot.
    ASSERT_TRUE(Click(kCards + "/Card8/Frame/Content"));
    EXPECT_EQ(Pref("Team0"), 8);
    EXPECT_FALSE(Shown(kCards + "/Card3/InTeam")) << "the kind that left";
    EXPECT_TRUE(Shown(kCards + "/Card8/InTeam")) << "the kind that came";
    EXPECT_TRUE(Shown(kBody + "/Slots/Slot0/Highlight"));
    // The saved slot changes with the click itself, while the field team is given two frames to be
    // rebuilt.
    game.Run("frames 2");
    EXPECT_EQ(FieldTeam(), (std::multiset<int>{8})) << "the field team walks with the new member";
}

TEST_F(TeamPanel, RemovingTheLastMemberLeavesAllFourSlotsEmpty) {
    Catch(3);
    PutInTeam(0, 3);
    Open();
    ASSERT_TRUE(Shown(kDetail));
    // Removes the member of the selected slot, which is slot 0 here. The slot stays selected and
    // therefore shows its empty mark, but no highlight.
    ASSERT_TRUE(Click(kBody + "/ButtonRemove"));
    EXPECT_EQ(Pref("Team0"), -1);
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_FALSE(Shown(kBody + "/Slots/Slot" + std::to_string(slot) + "/Card")) << slot;
    }
    EXPECT_TRUE(Shown(kBody + "/Slots/Slot0/Empty"));
    EXPECT_FALSE(Shown(kBody + "/Slots/Slot0/Highlight"));
    EXPECT_FALSE(Shown(kDetail));
    EXPECT_FALSE(Shown(kCards + "/Card3/InTeam"));
    game.Run("frames 2");
    EXPECT_TRUE(FieldTeam().empty());

    // Removing from the empty slot does nothing.
    game.Run("call PopupPet.RemoveAnimal");
    EXPECT_EQ(Pref("Team0"), -1);
    EXPECT_TRUE(NoErrors());
}

// One amount of gold and whether it is enough to unlock a rune.
struct UnlockCase {
    int gold;
    bool unlocks;
};

// Gives the parameterized test all the helpers of the panel fixture and a booted game for each
// amount of gold.
class RuneUnlockForGold : public TeamPanel, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(RuneUnlockForGold, UnlocksExactlyWhenThePlayerHas1500Gold) {
    const UnlockCase c = GetParam();
    Catch(3);
    PutInTeam(0, 3);
    SetGold(c.gold);
    Open();
    ASSERT_FALSE(Shown(kDetail + "/Rune1/Badge"));
    // Touching a rune that is not yet active leads to the unlock panel; an active one leads to the
    // upgrade panel, as the upgrade tests show.
    ASSERT_TRUE(Click(kDetail + "/Rune1"));
    game.Run("seconds 1");
    ASSERT_TRUE(Shown(kPanel + "/UnlockRune1"));
    EXPECT_EQ(Text(kPanel + "/UnlockRune1/Panel/ButtonGold/Price"), "1500");
    EXPECT_EQ(Usable("PetPopup/UnlockRune1/Panel/ButtonGold"), c.unlocks);

    // The call itself, as a button that was left usable would make it.
    game.Run("call PopupPet.BuyToUnlockRune 1");
    game.Run("seconds 0.5");
    // Both outcomes share these checks. With 1500 gold the rune reads OK and 1500 - 1500 = 0 gold
    // is left; with 1499 the pref stays empty and the 1499 gold is untouched.
    EXPECT_EQ(game.Run("pref get Animal3ActiveRuneATK").Get("value").AsString(), c.unlocks ? "OK" : "");
    EXPECT_EQ(Pref("Gold"), c.unlocks ? 0 : c.gold);
    EXPECT_EQ(Shown(kPanel + "/UnlockRune1"), !c.unlocks) << "a bought unlock closes its panel";
    EXPECT_EQ(Shown(kDetail + "/Rune1/Badge"), c.unlocks);
    if (c.unlocks) {
        // A fresh unlock saves level 0, which the badge shows as LV.1.
        EXPECT_EQ(Pref("Animal3LevelRuneATK"), 0);
        EXPECT_EQ(Text(kDetail + "/Rune1/Badge/Level"), "LV.1");
    }
}

INSTANTIATE_TEST_SUITE_P(TeamPanel, RuneUnlockForGold,
                         ::testing::Values(UnlockCase{1500, true}, UnlockCase{1499, false}),
                         [](const ::testing::TestParamInfo<UnlockCase>& c) {
                             // GoogleTest needs unique names made of letters, digits and
                             // underscores; these become with1500Gold and with1499Gold.
                             return "with" + std::to_string(c.param.gold) + "Gold";
                         });

TEST_F(TeamPanel, TheUpgradeFromRuneLevel13CostsItsPriceAndIsTheLastOne) {
    Catch(3);
    PutInTeam(0, 3);
    game.Run("pref set text Animal3ActiveRuneHP OK");
    game.Run("pref set int Animal3LevelRuneHP 13");
    // Kept to compare against, because the size of the gain is drawn and only its direction can be
    // expected.
    const int bonus = Pref("Animal3RuneHP");
    // Exactly the price, so the purchase must be allowed at equality and must leave 0.
    SetGold(1400);
    Open();
    ASSERT_TRUE(Click(kDetail + "/Rune0"));
    game.Run("seconds 1");
    ASSERT_TRUE(Shown(kPanel + "/UpgradeRune0"));
    EXPECT_FALSE(Shown(kPanel + "/UnlockRune0"));
    // Saved level 13 is displayed as 14 and the next as 15. After the purchase the pref holds 14,
    // the highest saved level.
    EXPECT_EQ(Text(kPanel + "/UpgradeRune0/Panel/LevelText"), "LV.14  >  LV.15");
    EXPECT_EQ(Text(kPanel + "/UpgradeRune0/Panel/ButtonGold/Price"), "1400");
    ASSERT_TRUE(Click(kPanel + "/UpgradeRune0/Panel/ButtonGold"));
    game.Run("seconds 0.5");
    EXPECT_EQ(Pref("Animal3LevelRuneHP"), 14);
    EXPECT_EQ(Pref("Gold"), 0);
    EXPECT_GT(Pref("Animal3RuneHP"), bonus) << "one more rune draw";
    EXPECT_FALSE(Shown(kPanel + "/UpgradeRune0"));
    EXPECT_EQ(Text(kDetail + "/Rune0/Badge/Level"), "LV.15");

    // More than enough gold, so a panel that stays shut can be put down to the level and not to
    // the price.
    SetGold(5000);
    ASSERT_TRUE(Click(kDetail + "/Rune0"));
    game.Run("seconds 1");
    EXPECT_FALSE(Shown(kPanel + "/UpgradeRune0")) << "no level beyond 15";
    EXPECT_FALSE(Shown(kPanel + "/UnlockRune0"));
    EXPECT_EQ(Pref("Animal3LevelRuneHP"), 14);
}

// The field member takes a rune's new totals at once: a full heal after the step brings it to its
// new total, and the bar never shows more hit points than that.
TEST_F(TeamPanel, ARuneStepRaisesTheFieldMembersTotalsSoAHealNeverPassesThem) {
    Catch(3);
    PutInTeam(0, 3);
    game.Run("pref set text Animal3ActiveRuneHP OK");
    // The rune is made active through prefs and not bought, so no bonus has been drawn for it yet
    // and the loop below can start from 0.
    game.Run("pref set int Animal3LevelRuneHP 0");
    SetGold(100000);
    Open();
    // Asks the game anew at each call, so the values are those of that moment, while before, after
    // and healed keep what was read earlier.
    const auto member = [this] {
        const engine::Json answer = game.Run("animals");
        for (const engine::Json& a : answer.Get("animals").AsArray()) {
            if (a.Get("team").AsInt() == 0 && a.Get("kind").AsInt() == 3) return a;
        }
        return engine::Json();
    };
    const int before = static_cast<int>(member().Get("maxHP").AsInt());
    // Rune steps until the total hit points have grown.
    for (int step = 0; step < 10 && Pref("Animal3RuneHP") == 0; ++step) {
        // The upgrade panel closes after a purchase, so each step has to open it again. The loop
        // stops at the first bonus above 0 and gives up after ten steps.
        ASSERT_TRUE(Click(kDetail + "/Rune0"));
        game.Run("seconds 1");
        ASSERT_TRUE(Click(kPanel + "/UpgradeRune0/Panel/ButtonGold"));
        game.Run("seconds 0.5");
    }
    // Tells a grown bonus from a loop that merely ran out of steps; without growth the comparison
    // of totals would mean nothing.
    ASSERT_GT(Pref("Animal3RuneHP"), 0);
    const engine::Json after = member();
    EXPECT_GT(after.Get("maxHP").AsInt(), before) << "the walking member has its new total";
    // A higher total need not fill the hit points, so up to here they may be anywhere up to it;
    // equality is expected after the heal.
    EXPECT_LE(after.Get("hp").AsInt(), after.Get("maxHP").AsInt());

    game.Run("call GameManager.FullHP");
    game.Run("seconds 0.5");
    const engine::Json healed = member();
    EXPECT_EQ(healed.Get("hp").AsInt(), healed.Get("maxHP").AsInt());
    EXPECT_TRUE(NoErrors());
}

TEST_F(TeamPanel, AnUnlockPaidByAnAdCostsNoGold) {
    Catch(3);
    PutInTeam(0, 3);
    // Well below the 1500 an unlock costs, so gold cannot have paid for it, and an amount other
    // than 0 would reveal a charge.
    SetGold(200);
    Open();
    ASSERT_TRUE(Click(kDetail + "/Rune2"));
    game.Run("seconds 1");
    EXPECT_FALSE(Usable("PetPopup/UnlockRune2/Panel/ButtonAd")) << "no rewarded ad is loaded";
    EXPECT_FALSE(Click(kPanel + "/UnlockRune2/Panel/ButtonAd"));
    ASSERT_TRUE(Click(kPanel + "/UnlockRune2/Panel/ButtonClose"));
    game.Run("seconds 0.5");

    // Stands in for a loaded ad. It is set while the unlock panel is closed, and the panel is then
    // opened again with its ad button usable.
    game.Run("pref set text RequestRewardAds OK");
    ASSERT_TRUE(Click(kDetail + "/Rune2"));
    game.Run("seconds 1");
    ASSERT_TRUE(Click(kPanel + "/UnlockRune2/Panel/ButtonAd"));
    // The unlock saves 6 here and the upgrade test expects 7, which keeps the two rewards apart;
    // IDTypeForAD holds the number of the rune that was touched.
    EXPECT_EQ(Pref("VideoAdRewarded"), 6);
    EXPECT_EQ(Pref("IDTypeForAD"), 2);
    EXPECT_EQ(game.Run("pref get Animal3ActiveRuneCTR").Get("value").AsString(), "")
        << "not before the reward";

    // The reward arrives: the panel's unlock of the recorded type.
    game.Run("call PopupPet.BuyToUnlockRune " + std::to_string(Pref("IDTypeForAD")));
    game.Run("seconds 0.5");
    EXPECT_EQ(game.Run("pref get Animal3ActiveRuneCTR").Get("value").AsString(), "OK");
    EXPECT_EQ(Pref("Gold"), 200);
    EXPECT_FALSE(Shown(kPanel + "/UnlockRune2"));
    EXPECT_EQ(Text(kDetail + "/Rune2/Badge/Level"), "LV.1");
    // The bonus is drawn, so the test accepts 1 to 6 and builds the expected label from the saved
    // value: a draw of 4 must read 4%.
    const int bonus = Pref("Animal3RuneCTR");
    EXPECT_GE(bonus, 1);
    EXPECT_LE(bonus, 6);
    EXPECT_EQ(Text(kDetail + "/Rune2/Badge/Bonus"), std::to_string(bonus) + "%");

    // The reward is spent: the next buy is paid for again, and 200 gold is not enough.
    ASSERT_TRUE(Click(kDetail + "/Rune3"));
    // Called directly, so the refusal has to come from the purchase itself and not from a disabled
    // button.
    game.Run("call PopupPet.BuyToUnlockRune 3");
    EXPECT_EQ(game.Run("pref get Animal3ActiveRuneSPD").Get("value").AsString(), "");
}

TEST_F(TeamPanel, TheUpgradeAdRecordsItsSelectorAndTheRewardChargesNothing) {
    Catch(3);
    PutInTeam(0, 3);
    game.Run("pref set text Animal3ActiveRuneSPD OK");
    game.Run("pref set int Animal3LevelRuneSPD 4");
    game.Run("pref set text RequestRewardAds OK");
    // With no gold at all the gold button must be unusable, and the upgrade can go through only on
    // the ad's account.
    SetGold(0);
    Open();
    ASSERT_TRUE(Click(kDetail + "/Rune3"));
    game.Run("seconds 1");
    EXPECT_EQ(Text(kPanel + "/UpgradeRune3/Panel/LevelText"), "LV.5  >  LV.6");
    EXPECT_EQ(Text(kPanel + "/UpgradeRune3/Panel/ButtonGold/Price"), "500");
    EXPECT_FALSE(Usable("PetPopup/UpgradeRune3/Panel/ButtonGold"));
    ASSERT_TRUE(Click(kPanel + "/UpgradeRune3/Panel/ButtonAd"));
    EXPECT_EQ(Pref("VideoAdRewarded"), 7);
    EXPECT_EQ(Pref("IDTypeForAD"), 3);
    // Plays the part of the arriving reward. Saved level 4 becomes 5 although the price of 500
    // could not be met.
    game.Run("call PopupPet.BuyToUpgradeRune 3");
    EXPECT_EQ(Pref("Animal3LevelRuneSPD"), 5);
    EXPECT_EQ(Pref("Gold"), 0);
}

TEST_F(TeamPanel, ANewPlayersTeamButtonPulsesWithAHintUntilTheTeamHasAMember) {
    engine::GameObject* button = Object("SideButtons/ButtonPet");
    ASSERT_NE(button, nullptr);
    game.Run("seconds 1");
    EXPECT_FALSE(Shown("Gameplay/Canvas/TeamHint/Hint"));
    EXPECT_FLOAT_EQ(button->transform().localScale.x, 1.0f) << "nothing caught yet";

    // The catch is written while the game runs and the panel stays closed, so the hint has to
    // notice the changed pref by itself within two frames.
    Catch(3);
    game.Run("frames 2");
    EXPECT_TRUE(Shown("Gameplay/Canvas/TeamHint/Hint"));
    // The starting values lie beyond any expected scale, so the first sample replaces both.
    // Sampling frame by frame catches the extremes: a swing from 1.00 to 1.08 gives 0.08 and
    // passes the 0.05 limit.
    float smallest = 10, largest = 0;
    for (int i = 0; i < 60; ++i) {
        game.Run("frames 1");
        smallest = std::min(smallest, button->transform().localScale.x);
        largest = std::max(largest, button->transform().localScale.x);
    }
    EXPECT_GT(largest - smallest, 0.05f) << "the button pulses";

    Open();
    // Puts kind 3 into the selected slot 0, which ends the hint.
    ASSERT_TRUE(Click(kCards + "/Card3/Frame/Content"));
    game.Run("frames 2");
    EXPECT_FALSE(Shown("Gameplay/Canvas/TeamHint/Hint")) << "the team has a member";
    // The scale must return to 1 and not stay at whatever size the pulse had reached when it
    // stopped.
    EXPECT_FLOAT_EQ(button->transform().localScale.x, 1.0f);
}

}  // namespace
