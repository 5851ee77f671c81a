/*
 * Works out, wave by wave, how the damage a team has to deal compares with what its gold can buy,
 * and writes the result as JSON. BwHealthCurveWaves totals the health and gold of each wave,
 * BwLadderCurvePoints turns the gold so far into buying power, and BwHealthCurveRatios divides one
 * by the other to get the need. Cells of played games from a ladder file take the same path, and
 * their peak needs give a calibration factor. The lists run in parallel: wave 1 is at index 0 in
 * each. BwHealthCurveJson joins the parts into one document, whose sections must be appended in a
 * fixed order.
 */
#include "Reports/BwHealthCurve.h"

#include "BwLog.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Rules/BwDataFilePath.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwReportJson.h"
#include "Rules/BwWaveContext.h"
#include "TowerNumbers/BwCurveTable.h"
#include "TowerNumbers/BwEnemySpawnStats.h"
#include "TowerNumbers/BwNumberText.h"
#include "Waves/BwWaves.h"
#include "Json/JsonSerializer.h"

#include <algorithm>
#include <cmath>

namespace BwHealthCurvePrivate
{
// The need is a minute's kill.
constexpr double KillSeconds = 60.0;
// Buying power below this counts as this, so that a need stays finite.
constexpr double LeastBuyingPower = 0.000000001;
// Sample j of an endless wave is composed with the seed j × 7919 + 1000.
constexpr uint32 SampleSeedStep = 7919;
constexpr uint32 SampleSeedBase = 1000;

// The document's reference team: Medium, three players, four towers each, 25 skill points, 300 waves.
constexpr int32 ReferencePlayers = 3;
// Also used for every ladder cell, since a cell names its players and points but no number of
// towers.
constexpr int32 ReferenceTowers = 4;
constexpr int32 ReferencePoints = 25;
constexpr int32 ReferenceWaves = 300;
// Waves 11 on count for a peak, except the boss waves every tenth.
constexpr int32 FirstPeakWave = 11;
// FindWaveAbove repeats this rule and the first wave with numbers of its own, so a change here has
// to be made there too.
constexpr int32 PeakSkipEvery = 10;

// The ladder file comes from outside: every cell builds a whole curve, so the file, the cells and their last
// wave are bounded.
constexpr int64 MaxLadderBytes = 4 * 1024 * 1024;
// Counts the cells that are kept; elements that are left out don't use up the limit.
constexpr int32 MaxLadderCells = 256;
constexpr int32 MaxLadderToWave = 1000;

// What one enemy of a group brings with everything it trails or splits into.
struct FEnemyFigures
{
    // Units starts at 1 for the enemy itself, while its health and gold are filled in from its
    // stats.
    double Health = 0.0;
    double Gold = 0.0;
    double Units = 1.0;
};

// What every body of a group's enemies is made with: the head, its segments and what it splits into.
struct FSpawnInputs
{
    // Holds references only, so it must not outlive the context, scales and group it was made
    // from; it is built anew for each group.
    const FBwWaveContext& Context;
    const FBwSpawnScales& Scales;
    const FBwWaveGroup& Group;
    float HealthScale;
};

// The single place where stats are made, so head, segments and split enemies share the group's
// affixes, resists and health scale, and differ only in definition and boss flag.
FBwEnemyStats SpawnStats(const FSpawnInputs& Inputs, const UBwEnemyDefinition* const Definition, const bool bBoss)
{
    return BwMakeSpawnEnemyStats(Inputs.Context, Inputs.Scales, Definition, Inputs.HealthScale, bBoss,
                                 Inputs.Group.Affixes, Inputs.Group.Resists);
}

// Parts are never made as bosses, even when they belong to one. The stats are worked out once and
// multiplied by Count in double, so long bodies lose no precision.
void AddParts(const FSpawnInputs& Inputs, const UBwEnemyDefinition* const Part, const int32 Count,
              FEnemyFigures& Figures)
{
    const FBwEnemyStats Stats = SpawnStats(Inputs, Part, false);
    Figures.Health += static_cast<double>(Stats.MaxHealth) * Count;
    Figures.Gold += static_cast<double>(Stats.Bounty) * Count;
    Figures.Units += Count;
}

// An enemy with five body segments, a tail and two enemies to split into counts as 1 + 5 + 1 + 2 =
// 9 units. A part's own segments or splits aren't followed, so the figures go one level deep.
FEnemyFigures EnemyFigures(const FSpawnInputs& Inputs, const UBwEnemyDefinition& Enemy, const bool bBoss)
{
    const FBwEnemyStats Head = SpawnStats(Inputs, &Enemy, bBoss);
    FEnemyFigures Figures;
    Figures.Health = Head.MaxHealth;
    Figures.Gold = static_cast<double>(Head.Bounty);
    const FBwEnemySegments& Segments = Enemy.Segments;
    if (Segments.Body && Segments.BodyCount > 0)
    {
        AddParts(Inputs, Segments.Body, Segments.BodyCount, Figures);
    }
    if (Segments.Tail)
    {
        AddParts(Inputs, Segments.Tail, 1, Figures);
    }
    if (Enemy.SplitsInto && Enemy.SplitCount > 0)
    {
        AddParts(Inputs, Enemy.SplitsInto, Enemy.SplitCount, Figures);
    }
    return Figures;
}

// Fields not set here, among them EndlessSamples, HealthScale and ExtraGrowth, keep the defaults
// of FBwHealthCurve.
FBwHealthCurve MakeSettings(const UBwGameRules* const Rules, const FBwDifficultyPreset& Preset, const int32 Players,
                            const int32 Waves)
{
    FBwHealthCurve Settings;
    Settings.Rules = Rules;
    Settings.Difficulty = Preset.Difficulty;
    Settings.DifficultyName = Preset.Name;
    Settings.Players = Players;
    Settings.Waves = Waves;
    return Settings;
}

// Goes through a ladder entry, so an unknown name falls back in the same way as one from the file.
FBwDifficultyPreset PresetNamed(const FString& Name)
{
    FBwLadderEntry Entry;
    Entry.Difficulty = Name;
    return BwPresetForLadderEntry(Entry);
}

// Waves 11 to 19 count, 20 doesn't, 21 does. With fewer than 11 waves the peak stays 0, and
// BwLadderCalibration then leaves the cell out.
double PeakNeed(const TArray<FBwHealthCurveWave>& Waves, const TArray<double>& Needs)
{
    double Peak = 0.0;
    for (size_t Index = 0; Index < Waves.size() && Index < Needs.size(); ++Index)
    {
        const int32 Wave = Waves[Index].Wave;
        if (Wave >= FirstPeakWave && Wave % PeakSkipEvery != 0)
        {
            Peak = std::max(Peak, Needs[Index]);
        }
    }
    return Peak;
}

// The file's elements when it is a JSON list; false (silently for a file that can't be read) otherwise.
bool ReadLadderList(const FString& Path, TArray<TSharedPtr<FJsonValue>>& OutElements)
{
    // The size is checked before loading, so an oversized file is never read into memory. A file
    // that doesn't exist has no size above the limit and fails quietly at the load below.
    if (IFileManager::Get().FileSize(Path) > MaxLadderBytes)
    {
        UE_LOG(LogBwCore, Warning, "Health curve: %s is larger than %lld bytes; left out.", *Path,
               static_cast<long long>(MaxLadderBytes));
        return false;
    }
    FString Text;
    if (!FFileHelper::LoadFileToString(Text, Path, FILEREAD_None, MaxLadderBytes))
    {
        return false;
    }
    TSharedPtr<FJsonValue> Document;
    if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Document) || !Document ||
        Document->Type != EJson::Array)
    {
        UE_LOG(LogBwCore, Warning, "Health curve: %s is not a JSON list.", *Path);
        return false;
    }
    OutElements = Document->AsArray();
    return true;
}

