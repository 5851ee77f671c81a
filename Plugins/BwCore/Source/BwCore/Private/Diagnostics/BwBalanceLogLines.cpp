/*
 * Builds the JSON lines that describe a match and queues them through WriteLine, except the start
 * line, which goes back to the caller. Damage per wave is a difference of running totals:
 * TowerDamageAtLastLine holds the totals already counted, the wave line rebuilds that map, and
 * merges and extractions reset the entries of the towers they touch. LastWave links the lines,
 * since memory lines and the line of an abandoned match take their wave number from it.
 * WriteEndEvent closes the log, so it has to be the last writer to run.
 */
#include "Diagnostics/BwBalanceLog.h"
#include "Diagnostics/BwWaveDepth.h"

#include "Diagnostics/BwDiagnosticFigures.h"
#include "Diagnostics/BwLogCounter.h"
#include "Diagnostics/BwMachineInfo.h"
#include "Engine/World.h"
#include "GameFramework/Controller.h"
#include "HAL/PlatformMemory.h"
#include "Misc/App.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerState.h"
#include "Profile/BwBuildVersion.h"
#include "Rules/BwGameRules.h"
#include "Time/DateTime.h"
#include "UObject/Enum.h"
#include "WorldActors/BwSimSubsystem.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"
#include "Json/JsonObject.h"
#include "Json/JsonValue.h"

#include <algorithm>
#include <cmath>

// The lines of a match: the start, each cleared wave, a jump in memory, each merge and extraction, the end.

namespace BwBalanceLogLinesPrivate
{
// A memory line is written each time use has grown this far over the lowest level since the last one.
constexpr double MemGrowthMB = 750.0;
// The end line carries a performance summary only over this many frames.
constexpr size_t EndPerfFrames = 60;

// The name for a line's "by" key. A missing controller, or one without a player state, gives an
// empty string, so the key is still written and callers need no check of their own.
FString PlayerNameOf(const AController* Controller)
{
    const APlayerState* const Player = Controller ? Controller->GetPlayerState() : nullptr;
    return Player ? Player->GetPlayerName() : FString();
}

// How many recipe entries the tower stands for, at least 1: an empty recipe gives 1, three entries
// give 3. The size is cast first because std::max needs both arguments to have one type.
int32 RecipeCount(const ABwTowerBase& Tower)
{
    return std::max(static_cast<int32>(Tower.Spec.Recipe.size()), 1);
}

// The skill points a player's ranks cost with the match's rules.
double SkillPointsOf(const ABwPlayerState& Player, const UBwGameRules* Rules)
{
    int64 Points = 0;
    for (const FBwSkillRank& Rank : Player.SkillRanks)
    {
        // Without rules there are no prices, so each rank counts 0 and the player is still listed,
        // with 0 points.
        Points += Rules ? Rules->GetNodeRankCost(Rank.Node, Rank.Rank) : 0;
    }
    // Summed in whole numbers and converted once at the end, because a JSON number is stored as a
    // double; that is exact up to 2^53.
    return static_cast<double>(Points);
}

// One object per player for the start line, in the order of PlayerArray. Without a game state the
// list is empty rather than missing, so the line still has its "players" key.
TArray<TSharedPtr<FJsonValue>> MakePlayers(const ABwGameState* GameState, const UBwGameRules* Rules)
{
    TArray<TSharedPtr<FJsonValue>> Players;
    if (!GameState)
    {
        return Players;
    }
    for (const TObjectPtr<APlayerState>& Entry : GameState->PlayerArray)
    {
        const ABwPlayerState* const Player = Cast<ABwPlayerState>(Entry.Get());
        // Null for an empty entry as well as for a player state of another class. Both are
        // skipped, because the AI kind and the skill ranks are read from ABwPlayerState.
        if (!Player)
        {
            continue;
        }
        const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
        Object->SetStringField("name", Player->GetPlayerName());
        Object->SetStringField("ai", Player->AIKind);
        Object->SetNumberField("skillPoints", SkillPointsOf(*Player, Rules));
        Players.push_back(MakeShared<FJsonValueObject>(Object));
    }
    return Players;
}

// Every player's spendable gold by name; a later player of the same name replaces an earlier one.
TSharedRef<FJsonObject> MakeGold(const ABwGameState& GameState)
{
    const TSharedRef<FJsonObject> Gold = MakeShared<FJsonObject>();
    for (const TObjectPtr<APlayerState>& Entry : GameState.PlayerArray)
    {
        // Unlike in MakePlayers, a player state of another class counts too, because the gold is
        // asked of the game state and not of the player.
        if (Entry)
        {
            Gold->SetNumberField(Entry->GetPlayerName(), static_cast<double>(GameState.GetGoldFor(Entry.Get())));
        }
    }
    return Gold;
}

// Copies the run report's leaks one to one, in the report's order; a match without leaks gives an
// empty list.
TArray<TSharedPtr<FJsonValue>> MakeLeaks(const ABwGameState& GameState)
{
    TArray<TSharedPtr<FJsonValue>> Leaks;
    for (const FBwRunLeak& Leak : GameState.RunReport.Leaks)
    {
        const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
        Object->SetStringField("kind", Leak.Kind);
        Object->SetNumberField("count", Leak.Count);
        Object->SetNumberField("lives", Leak.Lives);
        Object->SetNumberField("last_wave", Leak.LastWave);
        Leaks.push_back(MakeShared<FJsonValueObject>(Object));
    }
    return Leaks;
}

// The tower's share of its damage by the kind of hit, for the kinds that dealt any.
TSharedRef<FJsonObject> MakeTraits(const ABwTowerBase& Tower)
{
    double Sum = 0.0;
    for (const float Amount : Tower.DamageByKind)
    {
        Sum += Amount;
    }
    const TSharedRef<FJsonObject> Traits = MakeShared<FJsonObject>();
    const UEnum* const TraitEnum = StaticEnum<EBwTrait>();
    for (size_t Index = 0; Index < Tower.DamageByKind.size(); ++Index)
    {
        // The position in DamageByKind is used as the trait's enum value. With 300 and 100 in two
        // kinds and 0 in the others, the object gets two keys, with 0.75 and 0.25.
        if (Tower.DamageByKind[Index] > 0.0f)
        {
            const FString Name = TraitEnum->GetNameStringByValue(static_cast<int64>(Index));
            // A value without a name in the enum goes under its number, so that several such kinds
            // don't overwrite each other under one empty key.
            Traits->SetNumberField(Name.IsEmpty() ? FString::FromInt(static_cast<int64>(Index)) : Name,
                                   BwRoundDecimals(Tower.DamageByKind[Index] / std::max(Sum, 1.0), 4));
        }
    }
    return Traits;
}

// The tower actors' damage totals brought up to date from the simulation.
void SyncTowers(const UObject* WorldContextObject)
{
    if (UBwSimSubsystem* const Sim = UBwSimSubsystem::Get(WorldContextObject))
    {
        // Has to run before a line reads GetTotalDamage, or the wave and end lines would work with
        // totals as old as the last sync. Without a simulation the actors' present totals are used
        // as they are.
        Sim->SyncTowerActors();
    }
}

// A tower's damage in one wave line.
struct FWaveDamage
{
    // Borrowed from the registry; the entry is used only while one wave line is being built.
    const ABwTowerBase* Tower = nullptr;
    // Dealt since the total recorded in TowerDamageAtLastLine; the line's order and shares go by
    // this, not by Total.
    double Wave = 0.0;
    double Total = 0.0;
};
} // namespace BwBalanceLogLinesPrivate

