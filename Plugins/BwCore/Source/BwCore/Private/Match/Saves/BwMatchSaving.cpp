/*
 * Copies a running match into a UBwMatchSave and later lays such a save over a freshly started
 * match. SaveMatch fills a new save object from the game state, the purses, the key links and the
 * towers, and ContinueSavedMatch applies the same fields again. Owners are saved as player keys,
 * not as objects, so continuing hands out the linked keys first and only then matches towers and
 * purses to players. Gold of a player who isn't there goes into FBwPurses' keeping instead of
 * being lost. The next wave is scheduled once the restored state is in place.
 */
#include "Match/Saves/BwMatchSaves.h"

#include "BwLog.h"
#include "Engine/World.h"
#include "Kismet/GameplayStatics.h"
#include "Match/AutoPlay/BwAutoPlayer.h"
#include "Match/BwGameMode.h"
#include "Match/BwMatchOptions.h"
#include "Match/BwMatchSave.h"
#include "Match/BwSavedTower.h"
#include "Match/Leavers/BwLeavers.h"
#include "Match/Purses/BwPurses.h"
#include "Match/Votes/BwVotes.h"
#include "Match/Waves/BwMatchWaves.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMoneyRounding.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"

#include <algorithm>

namespace BwMatchSavingPrivate
{
// Only the success of the parse counts; the value read is dropped.
bool HasProfileSlotSwitch()
{
    FString Value;
    return FParse::Value(*FCommandLine::Get(), "BwProfileSlot=", Value);
}

// The level's short package name: the map name without any path.
FString ShortLevelName(const UWorld* World)
{
    if (!World)
    {
        return FString();
    }
    FString Name = World->GetMapName();
    int32 Slash = INDEX_NONE;
    // "/Game/Maps/Arena" has its last slash at index 10, so Mid(11) leaves "Arena"; a name without
    // a slash passes unchanged.
    if (Name.FindLastChar('/', Slash))
    {
        Name = Name.Mid(Slash + 1);
    }
    return Name;
}

// The first player whose HasKey accepts the key wins. Null means nobody here owns the record, and
// both callers go on with that case.
ABwPlayerState* FindPlayerWithKey(const ABwGameState& State, const FString& Key)
{
    // A record without an owner must not be matched to a player, whatever HasKey would say to an
    // empty key.
    if (Key.IsEmpty())
    {
        return nullptr;
    }
    for (const TObjectPtr<APlayerState>& Entry : State.PlayerArray)
    {
        ABwPlayerState* const Player = Cast<ABwPlayerState>(Entry.Get());
        if (Player && Player->HasKey(Key))
        {
            return Player;
        }
    }
    return nullptr;
}

// Writes gold by player key from two places: the players in the match and the purses kept for
// those who left. The same person may end up with several entries, which RestorePurses adds
// together. A player with neither key has no entry, since nothing could lead the gold back to
// them.
void GatherPurses(const ABwGameMode& GameMode, const ABwGameState& State, UBwMatchSave& Save)
{
    for (const TObjectPtr<APlayerState>& Entry : State.PlayerArray)
    {
        const ABwPlayerState* const Player = Cast<ABwPlayerState>(Entry.Get());
        if (!Player)
        {
            continue;
        }
        // An understudy's gold belongs to the player it stands in for, so it goes under that
        // player's key and finds them, or waits for them, on continue.
        if (!Player->UnderstudyForKey.IsEmpty())
        {
            Save.Purses.push_back({Player->UnderstudyForKey, FString(), Player->Gold});
        }
        else if (!Player->PlayerKey.IsEmpty())
        {
            Save.Purses.push_back({Player->PlayerKey, Player->GetPlayerName(), Player->Gold});
        }
        // This is apart from the purse branches above: the links are saved under the player's own
        // key even when the purse went under another.
        if (!Player->PlayerKey.IsEmpty() && !Player->OtherKeys.empty())
        {
            Save.OtherKeys.push_back({Player->PlayerKey, Player->OtherKeys});
        }
    }
    for (const auto& [Key, Gold] : GameMode.GetPurses().GetKeptGold())
    {
        Save.Purses.push_back({Key, FString(), Gold});
    }
    // Links held for players who left join the same list, so ContinueSavedMatch reads both kinds
    // in one loop.
    for (const auto& [Key, Others] : GameMode.GetLeavers().GetKeyLinks())
    {
        Save.OtherKeys.push_back({Key, Others});
    }
}

// Builds the tower first and then lays its record over it: rank and training, targeting, waves
// stood, damage, effects and gold earned. A tower that can't be built is logged and skipped, and
// the others still follow.
void RebuildTower(ABwGameMode& GameMode, const ABwGameState& State, const FBwSavedTower& Saved)
{
    ABwPlayerState* const Owner = FindPlayerWithKey(State, Saved.OwnerKey);
    ABwTowerBase* const Tower = BwBuildSavedTower(GameMode, Saved, Owner, EBwSavedSpec::CurrentKind);
    if (!Tower)
    {
        UE_LOG(LogBwCore, Warning, "Continue: %s couldn't be built again.", *Saved.Spec.DisplayName.ToString());
        return;
    }
    // With no player found for the key, the saved name and key stay on the tower, so it still
    // shows who built it.
    if (!Owner && !Saved.OwnerName.IsEmpty())
    {
        Tower->SetLeftBuilder(Saved.OwnerName, Saved.OwnerKey);
    }
    Tower->SetMasteryAndTraining(Saved.MasteryRank, Saved.Training);
    Tower->SetTargetingMode(Saved.Targeting);
    Tower->MarkActed();
    Tower->SetWavesStood(Saved.WavesStood);
    // The kind is passed on as a uint8, so the loop ends at 255; index 256 would wrap round to 0
    // and be booked under the wrong kind.
    for (size_t DamageKind = 0; DamageKind < Saved.DamageByKind.size() && DamageKind <= 255; ++DamageKind)
    {
        Tower->AddDamageByKind(static_cast<uint8>(DamageKind), Saved.DamageByKind[DamageKind]);
    }
    Tower->AddEffectCounts(Saved.Slows, Saved.Freezes, Saved.Kills);
    Tower->AddGoldEarned(Saved.GoldEarned);
    BwRestoreMergedBy(*Tower, Saved.MergedByKeys, GameMode.GetOtherPlayers(nullptr));
}

// Works through the saved purses one by one, replacing a player's gold with the first that is
// theirs and adding the later ones. Players without a saved purse keep the gold they have.
void RestorePurses(ABwGameMode& GameMode, const ABwGameState& State, const UBwMatchSave& Save)
{
    TArray<ABwPlayerState*> Given;
    for (const FBwSavedPurse& Purse : Save.Purses)
    {
        ABwPlayerState* const Player = FindPlayerWithKey(State, Purse.PlayerKey);
        if (!Player)
        {
            // Gold of someone not here is kept under their key until it is taken out again;
            // without a key nobody could ever claim it, so such an entry is dropped.
            if (!Purse.PlayerKey.IsEmpty())
            {
                GameMode.GetPurses().KeepGold(Purse.PlayerKey, Purse.Gold);
            }
            continue;
        }
        // The first purse must overwrite, or the gold the player started with would be added to
        // the saved gold. With 650 at the start and saved purses of 300 and 200 under two linked
        // keys, the player gets 300 and then 500, not 1150.
        const bool bAlreadyGiven = std::find(Given.begin(), Given.end(), Player) != Given.end();
        Player->SetGold(bAlreadyGiven ? BwSaturatingAdd(Player->Gold, Purse.Gold) : Purse.Gold);
        if (!bAlreadyGiven)
        {
            Given.push_back(Player);
        }
    }
}
} // namespace BwMatchSavingPrivate

