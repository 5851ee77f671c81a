#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/IntPoint.h"
#include "Math/Vector.h"

class FArchive;
struct FBwMergeRules;
struct FBwTowerContext;
struct FBwTowerSpec;
struct FBwTowerStats;
class UBwGameRules;

// Beacons are the support towers. Two Beacons close enough to each other are joined by a beam; a tower must
// stand in a beam to be merged, and beams sunder the enemies between their ends.

// One linked pair of support towers. An enemy's sunder entry is keyed by the ordered pair (TowerA, TowerB).
struct FBwBeaconBeam
{
    int32 TowerA = 0;
    int32 TowerB = 0;
    // Each tower's location raised by 120 units.
    FVector EndA = FVector::ZeroVector;
    FVector EndB = FVector::ZeroVector;

    // Both towers, then both ends.
    void Serialize(FArchive& Ar);
};

// An enemy's first touch of a beam in the beam phase: the Sunder trigger waits until every enemy was handled.
struct FBwBeamContact
{
    int32 BeamIndex = 0;
    // The enemy's place in the walking list, for the order the triggers are raised in.
    int32 WalkingIndex = 0;
    int32 EnemyId = 0;
};

// The beams of the current towers with a coarse index of 500-unit cells: the cell (i, j) holds the indices,
// ascending, of the beams that may reach it.
struct FBwBeamGrid
{
    // The simulation's TowerVersion and rules it was built for.
    int64 TowerVersion = 0;
    const UBwGameRules* Rules = nullptr;
    TArray<FBwBeaconBeam> Beams;
    TMap<FIntPoint, TArray<int32>> Cells;
    // False when a beam's box is too large for the cells (far off the board): Cells is then empty and every enemy
    // tests every beam.
    bool bIndexed = true;

    // The beam indices filed under the cell, or null when no beam reaches it.
    const TArray<int32>* FindCell(const FIntPoint& Cell) const;
};

// The side of the beam index's square cells.
inline constexpr double BwBeamCellSize = 500.0;

// The beam index's cell of a location: floor of x / 500 and of y / 500.
FIntPoint BwBeamCellOf(const FVector& Location);

// The beams between the Beacons of the context. The Beacons are taken by position (smaller y first, then
// smaller x), each linking as far as BeamLinkRange × (1 + the reach it receives); every pair within the larger
// of its two link ranges gets a beam, TowerA being the one taken first. Computed on demand: the same towers and
// rules always give the same beams in the same order.
TArray<FBwBeaconBeam> BwBuildBeaconBeams(const FBwTowerContext& Context, const FBwMergeRules& Merge);

// The beams a support tower placed at Location would form with the context's Beacons (TowerA is 0 for the
// tower not yet placed), for the placing preview. LinkRange is the rules' BeamLinkRange. PlacedStats are the
// stats of the tower to place when its spec has the Reach trait, else null: its own reach then lengthens the
// link ranges of the Beacons it would reach.
void BwPreviewBeaconBeams(TArray<FBwBeaconBeam>& OutBeams, const FBwTowerContext& Context, float LinkRange,
                          const FVector& Location, const FBwTowerStats* PlacedStats);
