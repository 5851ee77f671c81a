#include "Match/BwMergePlanningTakeApart.h"

#include "Rules/BwAffordableLevels.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMoneyRounding.h"
#include "Rules/BwTowerDefinition.h"
#include "TowerNumbers/BwMergeIntoLevelled.h"
#include "TowerNumbers/BwTowerStatLayers.h"

#include <algorithm>
#include <initializer_list>
#include <limits>

namespace BwMergePlanningTakeApartPrivate
{
constexpr const char* AllOneKind = "It is all one kind: there is nothing else to take it from.";

using FWide = __int128;

int64 ClampToInt64(const FWide Value)
{
    constexpr int64 Max = std::numeric_limits<int64>::max();
    constexpr int64 Min = std::numeric_limits<int64>::min();
    return Value > Max ? Max : Value < Min ? Min : static_cast<int64>(Value);
}

int64 SumSpent(const TArray<FBwMergedPart>& Parts)
{
    int64 Sum = 0;
    for (const FBwMergedPart& Part : Parts)
    {
        Sum = BwSaturatingAdd(Sum, Part.Spent);
    }
    return Sum;
}

// floor(Numerator / Denominator) for a positive denominator.
FWide FloorDivide(const FWide Numerator, const FWide Denominator)
{
    const FWide Quotient = Numerator / Denominator;
    return Numerator % Denominator != 0 && Numerator < 0 ? Quotient - 1 : Quotient;
}

// Scales every part's Spent to a share of Worth (at least 0) by its share of Sum (above 0), taken parts
// first; the last part takes the remainder, so that the parts add up to the worth.
void ScalePartsToWorth(TArray<FBwMergedPart>& Taken, TArray<FBwMergedPart>& Staying, const int64 Worth, const int64 Sum)
{
    FWide Scaled = 0;
    FBwMergedPart* Last = nullptr;
    for (TArray<FBwMergedPart>* const Parts : {&Taken, &Staying})
    {
        for (FBwMergedPart& Part : *Parts)
        {
            Part.Spent = ClampToInt64(FloorDivide(FWide(Worth) * Part.Spent, Sum));
            Scaled += Part.Spent;
            Last = &Part;
        }
    }
    if (Last)
    {
        Last->Spent = ClampToInt64(FWide(Last->Spent) + (FWide(Worth) - Scaled));
    }
}

// The share of the extra gold that goes with the taken parts: floor(Taken / Sum × Extra), at most Extra.
// Worked in whole numbers: in doubles 0.7 × 700 falls just short of 490 and floors to 489.
int64 GetTakenShare(const int64 TakenSum, const int64 Sum, const int64 Extra)
{
    if (Extra < 1 || Sum < 1)
    {
        return 0;
    }
    const FWide Share = FloorDivide(FWide(TakenSum) * Extra, Sum);
    return Share < 1 ? 0 : Share >= Extra ? Extra : static_cast<int64>(Share);
}

int32 GetRank(const TFunction<int32(FName)>& SkillRankOf, const FName Node)
{
    return SkillRankOf ? SkillRankOf(Node) : 1;
}
} // namespace BwMergePlanningTakeApartPrivate

FString BwWhyCantTakeApart(const FBwTowerSpec& Spec)
{
    if (Spec.Recipe.empty())
    {
        return "It was never merged: there is nothing in it to take out.";
    }
    if (Spec.Recipe.size() == Spec.MergedParts.size())
    {
        return BwMergePlanningTakeApartPrivate::AllOneKind;
    }
    return "It was merged before towers kept a record of what went into them, so it can't be taken apart.";
}

