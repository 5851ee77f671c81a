#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Box2D.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"

namespace BwNearbySpot
{
// Counts the points within a range of a spot on the ground plane (the squared 2D distance at most the range
// squared), for many spots against the same points. The points are filed in square cells a little narrower than
// the range, so a spot looks only at the cells its range can reach, takes a cell whole when all its points are
// plainly in range and passes it over when none can be. A point that is not finite never counts.
class FPointsInRange
{
public:
    FPointsInRange(const TArray<FVector>& Points, float Range);

    int32 Count(const FVector& Spot) const;

private:
    void FileInCells(const TArray<FVector2D>& Kept);
    int32 CellOf(double Coordinate, double Origin, int32 Cells) const;
    bool IsInRange(const FVector2D& Point, const FVector& Spot) const;
    // Every kept point tested: a spot, range or map too far out for cells.
    int32 CountEvery(const FVector& Spot) const;

    double RangeSquared = 0.0;
    // How far a spot looks for its cells: a unit more than the range, so no point in range falls outside.
    double Reach = 0.0;
    // The kept points, cell by cell; in the order given when there are no cells.
    TArray<FVector2D> Points;
    // Where each cell's points begin in Points, and one past the last cell.
    TArray<int32> CellStarts;
    // The smallest box round each cell's points.
    TArray<FBox2D> CellBounds;
    double OriginX = 0.0;
    double OriginY = 0.0;
    double CellSize = 1.0;
    int32 Columns = 0;
    int32 Rows = 0;
};
} // namespace BwNearbySpot