// A field of another kind, or missing, leaves the default.
void ReadText(const FJsonObject& Object, const char* const Key, FString& OutText)
{
    const TSharedPtr<FJsonValue> Value = Object.TryGetField(Key);
    if (Value && Value->Type == EJson::String)
    {
        OutText = Value->AsString();
    }
}

// Reads into a local first, so a number that can't be converted leaves the caller's default
// untouched. The type check also turns away text such as "3".
void ReadWhole(const FJsonObject& Object, const char* const Key, int32& OutNumber)
{
    const TSharedPtr<FJsonValue> Value = Object.TryGetField(Key);
    int32 Number = 0;
    if (Value && Value->Type == EJson::Number && Value->TryGetNumber(Number))
    {
        OutNumber = Number;
    }
}

// Fields are optional one by one, but a cell without any games or without a difficulty is useless
// for calibration and is dropped.
bool ReadLadderEntry(const FJsonValue& Element, FBwLadderEntry& OutEntry)
{
    if (Element.Type != EJson::Object || !Element.AsObject())
    {
        return false;
    }
    const FJsonObject& Object = *Element.AsObject();
    ReadText(Object, "difficulty", OutEntry.Difficulty);
    ReadText(Object, "source", OutEntry.Source);
    ReadWhole(Object, "points", OutEntry.Points);
    ReadWhole(Object, "players", OutEntry.Players);
    ReadWhole(Object, "to_wave", OutEntry.ToWave);
    ReadWhole(Object, "games", OutEntry.Games);
    ReadWhole(Object, "cleared", OutEntry.Cleared);
    return OutEntry.Games > 0 && !OutEntry.Difficulty.IsEmpty();
}

