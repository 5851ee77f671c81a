/*
 * Checks the English lines that describe what a tower's hits do: on-hit traits, crit variants,
 * nova fusions and attack modifiers. The tests build a small spec, pass its stats with or without
 * rules, and compare whole strings, so a change of wording, rounding or a default number shows up
 * here. Null rules mean the default numbers. The short alias T is kept inside a namespace of the
 * file's own, so it can't clash with other tests in a unity build.
 */
#include "TowerNumbers/BwHitEffectTexts.h"

#include "BwTowerNumbersTestSupport.h"
#include "Rules/BwModifierRules.h"

#include <gtest/gtest.h>

namespace BwHitEffectTextsTestPrivate
{
using namespace BwTowerNumbersTest;
using T = EBwTrait;

// A line needs an on-hit trait and a way for hits to reach further, such as splash, pulses or
// chain jumps. Burn alone lacks the second, and Splash with Frost nova lacks the first, so both
// give an empty string.
TEST(BwHitEffectTexts, EveryHitAppliesItsOnHitTraits)
{
    // The third tower lists its traits out of order on purpose: the text has to sort them by tier,
    // primary first.
    const struct
    {
        FBwTowerSpec Spec;
        const char* Expected;
    } Cases[] = {
        {MakeSpec({{T::Burn, Primary}, {T::Poison, Secondary}, {T::Splash, Tertiary}}),
         "Every hit (splash too) applies Burn (primary) and Poison (secondary)"},
        {MakeSpec({{T::Slow, Primary}}, EBwDelivery::Pulse), "Every hit (pulses too) applies Slow (primary)"},
        {MakeSpec({{T::Poison, Tertiary}, {T::Slow, Primary}, {T::Chain, Secondary}, {T::Burn, Secondary}}),
         "Every hit (chain jumps too) applies Slow (primary), Burn (secondary) and Poison (tertiary)"},
        {MakeSpec({{T::Burn, Primary}}), ""},
        {MakeSpec({{T::Splash, Primary}, {T::FrostNova, Secondary}}), ""},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(BwDescribeHitEffects(Case.Spec), FString(Case.Expected)) << Case.Expected;
    }
}

TEST(BwHitEffectTexts, CritVariantsInTierOrder)
{
    // Burn comes first in the spec but is tertiary, so its line follows that of the primary
    // Splash. Crit gets no line of its own.
    const FBwTowerSpec Spec = MakeSpec({{T::Burn, Tertiary}, {T::Crit, Secondary}, {T::Splash, Primary}});
    EXPECT_EQ(BwDescribeCritVariants(Spec, Spec.Stats, nullptr),
              (TArray<FString>{"Crit + Splash: a crit's blast is 60% wider",
                               "Crit + Burn: every 3rd tick of its burn crits (x2.5)"}));
    // Without Crit there is nothing to vary, so the list is empty.
    EXPECT_TRUE(BwDescribeCritVariants(MakeSpec(T::Burn), FBwTowerStats(), nullptr).empty());

    const FBwTowerSpec Chain = MakeSpec({{T::Crit, Primary}, {T::Chain, Secondary}});
    EXPECT_EQ(BwDescribeCritVariants(Chain, Chain.Stats, nullptr),
              (TArray<FString>{"Crit + Chain: a crit jumps 1 more time; every 3rd jump of other shots crits"}));
    const TStrongObjectPtr<UBwGameRules> Rules = MakeRules();
    // A count of 2 also tests the grammar: "times" instead of "time", and "2nd" instead of "3rd".
    Rules->CritVariants.ChainExtraJumps = 2;
    Rules->CritVariants.ChainJumpEvery = 2;
    EXPECT_EQ(BwDescribeCritVariants(Chain, Chain.Stats, Rules.Get()),
              (TArray<FString>{"Crit + Chain: a crit jumps 2 more times; every 2nd jump of other shots crits"}));

    FBwTowerSpec Slow = MakeSpec({{T::Crit, Primary}, {T::Slow, Secondary}});
    // The multiplier is the share of speed left, so 0.4 is a slow of 60%, and a crit makes it 1.5
    // times as strong: 90%. The duration is 1.5 s × 2.5 = 3.75 s.
    Slow.Stats.SlowMultiplier = 0.4f;
    EXPECT_EQ(BwDescribeCritVariants(Slow, Slow.Stats, nullptr),
              (TArray<FString>{"Crit + Slow: a crit's slow is 90% for 3.75 s"}));
    // A slow of 95% times 1.5 would be 142.5%; the text stops at 95%, so a crit never claims to
    // halt an enemy.
    Slow.Stats.SlowMultiplier = 0.05f;
    EXPECT_EQ(BwDescribeCritVariants(Slow, Slow.Stats, nullptr)[0],
              FString("Crit + Slow: a crit's slow is 95% for 3.75 s"));
}

// Which traits a crit plays with: the tower's line for each, or none.
TEST(BwHitEffectTexts, TheTraitsWithACritVariant)
{
    struct FCase
    {
        EBwTrait Trait;
        // Null marks a trait that has no crit variant; the test then expects an empty list, not an
        // empty line.
        const char* Line;
    };
    // The numbers come from default stats and rules. The aura's 62.5%, for example, is its 25%
    // fire rate times the crit multiplier of 2.5.
    const FCase Cases[] = {
        {T::Splash, "Crit + Splash: a crit's blast is 60% wider"},
        {T::Chain, "Crit + Chain: a crit jumps 1 more time; every 3rd jump of other shots crits"},
        {T::Burn, "Crit + Burn: every 3rd tick of its burn crits (x2.5)"},
        {T::Slow, "Crit + Slow: a crit's slow is 75% for 3.75 s"},
        {T::FrostNova,
         "Crit + Frost nova: a crit chills deep for 0.75 s; a critical nova is 25% wider, x2.5 damage and "
         "chill"},
        {T::Ramp, "Crit + Ramp: a crit ramps 3 steps at once"},
        {T::ArmorPierce, "Crit + Armour pierce: a crit ignores all armour"},
        {T::Aura, "Crit + Aura: a crit pulse gives its aura +62.5% fire rate for 1 s"},
        {T::Income, "Crit + Income: 25% of payouts crit (x2.5)"},
        {T::Reach, nullptr},
        {T::Sunder, "Crit + Sunder: a crit sunders -7.5 armour"},
        {T::Poison, "Crit + Poison: every 3rd tick of its poison crits (x2.5)"},
        {T::Summon, nullptr},
        {T::Pierce, nullptr},
        {T::Eat, nullptr},
        {T::Detonate, nullptr},
        {T::Boomerang, nullptr},
    };
    for (const FCase& Case : Cases)
    {
        const FBwTowerSpec Spec = MakeSpec({{T::Crit, Primary}, {Case.Trait, Secondary}});
        const TArray<FString> Lines = BwDescribeCritVariants(Spec, Spec.Stats, nullptr);
        // The trait's number is printed on failure, since the null cases have no text to tell them
        // apart.
        EXPECT_EQ(Lines, Case.Line ? TArray<FString>{Case.Line} : TArray<FString>()) << static_cast<int>(Case.Trait);
    }
}

TEST(BwHitEffectTexts, NovaFusions)
{
    FBwTowerSpec Spec = MakeSpec({{T::FrostNova, Primary}, {T::Splash, Secondary}, {T::Chain, Tertiary}});
    // The expected damage follows from this: the shatter deals half of it, 40 × 0.5 = 20, and the
    // arc 40 × 0.7 = 28 through the chain falloff.
    Spec.Stats.Damage = 40.0f;
    Spec.Stats.ChainDamageFalloff = 0.7f;
    EXPECT_EQ(
        BwDescribeNovaFusions(Spec, Spec.Stats, nullptr),
        (TArray<FString>{"Nova + Splash: novaed enemies shatter, 20 damage within 150 (cm)",
                         "Nova + Chain: lightning arcs from each novaed enemy to the nearest one missed, 28 damage"}));
    const TStrongObjectPtr<UBwGameRules> Rules = MakeRules();
    // The two fusions are switched off in different ways, the arc by its flag and the shatter by a
    // damage share of 0. Either way the line disappears instead of promising 0 damage.
    Rules->NovaFusions.bArc = false;
    Rules->NovaFusions.ShatterDamageShare = 0.0f;
    EXPECT_TRUE(BwDescribeNovaFusions(Spec, Spec.Stats, Rules.Get()).empty());
    // Splash without Frost nova has no nova to combine with.
    EXPECT_TRUE(BwDescribeNovaFusions(MakeSpec(T::Splash), FBwTowerStats(), nullptr).empty());
}

TEST(BwHitEffectTexts, AttackModifiersInWords)
{
    FBwModifierRules Modifiers;
    // Radii are held in centimetres and written in metres here: 250 becomes "2.5 m".
    Modifiers.WildfireRadius = 250.0f;
    EXPECT_EQ(BwDescribeAttackModifier(EBwAttackModifier::Wildfire, Modifiers),
              FString("a burning enemy that dies lights the enemies within 2.5 m with 50% of its stacks"));
    EXPECT_EQ(BwDescribeAttackModifier(EBwAttackModifier::FocusFire, Modifiers),
              FString("each shot in a row on one enemy hits 10% harder, up to 8 shots; a new target starts over"));
    EXPECT_EQ(BwDescribeAttackModifier(EBwAttackModifier::Martyrs, Modifiers),
              FString("a summon bursts on the first enemy it meets, splashing its health (at most 3 ordinary summons') "
                      "to the enemies within 3 m"));
    // Both None and a number cast to the enum that has no text give an empty string, so a caller
    // can test for that.
    EXPECT_EQ(BwDescribeAttackModifier(EBwAttackModifier::None, Modifiers), FString());
    EXPECT_EQ(BwDescribeAttackModifier(static_cast<EBwAttackModifier>(14), Modifiers), FString());
}
} // namespace BwHitEffectTextsTestPrivate
