#pragma once

#include "CoreTypes.h"
#include "Math/Vector.h"
#include "Sim/Eaters/BwMouthSlot.h"
#include "Sim/Movement/BwSimRoute.h"
#include "UObject/ObjectMacros.h"

#include "BwSimSummon.generated.h"

class FArchive;

// One summon in the field, kept in the simulation's Summons list in order of creation.
USTRUCT()
struct FBwSimSummon
{
    GENERATED_BODY()

    UPROPERTY() int32 Id = 0;
    // The tower it belongs to.
    UPROPERTY() int32 TowerId = 0;
    UPROPERTY() FVector Location = FVector::ZeroVector;
    // Health left; also the damage of its clash.
    UPROPERTY() float Health = 0.0f;
    UPROPERTY() float MaxHealth = 0.0f;
    // The enemy it goes for; 0 for none.
    UPROPERTY() int32 TargetId = 0;
    // Its point of entry on its lane, and that point's distance along the lane.
    UPROPERTY() FVector Goal = FVector::ZeroVector;
    UPROPERTY() float GoalDistance = 0.0f;
    // Its distance along its lane while it walks the lane; -1 when it does not.
    UPROPERTY() float LaneDistance = -1.0f;
    UPROPERTY() int32 Lane = 0;
    // It has had a foe or reached its goal.
    UPROPERTY() bool bArrived = false;
    // It is walking to a freshly chosen Goal.
    UPROPERTY() bool bHeadingToLane = false;
    // Its place among its lane's kept places, which it reads every step it walks the lane; only a hint, so it is
    // neither saved nor sent. In the gap before Contacts.
    BW_NOT_REFLECTED FBwRouteCursor LaneCursor;
    // Contacts with the current foe.
    UPROPERTY() int32 Contacts = 0;
    // Seconds it stands still after a bump.
    UPROPERTY() float Pause = 0.0f;
    // The enemy an eating summon holds.
    UPROPERTY() FBwMouthSlot Hold;
    // Its last spread on its lane, a hint like LaneCursor: its own, so that summons taking turns on one lane
    // don't each work out afresh the side the one before them left.
    BW_NOT_REFLECTED FBwSpreadMemo LaneSpread;

    // Its reflected fields in order, both ways (BwSerializeRecord): a snapshot carries the summons.
    void Serialize(FArchive& Ar);
};
