/*
 * Takes the state of a running match as named texts before and after a suite and reports what the
 * suite left changed. BwRunGuarded takes a snapshot with BwTakeMatchSnapshot, runs the suite,
 * takes a second one and hands both to BwMatchDifferences. The helpers turn pieces of the match
 * into text, because whole texts are all that is compared. Parts are paired by their place in the
 * list, so a snapshot must push the same parts in the same order whatever the match holds. Nothing
 * is put back here; a change is only reported.
 */
#include "SelfTests/BwSelfTestGuard.h"

#include "BwFieldsText.h"
#include "BwFileDigests.h"
#include "BwLog.h"
#include "Diagnostics/BwBalanceLog.h"
#include "EngineUtils.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "HAL/PlatformTime.h"
#include "Match/BwGameMode.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerState.h"
#include "Profile/BwPlayerSettings.h"
#include "Rules/BwDifficulty.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "SelfTests/BwSelfTestTally.h"
#include "UObject/Enum.h"
#include "UObject/ScriptStruct.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwTowerBase.h"

namespace BwSelfTestGuardPrivate
{
// Longer texts than this are only said to have changed.
constexpr int32 ShownLength = 100;

// The tower kinds' own fields follow those of the rules, so a changed kind shows up as changed
// rules. A null entry leaves a line as well, so filling or emptying a slot is a difference.
FString RulesText(const UBwGameRules* Rules)
{
    if (!Rules)
    {
        return "none";
    }
    FString Text = BwObjectFieldsText(*Rules);
    for (const UBwTowerDefinition* const Definition : Rules->Towers)
    {
        Text += Definition ? BwObjectFieldsText(*Definition) : FString("None\n");
    }
    return Text;
}

FString NamesText(const TArray<FName>& Names)
{
    TArray<FString> Texts;
    for (const FName& Name : Names)
    {
        Texts.push_back(Name.ToString());
    }
    return "[" + FString::Join(Texts, ", ") + "]";
}

FString FilesText(const TMap<FString, FString>& Files)
{
    FString Text;
    for (const auto& [Path, Digest] : Files)
    {
        // With path and digest both in the text, an added, removed or rewritten file each makes a
        // difference.
        Text += Path + " " + Digest + "\n";
    }
    return Text;
}

// The player states in the game state's list: their names, purses and ledgers.
void AddPlayers(const ABwGameState* State, FBwMatchSnapshot& Snapshot)
{
    TArray<FString> Names;
    TArray<FString> Purses;
    FString Ledgers;
    if (State)
    {
        for (const APlayerState* const Player : State->PlayerArray)
        {
            const ABwPlayerState* const BwPlayer = Cast<ABwPlayerState>(Player);
            // A null entry or a player state of another class still appears among the names, but
            // has no purse or ledger here.
            Names.push_back(Player ? Player->GetPlayerName() : FString("None"));
            if (BwPlayer)
            {
                Purses.push_back(
                    FString::Printf("%s %lld", *BwPlayer->GetPlayerName(), static_cast<long long>(BwPlayer->Gold)));
                Ledgers += BwFieldsText(*FBwGoldLedger::StaticStruct(), &BwPlayer->GoldLedger);
            }
        }
        Ledgers += BwFieldsText(*FBwGoldLedger::StaticStruct(), &State->TeamGoldLedger);
    }
    // These three are pushed without a game state too, with empty contents, so the parts behind
    // them keep their index.
    Snapshot.Parts.push_back({"the players", "[" + FString::Join(Names, ", ") + "]"});
    Snapshot.Parts.push_back({"the players' purses", "[" + FString::Join(Purses, ", ") + "]"});
    Snapshot.Parts.push_back({"the gold ledgers", Ledgers});
}

void AddActors(const ABwGameMode& GameMode, FBwMatchSnapshot& Snapshot)
{
    TArray<FString> Towers;
    for (TActorIterator<ABwTowerBase> It(GameMode.GetWorld()); It; ++It)
    {
        // Towers are listed by name, so a tower swapped for one of another name shows even at the
        // same count.
        Towers.push_back(It->GetName());
    }
    int32 Enemies = 0;
    for (TActorIterator<ABwEnemy> It(GameMode.GetWorld()); It; ++It)
    {
        ++Enemies;
    }
    Snapshot.Parts.push_back(
        {"the towers", FString::Printf("%d [%s]", static_cast<int32>(Towers.size()), *FString::Join(Towers, ", "))});
    Snapshot.Parts.push_back({"the enemies", FString::Printf("%d actors, %d alive, %d spawned", Enemies,
                                                             GameMode.EnemiesAlive, GameMode.NextSpawnSerial)});
}

FString BalanceLogText(const ABwGameMode& GameMode)
{
    UBwBalanceLog* const Log = UBwBalanceLog::Get(&GameMode);
    if (!Log || Log->LogPath.IsEmpty())
    {
        return "none";
    }
    // The size on disk and the pending lines both count, so a suite that logs is noticed before
    // and after its lines reach the file.
    return FString::Printf("%s, %lld bytes and %d pending", *Log->LogPath,
                           static_cast<long long>(IFileManager::Get().FileSize(Log->LogPath)), Log->PendingLines.Len());
}
} // namespace BwSelfTestGuardPrivate

