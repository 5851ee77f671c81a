/*
 * Measures what stacks of towers could do against the waves of a match, given the gold earned by
 * then. StackStandard bends the live rules with command-line switches, plans the skill ranks, and
 * then runs three steps in order: RecordWaves turns waves into health and gold, MeasureRecords
 * spends that gold on stacks, and LogTables prints the collected texts. The records set the column
 * order, since each one appends a figure to every text whose kind the rules have. The rules object
 * is shared with the game mode's world of reports and changed in place, so its saved parts go back
 * only after the last measurement.
 */
#include "BwLog.h"
#include "Match/BwGameMode.h"
#include "Match/Waves/BwMatchWaves.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Players/BwGameState.h"
#include "Players/BwMergeTowerList.h"
#include "Reports/BwBalanceMeasures.h"
#include "Reports/BwReportContext.h"
#include "Rules/BwDifficulty.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "SelfTests/BwTrialOverrides.h"

#include <algorithm>

namespace BwStackStandardPrivate
{
// The seed the standard's mix is composed under, whatever the match plays.
constexpr int32 StackSeed = 12345;
constexpr int32 LastWave = 100;
// Waves 1 to 10 are recorded, then every tenth.
constexpr int32 EveryWaveTo = 10;
// Together with EveryWaveTo this gives 19 records up to LastWave: waves 1 to 10, then 20, 30 and
// so on to 100.
constexpr int32 RecordEvery = 10;
// The damage a second a wave asks for: its health in a minute.
constexpr double KillSeconds = 60.0;

// One stack to measure: a lead kind bought in varying numbers and the extra kinds beside it.
struct FBwStackRow
{
    const char* Label;
    const char* Lead;
    // A view, not a container: the names behind it live as long as the static Rows array that is
    // initialised with them. A row built in a shorter scope must not be copied out of it.
    std::initializer_list<const char*> Extras;
};

// The order here is the order of the printed table, and RowTexts is indexed by it. Labels are
// padded to 44 characters in the log, which the longest one fills exactly, so a longer label would
// push its figures out of line.
const FBwStackRow Rows[] = {
    {"Marksmen", "Marksman", {}},
    {"Marksmen + Poison", "Marksman", {"Poison"}},
    {"Marksmen + Frost + Mortar", "Marksman", {"Frost", "Mortar"}},
    {"Marksmen + Frost + Mortar + Railgun + Poison", "Marksman", {"Frost", "Mortar", "Railgun", "Poison"}},
    {"Marksmen + Railgun + Beacon", "Marksman", {"Railgun", "Beacon"}},
    {"Marksmen + Beacon", "Marksman", {"Beacon"}},
    {"Marksmen + Railgun + Beacon + Poison", "Marksman", {"Railgun", "Beacon", "Poison"}},
    {"Mortars", "Mortar", {}},
    {"Mortars + Blaze + Marksman", "Mortar", {"Blaze", "Marksman"}},
    {"Blazes", "Blaze", {}},
    {"Tempests", "Tempest", {}},
    {"Railguns", "Railgun", {}},
    {"Poisons", "Poison", {}},
    {"Frosts + Railgun", "Frost", {"Railgun"}},
};
constexpr const char* SingleKinds[] = {"Marksman", "Mortar", "Tempest", "Blaze", "Poison", "Railgun"};
// Six counts for each of the six SingleKinds make 36 cells in CellTexts, kept in one flat array.
constexpr int32 Counts[] = {1, 2, 4, 8, 16, 32};

// Health belongs to the one wave, while Gold is the running total up to and including that wave's
// own earnings. RecordWaves fills the fields by position, so their order matters.
struct FBwWaveRecord
{
    int32 Wave = 0;
    double Health = 0.0;
    double Gold = 0.0;
};

// The -BwStack* switches, each written straight into the report's rules when given.
void ReadStackSwitches(UBwGameRules& Rules)
{
    // Each switch is paired with the address of the field it sets, so a new switch needs only a
    // new entry. The trailing equals sign is part of the text searched for, and the warning below
    // prints it as well.
    const std::pair<const char*, float*> Floats[] = {
        {"BwStackHealthGrowth=", &Rules.Endless.HealthGrowth}, {"BwStackBountyGrowth=", &Rules.Endless.BountyGrowth},
        {"BwStackDamageGrowth=", &Rules.Levels.DamageGrowth},  {"BwStackCostGrowth=", &Rules.Levels.CostGrowth},
        {"BwStackPrimaryBoost=", &Rules.Levels.PrimaryBoost},  {"BwStackBoostExponent=", &Rules.Levels.BoostExponent},
    };
    for (const auto& [Switch, Field] : Floats)
    {
        // Read as text first, so that a switch that was not given can be told from one whose value
        // is no number: the first is passed over silently, the second is warned about.
        FString Text;
        if (!FParse::Value(FCommandLine::Get(), Switch, Text))
        {
            continue;
        }
        if (const TOptional<double> Number = BwParseSwitchDecimal(Text))
        {
            *Field = static_cast<float>(*Number);
        }
        else
        {
            UE_LOG(LogBwCore, Warning, "StackStandard: -%s%s is no number; it stays %g.", Switch, *Text, *Field);
        }
    }
}

// The points come from the preset of the match's difficulty, or are 0 without a state or a preset.
// A valid switch replaces them, and a refused one leaves them as they were.
int32 ReadSkillPoints(const UBwGameRules& Rules, const ABwGameState* const State)
{
    const FBwDifficultyPreset* const Preset = State ? Rules.FindDifficultyPreset(State->DifficultyName) : nullptr;
    int32 Points = Preset ? Preset->SkillPoints : 0;
    FString Text;
    if (FParse::Value(FCommandLine::Get(), "BwStackSkillPoints=", Text))
    {
        const TOptional<double> Number = BwParseSwitchDecimal(Text);
        // Takes whole numbers from 0 to the largest int32. The range is tested before the casts,
        // because converting a double that does not fit is undefined. For 12.5 the round trip
        // through int64 gives 12, which differs, so it is refused.
        if (Number && *Number >= 0.0 && *Number <= 2147483647.0 &&
            *Number == static_cast<double>(static_cast<int64>(*Number)))
        {
            Points = static_cast<int32>(*Number);
        }
        else
        {
            UE_LOG(LogBwCore, Warning, "StackStandard: -BwStackSkillPoints=%s is no number of points; %d are spent.",
                   *Text, Points);
        }
    }
    return Points;
}

// Walks every wave and not just the recorded ones, because the gold of a late record includes what
// all the waves before it paid.
TArray<FBwWaveRecord> RecordWaves(const FBwReportContext& Context, const UBwGameRules& Rules)
{
    const FBwDifficulty& Difficulty = Context.Difficulty;
    const FBwMatchWaves& Waves = Context.GameMode->GetWaves();
    TArray<FBwWaveRecord> Records;
    double Gold = static_cast<double>(Rules.StartingGold) * Difficulty.StartingGold;
    for (int32 Number = 1; Number <= LastWave; ++Number)
    {
        // The fixed seed makes the same rules give the same composition whatever seed the match
        // plays, so two reports can be compared.
        const FBwWave Wave = Waves.GetWaveGroups(Number, &Rules, StackSeed);
        double Health = 0.0;
        double Bounty = 0.0;
        for (const FBwWaveGroup& Group : Wave.Groups)
        {
            const UBwEnemyDefinition* const Enemy = Group.Enemy.Get();
            // A group whose enemy does not resolve adds neither health nor bounty.
            if (!Enemy)
            {
                continue;
            }
            // With a difficulty factor of 1.5, a wave multiplier of 2, a group scale of 1 and ten
            // enemies of 100 health, the group adds 1.5 x 2 x 1 x 1000 = 3000.
            Health += static_cast<double>(Difficulty.EnemyHealth) * Wave.HealthMultiplier * Group.HealthScale *
                      (static_cast<double>(Enemy->MaxHealth) * Group.Count);
            // Count is widened to 64 bits before the product, which leaves room for a large group
            // with a large bounty.
            Bounty += static_cast<double>(static_cast<int64>(Group.Count) * Enemy->Bounty) * Wave.BountyMultiplier *
                      Difficulty.KillGold;
        }
        // Added before the record is taken, so a stack measured at a wave also spends what that
        // wave itself pays.
        Gold += Bounty;
        Gold += static_cast<double>(Wave.ClearBonus) * Difficulty.WaveBonus;
        // Wave 10 meets both conditions but is pushed once. Waves 11 to 19 only add their gold,
        // and 20 is the next record.
        if (Number <= EveryWaveTo || Number % RecordEvery == 0)
        {
            Records.push_back({Number, Health, Gold});
        }
    }
    return Records;
}

// Measures every row and kind against each record, logging a line a row and wave, and fills the tables' texts.
// The number of stacks measured.
int32 MeasureRecords(const FBwStackStandard& Standard, const TArray<FBwWaveRecord>& Records, TArray<FString>& RowTexts,
                     TArray<FString>& CellTexts)
{
    const UBwGameRules& Rules = *Standard.Rules;
    int32 Measures = 0;
    for (const FBwWaveRecord& Record : Records)
    {
        // The floor of 1 keeps the divisions below from dividing by zero on a wave without health.
        // A wave of 6000 health asks for 100 a second; one of 30 would ask for 0.5 and is counted
        // as 1.
        const double Kill = std::max(Record.Health / KillSeconds, 1.0);
        UE_LOG(LogBwCore, Log,
               "StackStandard: wave %3d: %.3g gold so far; a minute's kill of its %.3g health takes %.3g damage a "
               "second.",
               Record.Wave, Record.Gold, Record.Health, Kill);
        for (size_t Row = 0; Row < std::size(Rows); ++Row)
        {
            const int32 Lead = BwFindTowerIndexByName(Rules, Rows[Row].Lead);
            // A kind missing from the rules is passed over for every record, so its text stays
            // empty and its table line shows the label alone.
            if (Lead < 0)
            {
                continue;
            }
            TArray<FString> Extras;
            for (const char* const Extra : Rows[Row].Extras)
            {
                Extras.push_back(Extra);
            }
            // Keeps the strongest of the counts at this gold. The comparison is strict, so when
            // two counts tie the smaller one, tried first, stays.
            FBwComboMeasure Best;
            for (const int32 Count : Counts)
            {
                FBwComboMeasure Measured = Standard.MeasureCombo(Lead, Count, Extras, Record.Gold);
                ++Measures;
                if (Measured.Dps > Best.Dps)
                {
                    Best = std::move(Measured);
                }
            }
            UE_LOG(LogBwCore, Log, "StackStandard:   %-44s %.3g a second, %.3gx the minute's kill (%s)",
                   Rows[Row].Label, Best.Dps, Best.Dps / Kill, *Best.Line);
            // A space and seven characters, the same width as a wave number in the header, so that
            // every record takes one column.
            RowTexts[Row] += FString::Printf(" %7.3g", Best.Dps / Kill);
        }
        for (size_t Kind = 0; Kind < std::size(SingleKinds); ++Kind)
        {
            const int32 Index = BwFindTowerIndexByName(Rules, SingleKinds[Kind]);
            if (Index < 0)
            {
                continue;
            }
            // Unlike the rows above, every count is kept instead of the best one, and no extras
            // are given.
            for (size_t Count = 0; Count < std::size(Counts); ++Count)
            {
                const FBwComboMeasure Measured = Standard.MeasureCombo(Index, Counts[Count], {}, Record.Gold);
                // Kinds follow each other in blocks of six: Mortar is kind 1 and a count of 4 has
                // index 2, so its cell is 1 x 6 + 2 = 8. LogTables must use the same formula.
                CellTexts[Kind * std::size(Counts) + Count] += FString::Printf(" %7.3g", Measured.Dps / Kill);
                ++Measures;
            }
        }
    }
    return Measures;
}

// Prints texts that are already finished; the records are needed only for the wave numbers in the
// header.
void LogTables(const TArray<FBwWaveRecord>& Records, const TArray<FString>& RowTexts, const TArray<FString>& CellTexts)
{
    FString Header;
    for (const FBwWaveRecord& Record : Records)
    {
        Header += FString::Printf(" %7d", Record.Wave);
    }
    UE_LOG(LogBwCore, Log, "StackStandard: times the minute's kill, by wave: %-27s%s", "", *Header);
    for (size_t Row = 0; Row < std::size(Rows); ++Row)
    {
        UE_LOG(LogBwCore, Log, "StackStandard: table %-46s%s", Rows[Row].Label, *RowTexts[Row]);
    }
    UE_LOG(LogBwCore, Log, "StackStandard: one kind, 1 (levels only) to 32 merged, the rest of the gold in levels: %s",
           *Header);
    for (size_t Kind = 0; Kind < std::size(SingleKinds); ++Kind)
    {
        for (size_t Count = 0; Count < std::size(Counts); ++Count)
        {
            // The empty string padded to 31 characters makes the part before the figures 46 wide,
            // as wide as the label in the first table, so the figures of both tables begin in the
            // same column.
            UE_LOG(LogBwCore, Log, "StackStandard: kinds %-10s x%-2d %31s%s", SingleKinds[Kind], Counts[Count], "",
                   *CellTexts[Kind * std::size(Counts) + Count]);
        }
    }
}
} // namespace BwStackStandardPrivate

