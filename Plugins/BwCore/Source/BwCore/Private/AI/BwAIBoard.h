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

// Square cells laid over a box of the ground, numbered row by row: the frame the AI's grids bucket things in.
struct FBwAICellFrame
{
    double MinX = 0.0;
    double MinY = 0.0;
    double Cell = 100.0;
    int32 Width = 0;
    int32 Height = 0;

    // Cells at least Cell wide over the box, at most MostAcross either way (wider cells where the box is large).
    static FBwAICellFrame Over(double MinX, double MinY, double MaxX, double MaxY, double Cell, double MostAcross);
    // The column and row of a coordinate, clamped to the frame.
    int32 ColumnOf(double X) const;
    int32 RowOf(double Y) const;
    size_t IndexOf(const int32 Column, const int32 Row) const
    {
        return static_cast<size_t>(Row) * static_cast<size_t>(Width) + static_cast<size_t>(Column);
    }
    size_t CellCount() const { return static_cast<size_t>(Width) * static_cast<size_t>(Height); }
};

// The board's towers bucketed in square cells, so a spot tests the few towers near it instead of all of them.
class FBwAIBoardTowerGrid
{
public:
    void Build(const TArray<FBwAIBoardTower>& Towers);
    // Whether a tower of footprint F at the spot would overlap one of the towers: nearer than F plus its own.
    bool Overlaps(const FVector& Spot, double Footprint, const TArray<FBwAIBoardTower>& Towers) const;

private:
    FBwAICellFrame Frame;
    double MaxFootprint = 0.0;
    // Indices into the towers, per cell of the frame; empty until built.
    TArray<TArray<int32>> Cells;
};

// The AI team's cached picture of the board, shared by every AI player and planner until the towers change or
// a think interval passes.
struct FBwAIBoard
{
    TArray<FBwBeaconBeam> Beams;
    TArray<FBwAIBoardTower> Towers;
    FBwAIBoardTowerGrid TowerGrid;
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
    bool OverlapsTower(const FVector& Spot, double Footprint) const
    {
        return TowerGrid.Overlaps(Spot, Footprint, Towers);
    }
    int32 CountUnmerged(const FString& Name) const;
};

// The board reading as the last part of the resume point's "Team" section: the beams, the towers, the fighters,
// the fighters and the damage dealers reaching each road point, the Beacons, the never-merged towers by name and
// the Beacons by owner (the owners as places in the pointer table; one that reads as none stays, as none).
void BwSerializeAIMemory(FBwAIBoard& Board, FArchive& Ar);

// A tower of footprint F at the spot would stand in one of the beams: within half the beam's width plus F of it.
bool BwStandsInAnyBeam(const FVector& Spot, float Footprint, const TArray<FBwBeaconBeam>& Beams, float Width);