TArray<FBwLadderEntry> ReadLadderEntries(const TArray<TSharedPtr<FJsonValue>>& Elements, const FString& Path)
{
    TArray<FBwLadderEntry> Entries;
    for (const TSharedPtr<FJsonValue>& Element : Elements)
    {
        FBwLadderEntry Entry;
        if (!Element || !ReadLadderEntry(*Element, Entry))
        {
            continue;
        }
        // One cell too long is skipped and reading goes on, unlike the limit on cells below, which
        // ends it.
        if (Entry.ToWave > MaxLadderToWave)
        {
            UE_LOG(LogBwCore, Warning, "Health curve: %s: a %s cell to wave %d goes past wave %d; left out.", *Path,
                   *Entry.Difficulty, Entry.ToWave, MaxLadderToWave);
            continue;
        }
        // Checked with a further usable cell in hand, so a file with exactly 256 of them is read
        // without a warning.
        if (static_cast<int32>(Entries.size()) == MaxLadderCells)
        {
            UE_LOG(LogBwCore, Warning, "Health curve: %s has more than %d cells; the rest are left out.", *Path,
                   MaxLadderCells);
            break;
        }
        Entries.push_back(std::move(Entry));
    }
    return Entries;
}

struct FLadderFactor
{
    double Factor = 0.0;
    int32 CellsUsed = 0;
};

// Pairs the factor with the number of cells behind it, so that both reach the head of the document
// together.
FLadderFactor LadderFactor(const TArray<FBwLadderPoint>& Needs)
{
    FLadderFactor Result;
    Result.Factor = BwLadderCalibration(Needs, &Result.CellsUsed);
    return Result;
}

// The format strings put no quotation marks around these values, so the result has to bring its
// own.
FString Quoted(const FString& Name)
{
    return BwQuoteReportText(Name, EBwReportBreaks::Escaped);
}

// The comma goes in front of every element but the first, so no list ends in one.
const char* ListSeparator(const size_t Index)
{
    return Index == 0 ? "" : ",";
}

// Waves count from 1, so wave 50 is read at index 49, and Wave must be at least 1. A curve that
// ends earlier gives 0.
double NeedAtWave(const TArray<double>& Needs, const int32 Wave)
{
    return static_cast<size_t>(Wave) <= Needs.size() ? Needs[static_cast<size_t>(Wave - 1)] : 0.0;
}

// Opens the root object and leaves it open after a comma, ready for the presets.
void AppendHead(FString& Text, const TArray<double>& ReferenceNeeds, const FLadderFactor& Ladder)
{
    Text += FString::Printf(
        "{\"meta\":{\"kill_seconds\":%s,\"reference\":{\"difficulty\":\"Medium\",\"points\":%d,\"towers\":%d,"
        "\"players\":%d},\"factor_wave_50\":%s,\"factor_wave_100\":%s,\"factor_wave_150\":%s,\"factor_ladder\":%s,"
        "\"ladder_cells_used\":%d,\"about\":\"need is a minute's kill over what the gold buys at the standard; "
        "divide by a factor to read 1 as the team giving out. Absolute level is not the game's (no Beacons, webs, "
        "crowds, long waves).\"},",
        *BwFormatNumber5(KillSeconds), ReferencePoints, ReferenceTowers, ReferencePlayers,
        *BwFormatNumber5(NeedAtWave(ReferenceNeeds, 50)), *BwFormatNumber5(NeedAtWave(ReferenceNeeds, 100)),
        *BwFormatNumber5(NeedAtWave(ReferenceNeeds, 150)), *BwFormatNumber5(Ladder.Factor), Ladder.CellsUsed);
}

