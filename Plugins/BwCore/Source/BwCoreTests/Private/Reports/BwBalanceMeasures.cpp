/*
 * Works out what a tower or a merged stack is worth against a mix of enemies. The sweep scores a
 * spec at level 1 per 1,000 gold and gathers the entries, while the stack standard spends a whole
 * budget on one merge and its levels. Both turn stats into a single number through BwMixWorth. The
 * stack also works out a second set of stats, used just for the numbers in its text line.
 */
#include "Reports/BwBalanceMeasures.h"

#include "Players/BwBuildCosts.h"
#include "Profile/BwComboSpec.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "TowerNumbers/BwTowerStatLayers.h"

#include <algorithm>

namespace BwBalanceMeasuresPrivate
{
// A stack's levels stop here, however much gold is left.
constexpr int32 MostStackLevel = 400;
} // namespace BwBalanceMeasuresPrivate

void FBwMergeSweep::MeasureVariant(const FString& Label, const FBwTowerSpec& Spec, const bool bMark)
{
    const FBwTowerStats Stats = BwGetTowerStats(Spec, 1, 1, &Rules);
    FBwSweepEntry Entry;
    Entry.Label = Label;
    Entry.Name = Spec.DisplayName.ToString();
    Entry.Spec = Spec;
    // A worth of 50 for a cost of 250 gold scores 50 * 1000 / 250 = 200.
    Entry.Score = static_cast<float>(BwMixWorth(Mix, Spec, Stats, &Rules) * 1000.0 / BwGoldDivisor(Spec.Cost));
    Entry.bHasMarksman = bMark ? 1 : 0;
    Entries.push_back(std::move(Entry));
}

int32 BwPlannedRank(const TArray<FBwSkillRank>& Ranks, const FName Node)
{
    // The first entry for the node counts if the plan lists it twice.
    const auto Found =
        std::find_if(Ranks.begin(), Ranks.end(), [Node](const FBwSkillRank& Rank) { return Rank.Node == Node; });
    return Found == Ranks.end() ? 1 : Found->Rank;
}

int32 BwFindTowerIndexByName(const UBwGameRules& Rules, const FString& Name)
{
    for (int32 Index = 0; Index < static_cast<int32>(Rules.Towers.size()); ++Index)
    {
        // An empty slot is passed over but still counted, so the index returned fits Rules.Towers
        // directly.
        const UBwTowerDefinition* const Kind = Rules.Towers[Index].Get();
        if (Kind && Kind->Spec.DisplayName.ToString().Equals(Name, ESearchCase::IgnoreCase))
        {
            return Index;
        }
    }
    return -1;
}

FBwComboMeasure FBwStackStandard::MeasureCombo(const int32 Tower, const int32 Count, const TArray<FString>& Extras,
                                               const double Gold) const
{
    using namespace BwBalanceMeasuresPrivate;
    // An empty result, with a Dps of 0, stands for a measure that couldn't be taken. The index is
    // checked before it is used on the list.
    if (!Rules || Tower < 0 || Tower >= static_cast<int32>(Rules->Towers.size()) || !Rules->Towers[Tower])
    {
        return {};
    }
    TArray<int32> Stack(static_cast<size_t>(std::max(Count, 0)), Tower);
    for (const FString& Extra : Extras)
    {
        const int32 Index = BwFindTowerIndexByName(*Rules, Extra);
        if (Index < 0)
        {
            return {};
        }
        Stack.push_back(Index);
    }
    FBwTowerSpec Spec = Rules->Towers[Tower]->Spec;
    int64 Cost = Spec.Cost;
    // A merge needs two towers. A lone one keeps its own spec and cost.
    if (Stack.size() >= 2)
    {
        Spec = BwComboSpec(Stack, *Rules, Naming).Spec;
        Cost = BwSumTowerCosts(Stack, Rules);
    }
    if (Gold < static_cast<double>(Cost))
    {
        return {};
    }
    int32 Level = 1;
    double Spent = static_cast<double>(Cost);
    // Buys levels one after another until the next one costs more than is left. With 1000 gold, a
    // cost of 300 and level prices of 200, 250 and 300, the spending goes 500, 750, and then 1050
    // is too much, so the stack stays at level 3.
    while (Level < MostStackLevel)
    {
        const double Price = static_cast<double>(Spec.GetLevelCost(Level, Rules));
        if (Spent + Price > Gold)
        {
            break;
        }
        Spent += Price;
        ++Level;
    }
    const FName Node = Spec.Mastery.SkillNode;
    const FBwTowerStats Stats =
        BwGetTrainedTowerStats(Spec, Level, BwPlannedRank(Measure.Ranks, Node), Measure.Rules, &Measure.Training);
    // The same spec and level as Stats, but with the ranks, rules and training of Shown. It feeds
    // the line and never the Dps.
    const FBwTowerStats Seen =
        BwGetTrainedTowerStats(Spec, Level, BwPlannedRank(Shown.Ranks, Node), Shown.Rules, &Shown.Training);
    FBwComboMeasure Result;
    Result.Dps = BwMixWorth(Mix, Spec, Stats, Measure.Rules);
    Result.Line = FString::Printf(
        "%d merged, \"%s\" at level %d: hit %.3g every %.2f s, crit x%.1f every %d, sunder %.0f, %d shots, pierce %d",
        Count, *Spec.DisplayName.ToString(), Level, Seen.Damage, Seen.FireInterval,
        Spec.HasTrait(EBwTrait::Crit) ? Seen.CritMultiplier : 1.0f, Seen.CritInterval,
        Spec.HasTrait(EBwTrait::Sunder) ? Seen.SunderArmor : 0.0f, Seen.ShotCount, Seen.PierceCount);
    return Result;
}
