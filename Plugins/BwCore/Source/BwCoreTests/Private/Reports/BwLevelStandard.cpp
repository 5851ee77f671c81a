/*
 * Measures what the gold of chosen waves can buy at best in one kind of tower, under the current
 * level rules and any variants from the command line. LevelStandard puts each rule set into the
 * shared rules object in turn, then builds the cost tables and damage figures from it, so both
 * must come after that assignment. For each checkpoint wave it tries every kind and tower count
 * and logs the strongest buy beside the damage needed to kill the wave's health in a minute.
 */
#include "BwLog.h"
#include "HAL/PlatformTime.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Reports/BwReportContext.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwLevelRules.h"
#include "Rules/BwTowerDefinition.h"
#include "SelfTests/BwTrialOverrides.h"
#include "TowerNumbers/BwTowerStatLayers.h"

#include <algorithm>
#include <array>

namespace BwLevelStandardPrivate
{
// The highest level priced. The levels in Ladder index the cost tables directly, so none of them
// may exceed it.
constexpr int32 MaxLevel = 400;
constexpr int32 Ladder[] = {3, 5, 10, 15, 20, 30, 40};
constexpr int32 Counts[] = {1, 2, 4, 8, 16};

// The rules' level rules, then one copy for each well-formed item of -BwLevelVariants= with its cost growth,
// primary boost, boost exponent and damage growth replaced. An item with a part that is no number is refused
// with a warning rather than measured with a 0 in it.
TArray<FBwLevelRules> ReadVariants(const FBwLevelRules& Own)
{
    TArray<FBwLevelRules> Variants = {Own};
    FString Value;
    // The last argument lets the value run on past commas, which separate the items split below.
    if (!FParse::Value(FCommandLine::Get(), "BwLevelVariants=", Value, false))
    {
        return Variants;
    }
    TArray<FString> Items;
    Value.ParseIntoArray(Items, ",", true);
    for (const FString& Item : Items)
    {
        TArray<FString> Parts;
        Item.ParseIntoArray(Parts, ":", true);
        // The split drops empty parts, so only filled ones count. An item with fewer than four is
        // passed over without a message; parts after the fourth are not read.
        if (Parts.size() < 4)
        {
            continue;
        }
        std::array<double, 4> Numbers = {};
        bool bNumbers = true;
        for (size_t Index = 0; Index < Numbers.size(); ++Index)
        {
            const TOptional<double> Number = BwParseSwitchDecimal(Parts[Index]);
            bNumbers = bNumbers && Number.has_value();
            // The 0 only fills the slot: bNumbers is false by then, and the item is dropped before
            // Numbers is used.
            Numbers[Index] = Number.value_or(0.0);
        }
        if (!bNumbers)
        {
            UE_LOG(LogBwCore, Warning, "LevelStandard: the variant \"%s\" is not four numbers; it is left out.", *Item);
            continue;
        }
        // Starting from a copy keeps the level rules an item does not set. The item 1.5:0.2:1:0.1
        // gives cost growth 1.5, primary boost 0.2, exponent 1 and damage growth 0.1.
        FBwLevelRules Variant = Own;
        Variant.CostGrowth = static_cast<float>(Numbers[0]);
        Variant.PrimaryBoost = static_cast<float>(Numbers[1]);
        Variant.BoostExponent = static_cast<float>(Numbers[2]);
        Variant.DamageGrowth = static_cast<float>(Numbers[3]);
        Variants.push_back(Variant);
    }
    return Variants;
}

// C[L]: the gold to have one tower of the kind at level L, for L from 0 to 400.
TArray<double> CostTable(const UBwTowerDefinition& Kind, const UBwGameRules& Rules)
{
    // Entry 0 stays 0, for no tower. A tower costing 100 with level steps of 50 and 60 gives 0,
    // 100, 150, 210.
    TArray<double> Costs(static_cast<size_t>(MaxLevel) + 1, 0.0);
    Costs[1] = Kind.Spec.Cost;
    for (int32 Level = 1; Level < MaxLevel; ++Level)
    {
        Costs[Level + 1] = Costs[Level] + static_cast<double>(Kind.Spec.GetLevelCost(Level, &Rules));
    }
    return Costs;
}
} // namespace BwLevelStandardPrivate

