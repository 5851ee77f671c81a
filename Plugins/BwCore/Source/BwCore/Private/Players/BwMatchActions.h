#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Vector.h"
#include "Rules/BwGameTypes.h"
#include "Text/Name.h"
#include "Text/String.h"

class ABwEnemy;
class ABwFoliage;
class ABwPlayerState;
class ABwTowerBase;
class AController;
class APlayerController;
class UWorld;
struct FBwMergeReason;

// What a player asks of the host's match: the player controller's server calls and the AI teammates' plans reach
// the game mode and its services through these. The match lies above the players: the game mode implements
// IBwMatchActions and each service its own part, and a caller finds them through BwMatchActionsOf. A text
// answer is the refusal, empty when done (or when nothing needs saying). Host only.

// Merge requests and their approvals (the merges' own table of contents tells the three doors apart).
class IBwMergeActions
{
public:
    virtual ~IBwMergeActions() = default;

    virtual FString TryMergeTowers(AController* Controller, ABwTowerBase* First,
                                   const TArray<ABwTowerBase*>& Partners) = 0;
    virtual FString TryMergeTower(AController* Controller, ABwTowerBase* Leader, ABwTowerBase* Feeder) = 0;
    virtual FString TryAcceptMergeAsk(AController* Controller, ABwPlayerState* Asker, ABwTowerBase* Into,
                                      ABwTowerBase* From) = 0;
    virtual void AnswerMergeApproval(AController* Controller, int32 MergeId, bool bApprove,
                                     const FBwMergeReason& Reason) = 0;
    virtual void WithdrawMerge(AController* Controller, int32 MergeId) = 0;
    // Why the tower can't join a merge now (it waits on one); empty when it can.
    virtual FString GetPendingMergeRefusal(const ABwTowerBase* Tower) const = 0;
};

// Purses and gifts between players.
class IBwPurseActions
{
public:
    virtual ~IBwPurseActions() = default;

    // The gold the controller's purse holds.
    virtual int64 GetPurseGold(const AController* Controller) const = 0;
    virtual FString TryGiveGold(AController* Giver, ABwPlayerState* Receiver, int64 Amount) = 0;
    virtual FString TryGiveTower(AController* Giver, ABwTowerBase* Tower, ABwPlayerState* Receiver) = 0;
};

// The savings lists.
class IBwSavingActions
{
public:
    virtual ~IBwSavingActions() = default;

    virtual FString TrySaveForBuild(AController* Controller, const FVector& Location, int32 TowerIndex, int32 Level,
                                    int32 BranchIndex, const TArray<int32>& ComboParts) = 0;
    virtual FString TrySaveForUpgrade(AController* Controller, ABwTowerBase* Tower, int32 BranchIndex) = 0;
    virtual void CancelSaving(AController* Controller, int32 Id) = 0;
};

// The players' votes and the pacts a wave offers.
class IBwVoteActions
{
public:
    virtual ~IBwVoteActions() = default;

    virtual void AnswerVote(APlayerController* Requester, int32 VoteId, bool bYes) = 0;
    virtual FString TryVotePact(APlayerController* Requester, FName PactId) = 0;
};

// Calling the next wave.
class IBwWaveActions
{
public:
    virtual ~IBwWaveActions() = default;

    virtual void CallNextWave(AController* Controller) = 0;
};

// A player naming who they are, so a player who left finds their seat again.
class IBwLeaverActions
{
public:
    virtual ~IBwLeaverActions() = default;

    virtual void IdentifyPlayer(AController* Controller, const FString& PlayerId, const FString& EpicCode) = 0;
};

// The game mode's own actions, and its services'.
class IBwMatchActions
{
public:
    virtual ~IBwMatchActions() = default;

