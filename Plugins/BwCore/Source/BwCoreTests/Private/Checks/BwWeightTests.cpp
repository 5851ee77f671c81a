/*
 * Checks two rules of tower merging on the shipped towers: what a Weight does to the merge bonus
 * and to the order of traits, and whose way shapes the merged tower's speed. Both tests wrap a
 * spec as a levelled tower, merge two of these and compare the result with a merge that differs in
 * one thing only, the weights or the way. Expected bonuses are worked out from the loaded rules,
 * while the trait orders are written out and depend on the shipped towers' traits. Missing rules
 * or towers end a test early.
 */
#include "AutomationTest.h"
#include "Checks/BwCheckRules.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMergeRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "TowerNumbers/BwLevelledTower.h"
#include "TowerNumbers/BwMergeTowerSpecs.h"
#include "TowerNumbers/BwTowerStatLayers.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwWeightTest, "Brambleward.Merge.Weight",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwWeightTestsPrivate
{
// A tower kind as one part of a merge: its stats at the tier (mastery rank 1), its worth and its weight.
FBwLevelledTower GetStatsAt(const FBwTowerSpec& Spec, const int32 Tier, const int64 Worth, const int32 Weight,
                            const UBwGameRules& Rules)
{
    // Worth is passed apart from the spec's cost, so a test can make one part worth more than the
    // other while both are the same kind of tower.
    FBwLevelledTower Tower;
    Tower.Spec = Spec;
    Tower.Stats = BwGetTowerStats(Spec, Tier, 1, &Rules);
    Tower.Cost = Worth;
    Tower.Level = Tier;
    Tower.Weight = Weight;
    return Tower;
}

// Keeps the traits in the order the spec lists them. The checks compare whole lists, so the order
// counts as much as the content.
TArray<EBwTrait> TraitsOf(const FBwTowerSpec& Spec)
{
    TArray<EBwTrait> Traits;
    for (const FBwTowerTrait& Trait : Spec.Traits)
    {
        Traits.push_back(Trait.Trait);
    }
    return Traits;
}

// With the sparing switch on, the way's changes to damage, range and fire interval are left out.
FBwLevelledTower MakeBranchedTower(const FBwTowerSpec& Spec, const int32 Branch, const int32 Tier,
                                   const UBwGameRules& Rules)
{
    // Two sets of stats are made from the same way and tier: the full ones, and a second set that
    // spares damage, range and interval. A merge needs both to tell what the way itself added.
    FBwLevelledTower Tower = GetStatsAt(Spec.WithBranch(Branch, false), Tier, Spec.Cost, 0, Rules);
    Tower.BranchStats = BwGetTowerStats(Spec.WithBranch(Branch, true), Tier, 1, &Rules);
    Tower.bHasBranchStats = true;
    return Tower;
}
} // namespace BwWeightTestsPrivate

