/*
 * Measures stacks of one tower kind merged together and logs how much damage they give for their
 * gold. MergeStandard picks a yardstick kind from the rules, then walks the fighting kinds, levels
 * and stack sizes, getting each cell from MeasureStack and comparing it with the yardstick's cell
 * of the same level and size through PerGold. The yardstick's best single-target rate is then set
 * against the gold and enemy health that WalkWaves tallies. The tables go to the log; the return
 * value only tells whether there was a kind to measure.
 */
#include "BwLog.h"
#include "HAL/PlatformTime.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Reports/BwReportContext.h"
#include "Reports/BwReportProfiles.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "TowerNumbers/BwTowerDps.h"

#include <algorithm>

namespace BwMergeStandardPrivate
{
// The tables use these as tower levels, so they start at 1, not 0.
constexpr int32 Levels[] = {1, 3, 6, 10};
constexpr int32 CellSizes[] = {1, 2, 3, 4, 6, 8};
constexpr int32 StatsSizes[] = {1, 2, 4, 8};

// A stack of towers of one kind merged together, measured.
struct FBwStackCell
{
    float Single = 0.0f;
    float Group = 0.0f;
    float Mix = 0.0f;
    int64 Gold = 0;
    FString Name;
    FBwTowerStats Stats;
};

// Builds the stack by feeding fresh towers of the same level into one leader, one at a time. Count
// 4 makes three merges, and Count 1 makes none, so that cell is the plain tower. Each merge sums
// the costs: four towers of 100 gold give a Gold of 400.
FBwStackCell MeasureStack(FBwReportContext& Context, const UBwTowerDefinition& Kind, const int32 Level,
                          const int32 Count, const int32 Rank)
{
    FBwLevelledTower Leader = Context.MakeLevelled(Kind, Level, Rank);
    for (int32 Fed = 1; Fed < Count; ++Fed)
    {
        // The last argument hands the level rules to the merge, and the leader is replaced by the
        // result, so the next feeder joins the whole stack so far.
        Leader = Context.MergeTwo(Leader, Context.MakeLevelled(Kind, Level, Rank), Rank, true);
    }
    const FBwTowerDps Dps = BwTowerDps(Leader.Spec, Leader.Stats, BwBunchProfile, 1.0f, Context.GetRules());
    FBwStackCell Cell;
    Cell.Single = Dps.Single;
    Cell.Group = Dps.Group;
    Cell.Mix = Context.MixDps(Leader.Spec, Leader.Stats);
    Cell.Gold = Leader.Cost;
    Cell.Name = BwReportName(Leader.Spec);
    Cell.Stats = Leader.Stats;
    return Cell;
}

// Mix damage for one gold, not for 1,000 as the table prints it. BwGoldDivisor keeps a free stack
// from dividing by zero.
float PerGold(const FBwStackCell& Cell)
{
    return static_cast<float>(Cell.Mix / BwGoldDivisor(Cell.Gold));
}
} // namespace BwMergeStandardPrivate

