/*
 * Buckets a road's points once, when the grid is built, so later reach queries read only nearby
 * ones. The constructor sorts points into cells, collects each cell's neighbourhood in road order
 * and has MakeRuns cut it into boxed runs. Gather then only looks up a spot's cell, and IsBeyond
 * lets the caller drop a run by its box. Nothing changes after construction, so a new road or
 * reach needs a new grid.
 */
#include "AI/BwAIRoadGrid.h"

namespace BwAIRoadGridPrivate
{
// The grid has at most this many cells across either way.
constexpr double MostCellsAcross = 256.0;
// Runs this long at most, so the bounding boxes stay tight.
constexpr int32 MostRunPoints = 8;
} // namespace BwAIRoadGridPrivate

FBwAIRoadGrid::FBwAIRoadGrid(const TArray<FVector>& InRoad, const double InReach)
    : Road(InRoad), AskedReach(InReach), Reach(std::max(InReach * 1.001 + 1.0, 100.0))
{
    using namespace BwAIRoadGridPrivate;
    // An empty road leaves Blocks empty, which Gather tests before it looks up a cell.
    if (Road.empty())
    {
        return;
    }
    double MinX = Road[0].X;
    double MinY = Road[0].Y;
    MaxX = MinX;
    MaxY = MinY;
    for (const FVector& Point : Road)
    {
        MinX = std::min(MinX, Point.X);
        MaxX = std::max(MaxX, Point.X);
        MinY = std::min(MinY, Point.Y);
        MaxY = std::max(MaxY, Point.Y);
    }
    // A long road and a short reach would make too many cells: they grow instead.
    Frame = FBwAICellFrame::Over(MinX, MinY, MaxX, MaxY, Reach, MostCellsAcross);
    TArray<TArray<int32>> Cells(Frame.CellCount());
    for (int32 Index = 0; Index < static_cast<int32>(Road.size()); ++Index)
    {
        const FVector& Point = Road[static_cast<size_t>(Index)];
        Cells[Frame.IndexOf(Frame.ColumnOf(Point.X), Frame.RowOf(Point.Y))].push_back(Index);
    }
    Blocks.resize(Cells.size());
    TArray<int32> Near;
    for (int32 Y = 0; Y < Frame.Height; ++Y)
    {
        for (int32 X = 0; X < Frame.Width; ++X)
        {
            Near.clear();
            for (int32 Row = std::max(Y - 1, 0); Row <= std::min(Y + 1, Frame.Height - 1); ++Row)
            {
                for (int32 Column = std::max(X - 1, 0); Column <= std::min(X + 1, Frame.Width - 1); ++Column)
                {
                    const TArray<int32>& Points = Cells[Frame.IndexOf(Column, Row)];
                    Near.insert(Near.end(), Points.begin(), Points.end());
                }
            }
            // The neighbouring cells were appended one after another, so their indices are mixed.
            // MakeRuns joins only neighbours in the list and needs ascending order.
            std::sort(Near.begin(), Near.end());
            MakeRuns(Near, Blocks[Frame.IndexOf(X, Y)]);
        }
    }
}

const TArray<FBwAIRoadGrid::FRun>& FBwAIRoadGrid::Gather(const FVector& Spot) const
{
    static const TArray<FRun> None;
    const double Margin = Frame.Cell;
    // Cells are at least Reach wide, so a spot more than one cell outside the road's bounds has no
    // point within reach. The negated test also sends a NaN coordinate to None.
    if (Blocks.empty() || !(Spot.X >= Frame.MinX - Margin && Spot.X <= MaxX + Margin && Spot.Y >= Frame.MinY - Margin &&
                            Spot.Y <= MaxY + Margin))
    {
        return None;
    }
    return Blocks[Frame.IndexOf(Frame.ColumnOf(Spot.X), Frame.RowOf(Spot.Y))];
}

void FBwAIRoadGrid::MakeRuns(const TArray<int32>& Points, TArray<FRun>& OutRuns) const
{
    using namespace BwAIRoadGridPrivate;
    for (const int32 Index : Points)
    {
        const FVector& Point = Road[static_cast<size_t>(Index)];
        // A gap in the indices or a full run starts a new one: 3, 4, 5, 9 gives 3-5 and 9-9, while
        // 0 to 9 gives 0-7 and 8-9.
        if (!OutRuns.empty() && OutRuns.back().Last == Index - 1 &&
            OutRuns.back().Last - OutRuns.back().First + 1 < MostRunPoints)
        {
            FRun& Run = OutRuns.back();
            Run.Last = Index;
            Run.MinX = std::min(Run.MinX, Point.X);
            Run.MaxX = std::max(Run.MaxX, Point.X);
            Run.MinY = std::min(Run.MinY, Point.Y);
            Run.MaxY = std::max(Run.MaxY, Point.Y);
        }
        else
        {
            OutRuns.push_back({Index, Index, Point.X, Point.X, Point.Y, Point.Y});
        }
    }
}