void AppendPresets(FString& Text, const UBwGameRules* const Rules, const FBwCurveTable& Curves)
{
    Text += "\"presets\":[";
    const TArray<FBwDifficultyPreset> Presets = BwDefaultDifficultyPresets();
    for (size_t PresetIndex = 0; PresetIndex < Presets.size(); ++PresetIndex)
    {
        const FBwDifficultyPreset& Preset = Presets[PresetIndex];
        // Every preset is measured with the reference players, towers and waves but its own skill
        // points, so the presets differ only in what they set themselves.
        const FBwHealthCurve Settings = MakeSettings(Rules, Preset, ReferencePlayers, ReferenceWaves);
        const TArray<FBwHealthCurveWave> Waves = BwHealthCurveWaves(Settings);
        const TArray<double> Needs = BwHealthCurveRatios(Settings, Waves, Curves, ReferenceTowers, Preset.SkillPoints);
        Text += FString::Printf("%s{\"name\":%s,\"skill_points\":%d,\"waves\":[", ListSeparator(PresetIndex),
                                *Quoted(Preset.Name), Preset.SkillPoints);
        for (size_t Index = 0; Index < Waves.size(); ++Index)
        {
            const FBwHealthCurveWave& Wave = Waves[Index];
            const double Need = Index < Needs.size() ? Needs[Index] : 0.0;
            // The order of the values in a row must match the names in "waves_columns", which
            // AppendLadder writes.
            Text +=
                FString::Printf("%s[%d,%s,%s,%s,%s,%s]", ListSeparator(Index), Wave.Wave, *BwFormatNumber5(Wave.Units),
                                *BwFormatNumber5(Wave.Health), *BwFormatNumber5(Wave.BossHealth),
                                *BwFormatNumber5(Wave.Gold), *BwFormatNumber5(Need));
        }
        Text += "]}";
    }
}

void AppendLadder(FString& Text, const TArray<FBwLadderPoint>& Needs)
{
    // Starts by closing the presets list that AppendPresets left open, and leaves its own list
    // open for AppendSkills.
    Text += "],\"waves_columns\":[\"wave\",\"units\",\"health\",\"boss_health\",\"gold\",\"need\"],\"ladder\":[";
    for (size_t Index = 0; Index < Needs.size(); ++Index)
    {
        const FBwLadderPoint& Need = Needs[Index];
        Text += FString::Printf("%s{\"difficulty\":%s,\"points\":%d,\"players\":%d,\"to_wave\":%d,\"games\":%d,"
                                "\"cleared\":%d,\"peak_need\":%s,\"need_at_end\":%s}",
                                ListSeparator(Index), *Quoted(Need.Difficulty), Need.Points, Need.Players, Need.ToWave,
                                Need.Games, Need.Cleared, *BwFormatNumber5(Need.PeakNeed),
                                *BwFormatNumber5(Need.NeedAtEnd));
    }
}

// Closes the ladder list first and at the end the root object, so it has to be the last section.
void AppendSkills(FString& Text, const FBwCurveTable& Curves)
{
    Text += "],\"skills\":[";
    for (size_t Index = 0; Index < Curves.Skills.size(); ++Index)
    {
        const FBwSkillLift& Row = Curves.Skills[Index];
        Text += FString::Printf("%s{\"points\":%d,\"ratio\":[%s,%s,%s]}", ListSeparator(Index), Row.Points,
                                *BwFormatNumber5(Row.Ratio[0]), *BwFormatNumber5(Row.Ratio[1]),
                                *BwFormatNumber5(Row.Ratio[2]));
    }
    Text += "]}\n";
}
} // namespace BwHealthCurvePrivate

