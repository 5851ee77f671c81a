/*
 * Fills the function tables through which the match recorder, the profile's records and the
 * achievement tracker reach the match. Installing stores only function addresses and lambdas that
 * capture nothing, so no world is read until a hook is called with one. The tracker's helpers walk
 * the live game state and towers at each call and copy them into plain structs, so a result shows
 * one moment and has to be asked for again to be current. The rules and player pointers in those
 * structs still refer to the live objects.
 */
#include "Match/BwRecordHooksSetup.h"

#include "EngineUtils.h"
#include "Match/BwMatchRecord.h"
#include "Match/BwSmallMatchFunctions.h"
#include "Players/BwGameState.h"
#include "Players/BwMutatorList.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Profile/BwAchievementTracker.h"
#include "Profile/BwRecordHooks.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMapList.h"
#include "Theme/BwThemedNames.h"
#include "TowerNumbers/BwMergeTowerSpecs.h"
#include "WorldActors/BwTowerBase.h"

#include <numeric>

namespace BwRecordHooksSetupPrivate
{
TOptional<FBwTrackedMatch> GetTrackedMatch(const UWorld& World)
{
    const ABwGameState* const GameState = BwGetGameState(&World);
    if (!GameState)
    {
        // An unset result lets the caller tell a world without a game state from a real match that
        // stands at its default values.
        return {};
    }
    FBwTrackedMatch Match;
    Match.Rules = GameState->Rules.Get();
    Match.Phase = GameState->Phase;
    Match.bEndless = GameState->bEndless;
    Match.WaveNumber = GameState->WaveNumber;
    // The count is capped while still 64 bits wide, because a plain cast could wrap: 3,000,000,000
    // leaks are reported as 2,147,483,647, not as a negative number.
    Match.Leaks = static_cast<int32>(std::min<int64>(GameState->Leaks, std::numeric_limits<int32>::max()));
    // Without loaded rules the difficulty can't be ranked, so the match counts as below Hard.
    Match.bAtLeastHard =
        Match.Rules && Match.Rules->IsDifficultyAtLeast(GameState->DifficultyName, GameState->Difficulty, "Hard");
    Match.bSandbox = GameState->bSandbox;
    Match.bWatching = GameState->bWatching;
    return Match;
}

TArray<FBwTrackedTower> GetTrackedTowers(const UWorld& World)
{
    TArray<FBwTrackedTower> Towers;
    // The iterator wants a mutable world; the cast is only for that, as the loop just reads the
    // towers.
    for (TActorIterator<ABwTowerBase> It(const_cast<UWorld*>(&World)); It; ++It)
    {
        const ABwTowerBase& Tower = **It;
        FBwTrackedTower& Tracked = Towers.emplace_back();
        Tracked.SimId = Tower.SimId;
        Tracked.Spec = Tower.Spec;
        Tracked.OwningPlayer = Tower.GetOwningPlayer();
        for (const TObjectPtr<APlayerState>& Player : Tower.MergedByPlayers)
        {
            Tracked.MergedByPlayers.push_back(Player.Get());
        }
        Tracked.Tier = Tower.Tier;
        // The float start value sets the type of the sum. With a plain 0, every step would be cut
        // to a whole number: 1.5 and 2.5 would add up to 3, not 4.
        Tracked.TotalDamage = std::accumulate(Tower.DamageByKind.begin(), Tower.DamageByKind.end(), 0.0f);
        Tracked.DisplayName = FText::FromString(BwGetTowerDisplayName(Tower.Spec, &Tower));
    }
    return Towers;
}

void AddKnownCombo(APlayerController& Controller, const FString& Key)
{
    // The tracker knows only the engine's controller class; for a controller of another class the
    // key is dropped.
    if (ABwPlayerController* const Player = Cast<ABwPlayerController>(&Controller))
    {
        Player->AddKnownCombo(Key);
    }
}
} // namespace BwRecordHooksSetupPrivate

void BwInstallRecordHooks()
{
    BwMatchRecorder() = FBwMatchRecorder{&BwRecordMatch, &BwDescribeMatch};
    FBwRecordHooks& Hooks = BwRecordHooks();
    Hooks.MapList = []
    {
        TArray<FBwRecordMap> Maps;
        for (const FBwMapInfo& Map : BwMapList())
        {
            Maps.push_back({Map.Key, Map.Type, Map.Level, Map.DisplayName});
        }
        return Maps;
    };
    Hooks.FindMapOrFirst = [](const FString& LevelName) { return BwFindMapOrFirst(LevelName)->Key; };
    Hooks.MapKey = &BwMapKey;
    Hooks.MapTypeFromKey = &BwMapTypeFromKey;
    Hooks.MapDisplayName = &BwMapDisplayName;
    Hooks.ParseMutators = &BwParseMutators;
    Hooks.IsCoreMutatorName = &BwIsCoreMutatorName;
    Hooks.ParseSkillLevel = &BwParseSkillLevel;
    Hooks.MergeTowerSpecs = &BwMergeTowerSpecs;

    // The HUD's notices (an achievement's toast, a new combo's) are the HUD's own hooks (BwInstallHudHooks).
    FBwAchievementHooks& Tracker = BwAchievementHooks();
    Tracker.GetMatch = &BwRecordHooksSetupPrivate::GetTrackedMatch;
    Tracker.GetTowers = &BwRecordHooksSetupPrivate::GetTrackedTowers;
    Tracker.AddKnownCombo = &BwRecordHooksSetupPrivate::AddKnownCombo;
}
