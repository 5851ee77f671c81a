/*
 * Pins the exact wording of the short and long trait texts, and the number, ordinal and name
 * helpers they sit beside. Each table row pairs a trait with the sentence it must give, from
 * default stats or from stats that With builds by changing a default set. Many expected numbers
 * therefore come straight from the defaults of FBwTowerStats, and changing a default breaks the
 * sentences that show it. The tables pass null for the rules, while a separate test passes a real
 * rules object and changes it between checks.
 */
#include "TowerNumbers/BwTraitTexts.h"

#include "BwTowerNumbersTestSupport.h"
#include "TowerNumbers/BwNumberText.h"
#include "TowerNumbers/BwTraitTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>

namespace BwTraitTextsTestPrivate
{
using namespace BwTowerNumbersTest;
using T = EBwTrait;

// Takes the change as a function so a table row can build its stats in place. Each call starts
// from fresh defaults and returns by value, so no row can affect another.
FBwTowerStats With(const std::function<void(FBwTowerStats&)>& Change)
{
    FBwTowerStats Stats;
    Change(Stats);
    return Stats;
}

TEST(BwTraitTexts, ShortNumbers)
{
    // Every number in the expected poison text is set here, so those rows don't hang on the
    // defaults. The second row copies this set and lowers only the shot count to 1, which drops
    // the darts clause.
    const FBwTowerStats Poisoner = With(
        [](FBwTowerStats& S)
        {
            S.PoisonDamagePerSecond = 12.5f;
            S.PoisonMaxStacks = 4;
            S.PoisonDuration = 5.0f;
            S.PoisonEffectAmpPerStack = 0.05f;
            S.ShotCount = 3;
        });
    struct FCase
    {
        EBwTrait Trait;
        FBwTowerStats Stats;
        // Doubles as the failure message, since the rows carry no names of their own.
        const char* Expected;
    };
    // The Detonate rows show a softened bonus: 1.2 stays as it is and reads +120%, 4 shrinks to
    // 2.5 and reads +250%, and 7 reaches the ceiling of 3 and reads +300%. Some clauses vanish at
    // zero, as the life clause does when EatsPerLife is 0, but a splash radius of 0 still prints.
    // Trait 18 is one past the last trait and must give an empty text.
    const FCase Cases[] = {
        {T::Poison, Poisoner, "12.5/s x 4 stacks, 5 s, +5% effects a stack, 3 darts"},
        {T::Poison, With([&](FBwTowerStats& S) { S = Poisoner, S.ShotCount = 1; }),
         "12.5/s x 4 stacks, 5 s, +5% effects a stack"},
        {T::Detonate, With([](FBwTowerStats& S) { S.DetonateBonus = 4.0f; }), "goo 4 s, bursts stacks +250%"},
        {T::Detonate, With([](FBwTowerStats& S) { S.DetonateBonus = 7.0f; }), "goo 4 s, bursts stacks +300%"},
        {T::Detonate, With([](FBwTowerStats& S) { S.DetonateBonus = 1.2f; }), "goo 4 s, bursts stacks +120%"},
        {T::Splash, With([](FBwTowerStats& S) { S.SplashRadius = 0.0f; }), "0 (cm) around"},
        {T::Crit, With([](FBwTowerStats& S) { S.CritInterval = 11; }), "every 11th: x2.5"},
        {T::Aura, With([](FBwTowerStats& S) { S.bAuraGlobal = true; }), "+25% fire rate, everywhere"},
        {T::Reach, FBwTowerStats(), "+20% range, 800 (cm) around"},
        {T::Income, With([](FBwTowerStats& S) { S.IncomePerWave = 1500, S.IncomeLeech = 0.1f; }),
         "+1,500 a wave, leech 10%"},
        {T::Eat, FBwTowerStats(), "1 at once, 30/s, 4 s each, a life per 12 eaten"},
        {T::Eat, With([](FBwTowerStats& S) { S.EatsPerLife = 0; }), "1 at once, 30/s, 4 s each"},
        {T::Boomerang, FBwTowerStats(), "1 hit a throw, bleed 0.5% a metre for 4 s"},
        {T::Burn, With([](FBwTowerStats& S) { S.BurnDamageAmpPerStack = 0.125f; }),
         "8/s x 3 stacks, 1 a hit, +12.5% taken a stack"},
        {static_cast<EBwTrait>(18), FBwTowerStats(), ""},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(BwDescribeTraitShort(Case.Trait, Case.Stats, nullptr), FString(Case.Expected)) << Case.Expected;
    }
}

// The long text explains play as well as numbers, so its rows pick stats that switch clauses on
// and off. In the second Income row a delay of 0 drops the waiting clause, while the gold share
// and the leech each add their own.
TEST(BwTraitTexts, LongSentences)
{
    struct FCase
    {
        EBwTrait Trait;
        FBwTowerStats Stats;
        const char* Expected;
    };
    // An interval of 5 at a crit rate of 1.5 gives 5 / 1.5 = 3.33, which is printed without an
    // ordinal ending, unlike the whole 4th. Burn stacks per hit are held between 1 and the
    // maximum: 0 reads as 1, and 9 with a maximum of 5 reads as 5. The singular or plural of
    // "stack" follows the number after that limit.
    const FCase Cases[] = {
        {T::Crit, With([](FBwTowerStats& S) { S.CritInterval = 4; }), "Every 4th attack is a crit: x2.5 damage"},
        {T::Crit, With([](FBwTowerStats& S) { S.CritInterval = 5, S.CritRate = 1.5f; }),
         "Every 3.33 attack is a crit: x2.5 damage"},
        {T::Burn, FBwTowerStats(), "Burn: 8/s per stack, 1 stack per hit (max 3)"},
        {T::Burn, With([](FBwTowerStats& S) { S.BurnStacksPerHit = 2; }),
         "Burn: 8/s per stack, 2 stacks per hit (max 3)"},
        {T::Burn, With([](FBwTowerStats& S) { S.BurnStacksPerHit = 0; }),
         "Burn: 8/s per stack, 1 stack per hit (max 3)"},
        {T::Burn, With([](FBwTowerStats& S) { S.BurnStacksPerHit = 9, S.BurnMaxStacks = 5; }),
         "Burn: 8/s per stack, 5 stacks per hit (max 5)"},
        {T::Burn, With([](FBwTowerStats& S) { S.BurnDamageAmpPerStack = 0.05f; }),
         "Burn: 8/s per stack, 1 stack per hit (max 3), +5% damage taken a stack (fades past +100%)"},
        {T::Chain, FBwTowerStats(), "Chain: jumps to 4 more enemies, 20% weaker each jump"},
        {T::Slow, FBwTowerStats(), "Slow: a 50% slow for 1.5 s"},
        {T::FrostNova, With([](FBwTowerStats& S) { S.BrittleHit = 6.0f; }),
         "Frost nova every 12 s: 1400 (cm) wide, 1 s deep chill (iced over, much slower), 20 damage; every shot is a "
         "flat 6 hit that strips as much armour (for half a second, each shot refreshing it)"},
        {T::Aura, FBwTowerStats(), "Aura: +25% fire rate to towers within 800 (cm) (auras stack)"},
        {T::Income, FBwTowerStats(), "Income: +25 gold every cleared wave, once it has stood through 10 waves"},
        {T::Income,
         With([](FBwTowerStats& S) { S.IncomeDelayWaves = 0, S.IncomeGoldShare = 0.02f, S.IncomeLeech = 0.1f; }),
         "Income: +25 gold every cleared wave; from wave 15 it pays 2% of the gold its owner holds when that is "
         "more, never more than 3 times the flat pay; leech: its hits earn 10% of an enemy's gold in all"},
        {T::Sunder, With([](FBwTowerStats& S) { S.bSunderInRange = true; }),
         "Sunder: -3 armour for 0.5 s on every enemy within 800 (cm); below zero each point adds a point to every "
         "hit (stacks like auras)"},
        {T::Poison, With([](FBwTowerStats& S) { S.PoisonStacksPerHit = 2, S.PoisonSpreadRadius = 150.0f; }),
         "Poison: 5/s a stack for 4 s, 2 stacks per hit (max 4); each stack makes other effects on it 0% stronger "
         "(slow, freeze, burn, sunder, chain); spreads to enemies within 150 (cm) of the hit"},
        {T::Pierce, With([](FBwTowerStats& S) { S.MaxHealthDamage = 0.04f; }),
         "Pierce: a 90 (cm)-wide line through up to 3 enemies, each taking what's left of the shot, which stops at "
         "one it doesn't kill (merged: past the first, 100% / 60% / 30% of what's left if Pierce leads / is second "
         "/ third); survivors lose 4% of their health over the next second (boss 1%), stacks once"},
        {T::Eat, With([](FBwTowerStats& S) { S.EatCount = 2, S.EatsPerLife = 0; }),
         "Eat: holds up to 2 enemies, chewing each up to 4 s at 30/s (armour ignored; 50% less on armoured). Killed "
         "in its mouth: eaten, bounty and score kept. Alive: spat out, can't be retaken for 3 s. Boss or miniboss: "
         "chewed like any enemy; eaten only within one chew of its health (120, 60 armoured), else spat out "
         "wounded. Never a Centipede."},
        {T::Summon, FBwTowerStats(),
         "Summons: up to 3, one every 2 s, 60 health each; they wait within 800 (cm), then charge the nearest enemy "
         "anywhere and trade health for health (armour ignored)"},
        {static_cast<EBwTrait>(20), FBwTowerStats(), ""},
    };
    for (const FCase& Case : Cases)
    {
        // With null rules no stack cap applies and the Eat row says bosses are chewed like any
        // enemy; the next test alters both through the rules.
        EXPECT_EQ(BwDescribeTrait(Case.Trait, Case.Stats, nullptr), FString(Case.Expected)) << Case.Expected;
    }
    // One enemy held.
    EXPECT_TRUE(BwDescribeTrait(T::Eat, FBwTowerStats(), nullptr).StartsWith("Eat: holds up to 1 enemy, "));
    // Only the two ends are compared, because the table row already pins the middle. The default
    // of 12 adds this closing clause, which the row with EatsPerLife at 0 must not have.
    EXPECT_TRUE(BwDescribeTrait(T::Eat, FBwTowerStats(), nullptr)
                    .EndsWith("; every 12 eaten gives a life back (x1.5 as many for each life back in a wave)"));
}

TEST(BwTraitTexts, TheTamedStackCapShowsFewerStrongerStacks)
{
    // One rules object is changed between the checks, so the texts have to read it anew at each
    // call.
    const TStrongObjectPtr<UBwGameRules> Rules = MakeRules();
    Rules->Tamed.StatusStackCap = 3;
    const FBwTowerStats Burner = With([](FBwTowerStats& S) { S.BurnDamagePerSecond = 10.0f, S.BurnMaxStacks = 6; });
    // The cap keeps the total burn: 6 stacks at 10/s make 60/s, so each of the 3 stacks left shows
    // 60 / 3 = 20/s.
    EXPECT_EQ(BwDescribeTrait(T::Burn, Burner, Rules.Get()), FString("Burn: 20/s per stack, 1 stack per hit (max 3)"));
    // Zero means no cap, not zero stacks, so the tower's own numbers come back.
    Rules->Tamed.StatusStackCap = 0;
    EXPECT_EQ(BwDescribeTrait(T::Burn, Burner, Rules.Get()), FString("Burn: 10/s per stack, 1 stack per hit (max 6)"));
    // Without eating bosses the boss sentence changes.
    Rules->bEatBosses = false;
    // One chew is 4 s at 30/s, so 120 damage, and armour halves it to 60.
    EXPECT_TRUE(BwDescribeTrait(T::Eat, FBwTowerStats(), Rules.Get())
                    .Contains("Boss or miniboss: eaten only within one chew of its health (120 damage, 60 armoured)."));
}

TEST(BwTraitTexts, NumberFormsAndWords)
{
    // Small values keep at most two decimals, 150.4 loses its fraction, and a tiny negative must
    // round to a plain 0 with no minus sign left over.
    EXPECT_EQ(BwNumberText(0.5f), FString("0.5"));
    EXPECT_EQ(BwNumberText(0.1234f), FString("0.12"));
    EXPECT_EQ(BwNumberText(12.5f), FString("12.5"));
    EXPECT_EQ(BwNumberText(150.4f), FString("150"));
    EXPECT_EQ(BwNumberText(-0.001f), FString("0"));
    EXPECT_EQ(BwNumberText(1e12f), FString("1T"));
    EXPECT_EQ(BwDistanceText(0.0f), FString("0 (cm)"));
    EXPECT_EQ(BwWholeNumberString(1499.5), FString("1,500"));
    // The last digit picks the ending, except that 11, 12 and 13 take "th". The 112 row proves
    // that the last two digits are looked at (112 % 100 = 12), not just the numbers 11 to 13
    // themselves.
    const struct
    {
        int32 N;
        const char* Expected;
    } Ordinals[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},    {11, "11th"},
                    {12, "12th"}, {13, "13th"}, {21, "21st"}, {112, "112th"}};
    for (const auto& Case : Ordinals)
    {
        EXPECT_EQ(BwOrdinalText(Case.N), FString(Case.Expected));
    }
    // Negative input is raised to 0, 1.2 passes unchanged, and larger values are squeezed ever
    // harder, so that even 100 gives no more than 3.
    EXPECT_EQ(BwSoftenScale(-1.0f), 0.0f);
    EXPECT_EQ(BwSoftenScale(1.2f), 1.2f);
    EXPECT_EQ(BwSoftenScale(4.0f), 2.5f);
    EXPECT_EQ(BwSoftenScale(100.0f), 3.0f);
    EXPECT_EQ(BwTraitDisplayName(T::FrostNova), FString("Frost nova"));
    EXPECT_EQ(BwTraitDisplayName(T::ArmorPierce), FString("Armour pierce"));
    // A number outside the enum must give an empty name.
    EXPECT_EQ(BwTraitDisplayName(static_cast<EBwTrait>(18)), FString());
}

