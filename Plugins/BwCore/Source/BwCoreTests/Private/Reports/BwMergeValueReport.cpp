/*
 * Compares two ways of merging towers of one kind, by value and additive, with each other, with
 * one tower levelled by the same gold, and with the same towers left unmerged. MergeValueReport
 * runs both rules side by side through FBwValueBench, first on pairs of equal level, then on
 * chains that grow to 2,048 towers. The chains add up logarithms of the damage ratios for each
 * kind, and the closing table turns those sums into geometric means. The two rule sets are local
 * copies, so the context's rules stay as they were.
 */
#include "BwLog.h"
#include "HAL/PlatformTime.h"
#include "Reports/BwReportContext.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "TowerNumbers/BwMergeTowerSpecs.h"
#include "TowerNumbers/BwTowerStatLayers.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace BwMergeValueReportPrivate
{
constexpr int32 PairLevels[] = {1, 3, 4, 6, 10};
// Must rise from left to right, because the chain loop only ever adds towers on the way from one
// size to the next.
constexpr int32 ChainSizes[] = {2, 3, 4, 6, 8, 16, 32, 64, 128, 256, 512, 1024, 2048};
constexpr int32 ChainCount = static_cast<int32>(std::size(ChainSizes));
constexpr const char* StartLabels[] = {"fed into a level-1 tower", "fed into a tower at the end of its tiers"};

// For each start and chain size: the sums of ln(by value / additive), ln(by value / levelled) and
// ln(by value / apart).
using FLogSums = std::array<std::array<std::array<double, 3>, ChainCount>, 2>;

// The kind's worth at the top of its tiers, where its level curve starts.
double BaseWorth(const FBwTowerSpec& Spec)
{
    // A LevelCostBase below 1 counts as not set, and the kind's total cost stands in for it.
    return Spec.LevelCostBase >= 1 ? static_cast<double>(Spec.LevelCostBase) : static_cast<double>(Spec.GetTotalCost());
}

// Logs let ratios be averaged evenly: a doubling adds 0.693 and a halving takes 0.693 away. Both
// sides are raised to at least 1, which keeps the result finite at zero damage but also makes
// values below 1 look equal, so 0.2 against 0.5 gives 0.
double LogRatio(const double Top, const double Bottom)
{
    return std::log(std::max(Top, 1.0) / std::max(Bottom, 1.0));
}

// The report's measures on the context: towers made at rank R, merges under a merge rule of its choosing.
struct FBwValueBench
{
    // A reference, so a bench must not outlive its context. It also lets the const methods here
    // call MixDps, which changes the context by filling its mix.
    FBwReportContext& Context;
    int32 Rank = 1;

    FBwLevelledTower Levelled(const UBwTowerDefinition& Kind, const int32 Level) const
    {
        return Context.MakeLevelled(Kind, Level, Rank);
    }

    // Differs from FBwReportContext::MergeTwo in taking the merge rules from the caller, which
    // lets both rules be tried on the same towers. The level rules are passed every time.
    FBwLevelledTower Merge(const FBwLevelledTower& Leader, const FBwLevelledTower& Feeder,
                           const FBwMergeRules& Rules) const
    {
        FBwLevelledTower Merged;
        Merged.Spec = BwMergeTowerSpecs(Leader, Feeder, Rules, nullptr, &Context.GetRules()->Levels);
        Merged.Stats = BwGetTowerStats(Merged.Spec, 1, Rank, Context.GetRules());
        Merged.Cost = Leader.Cost + Feeder.Cost;
        Merged.Level = 1;
        return Merged;
    }

    float Measure(const FBwLevelledTower& Tower) const { return Context.MixDps(Tower.Spec, Tower.Stats); }

    // One tower of the kind raised with that gold: up its tiers while the gold is under its base worth, else at
    // its top tier with the levels past the tiers the gold buys.
    float LevelledWithGold(const UBwTowerDefinition& Kind, const double Gold) const
    {
        // Only tiers that can be paid in full are bought, and leftover gold is lost. With a cost
        // of 100 and upgrades of 150 and 300, 300 gold pays 100 + 150 = 250 and stops at level 2,
        // as the next step would need 550.
        const FBwTowerSpec& Spec = Kind.Spec;
        const int32 Tiers = static_cast<int32>(Spec.Upgrades.size()) + 1;
        // A kind without upgrades has no tiers to climb, so it goes straight to the levels below
        // whatever the gold.
        if (Tiers > 1 && Gold < BaseWorth(Spec))
        {
            int32 Level = 1;
            double Spent = static_cast<double>(Spec.Cost);
            while (Level < Tiers && Gold >= Spent + static_cast<double>(Spec.GetUpgradeCost(Level)))
            {
                Spent += static_cast<double>(Spec.GetUpgradeCost(Level));
                ++Level;
            }
            return Context.MixDps(Spec, BwGetTowerStats(Spec, Level, Rank, Context.GetRules()));
        }
        // The levels are set on a copy, because Spec belongs to the shared tower definition.
        FBwTowerSpec Raised = Spec;
        Raised.ValueLevels = static_cast<float>(Spec.GetWeightBonus(Gold, Context.GetRules()->Levels));
        return Context.MixDps(Raised, BwGetTowerStats(Raised, Tiers, Rank, Context.GetRules()));
    }
};
} // namespace BwMergeValueReportPrivate