FBwMatchSaves::FBwMatchSaves(ABwGameMode& InGameMode) : GameMode(InGameMode) {}

void FBwMatchSaves::SaveMatch()
{
    using namespace BwMatchSavingPrivate;
    const ABwGameState* const State = GameMode.GetBwGameState();
    // The rules are dereferenced further down. A match without an id is not saved, as
    // FinishMatchSave could not mark its save later, and neither is a watched one.
    if (!State || !GameMode.LoadedRules || State->MatchId.IsEmpty() || GameMode.bWatch)
    {
        return;
    }
    // A test bot's games would overwrite the player's own save: they keep one only in a slot of their own.
    if (GameMode.GetAutoPlayer().IsTestBotPlaying() && !HasProfileSlotSwitch())
    {
        return;
    }
    UBwMatchSave* const Save = NewObject<UBwMatchSave>();
    Save->Map = ShortLevelName(GameMode.GetWorld());
    Save->MatchId = State->MatchId;
    BwSetSavedOptions(*Save, BwGetRunningOptions(GameMode));
    Save->bThemeTwist = BwIsUnknownDifficultyName(GameMode.DifficultyName, *GameMode.LoadedRules);
    // Hosting with "?listen" counts as over the internet, while "?listen?bIsLanMatch" does not.
    Save->bOverInternet = UGameplayStatics::HasOption(GameMode.OptionsString, "listen") &&
                          !UGameplayStatics::HasOption(GameMode.OptionsString, "bIsLanMatch");
    Save->Pacts = State->Pacts;
    Save->PactOfferedFor = GameMode.GetVotes().GetPactOfferedFor();
    Save->WaveScores = State->WaveScores;
    Save->WaveNumber = State->WaveNumber;
    Save->Score = State->Score;
    Save->Lives = State->Lives;
    // This is the team purse; the players' own purses come from GatherPurses. Both are saved in
    // every gold mode, and ContinueSavedMatch picks what it needs.
    Save->Gold = State->Gold;
    Save->Leaks = State->Leaks;
    Save->LifeLog = State->LifeLog;
    Save->RunReport = State->RunReport;
    Save->ClearedFoliage = GameMode.ClearedFoliage;
    GatherPurses(GameMode, *State, *Save);
    for (const ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(&GameMode))
    {
        Save->Towers.push_back(BwSaveTower(*GameMode.LoadedRules, *Tower));
    }
    Save->Players = static_cast<int32>(State->PlayerArray.size());
    Save->When = FDateTime::UtcNow();
    // A failed write costs only a warning, and the match plays on.
    if (UBwMatchSave::Save(Save))
    {
        UE_LOG(LogBwCore, Log, "Saved the game at wave %d: score %lld, %d lives, gold %lld, %s.", Save->WaveNumber,
               static_cast<long long>(Save->Score), Save->Lives, static_cast<long long>(Save->Gold),
               *BwTowerChecksumLine(GameMode.GetWorld()));
    }
    else
    {
        UE_LOG(LogBwCore, Warning, "Couldn't save the game at wave %d: Continue keeps the save before.",
               Save->WaveNumber);
    }
}