TEST(BwTraitTexts, EveryTraitHasItsWord)
{
    // The loop looks words up by trait number, so this list must keep the order of the enum; a new
    // trait needs its word at the matching position.
    const char* const Words[] = {"Splash", "Chain",         "Burn",   "Slow",   "Frost nova", "Crit",
                                 "Ramp",   "Armour pierce", "Aura",   "Income", "Reach",      "Sunder",
                                 "Poison", "Summon",        "Pierce", "Eat",    "Detonate",   "Boomerang"};
    // Stops the build when the list and the enum differ in length, so the loop can't read past the
    // end of Words.
    static_assert(std::size(Words) == BwTraitCount, "one word per trait");
    for (int32 Index = 0; Index < BwTraitCount; ++Index)
    {
        EXPECT_EQ(BwTraitDisplayName(static_cast<EBwTrait>(Index)), FString(Words[Index])) << Index;
        // Every trait has both sentences.
        EXPECT_FALSE(BwDescribeTrait(static_cast<EBwTrait>(Index), FBwTowerStats(), nullptr).IsEmpty()) << Index;
        // Default stats and null rules must be enough for a text, so a trait added without its
        // sentences fails here.
        EXPECT_FALSE(BwDescribeTraitShort(static_cast<EBwTrait>(Index), FBwTowerStats(), nullptr).IsEmpty()) << Index;
    }
}
} // namespace BwTraitTextsTestPrivate
