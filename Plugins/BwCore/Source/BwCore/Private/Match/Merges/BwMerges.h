#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Match/BwPendingMerge.h"
#include "Players/BwMatchActions.h"
#include "Text/String.h"
#include "UObject/WeakObjectPtr.h"

class ABwGameMode;
class ABwPlayerState;
class ABwTowerBase;
class AController;
struct FBwMergeReason;
struct FBwTowerSpec;

// The merges of a match, on the host. A merge goes through three doors, each its own entry point:
//
//   1. The request. A player (or the automatic player, or an AI teammate) asks to merge partners into a first
//      tower: TryMergeTowers, or TryMergeTower for one partner. The requests are checked (the guards, the pairs in
//      a Beacon beam, the towers' owners); one that needs no other owner's yes is carried out at once, else it is
//      stored as a pending merge and those owners are asked. TryAcceptMergeAsk is a person's yes to a merge an AI
//      teammate offered them: the request is made with that yes already given.
//   2. The approvals. AnswerMergeApproval records an owner's yes or no, WithdrawMerge the requester's change of
//      mind, TimeOutMergeRequests the deadline passing, DropFromPendingMerge a player leaving; a request whose
//      owners have all answered is finished by CompletePendingMerge and closed by CloseMergeRequest.
//   3. The merge carried out. ExecuteMerge screens the feeders (gone, named twice, an owner who left) and hands the
//      rest to MergeTowersNow, which merges them into the first tower in one go; MergeOne is MergeTowersNow of a
//      single feeder, unscreened (the merge self test's way in).
//
//   BwMergeRequests.cpp  requests, asks, answers, withdrawals, time-outs, the game state's views of them
//   BwMergeCarry.cpp     the merge carried out: screening, the merged tower, its records, the puzzle it may win
class FBwMerges : public IBwMergeActions
{
public:
    explicit FBwMerges(ABwGameMode& InGameMode);

    // ---- 1. Requests (refusal texts; empty when done or asked)
    // A merge of the partners into First: carried out at once, or stored and its other owners asked.
    FString TryMergeTowers(AController* Controller, ABwTowerBase* First,
                           const TArray<ABwTowerBase*>& Partners) override;
    // TryMergeTowers with one partner, the feeder, merged into the leader.
    FString TryMergeTower(AController* Controller, ABwTowerBase* Leader, ABwTowerBase* Feeder) override;
    // A person says yes to a merge an AI teammate offered them: From into Into, asked by Asker.
    FString TryAcceptMergeAsk(AController* Controller, ABwPlayerState* Asker, ABwTowerBase* Into,
                              ABwTowerBase* From) override;

    // ---- 2. Pending merges and their approvals
    void AnswerMergeApproval(AController* Controller, int32 MergeId, bool bApprove,
                             const FBwMergeReason& Reason) override;
    void WithdrawMerge(AController* Controller, int32 MergeId) override;
    // A player leaves: the merges they asked for are off, their yes or no is no longer waited for, and a request
    // every other owner has answered is carried out.
    void DropPlayerWhoLeft(const AController* Exiting, ABwPlayerState* Leaver);
    // Takes a player (or, for null, only vanished towers) out of a request; true while the merge still stands.
    bool DropFromPendingMerge(int32 MergeId, ABwPlayerState* Player, const FString& Verb);
    // Carries out a request every owner has answered, with the towers still in it.
    void CompletePendingMerge(int32 MergeId);
    // Removes a request and tells its approvers and requester; an empty outcome tells the requester nothing.
    void CloseMergeRequest(int32 MergeId, const FString& Outcome);
    // Drops the requests whose real-time deadline has passed (every frame, paused or not).
    void TimeOutMergeRequests();
    // Copies the requests into the game state's replicated views.
    void PublishPendingMerges();

    // ---- 3. The merge carried out (out tower: the merged one, when there is one)
    // The merge after screening the feeders: a refusal, a note on skipped feeders, or empty.
    FString ExecuteMerge(AController* Controller, ABwTowerBase* First, const TArray<ABwTowerBase*>& Feeders,
                         ABwTowerBase** OutMerged = nullptr);
    // The merge of screened feeders: empty on success, else a refusal.
    FString MergeTowersNow(AController* Controller, ABwTowerBase* First, const TArray<ABwTowerBase*>& Feeders,
                           ABwTowerBase** OutMerged = nullptr);
    // MergeTowersNow of the one feeder, without the screening.
    FString MergeOne(AController* Controller, ABwTowerBase* First, ABwTowerBase* Feeder,
                     ABwTowerBase** OutMerged = nullptr);

    // ---- What the rest of the match reads
    // The requests waiting for approvals, oldest first.
    const TArray<FBwPendingMerge>& GetPendingMerges() const { return PendingMerges; }
    // The id the next stored request takes.
    int32 GetNextMergeId() const { return NextMergeId; }
    // The stored request holding the tower as First or partner, or null.
    const FBwPendingMerge* FindPendingMergeWith(const ABwTowerBase* Tower) const;
    // "%s is waiting on a merge approval." while the tower waits in a merge; empty otherwise.
    FString GetPendingMergeRefusal(const ABwTowerBase* Tower) const override;

private:
    ABwGameMode& GameMode;
    // The requests waiting for approvals, oldest first.
    TArray<FBwPendingMerge> PendingMerges;
    int32 NextMergeId = 1;
    // Set only while TryAcceptMergeAsk runs the merge an AI asked for.
    TWeakObjectPtr<ABwPlayerState> PreApprovedBy;
};
