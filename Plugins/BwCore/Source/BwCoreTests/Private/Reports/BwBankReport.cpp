/*
 * Logs how much income a Bank's leech brings, first for a Bank on its own and then for a Railgun
 * with Banks merged into it. It looks up both towers in the rules, works out the Bank's stats at a
 * ladder of levels, then merges one Railgun with each count of Banks and reads the result at a
 * second ladder. It works from computed stats alone and spawns no towers or enemies.
 */
#include "BwLog.h"
#include "Reports/BwReportContext.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "TowerNumbers/BwMergedName.h"
#include "TowerNumbers/BwTowerStatLayers.h"

namespace BwBankReportPrivate
{
constexpr int32 BankLevels[] = {1, 2, 3, 6, 10, 15, 20, 30};
constexpr int32 BankCounts[] = {1, 2, 3, 5};
constexpr int32 MergedLevels[] = {1, 3, 6, 10, 15, 20, 30};
// The log lines spell this level out as tier III, so the text has to change along with it.
constexpr int32 PartLevel = 3;
} // namespace BwBankReportPrivate

bool FBwReportContext::BankReport()
{
    using namespace BwBankReportPrivate;
    const UBwGameRules& Rules = *GetRules();
    const UBwTowerDefinition* Bank = nullptr;
    const UBwTowerDefinition* Railgun = nullptr;
    for (const TObjectPtr<UBwTowerDefinition>& Definition : Rules.Towers)
    {
        if (!Definition)
        {
            continue;
        }
        // The first match is kept. Income has to be the tower's primary trait; holding it further
        // down the list isn't enough.
        if (!Bank && Definition->Spec.GetPrimaryTrait() == EBwTrait::Income)
        {
            Bank = Definition.Get();
        }
        if (!Railgun && BwReportName(Definition->Spec).Equals("Railgun", ESearchCase::IgnoreCase))
        {
            Railgun = Definition.Get();
        }
    }
    if (!Bank || !Railgun)
    {
        UE_LOG(LogBwCore, Warning, "BankReport: needs a tower led by Income and a Railgun in the rules.");
        return false;
    }
    UE_LOG(LogBwCore, Log,
           "BankReport: a Bank's leech: the share of an enemy's gold its hits earn for all the health they deal, in a "
           "tower that fights, on top of the bounty a kill pays.");
    UE_LOG(LogBwCore, Log,
           "BankReport: a tower that deals all the damage earns (1 + its leech) times the bounties, so its leech is "
           "the extra income as a share of the kills'.");
    UE_LOG(LogBwCore, Log, "BankReport: a Bank on its own, by level (tiers I to III, then the levels past them):");
    for (const int32 Level : BankLevels)
    {
        const FBwTowerStats Stats = BwGetTowerStats(Bank->Spec, Level, 1, &Rules);
        // The leech is a fraction, so 0.25 is printed as 25%.
        UE_LOG(LogBwCore, Log, "BankReport:   level %2d: pays %lld a wave, leech %3.0f%%", Level,
               static_cast<long long>(Stats.IncomePerWave), Stats.IncomeLeech * 100.0f);
    }
    for (const int32 Count : BankCounts)
    {
        // The Railgun goes in first and the Banks follow it, since MergeInTurn takes the parts in
        // order. A count of 2 makes three parts: Railgun, Bank, Bank.
        TArray<const UBwTowerDefinition*> Parts = {Railgun};
        Parts.insert(Parts.end(), static_cast<size_t>(Count), Bank);
        const FBwLevelledTower Merged = MergeInTurn(Parts, PartLevel);
        TArray<FString> Traits;
        for (const FBwTowerTrait& Held : Merged.Spec.Traits)
        {
            Traits.push_back(BwTraitEnumName(Held.Trait));
        }
        UE_LOG(LogBwCore, Log,
               "BankReport: a Railgun with %d Bank%s merged in (all at tier III; %s; %lld gold): the merged tower's "
               "leech by its own level:",
               Count, Count == 1 ? "" : "s", *FString::Join(Traits, ", "), static_cast<long long>(Merged.Cost));
        FString Levels;
        for (const int32 Level : MergedLevels)
        {
            // The merged spec is looked at afresh at each level. PartLevel went into the merge and
            // doesn't set where this ladder starts.
            const FBwTowerStats Stats = BwGetTowerStats(Merged.Spec, Level, 1, &Rules);
            // The separator goes in front of each item but the first, giving "level 1 ..; level 3
            // .." on one line.
            Levels +=
                FString::Printf("%slevel %d %.0f%%", Levels.IsEmpty() ? "" : "; ", Level, Stats.IncomeLeech * 100.0f);
        }
        UE_LOG(LogBwCore, Log, "BankReport:   %s", *Levels);
    }
    return true;
}
