#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"
#include "UObject/WeakObjectPtr.h"

class AActor;

// A merge request names a leader and its feeders and may arrive in pieces, each carrying the feeders from a
// start index and the request's total. The host puts the pieces back together here, one pending batch per
// player controller; a piece that does not fit clears the batch, so the player sends the whole request again.

// The most feeders one piece carries: a player's longer merge is sent in several pieces.
constexpr int32 BwMostMergeBatchPartners = 500;

// The request whose feeders are still arriving.
struct FBwPendingMergeBatch
{
    TWeakObjectPtr<AActor> Leader;
    TArray<TWeakObjectPtr<AActor>> Feeders;
};

// Forgets the pending request.
void BwResetPendingMergeBatch(FBwPendingMergeBatch& Pending);

// Takes one piece of a request. Limit is the number of live towers in the world. Returns the refusal, empty
// when the piece was taken; once the last piece is in, bOutComplete is set and OutFeeders holds every feeder
// of the request in order.
FString BwPlanMergeBatch(FBwPendingMergeBatch& Pending, AActor* Leader, const TArray<AActor*>& PieceFeeders,
                         int32 Start, int32 Total, int32 Limit, TArray<AActor*>& OutFeeders, bool& bOutComplete);
