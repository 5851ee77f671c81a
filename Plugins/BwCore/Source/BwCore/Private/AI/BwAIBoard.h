#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Vector.h"
#include "Sim/Effects/BwBeaconBeams.h"
#include "Text/String.h"
#include "UObject/WeakObjectPtr.h"

#include <utility>

class ABwPlayerState;
class FArchive;

// A fighting tower as the AI team's board sees it.
struct FBwAIFighter
{
    FVector Location = FVector::ZeroVector;
    float RangeSq = 0.0f;
    float Worth = 0.0f;
    // Aura towers that reach it.
    int32 Beacons = 0;
    bool bDealsDamage = true;

    void Serialize(FArchive& Ar);
};

struct FBwAIBoardTower
{
    FVector Location = FVector::ZeroVector;
    float Footprint = 0.0f;

    void Serialize(FArchive& Ar);
};

// The AI team's cached picture of the board, shared by every AI player and planner until the towers change or
// a think interval passes.
struct FBwAIBoard
{
    TArray<FBwBeaconBeam> Beams;
    TArray<FBwAIBoardTower> Towers;
    TArray<FBwAIFighter> Fighters;
    // Per road point: the fighters that reach it, and those of them that deal damage.
    TArray<int32> FighterReach;
    TArray<int32> DamageReach;
    TArray<FVector> Beacons;
    // Per owner, in the order first met on the registry: its Beacons.
    TArray<std::pair<TWeakObjectPtr<ABwPlayerState>, int32>> BeaconsByOwner;
    // Never-merged towers per display name, compared without case, in the order first met.
    TArray<std::pair<FString, int32>> UnmergedByName;

    int32 CountBeaconsOf(const ABwPlayerState* Owner) const;
    int32 CountUnmerged(const FString& Name) const;
};

// The board reading as the last part of the resume point's "Team" section: the beams, the towers, the fighters,
// the fighters and the damage dealers reaching each road point, the Beacons, the never-merged towers by name and
// the Beacons by owner (the owners as places in the pointer table; one that reads as none stays, as none).
void BwSerializeAIMemory(FBwAIBoard& Board, FArchive& Ar);

// A tower of footprint F at the spot would stand in one of the beams: within half the beam's width plus F of it.
bool BwStandsInAnyBeam(const FVector& Spot, float Footprint, const TArray<FBwBeaconBeam>& Beams, float Width);