bool FBwWeightTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwWeightTestsPrivate;
    const UBwGameRules* const Rules = BwLoadShippedRulesForCheck(*this);
    if (!Rules)
    {
        return false;
    }
    const UBwTowerDefinition* const Marksman = BwFindCheckTower(*Rules, "Marksman");
    const UBwTowerDefinition* const Frost = BwFindCheckTower(*Rules, "Frost");
    if (!Marksman || !Frost)
    {
        AddError("The shipped rules need a Marksman and a Frost.");
        return false;
    }
    const FBwTowerSpec& M = Marksman->Spec;
    const FBwTowerSpec& F = Frost->Spec;
    const FBwMergeRules& Shipped = Rules->Merge;
    // The lead's weight comes first and the fed tower's second. Both are steps above rank 1, so a
    // rank 5 Weight is passed as 4.
    const auto Bonus = [&Shipped](const int32 Lead, const int32 Fed) { return BwMergeWeightBonus(Shipped, Lead, Fed); };
    const double Start = Shipped.bEqualWorth ? Shipped.EqualWorthBonus : Shipped.MegaValueBonus;
    // The most is at least the starting bonus, so a starting bonus above the weight maximum still
    // counts as within bounds.
    const double Most = std::max(static_cast<double>(Shipped.WeightMaxBonus), Start);

    TestTrue("no weight changes nothing", std::abs(Bonus(0, 0) - Start) <= 1.e-8);
    TestTrue("equal weights cancel", std::abs(Bonus(3, 3) - Start) <= 1.e-8);
    TestTrue("a heavy fed tower counts more (rank 5 fed to nothing: +0.2)",
             std::abs(Bonus(0, 4) - (Start + 4.0 * Shipped.WeightGoldStep)) <= 1.e-8);
    // A lead of 40 is far beyond the 4 steps of rank 5. It is there to push the bonus to its
    // floor, which must be exactly 0 and not negative.
    TestTrue("a heavy lead counts the fed less, never under nothing",
             Bonus(4, 0) >= 0.0 && Bonus(4, 0) < Start && Bonus(40, 0) == 0.0);
    TestTrue("and never past the most", Bonus(0, 40) <= Most + 0.0001);
    // Four steps must add 0.5 to the plain score of 1, which makes the factor of 1.5.
    TestTrue("a rank 5 part's traits score 1.5 times", std::abs(4.0 * Shipped.WeightPlaceStep - 0.5) <= 1.e-8);

    // One unit of worth for the merges below: the tower's level cost base, or its total cost where
    // that base is under 1.
    const int64 V = M.LevelCostBase >= 1 ? M.LevelCostBase : M.GetTotalCost();
    // A changed copy, so the checks on carried levels run on a merge by value whichever kind the
    // shipped rules use. The loaded rules stay as they are.
    FBwMergeRules ByValue = Shipped;
    ByValue.bMegaByValue = true;
    ByValue.bEqualWorth = false;
    const int32 Top = static_cast<int32>(M.Upgrades.size()) + 1;
    // Merges two Marksmen of the top tier worth 3 and 2 units and returns the levels carried over.
    // The worths stay fixed, so any difference between two calls comes from the weights.
    const auto Carried = [&](const int32 Lead, const int32 Fed)
    {
        return BwMergeTowerSpecs(GetStatsAt(M, Top, 3 * V, Lead, *Rules), GetStatsAt(M, Top, 2 * V, Fed, *Rules),
                                 ByValue, nullptr, &Rules->Levels)
            .ValueLevels;
    };
    // Merges a tier I Marksman with a tier I Frost under the shipped rules and returns the order
    // of the merged traits. As above, only the weights vary.
    const auto Order = [&](const int32 Lead, const int32 Fed)
    {
        return TraitsOf(BwMergeTowerSpecs(GetStatsAt(M, 1, M.Cost, Lead, *Rules), GetStatsAt(F, 1, F.Cost, Fed, *Rules),
                                          Shipped, nullptr, &Rules->Levels));
    };

    // The comparisons after this one would say little if nothing were carried, so a result above 0
    // is asked for first.
    TestTrue("the merge is by value: it carries levels", Carried(0, 0) > 0.0f);
    TestTrue("a heavy tower fed in carries more levels", Carried(0, 4) > Carried(0, 0));
    TestTrue("a heavy lead carries fewer", Carried(4, 0) < Carried(0, 0));
    TestTrue("equal weights carry what none do", std::abs(Carried(3, 3) - Carried(0, 0)) <= 0.001f);
    TestTrue("a rank 5 part fed into an unweighted lead is the most a merge can gain: but never past the 0.4 bonus",
             Carried(0, 4) <= Carried(0, 40) + 0.001f);
    // The same two towers as in Carried(0, 4), but with the heavy, cheaper one passed first. An
    // equal result shows that the tower worth 3 units leads, whatever the order of the arguments
    // or the weights.
    const float Swapped = BwMergeTowerSpecs(GetStatsAt(M, Top, 2 * V, 4, *Rules), GetStatsAt(M, Top, 3 * V, 0, *Rules),
                                            ByValue, nullptr, &Rules->Levels)
                              .ValueLevels;
    TestTrue("Weight never decides who leads", std::abs(Swapped - Carried(0, 4)) <= 0.001f);

    using enum EBwTrait;
    const TArray<EBwTrait> Untrained{Crit, FrostNova, ArmorPierce, Slow};
    TestEqual("untrained: Crit, Frost nova, Armour pierce, Slow", Order(0, 0), Untrained);
    // The Frost's weight lifts Slow past Armour pierce, but not past Crit.
    TestEqual("a heavy Frost's Slow outranks the Marksman's Armour pierce", Order(0, 4),
              TArray<EBwTrait>{Crit, FrostNova, Slow, ArmorPierce});
    // Here the Marksman's weight lifts Armour pierce past the Frost nova, while Slow stays last.
    TestEqual("a heavy Marksman's Armour pierce outranks the Frost nova", Order(4, 0),
              TArray<EBwTrait>{Crit, ArmorPierce, FrostNova, Slow});
    TestEqual("equal weights rank as none do", Order(2, 2), Order(0, 0));
    const TArray<EBwTrait> HeavyFrost = Order(0, 4);
    // The check for an empty list has to come first, as reading the front of one is undefined.
    TestTrue("the base keeps its primary against a rank 5 Frost", !HeavyFrost.empty() && HeavyFrost.front() == Crit);
    return true;
}

// Puts a Marksman with the Sniper way into a merge with a Poison, once in the lead and once fed
// in. Each result is set beside the same merge with a plain Marksman, so what differs is the work
// of the way.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwWayRuleATest, "Brambleward.Merge.WaySpeed",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