bool FBwReportContext::MergeStandard()
{
    using namespace BwMergeStandardPrivate;
    const double Started = FPlatformTime::Seconds();
    const UBwGameRules* const Rules = GetRules();
    const int32 Rank = BwReadStandardRank("MergeStandard");
    UE_LOG(LogBwCore, Log,
           "MergeStandard: masteries at rank %d. Each cell: damage a second against one enemy / against a bunch (and "
           "the mix of endless waves 11-20, per 1,000 gold).",
           Rank);
    const UBwTowerDefinition* Standard = nullptr;
    for (const TObjectPtr<UBwTowerDefinition>& Definition : Rules->Towers)
    {
        // The scan doesn't stop at a match, so with several kinds led by Burn the last in Towers
        // becomes the yardstick. With none, Standard stays null, and both the percentages and the
        // wave table are left out.
        if (Definition && Definition->Spec.GetPrimaryTrait() == EBwTrait::Burn)
        {
            Standard = Definition.Get();
        }
    }
    const TArray<const UBwTowerDefinition*> Kinds = FightingKinds({EBwTrait::Income, EBwTrait::Aura});
    const bool bStats = FParse::Param(FCommandLine::Get(), "BwStandardStats");
    for (const UBwTowerDefinition* const Kind : Kinds)
    {
        UE_LOG(LogBwCore, Log, "MergeStandard: %s", *BwReportName(Kind->Spec));
        for (const int32 Level : Levels)
        {
            FString Text = FString::Printf("MergeStandard:   level %2d:", Level);
            for (const int32 Count : CellSizes)
            {
                const FBwStackCell Cell = MeasureStack(*this, *Kind, Level, Count, Rank);
                FString Suffix;
                // The yardstick's own rows get no suffix, since they would read 100% throughout.
                if (Standard && Standard != Kind)
                {
                    const FBwStackCell Base = MeasureStack(*this, *Standard, Level, Count, Rank);
                    // This cell's damage per gold as a percentage of the yardstick's: 0.25 against
                    // 0.5 prints 50%. The floor of 0.0001 keeps a yardstick that does no damage
                    // from dividing by zero.
                    Suffix = FString::Printf(" %3.0f%%", 100.0f / std::max(PerGold(Base), 0.0001f) * PerGold(Cell));
                }
                Text += FString::Printf("  x%d %.0f/%.0f (%.0f)%s", Count, Cell.Single, Cell.Group,
                                        Cell.Mix * 1000.0 / BwGoldDivisor(Cell.Gold), *Suffix);
            }
            UE_LOG(LogBwCore, Log, "%s", *Text);
        }
        if (!bStats)
        {
            continue;
        }
        for (const int32 Count : StatsSizes)
        {
            // Binding a member of the returned cell to a const reference keeps the whole temporary
            // cell alive to the end of this loop pass.
            const FBwTowerStats& Stats = MeasureStack(*this, *Kind, 3, Count, Rank).Stats;
            UE_LOG(LogBwCore, Log,
                   "MergeStandard:     x%d at level 3: damage %.0f every %.2f s, ramp +%.2f, jumps %d, splash %.0f, "
                   "burn %.1f/s x%d (%d a hit), summons %.0f every %.2f s (%d out), pierces %d",
                   Count, Stats.Damage, Stats.FireInterval, Stats.RampMaxBonus, Stats.ChainJumps, Stats.SplashRadius,
                   Stats.BurnDamagePerSecond, Stats.BurnMaxStacks, Stats.BurnStacksPerHit, Stats.SummonHealth,
                   Stats.SummonInterval, Stats.SummonMaxCount, Stats.PierceCount);
        }
    }
    if (Standard)
    {
        float BestRate = 0.0f;
        for (const int32 Level : Levels)
        {
            for (const int32 Count : CellSizes)
            {
                const FBwStackCell Cell = MeasureStack(*this, *Standard, Level, Count, Rank);
                // This rate comes from damage against a single enemy, unlike the percentages
                // above, which use the mix.
                BestRate = std::max(BestRate, static_cast<float>(Cell.Single / BwGoldDivisor(Cell.Gold)));
            }
        }
        for (const FBwWaveTally& Row : WalkWaves())
        {
            if (Row.Wave % 10 != 0)
            {
                continue;
            }
            // Row.Gold is all gold earned since the start, so this is the damage if every coin
            // went into the best cell. At 0.5 damage a gold, 2,000 gold buys 1,000.
            const double Buys = BestRate * Row.Gold;
            UE_LOG(LogBwCore, Log,
                   "MergeStandard: wave %3d: %3d enemies, health x%.0f, %.3g health in all; %.0f gold earned by its "
                   "end buys %.3g damage a second at the Blaze standard (%.2f a gold); a minute's kill takes %.3g "
                   "(%.3gx).",
                   Row.Wave, Row.Enemies, Row.HealthMultiplier, Row.Health, Row.Gold, Buys, BestRate, Row.Health / 60.0,
                   (Row.Health / 60.0) / std::max(Buys, 1.0));
        }
    }
    if (Kinds.empty())
    {
        UE_LOG(LogBwCore, Warning, "MergeStandard: nothing measured: the rules have no tower kind that fights.");
        return false;
    }
    UE_LOG(LogBwCore, Log, "MergeStandard: %d kinds measured in %.1f s.", static_cast<int32>(Kinds.size()),
           FPlatformTime::Seconds() - Started);
    return true;
}