// Fills the first line from the settings in Start, the world and the game state. Four settings are
// left out as whole keys when they have no value ("skillLevel", "lives", "rulesPatch" and "tag");
// the others are written even when empty, so a reader can count on their keys.
TSharedRef<FJsonObject> UBwBalanceLog::MakeStartLine(const FBwBalanceLogStart& Start, const UBwGameRules* Rules,
                                                     const FDateTime& Started) const
{
    using namespace BwBalanceLogLinesPrivate;
    const UWorld* const World = GetWorld();
    const ABwGameState* const GameState = BwGetGameState(World);
    const TSharedRef<FJsonObject> Line = BeginEvent("start", Start.Wave);
    Line->SetNumberField("v", 1);
    Line->SetStringField("build", BwBuildVersion());
    Line->SetStringField("started", Started.ToIso8601());
    // Play in the editor puts a prefix such as "UEDPIE_0_" before the map's name. With it removed,
    // a map has the same name in logs from the editor and from the game.
    Line->SetStringField("map", World ? UWorld::RemovePIEPrefix(World->GetMapName()) : FString());
    Line->SetStringField("mode", Start.Mode);
    Line->SetStringField("difficulty", Start.Difficulty);
    Line->SetStringField("difficultyValues", Start.DifficultyValues);
    if (Start.SkillLevel > 0)
    {
        Line->SetNumberField("skillLevel", Start.SkillLevel);
    }
    Line->SetNumberField("seed", Start.Seed);
    Line->SetBoolField("continued", Start.bContinued);
    Line->SetStringField("mutators", Start.Mutators);
    Line->SetStringField("goldMode", Start.GoldMode);
    if (GameState && GameState->Lives > 0)
    {
        Line->SetNumberField("lives", GameState->Lives);
    }
    if (!Start.RulesPatch.IsEmpty())
    {
        Line->SetStringField("rulesPatch", Start.RulesPatch);
    }
    if (!Start.Tag.IsEmpty())
    {
        Line->SetStringField("tag", Start.Tag);
    }
    // The theme is left empty, as in the logs already written: what a match is drawn in changes no balance.
    Line->SetStringField("theme", "");
    Line->SetArrayField("players", MakePlayers(GameState, Rules));
    Line->SetObjectField("machine", BwWriteMachineInfo());
    return Line;
}