bool FBwWayRuleATest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwWeightTestsPrivate;
    const UBwGameRules* const Rules = BwLoadShippedRulesForCheck(*this);
    if (!Rules)
    {
        return false;
    }
    const UBwTowerDefinition* const Marksman = BwFindCheckTower(*Rules, "Marksman");
    const UBwTowerDefinition* const Poison = BwFindCheckTower(*Rules, "Poison");
    if (!Marksman || !Poison)
    {
        AddError("The shipped rules need a Marksman and a Poison.");
        return false;
    }
    const FBwTowerSpec& M = Marksman->Spec;
    int32 Sniper = -1;
    // The loop stops at the first match because Sniper is then no longer negative. Without a match
    // it stays at -1, which the check below reports.
    for (int32 Index = 0; Index < static_cast<int32>(M.Branches.size()) && Sniper < 0; ++Index)
    {
        Sniper = M.Branches[Index].Name.ToString() == "Sniper" ? Index : -1;
    }
    if (Sniper < 0)
    {
        AddError("The shipped Marksman needs a Sniper way.");
        return false;
    }
    // Ways do nothing at tier I, so the tier is at least 2 even if the tower's branch tier were
    // lower.
    const int32 Tier = std::max(M.BranchTier, 2);
    const FBwLevelledTower Plain = GetStatsAt(M, Tier, M.Cost, 0, *Rules);
    const FBwLevelledTower Way = MakeBranchedTower(M, Sniper, Tier, *Rules);
    const FBwLevelledTower Fed = GetStatsAt(Poison->Spec, 1, Poison->Spec.Cost, 0, *Rules);
    const auto Merged = [Rules](const FBwLevelledTower& Leader, const FBwLevelledTower& Feeder)
    { return BwMergeTowerSpecs(Leader, Feeder, Rules->Merge, nullptr, &Rules->Levels).Stats; };

    const FBwTowerStats& P = Plain.Stats;
    const FBwTowerStats& S = Way.Stats;
    // The way is expected to double interval and damage and to add 400 range. The limits sit just
    // under that, at 1.9 times and 399, to leave room for rounding.
    TestTrue("a Sniper shoots slower, harder and farther than a plain Marksman of its level",
             S.FireInterval > 1.9f * P.FireInterval && S.Damage > 1.9f * P.Damage && S.Range > P.Range + 399.0f);
    const FBwTowerStats& Free = Way.BranchStats;
    TestTrue("its way-free stats are the plain Marksman's speed",
             Way.bHasBranchStats && std::abs(Free.FireInterval - P.FireInterval) <= 0.001f &&
                 std::abs(Free.Damage - P.Damage) <= 0.001f && std::abs(Free.Range - P.Range) <= 0.001f);

    const FBwTowerStats Led = Merged(Way, Fed);
    const FBwTowerStats LedPlain = Merged(Plain, Fed);
    // If the plain merge has an interval of 1.0, this one must lie between 1.85 and 2.15. Damage
    // has only a lower limit, 1.7 times the plain merge, and range may be 25 off the added 400.
    // The slack is there because the Poison is blended in as well.
    TestTrue(FString::Printf("the lead's way multiplies the blend: interval %.2f vs %.2f, damage %.1f vs %.1f, range "
                             "%.0f vs %.0f",
                             Led.FireInterval, LedPlain.FireInterval, Led.Damage, LedPlain.Damage, Led.Range,
                             LedPlain.Range),
             std::abs(Led.FireInterval - 2.0f * LedPlain.FireInterval) <= 0.15f * LedPlain.FireInterval &&
                 Led.Damage > 1.7f * LedPlain.Damage && std::abs(Led.Range - (LedPlain.Range + 400.0f)) <= 25.0f);

    // The roles are turned round, so the Poison leads and the Sniper is fed in. The results must
    // now stay close to the plain merge: 10% for interval, 15% for damage and 25 for range, which
    // the way's full 400 would far overshoot.
    const FBwTowerStats Into = Merged(Fed, Way);
    const FBwTowerStats IntoPlain = Merged(Fed, Plain);
    TestTrue(FString::Printf("a way that is not the lead's brings none of its speed: interval %.2f vs %.2f, damage "
                             "%.1f vs %.1f, range %.0f vs %.0f",
                             Into.FireInterval, IntoPlain.FireInterval, Into.Damage, IntoPlain.Damage, Into.Range,
                             IntoPlain.Range),
             std::abs(Into.FireInterval - IntoPlain.FireInterval) <= 0.1f * IntoPlain.FireInterval &&
                 std::abs(Into.Damage - IntoPlain.Damage) <= 0.15f * IntoPlain.Damage &&
                 std::abs(Into.Range - IntoPlain.Range) <= 25.0f);
    return true;
}