FBwTakeApartPlan BwTakeApartTower(const FBwTowerSpec& Spec, const int64 TotalSpent, const EBwTowerRole Role,
                                  const UBwGameRules* const Rules, const FBwPartRebuilding& Rebuilding)
{
    using namespace BwMergePlanningTakeApartPrivate;
    FBwTakeApartPlan Plan;
    if (Spec.Recipe.empty() || Spec.Recipe.size() != Spec.MergedParts.size())
    {
        Plan.Refusal = BwWhyCantTakeApart(Spec);
        return Plan;
    }
    const TArray<std::pair<EBwTowerRole, int32>> Roles = Spec.CountPartsByRole();
    if (Roles.size() < 2)
    {
        Plan.Refusal = AllOneKind;
        return Plan;
    }
    if (std::none_of(Roles.begin(), Roles.end(), [Role](const auto& Count) { return Count.first == Role; }))
    {
        Plan.Refusal = "There is no such tower in it.";
        return Plan;
    }

    TArray<FBwMergedPart> Taken;
    TArray<FBwMergedPart> Staying;
    for (const FBwMergedPart& Part : Spec.MergedParts)
    {
        (Part.Role == Role ? Taken : Staying).push_back(Part);
    }
    int64 TakenSum = SumSpent(Taken);
    int64 Sum = SumSpent(Spec.MergedParts);
    if (TotalSpent < Sum && Sum > 0)
    {
        // The tower is worth less than its parts cost.
        const int64 Worth = std::max<int64>(TotalSpent, 0);
        ScalePartsToWorth(Taken, Staying, Worth, Sum);
        TakenSum = SumSpent(Taken);
        Sum = Worth;
    }
    // Gold paid for upgrades after merging.
    const int64 Extra = std::max<int64>(ClampToInt64(FWide(TotalSpent) - Sum), 0);
    const int64 TakenShare = GetTakenShare(TakenSum, Sum, Extra);

    Plan.Taken = BwRebuildTowerFromParts(Taken, TakenShare, Rules, Rebuilding);
    Plan.Rest = BwRebuildTowerFromParts(Staying, Extra - TakenShare, Rules, Rebuilding);
    if (Plan.Taken.PartCount < 1 || Plan.Rest.PartCount < 1)
    {
        Plan.Refusal = "This game has no tower for one of the kinds in it, so it can't be made again.";
    }
    return Plan;
}

FBwRebuiltTower BwRebuildTowerFromParts(const TArray<FBwMergedPart>& Parts, const int64 ExtraGold,
                                        const UBwGameRules* const Rules, const FBwPartRebuilding& Rebuilding)
{
    using namespace BwMergePlanningTakeApartPrivate;
    FBwRebuiltTower Tower;
    TArray<const UBwTowerDefinition*> Kinds;
    for (const FBwMergedPart& Part : Parts)
    {
        const UBwTowerDefinition* const Kind = Rules ? Rules->FindTowerByLook(Part.Role) : nullptr;
        if (!Kind)
        {
            return Tower;
        }
        Kinds.push_back(Kind);
    }
    if (Parts.empty())
    {
        return Tower;
    }
    // The extra gold stays in the tower's worth even where it buys no whole level: taking a tower apart loses
    // none of what was paid for it.
    Tower.Spent = BwSaturatingAdd(SumSpent(Parts), std::max<int64>(ExtraGold, 0));
    Tower.TowerClass = Kinds[0]->TowerClass;

    if (Parts.size() == 1)
    {
        const FBwMergedPart& Part = Parts[0];
        Tower.Spec = Kinds[0]->Spec;
        Tower.Level = Part.Level;
        Tower.Branch = Part.Branch;
        if (ExtraGold >= 1)
        {
            const FBwTowerSpec AtPart = Tower.Spec.AtTier(Part.Level, Part.Branch);
            const int32 Bought = AtPart.GetAffordableLevels(Part.Level, Part.Branch, ExtraGold, Rules).Levels;
            // Buying never passes the int32 level limit, so the sum stays in range.
            Tower.Level += Bought;
        }
        Tower.PartCount = 1;
        return Tower;
    }

    FBwLevelledTower Leader = BwMakeLevelledPart(Kinds[0]->Spec, Parts[0], Rules, Rebuilding.SkillRankOf);
    TArray<FBwLevelledTower> Feeders;
    for (size_t Index = 1; Index < Parts.size(); ++Index)
    {
        Feeders.push_back(BwMakeLevelledPart(Kinds[Index]->Spec, Parts[Index], Rules, Rebuilding.SkillRankOf));
    }
    Tower.Spec =
        BwMergeIntoLevelled(std::move(Leader), Feeders, *Rules, Rebuilding.ThemeNaming, Rebuilding.SkillRankOf).Spec;
    Tower.Level = 1;
    if (ExtraGold >= 1)
    {
        // Levels stop before a way point: a merged tower chooses its way when the player buys that level.
        Tower.Level += Tower.Spec.GetAffordableLevels(1, -1, ExtraGold, Rules).Levels;
    }
    Tower.PartCount = static_cast<int32>(std::min<size_t>(Parts.size(), std::numeric_limits<int32>::max()));
    return Tower;
}

FBwLevelledTower BwMakeLevelledPart(const FBwTowerSpec& KindSpec, const FBwMergedPart& Part,
                                    const UBwGameRules* const Rules, const TFunction<int32(FName)>& SkillRankOf)
{
    FBwLevelledTower Levelled;
    Levelled.Spec = KindSpec.AtTier(Part.Level, Part.Branch);
    const int32 Rank = BwMergePlanningTakeApartPrivate::GetRank(SkillRankOf, Levelled.Spec.Mastery.SkillNode);
    Levelled.Stats = BwGetTowerStats(Levelled.Spec, Part.Level, Rank, Rules);
    Levelled.Cost = Part.Spent;
    Levelled.Level = Part.Level;
    return Levelled;
}