// Writes the line of a cleared wave: first each tower's damage since its recorded total, then the
// match's figures, the damaging towers from highest to lowest, and the performance summary. Depth
// and log figures are added only when their sources exist.
void UBwBalanceLog::WriteWaveEvent(const int32 Wave, const float HealthMultiplier)
{
    using namespace BwBalanceLogLinesPrivate;
    const FBwScopedPhaseTimer Timer(EBwFramePhase::DeepLogWrite);
    const ABwGameState* const GameState = BwGetGameState(GetWorld());
    // Checked before anything changes. Further down the damage map is replaced and the performance
    // samples are emptied, so going on without a line to write would lose those figures.
    if (LogPath.IsEmpty() || bClosed || !GameState)
    {
        return;
    }
    LastWave = Wave;
    SyncTowers(this);
    TArray<FWaveDamage> Dealt;
    double WaveSum = 0.0;
    TMap<int32, double> Totals;
    for (const ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(this))
    {
        const double Total = Tower->GetTotalDamage();
        const auto Before = TowerDamageAtLastLine.find(Tower->SimId);
        // A tower without an entry counts with its whole total, and a total below the recorded one
        // counts as 0. With 1200 recorded and 1500 now, the wave gets 300; a tower built since the
        // last line that stands at 400 gets all 400.
        const double WaveDamage = std::max(Total - (Before == TowerDamageAtLastLine.end() ? 0.0 : Before->second), 0.0);
        if (WaveDamage > 0.0)
        {
            Dealt.push_back(FWaveDamage{Tower, WaveDamage, Total});
        }
        WaveSum += WaveDamage;
        // Recorded even for a tower that dealt nothing in this wave. Without an entry, its whole
        // total would count again in the next wave line.
        Totals[Tower->SimId] = Total;
    }
    // Replaced rather than updated, which drops the ids of towers the registry no longer lists.
    TowerDamageAtLastLine = std::move(Totals);
    // Stable, so that towers with equal damage stay in the registry's order.
    std::stable_sort(Dealt.begin(), Dealt.end(),
                     [](const FWaveDamage& A, const FWaveDamage& B) { return A.Wave > B.Wave; });

    const TSharedRef<FJsonObject> Line = BeginEvent("wave", Wave);
    Line->SetNumberField("lives", GameState->Lives);
    Line->SetNumberField("score", static_cast<double>(GameState->Score));
    Line->SetNumberField("health", BwFloatFigure(HealthMultiplier));
    Line->SetObjectField("gold", MakeGold(*GameState));
    Line->SetNumberField("damage", BwRoundDecimals(WaveSum, 0));
    TArray<TSharedPtr<FJsonValue>> Towers;
    for (const FWaveDamage& Entry : Dealt)
    {
        const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
        WriteTowerFields(*Object, *Entry.Tower);
        Object->SetStringField("by", Entry.Tower->OwnerName);
        Object->SetNumberField("damage", BwRoundDecimals(Entry.Wave, 0));
        // The part of the wave's whole damage: 300 out of 1200 gives 0.25. The divisor is at least
        // 1, so it can't be zero.
        Object->SetNumberField("share", BwRoundDecimals(Entry.Wave / std::max(WaveSum, 1.0), 4));
        Object->SetNumberField("total", BwRoundDecimals(Entry.Total, 0));
        Towers.push_back(MakeShared<FJsonValueObject>(Object));
    }
    Line->SetArrayField("towers", Towers);
    // Building the summary also empties the samples and moves the baselines on, so it may be
    // called only once for a line.
    Line->SetObjectField("perf", MakePerfObject());
    if (UBwWaveDepth* const WaveDepth = UBwWaveDepth::Get(this))
    {
        WaveDepth->Update();
        Line->SetObjectField("depth", BwWaveDeathStatsJson(WaveDepth, Wave));
    }
    if (LogCounter)
    {
        Line->SetObjectField("log", LogCounter->Take());
    }
    WriteLine(Line);
}

