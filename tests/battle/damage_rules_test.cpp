// The numbers of a hit: the element table, the chance rule of the rolls and the damage formula.
#include <gtest/gtest.h>

#include "battle/battle_rules.h"
#include "platform/random.h"

namespace {

using game::ComputeDamage;
using game::DamageKind;
using game::ReturnEffectElement;

// These are the element numbers the table works with. Their numeric order differs from the order
// of the cycle, so a neighbour in number need not be strong or weak.
constexpr int kFire = 0, kWater = 1, kNature = 2, kElectric = 3, kGround = 4;

TEST(ElementTable, EachElementBeatsTheNextOfTheCycleAndLosesToThePrevious) {
    // Fire > Nature > Ground > Electric > Water > Fire.
    const int cycle[5] = {kFire, kNature, kGround, kElectric, kWater};
    // The modulo closes the cycle: at i = 4 Water meets cycle[0], which is Fire. At i = 0 the pair
    // is 0 against 2, expected as 1 and in reverse as -1.
    for (int i = 0; i < 5; ++i) {
        const int a = cycle[i];
        const int b = cycle[(i + 1) % 5];
        EXPECT_EQ(ReturnEffectElement(a, b), 1) << a << " beats " << b;
        EXPECT_EQ(ReturnEffectElement(b, a), -1) << b << " is weak against " << a;
    }
    // All 25 pairs are counted. One strong and one weak opponent per element means that no further
    // advantage hides outside the cycle.
    for (int a = 0; a < 5; ++a) {
        int strong = 0, weak = 0;
        for (int b = 0; b < 5; ++b) {
            // A comparison adds 1 when it holds and 0 when it does not.
            strong += ReturnEffectElement(a, b) == 1;
            weak += ReturnEffectElement(a, b) == -1;
        }
        EXPECT_EQ(strong, 1) << "element " << a;
        EXPECT_EQ(weak, 1) << "element " << a;
        EXPECT_EQ(ReturnEffectElement(a, a), 0);
    }
    EXPECT_EQ(ReturnEffectElement(kFire, kElectric), 0);
    EXPECT_EQ(ReturnEffectElement(kWater, kGround), 0);
}

// The effect multiplies by 1.75 or 0.25, a critical hit by 2.5 and a skill by 2.5, with the
// fraction cut after each step. A weak critical skill goes 100 to 25, to 62 and to 155, where a
// single cut at the end would leave 156. A critical hit is reported as Critical whatever the
// element effect.
TEST(DamageFormula, GivesTheWorkedValuesForAttack100) {
    struct Case {
        bool isSkill;
        int effect;
        bool critical;
        int damage;
        DamageKind kind;
    };
    const Case cases[] = {
        {false, 0, false, 100, DamageKind::Normal},  {false, 1, false, 175, DamageKind::Strongly},
        {false, -1, false, 25, DamageKind::Weakly},  {false, 0, true, 250, DamageKind::Critical},
        {false, 1, true, 437, DamageKind::Critical}, {false, -1, true, 62, DamageKind::Critical},
        {true, 0, false, 250, DamageKind::Normal},   {true, 1, false, 437, DamageKind::Strongly},
        {true, -1, false, 62, DamageKind::Weakly},   {true, 0, true, 625, DamageKind::Critical},
        {true, 1, true, 1092, DamageKind::Critical}, {true, -1, true, 155, DamageKind::Critical},
    };
    for (const Case& c : cases) {
        const game::Damage d = ComputeDamage(100, c.effect, c.critical, c.isSkill);
        EXPECT_EQ(d.value, c.damage) << "skill " << c.isSkill << " effect " << c.effect << " critical "
                                     << c.critical;
        EXPECT_EQ(d.kind, c.kind) << "skill " << c.isSkill << " effect " << c.effect << " critical "
                                  << c.critical;
    }
}

TEST(DamageFormula, HasNoMinimumSoAWeakAttackOf3DealsNothing) {
    // 3 x 0.25 = 0.75 is cut to 0, and the kind still tells that the hit was weak.
    EXPECT_EQ(ComputeDamage(3, -1, false, false).value, 0);
    EXPECT_EQ(ComputeDamage(3, -1, false, false).kind, DamageKind::Weakly);
    // Truncation after every step, not once at the end: 7 x 1.75 = 12.25 -> 12, x 2.5 = 30.
    EXPECT_EQ(ComputeDamage(7, 1, true, false).value, 30);
}

// Equality counts as success, so a chance of 0 still wins against a draw of exactly 0. A negative
// chance loses even then.
TEST(Rolls, SucceedWhenTheChanceIsAtLeastTheDraw) {
    struct Case {
        float percent, roll;
        bool succeeds;
    };
    const Case cases[] = {
        {0, 0, true},   {0, 0.001f, false}, {100, 100, true},    {100, 0, true},   {150, 100, true},
        {-1, 0, false}, {25, 25, true},     {25, 25.01f, false}, {2, 1.99f, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::RollSucceeds(c.percent, c.roll), c.succeeds) << c.percent << " against " << c.roll;
    }
}

// The fixed seed gives the same 20000 draws in every run. Since no draw exceeds 100, a chance of
// 100 wins each time, and -0.5 loses each time because no draw is below 0.
TEST(Rolls, DrawFloatsFromZeroToAHundredAndAFullChanceNeverFails) {
    engine::Random random(42);
    // Both start at the opposite end of the range, so the first draw already replaces them. They
    // show at the end that the draws spread over nearly the whole range.
    float low = 100, high = 0;
    for (int i = 0; i < 20000; ++i) {
        const float r = game::DrawRoll(random);
        ASSERT_GE(r, 0.0f);
        ASSERT_LE(r, 100.0f);
        low = std::min(low, r);
        high = std::max(high, r);
        EXPECT_TRUE(game::RollSucceeds(100.0f, r));
        EXPECT_FALSE(game::RollSucceeds(-0.5f, r));
    }
    EXPECT_LT(low, 1.0f);
    EXPECT_GT(high, 99.0f);
}

}  // namespace