bool FBwReportContext::LevelStandard()
{
    using namespace BwLevelStandardPrivate;
    const double Started = FPlatformTime::Seconds();
    UBwGameRules& Rules = *GetRules();
    // The loop overwrites Rules.Levels in place, so this copy must be taken first and put back
    // before either return.
    const FBwLevelRules Saved = Rules.Levels;
    const TArray<FBwLevelRules> Variants = ReadVariants(Saved);
    const TArray<const UBwTowerDefinition*> Kinds =
        FightingKinds({EBwTrait::Income, EBwTrait::Aura, EBwTrait::FrostNova});
    // Walked once, before any variant is set, so all variants are held against the same gold and
    // health. Waves 5, 7 and the multiples of 10 are kept.
    TArray<FBwWaveTally> Checkpoints = WalkWaves();
    Checkpoints.erase(std::remove_if(Checkpoints.begin(), Checkpoints.end(),
                                     [](const FBwWaveTally& Row)
                                     { return Row.Wave != 5 && Row.Wave != 7 && Row.Wave % 10 != 0; }),
                      Checkpoints.end());
    for (const FBwLevelRules& Variant : Variants)
    {
        Rules.Levels = Variant;
        TArray<TArray<double>> Costs;
        for (const UBwTowerDefinition* const Kind : Kinds)
        {
            Costs.push_back(CostTable(*Kind, Rules));
        }
        // Remembers damage by kind index and level, since the checkpoints ask for the same pairs
        // again. It must live inside the variant loop: figures kept from the previous level rules
        // would be wrong here.
        TMap<std::pair<size_t, int32>, double> Damage;
        const auto DamageAt = [&](const size_t Kind, const int32 Level)
        {
            const auto Found = Damage.find({Kind, Level});
            if (Found != Damage.end())
            {
                return Found->second;
            }
            const FBwTowerSpec& Spec = Kinds[Kind]->Spec;
            const double Measured = MixDps(Spec, BwGetTowerStats(Spec, Level, 1, &Rules));
            Damage.emplace(std::pair{Kind, Level}, Measured);
            return Measured;
        };
        UE_LOG(LogBwCore, Log,
               "LevelStandard: levels past the tiers cost x%.2f the last (the first %.0f%% of the value), boost the "
               "primary %.0f%% x levels^%.2f and its damage %.0f%% a level, compounding.",
               Rules.Levels.CostGrowth, Rules.Levels.FirstLevelCostFraction * 100.0f,
               Rules.Levels.PrimaryBoost * 100.0f, Rules.Levels.BoostExponent, Rules.Levels.DamageGrowth * 100.0f);
        for (size_t Kind = 0; Kind < Kinds.size(); ++Kind)
        {
            FString Text = FString::Printf("LevelStandard:   %-9s", *BwReportName(Kinds[Kind]->Spec));
            for (const int32 Level : Ladder)
            {
                const double Dps = DamageAt(Kind, Level);
                Text += FString::Printf("  L%d %.3g (%.3g g, %.0f/k)", Level, Dps, Costs[Kind][Level],
                                        Dps * 1000.0 / std::max(Costs[Kind][Level], 1.0));
            }
            UE_LOG(LogBwCore, Log, "%s", *Text);
        }
        for (const FBwWaveTally& Row : Checkpoints)
        {
            double Best = 0.0;
            FString Label;
            for (size_t Kind = 0; Kind < Kinds.size(); ++Kind)
            {
                for (const int32 Count : Counts)
                {
                    int32 Level = 0;
                    // Finds the highest level at which Count towers together fit the gold. With
                    // costs 0, 100, 150, 210, four towers and 700 gold, level 2 takes 600 and
                    // level 3 would take 840, so it stops at 2. The MaxLevel test comes first to
                    // keep Level + 1 inside the table.
                    while (Level < MaxLevel && Count * Costs[Kind][Level + 1] <= Row.Gold)
                    {
                        ++Level;
                    }
                    if (Level < 1)
                    {
                        continue;
                    }
                    const double Value = Count * DamageAt(Kind, Level);
                    if (Value > Best)
                    {
                        Best = Value;
                        Label = FString::Printf("%d %s at level %d", Count, *BwReportName(Kinds[Kind]->Spec), Level);
                    }
                }
            }
            // The last figure is the needed damage over the best buy: 60000 health needs 1000 a
            // second, so a best of 500 prints 2x, and above 1 the gold falls short. When nothing
            // is affordable, Best is 0 and the divisor becomes 1.
            UE_LOG(LogBwCore, Log,
                   "LevelStandard:   wave %3d: %.0f gold buys at most %.3g damage a second (%s); a minute's kill of "
                   "its %.3g health takes %.3g (%.3gx).",
                   Row.Wave, Row.Gold, Best, *Label, Row.Health, Row.Health / 60.0,
                   (Row.Health / 60.0) / std::max(Best, 1.0));
        }
    }
    Rules.Levels = Saved;
    if (Kinds.empty())
    {
        UE_LOG(LogBwCore, Warning, "LevelStandard: nothing measured: the rules have no tower kind that fights.");
        return false;
    }
    UE_LOG(LogBwCore, Log, "LevelStandard: %d kinds under %d level rules measured in %.1f s.",
           static_cast<int32>(Kinds.size()), static_cast<int32>(Variants.size()), FPlatformTime::Seconds() - Started);
    return true;
}
