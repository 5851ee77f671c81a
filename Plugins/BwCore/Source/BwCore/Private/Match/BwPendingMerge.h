#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"
#include "TowerNumbers/BwMergeReason.h"
#include "UObject/WeakObjectPtr.h"

class ABwPlayerState;
class ABwTowerBase;
class AController;

// One merge request waiting for its owners' approvals, held by the host's game mode in order of creation. A
// request only shrinks while it waits: towers of owners who decline, don't answer or leave are taken out.
struct FBwPendingMerge
{
    // The request's number, from the game mode's NextMergeId.
    int32 Id = 0;
    // A player controller or an AI player.
    TWeakObjectPtr<AController> Requester;
    TWeakObjectPtr<ABwTowerBase> First;
    // The towers fed into First, in the order asked.
    TArray<TWeakObjectPtr<ABwTowerBase>> Partners;
    // Every owner who was asked, in the order asked.
    TArray<TWeakObjectPtr<ABwPlayerState>> Approvers;
    // The approvers who have not answered yet.
    TArray<TWeakObjectPtr<ABwPlayerState>> Waiting;
    // Those who declined, did not answer in time or left; each once.
    TArray<TWeakObjectPtr<ABwPlayerState>> Declined;
    // One entry per player whose towers were taken out of the request.
    TArray<FString> Notes;
    // The world's real time at which the request times out.
    double Deadline = 0.0;
    // The last player who declined with a reason, and that reason.
    TWeakObjectPtr<ABwPlayerState> ReasonBy;
    FBwMergeReason Reason;
};