// Adds to Entry instead of setting it, so the caller must start with an empty entry and give
// weights that sum to 1. Four samples at 0.25 each leave their average.
void BwAddHealthCurveWaveSample(const FBwWaveContext& Context, const FBwHealthCurve& Settings, const int32 WaveNumber,
                                const double Weight, FBwHealthCurveWave& Entry)
{
    using namespace BwHealthCurvePrivate;
    const FBwWave Wave = BwBuildWaveGroups(Context, nullptr, WaveNumber);
    FBwSpawnScales Scales;
    Scales.Wave = WaveNumber;
    Scales.Players = Settings.Players;
    Scales.BountyScale = Wave.BountyMultiplier;
    Scales.ScoreScale = Wave.KillScoreMultiplier;
    double Units = 0.0;
    double Health = 0.0;
    double BossHealth = 0.0;
    double Gold = 0.0;
    for (const FBwWaveGroup& Group : Wave.Groups)
    {
        if (!Group.Enemy)
        {
            continue;
        }
        // Marks the head of each enemy in the group as a boss when its stats are made, and decides
        // below whether the group counts as boss health.
        const bool bBoss = Group.IsBossGroup();
        const FSpawnInputs Inputs{Context, Scales, Group, Wave.HealthMultiplier * Group.HealthScale};
        const FEnemyFigures Enemy = EnemyFigures(Inputs, *Group.Enemy, bBoss);
        // A group that counts below nothing sends no one.
        const double Count = std::max(Group.Count, 0);
        Units += Count * Enemy.Units;
        Health += Count * Enemy.Health;
        Gold += Count * Enemy.Gold;
        // Boss health is a share of Health, not an addition to it, and includes the boss's
        // segments and what it splits into.
        BossHealth += bBoss ? Count * Enemy.Health : 0.0;
    }
    Entry.Units += Units * Weight;
    Entry.Health += Health * Weight;
    Entry.BossHealth += BossHealth * Weight;
    // Gold is the bounties plus the bonus for clearing the wave, so it assumes that everything is
    // killed.
    Entry.Gold += (static_cast<double>(Wave.ClearBonus) + Gold) * Weight;
}

// Gives one entry for each wave from 1 to Settings.Waves, or none at all without rules.
TArray<FBwHealthCurveWave> BwHealthCurveWaves(const FBwHealthCurve& Settings)
{
    using namespace BwHealthCurvePrivate;
    TArray<FBwHealthCurveWave> Waves;
    if (!Settings.Rules)
    {
        return Waves;
    }
    // The match's context without mutators, pacts or a health scale, with the rules' health per extra player.
    FBwWaveContext Context;
    Context.Rules = Settings.Rules;
    Context.bEndless = true;
    Context.Difficulty = Settings.Difficulty;
    const int32 Authored = static_cast<int32>(Settings.Rules->Waves.size());
    // At least one sample, or the weight 1.0 / Samples would divide by zero.
    const int32 EndlessSamples = std::max(Settings.EndlessSamples, 1);
    for (int32 WaveNumber = 1; WaveNumber <= Settings.Waves; ++WaveNumber)
    {
        // The reference is good only until the next emplace_back, so it is used within this turn
        // of the loop alone.
        FBwHealthCurveWave& Entry = Waves.emplace_back();
        Entry.Wave = WaveNumber;
        // Waves the rules list are composed once; the ones past them are averaged over several
        // seeds. With 20 listed waves, wave 21 is the first to be averaged.
        const int32 Samples = WaveNumber > Authored ? EndlessSamples : 1;
        for (int32 Sample = 0; Sample < Samples; ++Sample)
        {
            // Samples 0, 1 and 2 get the seeds 1000, 8919 and 16838, so every run composes the
            // same waves. The unsigned arithmetic wraps instead of overflowing.
            Context.Seed = static_cast<int32>(static_cast<uint32>(Sample) * SampleSeedStep + SampleSeedBase);
            BwAddHealthCurveWaveSample(Context, Settings, WaveNumber, 1.0 / Samples, Entry);
        }
    }
    return Waves;
}

// Gives the damage per second the whole team can buy at each wave, assuming all gold so far is
// spent and split evenly between the towers.
TArray<double> BwLadderCurvePoints(const FBwHealthCurve& Settings, const TArray<FBwHealthCurveWave>& Waves,
                                   const FBwCurveTable& Curves, const int32 Towers, const int32 Points)
{
    TArray<double> Power;
    if (!Settings.Rules)
    {
        return Power;
    }
    const double TowerCount = std::max(Towers, 1);
    double GoldSoFar = static_cast<double>(Settings.Rules->StartingGold) * Settings.Difficulty.StartingGold;
    Power.reserve(Waves.size());
    for (const FBwHealthCurveWave& Wave : Waves)
    {
        // A wave's own gold counts towards its own budget. Starting with 100 gold and earning 50
        // and then 70, four towers have 220 / 4 = 55 each at wave 2.
        GoldSoFar += Wave.Gold;
        const double Budget = GoldSoFar / TowerCount;
        const double Standard = BwSampleCurveTable(Curves, Budget, 0, BwCurveMixColumn).Single;
        // The standard figure is for one tower, so it is raised by the skill points' factor and
        // multiplied by the towers: 1.5 × 200 × 4 = 1200.
        Power.push_back(static_cast<double>(BwLadderValueAt(Curves, Points, Budget)) * Standard * TowerCount);
    }
    return Power;
}