// The match id decides which save is marked; without a game state or an id nothing happens.
void FBwMatchSaves::FinishMatchSave()
{
    if (const ABwGameState* const State = GameMode.GetBwGameState(); State && !State->MatchId.IsEmpty())
    {
        UBwMatchSave::MarkFinished(State->MatchId);
    }
}

// Expects the rules to be loaded and the returning players to be in PlayerArray already, because
// owners are looked up there only once, during this call. Without a state or rules the fresh match
// is left as it is.
void FBwMatchSaves::ContinueSavedMatch(const UBwMatchSave& Save)
{
    using namespace BwMatchSavingPrivate;
    ABwGameState* const State = GameMode.GetBwGameState();
    if (!State || !GameMode.LoadedRules)
    {
        return;
    }
    // The links are registered first and then taken by each player with a key. Done after the
    // towers and purses, what was saved under a linked key would not find its owner.
    for (const FBwSavedPlayerKeys& Keys : Save.OtherKeys)
    {
        if (Keys.PlayerKey.IsEmpty())
        {
            continue;
        }
        GameMode.GetLeavers().AddKeyLinks(Keys.PlayerKey, Keys.OtherKeys);
    }
    for (const TObjectPtr<APlayerState>& Entry : State->PlayerArray)
    {
        if (ABwPlayerState* const Player = Cast<ABwPlayerState>(Entry.Get()); Player && !Player->PlayerKey.IsEmpty())
        {
            GameMode.GetLeavers().TakeLinkedKeys(*Player);
        }
    }
    for (const FBwSavedTower& Saved : Save.Towers)
    {
        RebuildTower(GameMode, *State, Saved);
    }
    if (GameMode.ClearFoliageAgain(Save.ClearedFoliage) > 0)
    {
        UE_LOG(LogBwCore, Log, "Continue: %d piece(s) of foliage cleared before are gone again.",
               static_cast<int32>(GameMode.ClearedFoliage.size()));
    }
    // With shared gold there are no purses to hand out, and a sandbox's purses don't come from the
    // save, so the saved ones are passed over in both cases.
    if (State->GoldMode != EBwGoldMode::Shared && !Save.bSandbox)
    {
        RestorePurses(GameMode, *State, Save);
    }
    // Gold, lives and leaks below 0 in the save are raised to 0.
    State->Gold = Save.bSandbox ? FBwPurses::SandboxGold : std::max<int64>(0, Save.Gold);
    State->Lives = std::max(0, Save.Lives);
    State->SetScore(Save.Score);
    State->WaveScores = Save.WaveScores;
    State->Leaks = std::max<int64>(0, Save.Leaks);
    State->Pacts = Save.Pacts;
    State->LifeLog = Save.LifeLog;
    State->RunReport = Save.RunReport;
    GameMode.GetVotes().SetPactOfferedFor(Save.PactOfferedFor);

    // WaveIndex counts from 0 and names the wave before the next one: a save at wave 5 gives 3,
    // the index of wave 4, and wave 1 gives -1, before any wave. A saved number below 1 is read as
    // 1.
    const int32 WaveNumber = std::max(1, Save.WaveNumber);
    GameMode.WaveIndex = WaveNumber - 2;
    GameMode.UpdateForecast();
    // The saved wave comes after a whole pause, scaled by the difficulty: 20 seconds with a factor
    // of 1.5 make 30.
    GameMode.GetWaves().ScheduleNextWave(WaveNumber,
                                         GameMode.LoadedRules->TimeBetweenWaves * GameMode.Difficulty.WaveGap);
    UE_LOG(LogBwCore, Log, "Continuing the game saved at wave %d: score %lld, %d lives, gold %lld, %s.", WaveNumber,
           static_cast<long long>(State->Score), State->Lives, static_cast<long long>(State->Gold),
           *BwTowerChecksumLine(GameMode.GetWorld()));
    GameMode.StartBalanceLog(true);
}