    // ---- The services
    virtual IBwMergeActions& GetMergeActions() = 0;
    virtual const IBwMergeActions& GetMergeActions() const = 0;
    virtual IBwPurseActions& GetPurseActions() = 0;
    virtual const IBwPurseActions& GetPurseActions() const = 0;
    virtual IBwSavingActions& GetSavingActions() = 0;
    virtual IBwVoteActions& GetVoteActions() = 0;
    virtual IBwWaveActions& GetWaveActions() = 0;
    virtual IBwLeaverActions& GetLeaverActions() = 0;

    // ---- Building and upgrading
    virtual FString TryBuildTower(AController* Controller, const FVector& Location, int32 TowerIndex, int32 Level,
                                  int32 BranchIndex, bool* bOutShortOfGold = nullptr) = 0;
    virtual FString TryBuildRow(AController* Controller, const TArray<FVector>& Locations, int32 TowerIndex,
                                int32 Level, int32 BranchIndex, const TArray<int32>& ComboParts,
                                int32* OutBuilt = nullptr) = 0;
    virtual FString TryBuildCombo(AController* Controller, const FVector& Location, const TArray<int32>& TowerIndices,
                                  bool* bOutShortOfGold = nullptr) = 0;
    virtual FString TryUpgradeTower(AController* Controller, ABwTowerBase* Tower, int32 BranchIndex) = 0;

    // ---- Tower actions
    virtual FString TryMoveTower(AController* Controller, ABwTowerBase* Tower, const FVector& Location) = 0;
    virtual FString TrySellTower(AController* Controller, ABwTowerBase* Tower) = 0;
    virtual FString TrySellBatch(AController* Controller, const TArray<ABwTowerBase*>& Towers) = 0;
    virtual FString TryUpgradeTowerBy(AController* Controller, ABwTowerBase* Tower, int32 BranchIndex,
                                      int32* OutLevels = nullptr) = 0;
    virtual FString TryUpgradeTowerTimes(AController* Controller, ABwTowerBase* Tower, int32 BranchIndex,
                                         int32 Count) = 0;
    virtual FString TryUpgradeBatch(AController* Controller, const TArray<ABwTowerBase*>& Towers, bool bMax,
                                    int32 BranchIndex) = 0;
    virtual FString TrySetTargeting(AController* Controller, ABwTowerBase* Tower, EBwTargetingMode Mode) = 0;
    virtual FString TryExtractTower(AController* Requester, ABwTowerBase* Tower, uint8 PartKind,
                                    const FVector& Location, ABwTowerBase** OutPiece = nullptr,
                                    ABwTowerBase** OutRest = nullptr) = 0;

    // ---- Votes and match controls
    virtual FString TrySetAutoStart(AController* Requester, bool bOn) = 0;
    virtual FString TrySetGameSpeed(AController* Requester, float Speed) = 0;
    virtual FString TryTogglePause(AController* Requester) = 0;
    virtual FString TryRestartFromFirstWave(AController* Requester) = 0;

    // ---- Powers and foliage
    virtual FString TryMarkEnemy(AController* Requester, ABwEnemy* Enemy) = 0;
    virtual FString TrySurge(AController* Requester) = 0;
    virtual FString TryClearFoliage(AController* Requester, ABwFoliage* Foliage) = 0;

    // ---- The enemy showcase (-BwEnemyShowcase)
    // How many enemy kinds stand in it along the route; 0 without one.
    virtual int32 GetEnemyShowcaseCount() const = 0;

    // ---- The start gate
    // The gate holds the first wave until the players are ready.
    virtual bool IsStartGateUp() const = 0;
    virtual FString TrySetReady(APlayerController* Requester, bool bReady) = 0;
    virtual FString TryStartNow(APlayerController* Requester) = 0;

    // ---- The end of the match
    virtual FString TryContinueAfterVictory(AController* Controller) = 0;
    virtual FString TryKeepPlayingInSandbox(AController* Controller) = 0;
    virtual void RestartMatch(AController* Controller, bool bSameWaves) = 0;
};

// The world's match, on the host; null on a joiner, without a world, or in a world that plays no match.
IBwMatchActions* BwMatchActionsOf(const UWorld* World);
