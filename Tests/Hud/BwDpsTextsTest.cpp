/*
 * Checks the texts and figures that explain a tower's damage and income. The first tests cover
 * short suffixes and the break-even wave, mostly at the edges where a text appears, disappears or
 * changes. The rest cover the split of dealt damage into named sources: an array indexed by trait
 * goes in together with the tower's spec, and a list sorted by size comes out, with a label, a
 * part name and a share for each source. Two helpers build the spec and the damage array for those
 * tests.
 */
#include "Hud/BwDpsTexts.h"
#include "Hud/BwDamageSources.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "TowerNumbers/BwEffectiveDamage.h"
#include "TowerNumbers/BwTraitTexts.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace BwDpsTextsTest
{
// Keeps the traits in the order given. The tier is set by the caller for each one, so being first
// in the list does not by itself make a trait primary.
FBwTowerSpec WithTraits(std::initializer_list<std::pair<EBwTrait, EBwTraitTier>> Traits)
{
    FBwTowerSpec Spec;
    for (const auto& [Trait, Tier] : Traits)
    {
        FBwTowerTrait Entry;
        Entry.Trait = Trait;
        Entry.Tier = Tier;
        Spec.Traits.push_back(Entry);
    }
    return Spec;
}

// Builds the array the damage split reads, where a slot's index is the trait's numeric value and
// kinds not named hold zero.
TArray<float> Damage(std::initializer_list<std::pair<EBwTrait, float>> Entries)
{
    TArray<float> ByKind;
    for (const auto& [Trait, Amount] : Entries)
    {
        const size_t Index = static_cast<size_t>(Trait);
        // Grows the array but never shrinks it, so entries may come in any order: a trait of value
        // 3 makes four slots, and one of value 1 after it leaves all four.
        ByKind.resize(std::max(ByKind.size(), Index + 1), 0.0f);
        ByKind[Index] = Amount;
    }
    return ByKind;
}

TEST(BwDpsTexts, AChangeReadsSameWithinHalfAPercentAndNewFromNothing)
{
    struct FCase
    {
        float Before;
        float After;
        const char* Expected;
    };
    // A rise of 0.4% reads as the same, while 0.6% is past the half and rounds to +1%. A start of
    // zero has no percentage, so it reads as new if something follows and as nothing otherwise; a
    // negative start followed by zero is also left blank.
    const FCase Cases[] = {
        {100.0f, 100.4f, " (same)"}, {100.0f, 99.6f, " (same)"}, {100.0f, 100.6f, " (+1%)"},
        {100.0f, 112.0f, " (+12%)"}, {100.0f, 92.0f, " (-8%)"},  {100.0f, 0.0f, " (-100%)"},
        {0.0f, 5.0f, " (new)"},      {0.0f, 0.0f, ""},           {-1.0f, 0.0f, ""},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(BwChangeText(Case.Before, Case.After).ToStdString(), Case.Expected)
            << Case.Before << " -> " << Case.After;
    }
}

TEST(BwDpsTexts, TheEveryHitFigureShowsOnlyForACrowdAboveFiveThatItBeats)
{
    struct FCase
    {
        float Single;
        float Group;
        float Start;
        float Crowd;
        int32 CrowdSize;
        const char* Expected;
    };
    // A crowd of 6 shows and one of 5 does not, whatever the figure. The crowd figure must also
    // beat the group figure by a small margin: against 20, 20.04 is hidden and 20.06 shown, though
    // both would print as 20. The start figure follows the same idea, with 19.7 against 20 too
    // close to mention. When both show, the crowd comes first.
    const FCase Cases[] = {
        {20.0f, 20.0f, 20.0f, 60.0f, 6, "  |  60 vs 6 (every hit landing)"},
        {20.0f, 20.0f, 20.0f, 60.0f, 5, ""},
        {20.0f, 20.0f, 20.0f, 20.04f, 8, ""},
        {20.0f, 20.0f, 20.0f, 20.06f, 8, "  |  20 vs 8 (every hit landing)"},
        {20.0f, 20.0f, 12.0f, 0.0f, 0, "  |  alone 12 at the start, before its ramp"},
        {20.0f, 20.0f, 19.7f, 0.0f, 0, ""},
        {8.0f, 8.0f, 4.5f, 30.0f, 10, "  |  30 vs 10 (every hit landing)  |  alone 4.5 at the start, before its ramp"},
    };
    for (const FCase& Case : Cases)
    {
        FBwTowerDps Dps;
        Dps.Single = Case.Single;
        Dps.Group = Case.Group;
        Dps.Start = Case.Start;
        Dps.Crowd = Case.Crowd;
        Dps.CrowdSize = Case.CrowdSize;
        EXPECT_EQ(BwDpsDetailText(Dps).ToStdString(), Case.Expected) << Case.Crowd << " vs " << Case.CrowdSize;
    }
}

TEST(BwDpsTexts, TheBreakEvenWaveCountsTheDelayAndThePayoutsLeft)
{
    // The wave number is a 32-bit value, so a break-even further off than that is held at its
    // maximum instead of wrapping round.
    constexpr int32 Most = std::numeric_limits<int32>::max();
    struct FCase
    {
        int32 Income;
        int32 Delay;
        int64 Invested;
        int64 Paid;
        int32 Stood;
        int32 Wave;
        int32 Expected;
    };
    // Zero means already paid back, and -1 means never, because there is no positive income.
    // Otherwise the payouts left are rounded up and the current wave can be the first: 150 at 30 a
    // wave is 5 payouts, so 4 + 5 - 1 = 8. A delay of 3 on a tower that has stood for no wave adds
    // two waves and gives 10; after standing 5 waves the delay is over and it is 8 again.
    const FCase Cases[] = {
        {30, 1, 150, 150, 0, 4, 0},
        {30, 1, 150, 200, 0, 4, 0},
        {0, 1, 150, 0, 0, 4, -1},
        {-5, 1, 150, 0, 0, 4, -1},
        {30, 1, 150, 0, 0, 4, 8},
        {30, 1, 150, 140, 3, 4, 4},
        {30, 3, 150, 0, 0, 4, 10},
        {30, 3, 150, 0, 5, 4, 8},
        {1, 1, std::numeric_limits<int64>::max(), 0, 0, 4, Most},
    };
    for (const FCase& Case : Cases)
    {
        FBwTowerStats Stats;
        Stats.IncomePerWave = Case.Income;
        Stats.IncomeDelayWaves = Case.Delay;
        EXPECT_EQ(BwBreakEvenWave(Stats, Case.Invested, Case.Paid, Case.Stood, Case.Wave), Case.Expected)
            << Case.Income << " a wave, " << Case.Paid << " of " << Case.Invested;
    }
}

TEST(BwDamageSources, ATowersDamageReadsAsSharesLargestFirstInKindOrderWhenEqual)
{
    const FBwTowerSpec CritFirst = WithTraits({{EBwTrait::Crit, EBwTraitTier::Primary}});
    const FBwTowerSpec CritSecond =
        WithTraits({{EBwTrait::Splash, EBwTraitTier::Primary}, {EBwTrait::Crit, EBwTraitTier::Secondary}});
    const FBwTowerSpec NovaWithSplash =
        WithTraits({{EBwTrait::FrostNova, EBwTraitTier::Primary}, {EBwTrait::Splash, EBwTraitTier::Secondary}});
    const FBwTowerSpec NovaAlone = WithTraits({{EBwTrait::FrostNova, EBwTraitTier::Primary}});

    // No array, a zero and a negative amount all give an empty list, so there is no share to
    // divide by zero.
    EXPECT_TRUE(BwDamageSources(nullptr, CritFirst, {}).empty());
    EXPECT_TRUE(BwDamageSources(nullptr, CritFirst, Damage({{EBwTrait::Crit, 0.0f}})).empty());
    EXPECT_TRUE(BwDamageSources(nullptr, CritFirst, Damage({{EBwTrait::Crit, -3.0f}})).empty());

    // As the primary trait, crit takes in the tower's plain shots as well, which the label has to
    // say.
    const TArray<FBwDamageSource> Crits = BwDamageSources(nullptr, CritFirst, Damage({{EBwTrait::Crit, 40.0f}}));
    ASSERT_EQ(Crits.size(), 1u);
    EXPECT_EQ(Crits[0].Source.ToStdString(), "shots and crits");
    EXPECT_FLOAT_EQ(Crits[0].Share, 1.0f);

    // Splash's zero is left out though the tower has it; the crit bonus of a second trait is named so.
    const TArray<FBwDamageSource> Bonus =
        BwDamageSources(nullptr, CritSecond, Damage({{EBwTrait::Splash, 0.0f}, {EBwTrait::Crit, 10.0f}}));
    ASSERT_EQ(Bonus.size(), 1u);
    EXPECT_EQ(Bonus[0].Source.ToStdString(), "crit bonus");

    // The same damage kind is worded by what else the tower has: splash beside the nova adds the
    // combos.
    EXPECT_EQ(BwDamageSources(nullptr, NovaWithSplash, Damage({{EBwTrait::FrostNova, 5.0f}}))[0].Source.ToStdString(),
              "nova and its combos");
    EXPECT_EQ(BwDamageSources(nullptr, NovaAlone, Damage({{EBwTrait::FrostNova, 5.0f}}))[0].Source.ToStdString(),
              "nova");

    // Larger first; equal damages keep their kinds' order.
    const TArray<FBwDamageSource> Three = BwDamageSources(
        nullptr, CritSecond, Damage({{EBwTrait::Splash, 30.0f}, {EBwTrait::Crit, 30.0f}, {EBwTrait::Burn, 40.0f}}));
    ASSERT_EQ(Three.size(), 3u);
    EXPECT_EQ(Three[0].Kind, static_cast<uint8>(EBwTrait::Burn));
    // The expected order of the tied pair is worked out from the enum, so the test still holds if
    // the traits are renumbered.
    const bool bSplashFirst = static_cast<uint8>(EBwTrait::Splash) < static_cast<uint8>(EBwTrait::Crit);
    EXPECT_EQ(Three[1].Kind, static_cast<uint8>(bSplashFirst ? EBwTrait::Splash : EBwTrait::Crit));
    EXPECT_EQ(Three[2].Kind, static_cast<uint8>(bSplashFirst ? EBwTrait::Crit : EBwTrait::Splash));
    EXPECT_FLOAT_EQ(Three[0].Share, 0.4f);
    EXPECT_FLOAT_EQ(Three[1].Share + Three[2].Share, 0.6f);
}

TEST(BwDamageSources, EachKindIsNamedForWhatDidItAsTheTowersPrimaryTraitOrBesideIt)
{
    // AsPrimary is the label when the trait leads the tower and so covers its shots too; Beside is
    // the label when another trait leads. Traits that deal no damage of their own read as plain
    // shots in both.
    const struct
    {
        EBwTrait Kind;
        const char* AsPrimary;
        const char* Beside;
    } Cases[] = {
        {EBwTrait::Splash, "shots and splash", "splash"},
        {EBwTrait::Chain, "shots and chain jumps", "chain jumps"},
        {EBwTrait::Burn, "shots and burn ticks", "burn ticks"},
        {EBwTrait::Slow, "shots", "shots"},
        {EBwTrait::FrostNova, "nova", "nova"},
        {EBwTrait::Crit, "shots and crits", "crit bonus"},
        {EBwTrait::Ramp, "shots", "shots"},
        {EBwTrait::ArmorPierce, "shots", "shots"},
        {EBwTrait::Aura, "shots", "shots"},
        {EBwTrait::Income, "shots", "shots"},
        {EBwTrait::Reach, "shots", "shots"},
        {EBwTrait::Sunder, "shots", "shots"},
        {EBwTrait::Poison, "shots and poison ticks", "poison ticks"},
        {EBwTrait::Summon, "summons", "summons"},
        {EBwTrait::Pierce, "shots through lines", "shots past their target"},
        {EBwTrait::Eat, "chewing", "chewing"},
        {EBwTrait::Detonate, "shots and bursts", "bursts"},
        {EBwTrait::Boomerang, "throws and bleeding", "bleeding"},
    };
    for (const auto& Case : Cases)
    {
        // The leading trait has to differ from the one under test, or Ramp would appear on the
        // tower twice, as primary and as secondary.
        const EBwTrait Other = Case.Kind == EBwTrait::Ramp ? EBwTrait::Sunder : EBwTrait::Ramp;
        const FBwTowerSpec Primary = WithTraits({{Case.Kind, EBwTraitTier::Primary}});
        const FBwTowerSpec Secondary =
            WithTraits({{Other, EBwTraitTier::Primary}, {Case.Kind, EBwTraitTier::Secondary}});
        // The same damage goes to both towers, so a difference in label can come only from the
        // trait's tier and its neighbour.
        const TArray<float> Dealt = Damage({{Case.Kind, 12.0f}});
        const TArray<FBwDamageSource> AsPrimary = BwDamageSources(nullptr, Primary, Dealt);
        const TArray<FBwDamageSource> Beside = BwDamageSources(nullptr, Secondary, Dealt);
        ASSERT_EQ(AsPrimary.size(), 1u) << Case.AsPrimary;
        ASSERT_EQ(Beside.size(), 1u) << Case.Beside;
        EXPECT_EQ(AsPrimary[0].Source.ToStdString(), Case.AsPrimary);
        EXPECT_EQ(Beside[0].Source.ToStdString(), Case.Beside);
        EXPECT_EQ(AsPrimary[0].Kind, static_cast<uint8>(Case.Kind));
        EXPECT_FLOAT_EQ(AsPrimary[0].Damage, 12.0f);
    }

    // A kind past the traits the game knows still dealt its shots.
    TArray<float> Past = Damage({{EBwTrait::Splash, 1.0f}});
    // Nineteen slots make 18 the last valid index, one past the highest kind the split has a name
    // for. Its 3 of 4 damage gives the share of 0.75 and the first place.
    Past.resize(19, 0.0f);
    Past[18] = 3.0f;
    const TArray<FBwDamageSource> Unknown = BwDamageSources(nullptr, WithTraits({}), Past);
    ASSERT_EQ(Unknown.size(), 2u);
    EXPECT_EQ(Unknown[0].Kind, 18);
    EXPECT_EQ(Unknown[0].Source.ToStdString(), "shots");
    EXPECT_FLOAT_EQ(Unknown[0].Share, 0.75f);
}

// The expected names depend on the order in which the towers are added, since the first match
// wins.
TEST(BwDamageSources, APartIsNamedAfterTheFirstTowerKindLedByItsTraitElseAfterTheTrait)
{
    const TStrongObjectPtr<UBwGameRules> Rules(NewObject<UBwGameRules>());
    const auto AddTower = [&Rules](const char* const Name, const FBwTowerSpec& Spec)
    {
        UBwTowerDefinition* const Tower = NewObject<UBwTowerDefinition>(Rules.Get());
        Tower->Spec = Spec;
        // Has to follow the copy of the spec, which would otherwise overwrite the name.
        Tower->Spec.DisplayName = FText::FromString(Name);
        Rules->Towers.push_back(Tower);
    };
    // An empty slot at the front must be passed over by the search for a name.
    Rules->Towers.push_back(nullptr);
    // Torch has splash only as its secondary trait. Standing before Mortar, it would wrongly give
    // splash its name if the tier were ignored.
    AddTower("Torch",
             WithTraits({{EBwTrait::Burn, EBwTraitTier::Primary}, {EBwTrait::Splash, EBwTraitTier::Secondary}}));
    AddTower("Mortar", WithTraits({{EBwTrait::Splash, EBwTraitTier::Primary}}));
    AddTower("Cannon", WithTraits({{EBwTrait::Splash, EBwTraitTier::Primary}}));
    const FBwTowerSpec Tower = WithTraits({{EBwTrait::Splash, EBwTraitTier::Primary}});
    // Three different amounts fix the order of the result, so the checks below can go by index.
    const TArray<float> Dealt = Damage({{EBwTrait::Splash, 5.0f}, {EBwTrait::Burn, 2.0f}, {EBwTrait::Chain, 1.0f}});
    const TArray<FBwDamageSource> Named = BwDamageSources(Rules.Get(), Tower, Dealt);
    ASSERT_EQ(Named.size(), 3u);
    EXPECT_EQ(Named[0].PartName.ToStdString(), "Mortar") << "the first kind that leads with splash";
    EXPECT_EQ(Named[1].PartName.ToStdString(), "Torch");
    // Without this, the comparison that follows would also pass if both names were empty.
    ASSERT_FALSE(BwTraitDisplayName(EBwTrait::Chain).IsEmpty());
    EXPECT_EQ(Named[2].PartName, BwTraitDisplayName(EBwTrait::Chain)) << "no kind leads with chain";
    EXPECT_EQ(BwDamageSources(nullptr, Tower, Dealt)[0].PartName, BwTraitDisplayName(EBwTrait::Splash))
        << "without rules";
}

TEST(BwDamageSources, ASplitThatDoesNotAddUpAboveNothingNamesNoShares)
{
    const FBwTowerSpec Tower = WithTraits({{EBwTrait::Splash, EBwTraitTier::Primary}});
    const float NaN = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        const char* What;
        TArray<float> Dealt;
        // How many sources must be listed. The sums are -10, not a number, and 8, and only the
        // last is above zero.
        size_t Count;
    } Cases[] = {
        {"a negative entry larger than the damage", Damage({{EBwTrait::Splash, 10.0f}, {EBwTrait::Burn, -20.0f}}), 0},
        {"a damage that is not a number", Damage({{EBwTrait::Splash, 10.0f}, {EBwTrait::Burn, NaN}}), 0},
        {"a negative entry beside more damage", Damage({{EBwTrait::Splash, 10.0f}, {EBwTrait::Burn, -2.0f}}), 1},
    };
    for (const auto& Case : Cases)
    {
        const TArray<FBwDamageSource> Sources = BwDamageSources(nullptr, Tower, Case.Dealt);
        ASSERT_EQ(Sources.size(), Case.Count) << Case.What;
        for (const FBwDamageSource& Source : Sources)
        {
            EXPECT_TRUE(std::isfinite(Source.Share)) << Case.What;
        }
    }
}
} // namespace BwDpsTextsTest
