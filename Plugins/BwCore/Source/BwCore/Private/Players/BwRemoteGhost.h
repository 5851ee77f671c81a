#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Vector.h"
#include "UObject/WeakObjectPtr.h"

class ABwBuildGhost;
class ABwPlayerState;

// What this machine shows of another player who holds a tower: the eased ghost position, and the ghosts of the
// row that player drags with the smoothed ends and the targets they ease toward.
struct FBwRemoteGhost
{
    TWeakObjectPtr<ABwPlayerState> Player;
    FVector Location = FVector::ZeroVector;

    // ---- The dragged row
    TArray<TWeakObjectPtr<ABwBuildGhost>> RowGhosts;
    int32 RowGhostsUsed = 0;
    // The count last seen; -1 until a row was seen, so the ends jump to the first targets.
    int32 RowCount = -1;
    FVector SmoothFirst = FVector::ZeroVector;
    FVector SmoothLast = FVector::ZeroVector;
    FVector TargetFirst = FVector::ZeroVector;
    FVector TargetLast = FVector::ZeroVector;
    // The ground height of each target spot.
    TArray<double> SpotHeights;
    uint32 RowHash = 0;
};

// One savings spot of a player shown as a ghost on this machine.
struct FBwSavingMarker
{
    TWeakObjectPtr<ABwPlayerState> Player;
    int32 Id = 0;
    TWeakObjectPtr<ABwBuildGhost> Ghost;
    bool bShown = false;
};