bool FBwReportContext::MergeValueReport()
{
    using namespace BwMergeValueReportPrivate;
    const double Started = FPlatformTime::Seconds();
    const UBwGameRules& Rules = *GetRules();
    const FBwValueBench Bench{*this, BwReadStandardRank("MergeValueReport")};
    // The two copies differ in bMegaByValue alone, so any gap between their results comes from
    // that choice.
    FBwMergeRules ByValue = Rules.Merge;
    ByValue.bMegaByValue = true;
    FBwMergeRules Additive = Rules.Merge;
    Additive.bMegaByValue = false;
    // MegaValueBonus and DamageGrowth hold only the part above 1, hence the added 1 where they are
    // printed as factors. CostGrowth is printed as it stands.
    UE_LOG(LogBwCore, Log,
           "MergeValueReport: same-kind merges by value (a merged tower is worth the gold in it, the weaker parent's "
           "counted x%.2f, put on its kind's level curve: x%.2f cost a level, x%.2f hit a level, the first level "
           "%.0f%% of the kind's worth) against the additive rule (hit and rate added, primary x%.2f), masteries at "
           "rank %d.",
           Rules.Merge.MegaValueBonus + 1.0f, Rules.Levels.CostGrowth, Rules.Levels.DamageGrowth + 1.0f,
           Rules.Levels.FirstLevelCostFraction * 100.0f, Rules.Merge.MegaPrimaryMultiplier, Bench.Rank);
    UE_LOG(LogBwCore, Log,
           "MergeValueReport: damage a second against endless waves 11-20's mix: by value / additive / one tower "
           "levelled with the gold spent / the towers kept apart. Two merged, then level-1 towers fed in one at a "
           "time (x N: N towers in all), into a level-1 tower and into one at the end of its tiers.");
    FLogSums Sums = {};
    int32 Measured = 0;
    for (const UBwTowerDefinition* const Kind : FightingKinds({EBwTrait::Income, EBwTrait::Aura}))
    {
        const FBwLevelledTower One = Bench.Levelled(*Kind, 1);
        const float N = Bench.Measure(One);
        // Written as a negated comparison so that a NaN is skipped along with zero. Skipped kinds
        // don't raise Measured and so don't weigh on the means.
        if (!(N > 0.0f))
        {
            continue;
        }
        ++Measured;
        const int32 Tiers = static_cast<int32>(Kind->Spec.Upgrades.size()) + 1;
        UE_LOG(LogBwCore, Log, "MergeValueReport: %s (%lld gold a tower, %d tiers; level 1 does %.0f a second)",
               *BwReportName(Kind->Spec), static_cast<long long>(Kind->Spec.Cost), Tiers, N);
        for (const int32 Level : PairLevels)
        {
            const FBwLevelledTower A = Bench.Levelled(*Kind, Level);
            const FBwLevelledTower Valued = Bench.Merge(A, Bench.Levelled(*Kind, Level), ByValue);
            const FBwLevelledTower Added = Bench.Merge(A, Bench.Levelled(*Kind, Level), Additive);
            // One parent counts at its cost and the other at its cost times 1 + MegaValueBonus.
            // With a bonus of 0.5 and towers of 100 gold that makes 250, while the levelled tower
            // below gets only the 200 really spent.
            const double Counted = (Rules.Merge.MegaValueBonus + 2.0) * static_cast<double>(A.Cost);
            UE_LOG(LogBwCore, Log,
                   "MergeValueReport:   two level %2d (%lld gold each) merged: %.0f gold counted, plays as %+.2f "
                   "levels past the tiers%s: %.0f / %.0f / %.0f / %.0f",
                   Level, static_cast<long long>(A.Cost), Counted, Valued.Spec.ValueLevels,
                   BaseWorth(Kind->Spec) > Counted ? " (under the kind's base worth: the additive rule)" : "",
                   Bench.Measure(Valued), Bench.Measure(Added),
                   Bench.LevelledWithGold(*Kind, 2.0 * static_cast<double>(A.Cost)), 2.0f * Bench.Measure(A));
        }
        const FBwLevelledTower Top = Bench.Levelled(*Kind, Tiers);
        const float NT = Bench.Measure(Top);
        for (int32 Start = 0; Start < 2; ++Start)
        {
            // Both rules start from the same tower, and from here on each keeps its own leader.
            FBwLevelledTower ValueLeader = Start == 0 ? One : Top;
            FBwLevelledTower AddedLeader = ValueLeader;
            // Counts the leader too, so a chain starts at 1 before anything is fed in.
            int32 Towers = 1;
            FString Line;
            for (int32 Size = 0; Size < ChainCount; ++Size)
            {
                // Towers isn't reset between sizes: going from x4 to x6 adds two more merges to
                // the same leaders instead of rebuilding them. When the loop ends, Towers equals
                // the current size.
                for (; Towers < ChainSizes[Size]; ++Towers)
                {
                    ValueLeader = Bench.Merge(ValueLeader, One, ByValue);
                    AddedLeader = Bench.Merge(AddedLeader, One, Additive);
                }
                const double Y = Bench.Measure(ValueLeader);
                const double Z = Bench.Measure(AddedLeader);
                // A merge's cost is the plain sum of its parts under either rule, so this one
                // figure is the gold spent for both leaders.
                const double V = Bench.LevelledWithGold(*Kind, static_cast<double>(ValueLeader.Cost));
                // The fed towers each do N, and the starting tower does N or, at the end of its
                // tiers, NT. With N = 10 and NT = 50, x4 into the top tower gives 3 * 10 + 50 =
                // 80.
                const double Apart = (Towers - 1) * static_cast<double>(N) + (Start == 1 ? NT : N);
                Sums[Start][Size] = {Sums[Start][Size][0] + LogRatio(Y, Z), Sums[Start][Size][1] + LogRatio(Y, V),
                                     Sums[Start][Size][2] + LogRatio(Y, Apart)};
                Line += FString::Printf("  x%d %+.1f lv %.3g/%.3g/%.3g/%.3g", Towers, ValueLeader.Spec.ValueLevels, Y,
                                        Z, V, Apart);
                // Prints four sizes to a log line. The second test flushes what remains, so the 13
                // sizes come out as 4, 4, 4 and 1.
                if (Size % 4 == 3 || Size == ChainCount - 1)
                {
                    UE_LOG(LogBwCore, Log, "MergeValueReport:   %s:%s", StartLabels[Start], *Line);
                    Line.Empty();
                }
            }
        }
    }
    // Leaving here also protects the means below, which divide by Measured.
    if (Measured == 0)
    {
        UE_LOG(LogBwCore, Warning, "MergeValueReport: nothing measured: no tower kind that fights deals damage.");
        return false;
    }
    for (int32 Start = 0; Start < 2; ++Start)
    {
        FString Line;
        for (int32 Size = 0; Size < ChainCount; ++Size)
        {
            const auto& Sum = Sums[Start][Size];
            // Dividing the summed logs by the number of kinds and undoing the log gives the
            // geometric mean: ratios of 2 and 0.5 average to 1, where a plain mean would say 1.25.
            Line += FString::Printf("  x%d: %.2f / %.2f / %.2f", ChainSizes[Size], std::exp(Sum[0] / Measured),
                                    std::exp(Sum[1] / Measured), std::exp(Sum[2] / Measured));
            if (Size % 4 == 3 || Size == ChainCount - 1)
            {
                UE_LOG(LogBwCore, Log,
                       "MergeValueReport: over %d kinds, %s, by value over (additive / one levelled with the same "
                       "gold / kept apart), geometric mean:%s",
                       Measured, StartLabels[Start], *Line);
                Line.Empty();
            }
        }
    }
    UE_LOG(LogBwCore, Log, "MergeValueReport: %d kinds measured in %.1f s.", Measured,
           FPlatformTime::Seconds() - Started);
    return true;
}