TArray<double> BwHealthCurveRatios(const FBwHealthCurve& Settings, const TArray<FBwHealthCurveWave>& Waves,
                                   const FBwCurveTable& Curves, const int32 Towers, const int32 Points)
{
    using namespace BwHealthCurvePrivate;
    const TArray<double> Power = BwLadderCurvePoints(Settings, Waves, Curves, Towers, Points);
    TArray<double> Needs;
    Needs.reserve(Power.size());
    for (size_t Index = 0; Index < Waves.size() && Index < Power.size(); ++Index)
    {
        const FBwHealthCurveWave& Wave = Waves[Index];
        // Not a comparison with std::max: a buying power that is not a number counts as the least too.
        const double Buys = Power[Index] > LeastBuyingPower ? Power[Index] : LeastBuyingPower;
        // 60000 health means 1000 damage a second over the minute; with a buying power of 500 the
        // need is 2. Above 1 the wave asks for more than the gold buys. GetHealth only multiplies,
        // so scaling the rate equals scaling the health.
        Needs.push_back(Settings.GetHealth(Wave.Health / KillSeconds, Wave.Wave) / Buys);
    }
    return Needs;
}

// The first candidate that holds a JSON list wins, even if none of its cells can be used; the
// second is tried only when the first can't be read or isn't a list. OutPath is left alone when
// neither is.
TArray<FBwLadderEntry> BwLoadLadder(FString* const OutPath)
{
    using namespace BwHealthCurvePrivate;
    const FString Candidates[] = {
        BwDataFilePath("Curves/ladder.json", true),
        BwDataFilePath("Data/Reports/ladder.json", false),
    };
    for (const FString& Path : Candidates)
    {
        TArray<TSharedPtr<FJsonValue>> Elements;
        if (!ReadLadderList(Path, Elements))
        {
            continue;
        }
        if (OutPath)
        {
            *OutPath = Path;
        }
        return ReadLadderEntries(Elements, Path);
    }
    return {};
}

FBwDifficultyPreset BwPresetForLadderEntry(const FBwLadderEntry& Entry)
{
    const TArray<FBwDifficultyPreset> Presets = BwDefaultDifficultyPresets();
    // A difficulty no preset is named after isn't an error: the cell is measured with the first
    // preset, while keeping its own name in the output.
    if (const FBwDifficultyPreset* const Named = BwFindPresetByName(Presets, Entry.Difficulty))
    {
        return *Named;
    }
    // A preset without a name, every value 1 and no skill points, should the built-in list ever be empty.
    return Presets.empty() ? FBwDifficultyPreset() : Presets[0];
}

// Without standard curves or rules the point comes back with the cell's data but no need, which
// keeps it out of the calibration while it still appears in the document.
FBwLadderPoint BwLadderEntryNeed(const UBwGameRules* const Rules, const FBwCurveTable& Curves,
                                 const FBwLadderEntry& Entry, const int32 Towers)
{
    using namespace BwHealthCurvePrivate;
    FBwLadderPoint Need;
    // Copies the cell into the base part of the point and leaves the need's own fields at their
    // defaults.
    static_cast<FBwLadderEntry&>(Need) = Entry;
    if (Curves.Standard.empty())
    {
        return Need;
    }
    // The curve ends at the cell's last wave, so NeedAtEnd is the need at that wave. A cell to
    // wave 0 or below is measured for one wave.
    const FBwHealthCurve Settings =
        MakeSettings(Rules, BwPresetForLadderEntry(Entry), Entry.Players, std::max(Entry.ToWave, 1));
    const TArray<FBwHealthCurveWave> Waves = BwHealthCurveWaves(Settings);
    const TArray<double> Needs = BwHealthCurveRatios(Settings, Waves, Curves, Towers, Entry.Points);
    if (Needs.empty())
    {
        return Need;
    }
    Need.bHasNeed = true;
    Need.NeedAtEnd = Needs.back();
    Need.PeakNeed = PeakNeed(Waves, Needs);
    return Need;
}

