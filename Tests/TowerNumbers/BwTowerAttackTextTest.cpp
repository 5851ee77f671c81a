/*
 * Pins the exact wording of a tower's attack line and of the part about an eater's take. The text
 * follows from the spec's traits, their tiers, the delivery and the stats; the rules may be null,
 * and the boss clause that depends on them is then left out. Stats that a test doesn't set keep
 * their defaults, such as 10 damage every 1.00 s at range 800, so changing a default breaks these
 * strings too.
 */
#include "TowerNumbers/BwTowerAttackText.h"

#include "BwTowerNumbersTestSupport.h"

#include <gtest/gtest.h>

namespace BwTowerAttackTextTestPrivate
{
using namespace BwTowerNumbersTest;
using T = EBwTrait;

TEST(BwTowerAttackText, TheLineOfEachWayToAttack)
{
    FBwTowerSpec Sprayer = MakeSpec(T::Poison);
    Sprayer.Stats.ShotCount = 2;
    Sprayer.Stats.Damage = 9.0f;
    Sprayer.Stats.FireInterval = 0.8f;
    Sprayer.Stats.Range = 1000.0f;
    FBwTowerSpec SideSprayer = MakeSpec({{T::Crit, Primary}, {T::Poison, Secondary}});
    // Same numbers as Sprayer, so only the traits make the difference: with Poison as Secondary
    // the targets after the first get 9 x 0.6 = 5.4 instead of the full 9.
    SideSprayer.Stats = Sprayer.Stats;
    FBwTowerSpec OnePierce = MakeSpec(T::Pierce);
    // A shot that goes through just one enemy has to read like an ordinary single shot.
    OnePierce.Stats.PierceCount = 1;
    FBwTowerSpec Quiet = MakeSpec(T::Slow, EBwDelivery::Pulse);
    // Without damage the pulse line drops its damage figure and says that it has effects only.
    Quiet.Stats.Damage = 0.0f;
    struct FCase
    {
        FBwTowerSpec Spec;
        const char* Expected;
    };
    // A Secondary Chain beside a Primary Pierce gives the chain's line, not the pierce's. Without
    // a delivery the trait decides the text: Summon and Eat add what they do instead of attacking,
    // Aura adds nothing.
    const FCase Cases[] = {
        {Sprayer, "Shoots 2 enemies at once: 9 damage each every 0.80 s, range 1000 (cm)"},
        {SideSprayer,
         "Shoots 2 enemies at once: 9 damage to the first, 5.4 to each other, every 0.80 s, range 1000 (cm)"},
        {OnePierce, "Shoots one enemy: 10 damage every 1.00 s, range 800 (cm)"},
        {MakeSpec({{T::Pierce, Primary}, {T::Chain, Secondary}}),
         "Fires 10 damage as a chain of up to 4 jumps every 1.00 s, range 800 (stops at the first it doesn't kill)"},
        {MakeSpec(T::Pierce), "Fires 10 damage through up to 3 enemies every 1.00 s, range 800 (cm)"},
        {MakeSpec(T::Splash, EBwDelivery::Pulse), "Pulses everything within 800 (cm): 10 damage every 1.00 s"},
        {Quiet, "Pulses everything within 800 (cm) every 1.00 s: effects only"},
        {MakeSpec(T::Aura, EBwDelivery::None), "Doesn't attack"},
        {MakeSpec(T::Summon, EBwDelivery::None), "Doesn't attack: summons guard within 800 (cm), then hunt anywhere"},
        {MakeSpec({{T::Eat, Primary}, {T::Poison, Secondary}, {T::Burn, Tertiary}}, EBwDelivery::None),
         "Doesn't attack: eats up to 1 enemy within 800 (cm), chewing each up to 4 s, poisoning and burning each"},
        {MakeSpec({{T::Eat, Primary}, {T::Burn, Secondary}}, EBwDelivery::None),
         "Doesn't attack: eats up to 1 enemy within 800 (cm), chewing each up to 4 s, burning each"},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(BwDescribeTowerAttack(Case.Spec, Case.Spec.Stats, nullptr), FString(Case.Expected)) << Case.Expected;
    }
}

TEST(BwTowerAttackText, AnEatersTakeFollowsTheRules)
{
    const FBwTowerSpec Eater = MakeSpec({{T::Eat, Primary}, {T::Splash, Secondary}}, EBwDelivery::None);
    // The radius comes from the Splash trait and needs no rules; the boss clause appears only in
    // the call below that passes them.
    EXPECT_EQ(BwDescribeEaterTake(Eater, Eater.Stats, nullptr),
              FString("; each take also takes enemies within 250 (cm)"));
    const TStrongObjectPtr<UBwGameRules> Rules = MakeRules();
    EXPECT_EQ(
        BwDescribeEaterTake(Eater, Eater.Stats, Rules.Get()),
        FString("; each take also takes enemies within 250 (cm); a boss spat out alive takes +25% damage for 6 s"));
    // This flag governs only the clause about nearby enemies; the boss clause stays and moves to
    // the front.
    Rules->Merge.bEaterRopes = false;
    EXPECT_EQ(BwDescribeEaterTake(Eater, Eater.Stats, Rules.Get()),
              FString("; a boss spat out alive takes +25% damage for 6 s"));

    // A critical eater repeats its hit; four status words join with commas and "and".
    const FBwTowerSpec Biter = MakeSpec({{T::Eat, Primary},
                                         {T::Crit, Secondary},
                                         {T::Sunder, Tertiary},
                                         {T::Slow, Tertiary},
                                         {T::Poison, Tertiary},
                                         {T::Burn, Tertiary}},
                                        EBwDelivery::None);
    // With boss eating off the boss clause goes as well. The status words come in the text's own
    // order, poisoning first, although the spec lists Sunder before the other three.
    Rules->bEatBosses = false;
    EXPECT_EQ(BwDescribeEaterTake(Biter, Biter.Stats, Rules.Get()),
              FString(", poisoning, slowing, burning and sundering each; every 3rd chews x2.5 as hard; repeats its hit "
                      "every 1 s"));
}
} // namespace BwTowerAttackTextTestPrivate
