#pragma once

#include "CoreTypes.h"
#include "Math/Vector.h"
#include "Sim/Eaters/BwMouthSlot.h"

class FArchive;

// One summon in the field, kept in the simulation's Summons list in order of creation.
struct FBwSimSummon
{
    int32 Id = 0;
    // The tower it belongs to.
    int32 TowerId = 0;
    FVector Location = FVector::ZeroVector;
    // Health left; also the damage of its clash.
    float Health = 0.0f;
    float MaxHealth = 0.0f;
    // The enemy it goes for; 0 for none.
    int32 TargetId = 0;
    // Its point of entry on its lane, and that point's distance along the lane.
    FVector Goal = FVector::ZeroVector;
    float GoalDistance = 0.0f;
    // Its distance along its lane while it walks the lane; -1 when it does not.
    float LaneDistance = -1.0f;
    int32 Lane = 0;
    // It has had a foe or reached its goal.
    bool bArrived = false;
    // It is walking to a freshly chosen Goal.
    bool bHeadingToLane = false;
    // Contacts with the current foe.
    int32 Contacts = 0;
    // Seconds it stands still after a bump.
    float Pause = 0.0f;
    // The enemy an eating summon holds.
    FBwMouthSlot Hold;

    // The fields in order, both ways (a snapshot carries the summons).
    void Serialize(FArchive& Ar);
};