// Measures growth from a floor that moves. The first reading only sets it, a lower reading pulls
// it down, and growth of 750 MiB writes a line and lifts it to the present use. From 4000, a fall
// to 3800 puts the next line at 4550. Whether a log is open isn't checked here; that is left to
// WriteLine.
void UBwBalanceLog::CheckMemory()
{
    using namespace BwBalanceLogLinesPrivate;
    const FPlatformMemoryStats Stats = FPlatformMemory::GetStats();
    const double UsedMB = static_cast<double>(Stats.UsedPhysical) / 1048576.0;
    if (MemBaselineMB <= 0.0)
    {
        MemBaselineMB = UsedMB;
        return;
    }
    if (UsedMB < MemBaselineMB + MemGrowthMB)
    {
        MemBaselineMB = std::min(MemBaselineMB, UsedMB);
        return;
    }
    // Raised as soon as the limit is reached, so that one jump gives one line and not another at
    // each later check.
    MemBaselineMB = UsedMB;
    const UWorld* const World = GetWorld();
    const FBwSimRecordCounts Records = BwCountSimRecords(this);
    const ABwGameState* const GameState = BwGetGameState(World);
    // LastWave is the last wave recorded, so the one in progress is the next: after wave 7 the
    // line says 8.
    const TSharedRef<FJsonObject> Line = BeginEvent("mem", LastWave + 1);
    Line->SetNumberField("usedMB", BwRoundDecimals(UsedMB, 0));
    Line->SetNumberField("peakMB", BwWholeMiB(static_cast<double>(Stats.PeakUsedPhysical)));
    Line->SetNumberField("virtualMB", BwWholeMiB(static_cast<double>(Stats.UsedVirtual)));
    Line->SetNumberField("frameMs", BwSecondsToMs(FApp::GetDeltaTime()));
    Line->SetNumberField("actors", World ? static_cast<double>(World->GetActors().size()) : 0.0);
    Line->SetNumberField("enemies", static_cast<double>(Records.Enemies));
    Line->SetNumberField("towers", static_cast<double>(Records.Towers));
    Line->SetNumberField("summons", static_cast<double>(Records.Summons));
    // The hitches since the last performance summary, read without resetting them; the next
    // summary still reports them.
    Line->SetNumberField("hitches", HitchCount);
    Line->SetNumberField("speed", GameState ? GameState->GameSpeed : 1.0f);
    WriteLine(Line);
}

// Describes the finished tower and the names of what went into it, then gives that tower a new
// damage baseline. With no open log it returns first, and the baselines stay as they were.
void UBwBalanceLog::WriteMergeEvent(const ABwTowerBase& Merged, const AController* Controller,
                                    const TArray<FString>& FromNames, const bool bMega, const bool bSignature,
                                    const int32 Wave)
{
    using namespace BwBalanceLogLinesPrivate;
    const FBwScopedPhaseTimer Timer(EBwFramePhase::DeepLogWrite);
    if (LogPath.IsEmpty() || bClosed)
    {
        return;
    }
    const TSharedRef<FJsonObject> Line = BeginEvent("merge", Wave);
    WriteTowerFields(*Line, Merged);
    Line->SetStringField("made", Merged.Spec.DisplayName.ToString());
    TArray<TSharedPtr<FJsonValue>> From;
    for (const FString& Name : FromNames)
    {
        From.push_back(MakeShared<FJsonValueString>(Name));
    }
    Line->SetArrayField("from", From);
    Line->SetNumberField("towers", RecipeCount(Merged));
    Line->SetBoolField("mega", bMega);
    Line->SetBoolField("signature", bSignature);
    Line->SetStringField("by", PlayerNameOf(Controller));
    WriteLine(Line);
    // The next wave line counts only what the merged tower deals from now on.
    TowerDamageAtLastLine[Merged.SimId] = Merged.GetTotalDamage();
}

