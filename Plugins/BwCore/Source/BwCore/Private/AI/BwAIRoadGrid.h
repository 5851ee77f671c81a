#pragma once

#include "AI/BwAIBoard.h"
#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Vector.h"

#include <algorithm>

// The road's points bucketed in square cells at least Reach wide: every point within Reach of a spot lies in the
// spot's cell or one of its eight neighbours. Each cell keeps, for the spots in it, the points of those nine cells
// in road order as short runs of consecutive points, each with its bounding box, so a spot skips a run that lies
// beyond its reach without reading its points.
class FBwAIRoadGrid
{
public:
    struct FRun
    {
        int32 First = 0;
        int32 Last = 0;
        double MinX = 0.0;
        double MaxX = 0.0;
        double MinY = 0.0;
        double MaxY = 0.0;
    };

    FBwAIRoadGrid(const TArray<FVector>& InRoad, double InReach);

    const TArray<FVector>& GetRoad() const { return Road; }
    // Whether the grid was made of this road for this reach.
    bool IsFor(const TArray<FVector>& InRoad, const double InReach) const
    {
        return AskedReach == InReach && Road == InRoad;
    }
    // The runs of road points that may lie within Reach of the spot, in road order (no two share a point); a run
    // may still hold points beyond it.
    const TArray<FRun>& Gather(const FVector& Spot) const;
    // Whether every point of the run lies beyond Reach of the spot.
    bool IsBeyond(const FVector& Spot, const FRun& Run) const
    {
        const double GapX = std::max({Run.MinX - Spot.X, Spot.X - Run.MaxX, 0.0});
        const double GapY = std::max({Run.MinY - Spot.Y, Spot.Y - Run.MaxY, 0.0});
        return GapX * GapX + GapY * GapY > Reach * Reach;
    }

private:
    void MakeRuns(const TArray<int32>& Points, TArray<FRun>& OutRuns) const;

    TArray<FVector> Road;
    double AskedReach = 0.0;
    // The reach with a little slack for rounding, and at least a metre.
    double Reach = 100.0;
    FBwAICellFrame Frame;
    double MaxX = 0.0;
    double MaxY = 0.0;
    // Per cell of the frame: the runs of its own and its eight neighbours' points.
    TArray<TArray<FRun>> Blocks;
};
