#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/IntPoint.h"
#include "Math/Vector2D.h"

// One registered obstacle: a circle and the cells it was counted into.
struct FBwGroundBlocker
{
    FVector2D Location = FVector2D::ZeroVector;
    float Radius = 0.0f;
    // Ascending cell indices.
    TArray<int32> Cells;
};

// How much of the way to the goals a placement would cut off, as the wall-off warning counts it.
struct FBwWallOffReport
{
    // Probe points tested.
    int32 PointsTested = 0;
    // Probe points that could not reach a goal before the placement, and after it.
    int32 CutOffBefore = 0;
    int32 CutOffAfter = 0;
};

// A planned tower's footprint in a wall-off test.
struct FBwPlannedSpot
{
    FVector2D Location = FVector2D::ZeroVector;
    float Radius = 0.0f;
};

// What planned towers would do to the enemies' starts: how many probe points there are, and how many can reach a
// goal only by breaking through before and after the plan. The plan walls something off when CutOffBefore is
// below CutOffAfter, everything when CutOffAfter reaches Probes (of at least 1).
struct FBwWallOffCheck
{
    int32 Probes = 0;
    int32 CutOffBefore = 0;
    int32 CutOffAfter = 0;

    bool operator==(const FBwWallOffCheck&) const = default;
};

// The walkable ground of an open map as square cells: which are ground, which are goals, how many obstacles
// cover each, and each cell's cost of the cheapest way to a goal. Enemies read their routes off that cost
// field; towers standing on the ground are obstacles they go round or, walled off, break through (a blocked
// cell only costs more). Cell (x, y) has the index x + y × Width; only x and y of world points matter.
// Shared by reference between its owners; the copies that wall-off tests work on are deep.
struct FBwGroundGrid
{
    // Costs of the way to a goal.
    static constexpr int32 StraightStepCost = 10;
    static constexpr int32 DiagonalStepCost = 14;
    static constexpr int32 BlockedCost = 1000000;
    static constexpr int32 MaxCost = 2147483646;
    static constexpr int32 Unreached = 2147483647;
    // The largest grid Init accepts (width × height); a layout asking for more gets an empty grid.
    static constexpr int64 MaxCells = int64{1} << 22;

    // ---- Set-up
    // An empty field of the given size: nothing walkable, no goals or blockers, every cell unreached, marked
    // changed. A width or height below 1 becomes 0, a cell size below 1 becomes 1.
    void Init(const FVector2D& InOrigin, int32 InWidth, int32 InHeight, float InCellSize);
    // Inside the grid: the cell's walkable value; outside nothing happens.
    void SetCell(const FIntPoint& Cell, uint8 Value);
    // Inside the grid: the cell becomes a goal.
    void MarkCell(const FIntPoint& Cell);
    FVector2D CellCenter(const FIntPoint& Cell) const;
    // The cell a world point lies in (it may be outside the grid; NaN lies far outside).
    FIntPoint CellOf(const FVector2D& Point) const;
    // Recomputes every cell's cost to the nearest goal from the goals outward and clears the changed mark.
    void Rebuild();

    // ---- Blockers
    // Registers the circle under the key, replacing the key's earlier registration.
    void AddBlocker(uint64 Key, const FVector2D& Location, float Radius);
    // An unknown key changes nothing.
    void RemoveBlocker(uint64 Key);
    // The indices of the cells whose centres lie within the circle, row by row, ascending.
    TArray<int32> GetCellsInCircle(const FVector2D& Location, float Radius) const;
    // The smallest key of the blockers covering the cell; 0 when it is outside or not blocked.
    uint64 FindBlockerAt(const FIntPoint& Cell) const;

    // ---- Queries
    bool IsInside(const FIntPoint& Cell) const;
    bool IsWalkable(const FIntPoint& Cell) const;
    // Inside and covered by a blocker.
    bool IsCellSet(const FIntPoint& Cell) const;
    // The extra cost of entering the cell: BlockedCost when a blocker covers it.
    int32 GetBlockedCost(int32 Index) const;
    // Whether a way may step from the cell to (x + Dx, y + Dy): onto walkable ground (blocked or not), and
    // for a diagonal never past the corner of an obstacle or of the edge of the ground.
    bool CanStep(const FIntPoint& Cell, int32 Dx, int32 Dy) const;
    // The cell a route from the point starts in: its own when open, else the nearest open walkable one ring
    // by ring, else its own when walkable, else the first blocked walkable cell met; -1 when none.
    int32 FindCellIndex(const FVector2D& Point) const;
    // Whether the band about two thirds of a cell wide along the line stays on walkable (and, unless told
    // otherwise, unblocked) cells.
    bool HasClearLine(const FVector2D& From, const FVector2D& To, bool bIgnoreBlockers) const;
    // The way from the point down the cost field to the nearest goal, pulled tight: it starts with the point
    // itself and ends at a goal cell's centre. Empty when the point has no start cell or reaches no goal.
    TArray<FVector2D> FindPath(const FVector2D& Point) const;
    // How many of the points have no start cell or can reach a goal only by breaking through a blocker. Reads
    // the field as it stands: rebuild first when it is marked changed.
    int32 CountCutOffPoints(const TArray<FVector2D>& Points) const;
    // The same test for one point.
    bool IsWalledOffAt(const FVector2D& Point) const;
    // The probes cut off now, and once the ignored keys' blockers are gone and the planned spots stand (under
    // the keys 2^60 + their place in the list). Works on a copy: this grid is not changed.
    FBwWallOffCheck TestWallOff(const TArray<FBwPlannedSpot>& Spots, const TArray<uint64>& IgnoredKeys,
                                const TArray<FVector2D>& Probes) const;
    // On a copy (rebuilt first when marked changed): the probes cut off now, then with the towers' blockers
    // (keyed by tower id) taken away and the candidates (circles; their cells are worked out) added. The grid
    // itself is left as it was, marks included.
    FBwWallOffReport PreviewWallOff(const TArray<FVector2D>& Probes, const TArray<int32>& TowerIdsAway,
                                    const TArray<FBwGroundBlocker>& Candidates) const;

    // ---- Fields
    // World x and y of the corner of cell (0, 0).
    FVector2D Origin = FVector2D::ZeroVector;
    int32 Width = 0;
    int32 Height = 0;
    float CellSize = 1.0f;
    // Nonzero: ground that enemies may stand on.
    TArray<uint8> Walkable;
    // Nonzero: where enemies are going (counts only on walkable ground).
    TArray<uint8> Goals;
    // Blockers covering each cell: a count other than 0 blocks it.
    TArray<int16> BlockerCount;
    // The cheapest cost from each cell to a goal, Unreached when there is none.
    TArray<int32> Distance;
    TMap<uint64, FBwGroundBlocker> Blockers;
    // Something changed since Distance was computed.
    bool bDirty = false;

private:
    int32 IndexOf(const FIntPoint& Cell) const { return Cell.X + Cell.Y * Width; }
    FIntPoint CellOfIndex(int32 Index) const { return FIntPoint(Index % Width, Index / Width); }
    bool IsOpen(const FIntPoint& Cell) const;
    // The cell or row of a world coordinate along one axis.
    int32 CellCoordinate(double Coordinate, double OriginCoordinate) const;
};