FBwMatchSnapshot BwTakeMatchSnapshot(const ABwGameMode& GameMode)
{
    using namespace BwSelfTestGuardPrivate;
    FBwMatchSnapshot Snapshot;
    TArray<std::pair<FString, FString>>& Parts = Snapshot.Parts;
    const ABwGameState* const State = GameMode.GetBwGameState();
    Parts.push_back({"the rules", RulesText(GameMode.LoadedRules)});
    Parts.push_back({"the seed", FString::FromInt(GameMode.Seed)});
    Parts.push_back({"the endless flag", GameMode.bEndless ? "on" : "off"});
    Parts.push_back({"the watch flag", GameMode.bWatch ? "on" : "off"});
    Parts.push_back({"the mutators", NamesText(GameMode.Mutators)});
    Parts.push_back({"the difficulty", BwFieldsText(*FBwDifficulty::StaticStruct(), &GameMode.Difficulty)});
    Parts.push_back({"the team purse", State ? FString::FromInt(State->Gold) : FString("none")});
    AddPlayers(State, Snapshot);
    Parts.push_back({"the lives", State ? FString::FromInt(State->Lives) : FString("none")});
    Parts.push_back({"the score", State ? FString::FromInt(State->Score) : FString("none")});
    Parts.push_back(
        {"the phase", State ? StaticEnum<EBwMatchPhase>()->GetNameStringByValue(static_cast<int64>(State->Phase))
                            : FString("none")});
    // An index of 0 reads as wave 2 and -1 as wave 1. The time is kept to three decimals, so
    // 12.0001 and 12.0004 compare as equal.
    Parts.push_back(
        {"the next wave", FString::Printf("wave %d at %.3f s", GameMode.WaveIndex + 2, GameMode.NextWaveTime)});
    AddActors(GameMode, Snapshot);
    Parts.push_back({"the balance log", BalanceLogText(GameMode)});
    Parts.push_back(
        {"the player's settings", BwFieldsText(*FBwPlayerSettings::StaticStruct(), &FBwPlayerSettings::Get())});
    Parts.push_back(
        {"the profile files", FilesText(BwDigestFilesBelow(FPaths::Combine(FPaths::ProjectSavedDir(), "SaveGames")))});
    return Snapshot;
}

TArray<FString> BwMatchDifferences(const FBwMatchSnapshot& Before, const FBwMatchSnapshot& After)
{
    using namespace BwSelfTestGuardPrivate;
    // The result holds its own strings, which lets BwRunGuarded pass its second snapshot as a
    // temporary.
    TArray<FString> Differences;
    for (size_t Index = 0; Index < Before.Parts.size() && Index < After.Parts.size(); ++Index)
    {
        const auto& [What, Was] = Before.Parts[Index];
        const FString& Is = After.Parts[Index].second;
        if (Was.Equals(Is, ESearchCase::CaseSensitive))
        {
            continue;
        }
        // One long text is enough to hide both: 100 characters each are shown, 100 against 101
        // leave only the part's name.
        const bool bShown = Was.Len() <= ShownLength && Is.Len() <= ShownLength;
        Differences.push_back(bShown ? FString::Printf("%s (%s before, %s after)", *What, *Was, *Is) : What);
    }
    return Differences;
}

bool BwRunGuarded(const FString& Name, ABwGameMode& GameMode, const TFunction<bool()>& Run)
{
    // Taken before the clock starts, so the time logged is the suite's alone.
    const FBwMatchSnapshot Before = BwTakeMatchSnapshot(GameMode);
    const double Started = FPlatformTime::Seconds();
    const bool bPassed = Run();
    const double Took = FPlatformTime::Seconds() - Started;
    FBwSelfTestTally Guard("SelfTestGuard");
    // The second snapshot is taken even after a failed run, so a suite can be reported both for
    // its checks and for what it left behind.
    for (const FString& Difference : BwMatchDifferences(Before, BwTakeMatchSnapshot(GameMode)))
    {
        Guard.Check(false, FString::Printf("%s left the match changed: %s", *Name, *Difference));
    }
    if (Guard.Checks == 0)
    {
        Guard.Check(true, FString::Printf("%s left the match as it found it", *Name));
    }
    // The guard's lines close the run, so the last says how long it took.
    UE_LOG(LogBwCore, Log, "SelfTestGuard: %s ran %.1f s.", *Name, Took);
    return bPassed && Guard.Passed == Guard.Checks;
}