FString BwHealthCurveJson(const UBwGameRules* const Rules, const FBwCurveTable& Curves)
{
    using namespace BwHealthCurvePrivate;
    const FBwHealthCurve Reference = MakeSettings(Rules, PresetNamed("Medium"), ReferencePlayers, ReferenceWaves);
    const TArray<double> ReferenceNeeds =
        BwHealthCurveRatios(Reference, BwHealthCurveWaves(Reference), Curves, ReferenceTowers, ReferencePoints);
    TArray<FBwLadderPoint> LadderNeeds;
    for (const FBwLadderEntry& Entry : BwLoadLadder())
    {
        // The cells keep the order of the file, and the ones without a need stay in the list.
        LadderNeeds.push_back(BwLadderEntryNeed(Rules, Curves, Entry, ReferenceTowers));
    }
    FString Text;
    Text.Reserve(256 * 1024);
    // These four calls must stay in this order, as each section closes what the one before it left
    // open; the text is valid JSON only after the last.
    AppendHead(Text, ReferenceNeeds, LadderFactor(LadderNeeds));
    AppendPresets(Text, Rules, Curves);
    AppendLadder(Text, LadderNeeds);
    AppendSkills(Text, Curves);
    return Text;
}

// Returns the path written to, or an empty string if saving failed, so the caller needs no
// separate flag.
FString BwWriteHealthCurveFile(const UBwGameRules* const Rules, const FBwCurveTable& Curves, const FString& Path)
{
    const FString Target = Path.IsEmpty() ? BwDataFilePath("Curves/health_curve_game.json", true) : Path;
    if (!FFileHelper::SaveStringToFile(BwHealthCurveJson(Rules, Curves), Target))
    {
        return FString();
    }
    return Target;
}

// Growth compounds from wave 2 on: with ExtraGrowth 0.02, wave 3 is multiplied by 1.02² = 1.0404.
// Wave 1 and anything below it get HealthScale alone.
double FBwHealthCurve::GetHealth(const double Health, const int32 Wave) const
{
    const double Exponent = Wave < 1 ? 0.0 : static_cast<double>(Wave - 1);
    return Health * static_cast<double>(HealthScale) * std::pow(1.0 + static_cast<double>(ExtraGrowth), Exponent);
}

// The geometric mean of the peak needs, taken through logarithms so that one very high cell
// doesn't dominate: peaks of 2 and 8 give 4, not 5.
double BwLadderCalibration(const TArray<FBwLadderPoint>& Points, int32* const OutCount)
{
    double LogSum = 0.0;
    int32 Used = 0;
    for (const FBwLadderPoint& Need : Points)
    {
        // Only cells with both wins and losses say where a team starts to give out: 3 of 10
        // cleared counts, 0 of 10 and 10 of 10 don't. The test for a positive peak keeps the
        // logarithm finite.
        if (Need.bHasNeed && Need.PeakNeed > 0.0 && Need.Cleared > 0 && Need.Cleared < Need.Games)
        {
            LogSum += std::log(Need.PeakNeed);
            ++Used;
        }
    }
    if (OutCount)
    {
        *OutCount = Used;
    }
    // 0 means that no cell could be used, not that the need is low.
    return Used > 0 ? std::exp(LogSum / Used) : 0.0;
}

// Expects one ratio for each wave, beginning with wave 1, and returns the first counted wave whose
// calibrated ratio is strictly above Need, or 0 if there is none. A ratio of 3 with a calibration
// of 2 reads as 1.5.
int32 FBwHealthCurve::FindWaveAbove(const TArray<double>& Ratios, const double Calibration, const double Need)
{
    // The floor avoids dividing by a calibration of 0, which BwLadderCalibration returns when it
    // has no cells; even a tiny ratio then reads as very large.
    const double Scale = std::max(Calibration, 1e-12);
    for (int32 Wave = 11; Wave <= static_cast<int32>(Ratios.size()); ++Wave)
    {
        if (Wave % 10 != 0 && Ratios[static_cast<size_t>(Wave - 1)] / Scale > Need)
        {
            return Wave;
        }
    }
    return 0;
}