// Two towers come out of an extraction. Stays is described at the top level of the line and Taken
// in an object of its own, because both use keys such as "tower", "towers" and "worth" and would
// overwrite each other in one object.
void UBwBalanceLog::WriteExtractEvent(const ABwTowerBase& Stays, const ABwTowerBase& Taken, const int32 SourceSimId,
                                      const AController* Controller, const int32 Wave)
{
    using namespace BwBalanceLogLinesPrivate;
    const FBwScopedPhaseTimer Timer(EBwFramePhase::DeepLogWrite);
    if (LogPath.IsEmpty() || bClosed)
    {
        return;
    }
    const TSharedRef<FJsonObject> Line = BeginEvent("extract", Wave);
    WriteTowerFields(*Line, Stays);
    Line->SetNumberField("from", SourceSimId);
    Line->SetStringField("made", Stays.Spec.DisplayName.ToString());
    Line->SetNumberField("towers", RecipeCount(Stays));
    const TSharedRef<FJsonObject> TakenObject = MakeShared<FJsonObject>();
    WriteTowerFields(*TakenObject, Taken);
    TakenObject->SetNumberField("towers", RecipeCount(Taken));
    TakenObject->SetNumberField("worth", static_cast<double>(Taken.TotalSpent));
    Line->SetObjectField("taken", TakenObject);
    Line->SetNumberField("worth", static_cast<double>(Stays.TotalSpent));
    Line->SetStringField("by", PlayerNameOf(Controller));
    WriteLine(Line);
    // Both towers start from a new baseline. If Stays has 5000 now and 5600 at the next wave line,
    // that line counts 600. Without an entry for Taken, any total it already carries would count
    // as damage of that wave.
    TowerDamageAtLastLine[Stays.SimId] = Stays.GetTotalDamage();
    TowerDamageAtLastLine[Taken.SimId] = Taken.GetTotalDamage();
}

// Writes the last line and closes the log. Unlike a wave line it lists each registered tower, even
// one without damage, and takes the shares from whole totals: 3000 and 1000 give 0.75 and 0.25. A
// Result that isn't empty takes the place of "won" or "lost".
void UBwBalanceLog::WriteEndEvent(const bool bWon, const int32 Wave, const FString& Result)
{
    using namespace BwBalanceLogLinesPrivate;
    const FBwScopedPhaseTimer Timer(EBwFramePhase::DeepLogWrite);
    const UWorld* const World = GetWorld();
    const ABwGameState* const GameState = BwGetGameState(World);
    if (LogPath.IsEmpty() || bClosed || bEnded || !GameState)
    {
        return;
    }
    // Set only after the checks, so that a call without a game state doesn't use up the one end
    // line.
    bEnded = true;
    LastWave = Wave;
    SyncTowers(this);
    TArray<const ABwTowerBase*> Standing;
    double TotalSum = 0.0;
    for (const ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(this))
    {
        Standing.push_back(Tower);
        TotalSum += Tower->GetTotalDamage();
    }
    std::stable_sort(Standing.begin(), Standing.end(),
                     [](const ABwTowerBase* A, const ABwTowerBase* B)
                     { return A->GetTotalDamage() > B->GetTotalDamage(); });

    const TSharedRef<FJsonObject> Line = BeginEvent("end", Wave);
    Line->SetStringField("result", !Result.IsEmpty() ? Result : FString(bWon ? "won" : "lost"));
    Line->SetNumberField("lives", GameState->Lives);
    Line->SetNumberField("score", static_cast<double>(GameState->Score));
    Line->SetArrayField("leaks", MakeLeaks(*GameState));
    TArray<TSharedPtr<FJsonValue>> Towers;
    for (const ABwTowerBase* const Tower : Standing)
    {
        const double Total = Tower->GetTotalDamage();
        const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
        WriteTowerFields(*Object, *Tower);
        Object->SetStringField("by", Tower->OwnerName);
        Object->SetNumberField("total", BwRoundDecimals(Total, 0));
        Object->SetNumberField("share", BwRoundDecimals(Total / std::max(TotalSum, 1.0), 4));
        Object->SetObjectField("traits", MakeTraits(*Tower));
        Towers.push_back(MakeShared<FJsonValueObject>(Object));
    }
    Line->SetArrayField("towers", Towers);
    // A wave line shortly before has emptied the samples, and with 59 frames or fewer since then
    // no summary is added. It is also skipped while the world is being torn down, because the
    // summary reads the world's actors and the simulation.
    if (World && !World->IsTearingDown() && FrameSeconds.size() >= EndPerfFrames)
    {
        Line->SetObjectField("perf", MakePerfObject());
    }
    WriteLine(Line);
    // Blocks the caller until the lines are in the file, for about 2 seconds at most (40 tries of
    // 0.05 s).
    FlushAndWait();
    // Comes last because WriteLine takes lines only while the log is open; closing earlier would
    // lose the end line.
    bClosed = true;
}

// Uses LastWave alone and neither game state nor towers, so it doesn't depend on what is left of a
// closing world. It neither reads nor sets bEnded, so the caller must make sure that no end line
// was written before. A LastWave of 0 is written as 1, the least that BeginEvent gives.
void UBwBalanceLog::WriteLeftEndLine()
{
    const TSharedRef<FJsonObject> Line = BeginEvent("end", LastWave);
    Line->SetStringField("result", "left");
    WriteLine(Line);
}
