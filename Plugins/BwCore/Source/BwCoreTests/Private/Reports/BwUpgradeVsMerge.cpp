/*
 * Compares three ways of spending the same gold on a tower kind: one tower levelled high, two
 * merged, or four merged in pairs. For each budget LevelWithin finds the level the gold allows,
 * the towers are built and merged at that level, and one log line shows their damage a second and
 * per 1,000 gold. The sweep switches change the shared rules before the first cost is read, and
 * the old values return before the outcome is decided.
 */
#include "BwLog.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Reports/BwReportContext.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "SelfTests/BwTrialOverrides.h"

namespace BwUpgradeVsMergePrivate
{
// Each budget is twice the one before, so two towers at one budget get the same level as one tower
// at the budget before it.
constexpr int32 Budgets[] = {300, 600, 1200, 2400, 4800, 9600};
constexpr int32 HighestLevel = 30;

// A sweep switch's number into Value; a value that is no number is refused with a warning and Value kept.
void ReadSweep(const char* const Switch, float& Value)
{
    FString Text;
    if (!FParse::Value(FCommandLine::Get(), Switch, Text))
    {
        return;
    }
    if (const TOptional<double> Number = BwParseSwitchDecimal(Text))
    {
        Value = static_cast<float>(*Number);
        return;
    }
    UE_LOG(LogBwCore, Warning, "UpgradeVsMerge: -%s%s is no number; the rules' %.2f stays.", Switch, *Text, Value);
}

// The highest level, at most 30, that Count towers of the kind reach with the budget; 0 when level 1 is too dear.
int32 LevelWithin(const FBwTowerSpec& Spec, const int64 Budget, const int64 Count, const UBwGameRules& Rules)
{
    // Count is 64 bits wide, so the product is too.
    if (Count * Spec.GetCostToTier(1, &Rules) > Budget)
    {
        return 0;
    }
    int32 Level = 1;
    // Stops at the first level that is too dear, which relies on the total cost not falling as
    // levels rise. With totals of 100, 250 and 500 for levels 1 to 3, a budget of 600 takes two
    // towers to level 2, since 2 x 250 fits and 2 x 500 does not.
    while (Level < HighestLevel && Count * Spec.GetCostToTier(Level + 1, &Rules) <= Budget)
    {
        ++Level;
    }
    return Level;
}
} // namespace BwUpgradeVsMergePrivate

bool FBwReportContext::UpgradeVsMerge()
{
    using namespace BwUpgradeVsMergePrivate;
    UBwGameRules& Rules = *GetRules();
    // Levels is saved whole but only one field of Merge, as that is the only one the sweep
    // touches. Sweeping another Merge field means saving it too.
    const FBwLevelRules SavedLevels = Rules.Levels;
    const float SavedMultiplier = Rules.Merge.MegaPrimaryMultiplier;
    // The field itself is handed over, so a missing or refused switch leaves the rules' own number
    // in place.
    ReadSweep("BwSweepCostGrowth=", Rules.Levels.CostGrowth);
    ReadSweep("BwSweepPrimaryBoost=", Rules.Levels.PrimaryBoost);
    ReadSweep("BwSweepMegaMultiplier=", Rules.Merge.MegaPrimaryMultiplier);
    UE_LOG(LogBwCore, Log,
           "UpgradeVsMerge: levels past the tiers cost x%.2f the last and boost the primary %.0f%%; a mega merge's "
           "primary x%.2f.",
           Rules.Levels.CostGrowth, Rules.Levels.PrimaryBoost * 100.0f, Rules.Merge.MegaPrimaryMultiplier);
    const TArray<const UBwTowerDefinition*> Kinds = FightingKinds({EBwTrait::Income, EBwTrait::Aura});
    TArray<FString> Free;
    for (const UBwTowerDefinition* const Kind : Kinds)
    {
        const FBwTowerSpec& Spec = Kind->Spec;
        UE_LOG(LogBwCore, Log, "UpgradeVsMerge: %s (damage a second, and per 1,000 gold spent)", *BwReportName(Spec));
        if (Spec.GetCostToTier(1, &Rules) <= 0)
        {
            Free.push_back(BwReportName(Spec));
        }
        // Every Format must take an integer and then two floating-point numbers, in that order. A
        // tower of 50 damage a second that cost 2,000 gold shows 25 per 1,000.
        const auto Piece = [this](const char* const Format, const int32 Level, const FBwLevelledTower& Tower)
        {
            const float Dps = MixDps(Tower.Spec, Tower.Stats);
            return FString::Printf(Format, Level, Dps, Dps * 1000.0 / BwGoldDivisor(Tower.Cost));
        };
        for (const int32 Budget : Budgets)
        {
            FString Line = FString::Printf("UpgradeVsMerge:   %5d gold:", Budget);
            // A level of 0 means that the budget does not reach, and that part of the line is left
            // out.
            if (const int32 One = LevelWithin(Spec, Budget, 1, Rules); One > 0)
            {
                Line += Piece("  one at level %d: %.0f (%.0f)", One, MakeLevelled(*Kind, One, 1));
            }
            if (const int32 Two = LevelWithin(Spec, Budget, 2, Rules); Two > 0)
            {
                const FBwLevelledTower T = MakeLevelled(*Kind, Two, 1);
                // The level shown is that of the towers before the merge, not of the result.
                Line += Piece("  |  two at %d merged: %.0f (%.0f)", Two, MergeTwo(T, T, 1, true));
            }
            if (const int32 Four = LevelWithin(Spec, Budget, 4, Rules); Four > 0)
            {
                const FBwLevelledTower T = MakeLevelled(*Kind, Four, 1);
                // Four equal towers take two steps: two make a pair, and the pair is merged with
                // an equal pair. One computed pair can stand for both.
                const FBwLevelledTower Pair = MergeTwo(T, T, 1, true);
                Line += Piece("  |  four at %d merged: %.0f (%.0f)", Four, MergeTwo(Pair, Pair, 1, true));
            }
            UE_LOG(LogBwCore, Log, "%s", *Line);
        }
    }
    // Put back before the checks below, so that each of the returns leaves the rules as they were
    // found.
    Rules.Levels = SavedLevels;
    Rules.Merge.MegaPrimaryMultiplier = SavedMultiplier;
    if (Kinds.empty())
    {
        UE_LOG(LogBwCore, Warning, "UpgradeVsMerge: nothing measured: the rules have no tower kind that fights.");
        return false;
    }
    // The table is already logged by now; a kind that costs nothing still makes the report return
    // false, because its figures per 1,000 gold do not compare with the others.
    if (!Free.empty())
    {
        UE_LOG(LogBwCore, Warning,
               "UpgradeVsMerge: %s cost%s nothing to build: %s figures per 1,000 gold are counted against 1 gold.",
               *FString::Join(Free, ", "), Free.size() == 1 ? "s" : "", Free.size() == 1 ? "its" : "their");
        return false;
    }
    return true;
}
