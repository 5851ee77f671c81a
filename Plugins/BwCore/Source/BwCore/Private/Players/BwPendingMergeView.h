#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"

#include "BwPendingMergeView.generated.h"

class ABwPlayerState;
class ABwTowerBase;

USTRUCT()
struct FBwMergeApprover
{
    GENERATED_BODY()

    UPROPERTY() TObjectPtr<ABwPlayerState> Player;
    UPROPERTY() EBwApproval Answer = EBwApproval::Waiting;
};

// What every machine sees of a merge that waits for its owners' approvals.
USTRUCT()
struct FBwPendingMergeView
{
    GENERATED_BODY()

    UPROPERTY() int32 Id = 0;
    // Null once the requester has gone.
    UPROPERTY() TObjectPtr<ABwPlayerState> Requester;
    UPROPERTY() TObjectPtr<ABwTowerBase> First;
    UPROPERTY() TArray<TObjectPtr<ABwTowerBase>> Partners;
    UPROPERTY() TArray<FBwMergeApprover> Approvers;
    UPROPERTY() float SecondsLeft = 0.0f;
};
