#pragma once

#include "Components/ActorComponent.h"
#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"
#include "Rules/BwTowerSpec.h"
#include "Text/Name.h"
#include "Text/Text.h"
#include "UObject/ObjectMacros.h"

#include "BwAchievementTracker.generated.h"

class APlayerController;
class APlayerState;
class UBwGameRules;
class UWorld;
struct FBwAchievement;

// A deed of the match that the host reports for the achievements; the number travels in ClientDeed.
enum class EBwDeed : uint8
{
    ClearedFoliage = 0,
    DefeatedBoss = 1,
};

// The match as the tracker looks at it, from the game state.
struct FBwTrackedMatch
{
    const UBwGameRules* Rules = nullptr;
    EBwMatchPhase Phase = EBwMatchPhase::Building;
    bool bEndless = false;
    int32 WaveNumber = 0;
    int32 Leaks = 0;
    // The game's difficulty stands at or above the "Hard" preset.
    bool bAtLeastHard = false;
    bool bSandbox = false;
    bool bWatching = false;
};

// A live tower as the tracker looks at it.
struct FBwTrackedTower
{
    int32 SimId = 0;
    FBwTowerSpec Spec;
    const APlayerState* OwningPlayer = nullptr;
    TArray<const APlayerState*> MergedByPlayers;
    int32 Tier = 1;
    // The sum of its damage by kind.
    float TotalDamage = 0.0f;
    // Its name in the active theme.
    FText DisplayName;
};

// What the tracker reads of the match and shows through the HUD and the player controller: each installed at
// start-up by the part that owns it. Without them the tracker sees no match and no towers, and shows nothing.
struct FBwAchievementHooks
{
    // The world's match; unset without a game state.
    TFunction<TOptional<FBwTrackedMatch>(const UWorld&)> GetMatch;
    TFunction<TArray<FBwTrackedTower>(const UWorld&)> GetTowers;
    // The HUD's notice of an earned achievement.
    TFunction<void(APlayerController&, const FText& Name, const FText& Description, int32 Points)> ShowAchievementToast;
    // The HUD's notice of a combination made for the first time.
    TFunction<void(APlayerController&, const FText& Name, bool bSignatureTower, int32 Discovered, int32 Possible)>
        ShowComboDiscovered;
    // Adds the key to the controller's known combos.
    TFunction<void(APlayerController&, const FString& Key)> AddKnownCombo;
};

FBwAchievementHooks& BwAchievementHooks();

// Watches a match for one player, on that player's own machine: twice a second it looks at the towers and the
// match, keeps this game's progress, awards what the player has reached (into the profile, at once) and, when the
// game is over or the controller goes, stores the game's best progress in the profile. A part of every in-game
// player controller; on any other owner, and in automated runs (unless "BwAchievementTest" is given), it does
// nothing.
UCLASS()
class UBwAchievementTracker : public UActorComponent
{
    GENERATED_BODY()

public:
    UBwAchievementTracker();

    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type Reason) override;
    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

    // Stores this game's bests in the profile for the achievements not earned yet; once per change.
    void SaveProgress();
    // Records the achievement as earned with its skill points and saves the profile.
    void Award(const FBwAchievement& Achievement);
    // A deed the host reports (an EBwDeed); other values count nothing.
    void NoteDeed(uint8 Deed);
    // This game's progress toward the achievement.
    float GetProgress(const FBwAchievement& Achievement) const;
    bool IsConditionMet(const FBwAchievement& Achievement) const;
    // Raises this game's bests to the progress made and awards what is reached.
    void UpdateBests();
    // A merged tower of the player, or one the player helped merge: its signature fusions and its combo, which the
    // profile keeps the first time (with the HUD's notice).
    void NoteMergedTower(const FBwTrackedTower& Tower);

    bool bTracking = false;
    float CheckCountdown = 0.0f;
    // Simulation ids of the unmerged towers the player has owned.
    TSet<int32> BuiltTowerIds;
    int32 FoliageCleared = 0;
    int32 BossesDefeated = 0;
    int32 BestMegaRank = 0;
    int32 BestTier = 0;
    float BestTowerDamage = 0.0f;
    bool bMadeMerge = false;
    bool bPotluck = false;
    // Rows of the signature fusion table carried by merged towers of, or merged by, the player.
    TSet<uint8> FusionIdsMade;
    TSet<int32> MergedTowerIdsSeen;
    TMap<FName, float> GameBests;
    // Nothing in GameBests waits to be stored in the profile.
    bool bBestsSaved = true;

private:
    // The look at the match, twice a second.
    void LookAtMatch();
    void LookAtTower(const FBwTrackedTower& Tower, const APlayerState& Player);
    TOptional<FBwTrackedMatch> GetMatch() const;
    // The notice of a combo made for the first time, telling a new signature tower from a combo.
    void ShowComboNotice(const FBwTrackedTower& Tower, const FString& Key, const TArray<FString>& Combos);
};