bool FBwReportContext::StackStandard()
{
    using namespace BwStackStandardPrivate;
    UBwGameRules& Rules = *GetRules();
    // Bent for this report alone, and put back before it returns.
    const FBwLevelRules LevelsBefore = Rules.Levels;
    const FBwEndlessRules EndlessBefore = Rules.Endless;
    const FBwMergeRules MergeBefore = Rules.Merge;
    // The switches are read before anything is planned or measured, so that the ranks, the waves
    // and the stacks all see the same bent rules.
    ReadStackSwitches(Rules);
    const FString Mega = BwReadTryMergeSwitches(Rules.Merge);
    const FString Endless = BwReadTryWaveSwitches(Rules.Endless);

    const ABwGameState* const State = GameMode->GetBwGameState();
    const int32 Points = ReadSkillPoints(Rules, State);
    FBwStackStandard Standard;
    Standard.Rules = &Rules;
    Standard.Naming = BwGetActiveThemeNamingRules(GameMode);
    // Uses the same seed as RecordWaves.
    Standard.Mix = MakeMix(false, StackSeed);
    Standard.Measure.Ranks = Rules.PlanSkillRanks(Points, 0);
    Standard.Measure.Rules = &Rules;
    // Refers to the ranks stored just above, which therefore have to be planned before the
    // training is made from them.
    const TArray<FBwSkillRank>& Planned = Standard.Measure.Ranks;
    Standard.Measure.Training =
        Rules.MakeTraining([&Planned](const FName Node) { return BwPlannedRank(Planned, Node); });
    // Copied last, once ranks, rules and training are in place; a change to Measure after this
    // line would not reach Shown.
    Standard.Shown = Standard.Measure;

    // Growths are fractions and are printed as percentages. An endless health growth of 0.08 under
    // a difficulty factor of 1.5 shows as +12%.
    UE_LOG(LogBwCore, Log,
           "StackStandard: %s, %d skill points; endless health +%.0f%% and kill gold +%.0f%% a wave, levels x%.2f "
           "cost, +%.0f%% damage and +%.0f%% of a primary (^%.2f).",
           State ? *State->DifficultyName : "?", Points, Rules.Endless.HealthGrowth * 100.0f * Difficulty.HealthGrowth,
           Rules.Endless.BountyGrowth * 100.0f, Rules.Levels.CostGrowth, Rules.Levels.DamageGrowth * 100.0f,
           Rules.Levels.PrimaryBoost * 100.0f, Rules.Levels.BoostExponent);
    UE_LOG(LogBwCore, Log, "StackStandard: a mega merge: %s.", *Mega);
    UE_LOG(LogBwCore, Log, "StackStandard: endless waves: %s.", *Endless);

    const TArray<FBwWaveRecord> Records = RecordWaves(*this, Rules);
    // Sized in advance, because MeasureRecords appends to the texts by index and never adds an
    // element.
    TArray<FString> RowTexts(std::size(Rows));
    TArray<FString> CellTexts(std::size(SingleKinds) * std::size(Counts));
    const int32 Measures = MeasureRecords(Standard, Records, RowTexts, CellTexts);
    LogTables(Records, RowTexts, CellTexts);
    // There are always records, so zero means that neither a row's lead nor a single kind was
    // found in the rules.
    if (Measures == 0)
    {
        UE_LOG(LogBwCore, Warning, "StackStandard: nothing measured: the rules have none of the kinds it stacks.");
    }
    UE_LOG(LogBwCore, Log, "StackStandard: done.");

    // Standard holds pointers to these same rules, so they go back only once nothing measures any
    // more. There is no return between the saving and this point, and a new one would leave the
    // rules bent.
    Rules.Levels = LevelsBefore;
    Rules.Endless = EndlessBefore;
    Rules.Merge = MergeBefore;
    return Measures > 0;
}
