/*
 * Answers the AI's questions about the board from lists gathered beforehand: whether a spot
 * overlaps a tower or stands in a beam, and how many beacons or unmerged towers were counted.
 * Build sorts the towers' indices into square cells, and Overlaps reads the cells around a spot
 * and tests each tower there exactly. The grid keeps no towers of its own, so Overlaps must be
 * given the list that Build read, in the same order. For that reason loading a saved board builds
 * the grid again as its last step.
 */
#include "AI/BwAIBoard.h"

#include "Math/MathUtility.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwBoundedSerialize.h"
#include "Serialization/Archive.h"
#include "Serialization/ArchiveCoreTypes.h"

void FBwAIFighter::Serialize(FArchive& Ar)
{
    Ar << Location;
    Ar << RangeSq;
    Ar << Worth;
    Ar << Beacons;
    Ar << bDealsDamage;
}

void FBwAIBoardTower::Serialize(FArchive& Ar)
{
    Ar << Location;
    Ar << Footprint;
}

void BwSerializeAIMemory(FBwAIBoard& Board, FArchive& Ar)
{
    // The same calls write and read, so their order is the layout of the saved data; moving,
    // adding or dropping one makes data saved before read wrongly.
    BwBoundedSerialize(Ar, Board.Beams);
    BwBoundedSerialize(Ar, Board.Towers);
    BwBoundedSerialize(Ar, Board.Fighters);
    BwBoundedSerializeIntArray(Ar, Board.FighterReach);
    BwBoundedSerializeIntArray(Ar, Board.DamageReach);
    BwBoundedSerialize(Ar, Board.Beacons);
    BwBoundedSerialize(Ar, Board.UnmergedByName);
    BwBoundedSerialize(Ar, Board.BeaconsByOwner);
    if (Ar.IsLoading())
    {
        // The grid holds places in the towers read before: it is made again for the towers just read.
        Board.TowerGrid.Build(Board.Towers);
    }
}

#include <algorithm>
#include <cmath>

int32 FBwAIBoard::CountBeaconsOf(const ABwPlayerState* const Owner) const
{
    for (const auto& [Player, Count] : BeaconsByOwner)
    {
        // A null Owner matches the first entry whose player is gone, since that weak pointer gives
        // null as well.
        if (Player.Get() == Owner)
        {
            return Count;
        }
    }
    return 0;
}

int32 FBwAIBoard::CountUnmerged(const FString& Name) const
{
    for (const auto& [Kind, Count] : UnmergedByName)
    {
        if (Kind.Equals(Name, ESearchCase::IgnoreCase))
        {
            return Count;
        }
    }
    return 0;
}

bool BwStandsInAnyBeam(const FVector& Spot, const float Footprint, const TArray<FBwBeaconBeam>& Beams,
                       const float Width)
{
    // Heights are dropped on both sides, so only the distance over the ground counts.
    const FVector Ground(Spot.X, Spot.Y, 0.0);
    // A beam 200 wide and a footprint of 50 give a reach of 150, and a spot exactly that far away
    // still counts as in the beam.
    const double Reach = static_cast<double>(Width) * 0.5 + static_cast<double>(Footprint);
    for (const FBwBeaconBeam& Beam : Beams)
    {
        const FVector Nearest = FMath::ClosestPointOnSegment(Ground, FVector(Beam.EndA.X, Beam.EndA.Y, 0.0),
                                                             FVector(Beam.EndB.X, Beam.EndB.Y, 0.0));
        if (FVector::Dist2D(Nearest, Ground) <= Reach)
        {
            return true;
        }
    }
    return false;
}

namespace BwAIBoardPrivate
{
// A cell is at least this wide, in cm, and the grid at most this many cells across either way.
constexpr double MinCell = 100.0;
constexpr double MostCellsAcross = 256.0;
constexpr size_t FewTowers = 24;

bool OverlapsOne(const FVector& Spot, const double Footprint, const FBwAIBoardTower& Tower)
{
    // Strictly nearer: footprints of 50 and 70 overlap at a distance of 119 but not at 120, so
    // towers may touch.
    return FVector::Dist2D(Spot, Tower.Location) < Footprint + static_cast<double>(Tower.Footprint);
}
} // namespace BwAIBoardPrivate

void FBwAIBoardTowerGrid::Build(const TArray<FBwAIBoardTower>& Towers)
{
    using namespace BwAIBoardPrivate;
    *this = FBwAIBoardTowerGrid();
    if (Towers.empty())
    {
        return;
    }
    double MinX = Towers[0].Location.X;
    double MinY = Towers[0].Location.Y;
    double MaxX = MinX;
    double MaxY = MinY;
    for (const FBwAIBoardTower& Tower : Towers)
    {
        MinX = std::min(MinX, Tower.Location.X);
        MaxX = std::max(MaxX, Tower.Location.X);
        MinY = std::min(MinY, Tower.Location.Y);
        MaxY = std::max(MaxY, Tower.Location.Y);
        MaxFootprint = std::max(MaxFootprint, static_cast<double>(Tower.Footprint));
    }
    const double Extent = std::max(MaxX - MinX, MaxY - MinY);
    if (!std::isfinite(Extent) || !std::isfinite(MaxFootprint))
    {
        // Nothing to bucket by: every test reads the whole list.
        *this = FBwAIBoardTowerGrid();
        return;
    }
    // A cell is as wide as the largest tower: a footprint of 80 gives cells of 160, and towers
    // spread over 51200 widen them to 200.
    Frame = FBwAICellFrame::Over(MinX, MinY, MaxX, MaxY, std::max(2.0 * MaxFootprint, MinCell), MostCellsAcross);
    Cells.resize(Frame.CellCount());
    for (int32 Index = 0; Index < static_cast<int32>(Towers.size()); ++Index)
    {
        const FVector& Location = Towers[static_cast<size_t>(Index)].Location;
        // A tower goes into the one cell under its centre, so Overlaps has to search wide enough
        // to allow for the largest footprint.
        Cells[Frame.IndexOf(Frame.ColumnOf(Location.X), Frame.RowOf(Location.Y))].push_back(Index);
    }
}

bool FBwAIBoardTowerGrid::Overlaps(const FVector& Spot, const double Footprint,
                                   const TArray<FBwAIBoardTower>& Towers) const
{
    using namespace BwAIBoardPrivate;
    // Every tower the spot can overlap stands within this reach of it along each axis; the slack covers rounding.
    const double Reach = (Footprint + MaxFootprint) * 1.001 + 1.0;
    // A few towers are read faster one after another than through the cells.
    if (Cells.empty() || Towers.size() <= FewTowers || !std::isfinite(Reach) || !std::isfinite(Spot.X) ||
        !std::isfinite(Spot.Y))
    {
        return std::any_of(Towers.begin(), Towers.end(),
                           [&Spot, Footprint](const FBwAIBoardTower& Tower)
                           { return OverlapsOne(Spot, Footprint, Tower); });
    }
    // A spot outside the frame is clamped to the edge cells. That may bring in towers too far
    // away, but OverlapsOne settles each of them.
    const int32 FirstColumn = Frame.ColumnOf(Spot.X - Reach);
    const int32 LastColumn = Frame.ColumnOf(Spot.X + Reach);
    const int32 FirstRow = Frame.RowOf(Spot.Y - Reach);
    const int32 LastRow = Frame.RowOf(Spot.Y + Reach);
    for (int32 Row = FirstRow; Row <= LastRow; ++Row)
    {
        for (int32 Column = FirstColumn; Column <= LastColumn; ++Column)
        {
            for (const int32 Index : Cells[Frame.IndexOf(Column, Row)])
            {
                if (OverlapsOne(Spot, Footprint, Towers[static_cast<size_t>(Index)]))
                {
                    return true;
                }
            }
        }
    }
    return false;
}

FBwAICellFrame FBwAICellFrame::Over(const double MinX, const double MinY, const double MaxX, const double MaxY,
                                    const double Cell, const double MostAcross)
{
    FBwAICellFrame Frame;
    Frame.MinX = MinX;
    Frame.MinY = MinY;
    Frame.Cell = std::max(Cell, std::max(MaxX - MinX, MaxY - MinY) / MostAcross);
    // The one added gives the far edge a cell: a box 250 wide with cells of 100 gets 3 columns,
    // and a single point gets 1.
    Frame.Width = static_cast<int32>((MaxX - MinX) / Frame.Cell) + 1;
    Frame.Height = static_cast<int32>((MaxY - MinY) / Frame.Cell) + 1;
    return Frame;
}

int32 FBwAICellFrame::ColumnOf(const double X) const
{
    // The clamp comes before the cast, since a double beyond the range of int32 has no defined
    // conversion. The frame must have at least one column; Overlaps turns to the plain list before
    // it would ask an empty one.
    return static_cast<int32>(std::clamp(std::floor((X - MinX) / Cell), 0.0, static_cast<double>(Width - 1)));
}

int32 FBwAICellFrame::RowOf(const double Y) const
{
    return static_cast<int32>(std::clamp(std::floor((Y - MinY) / Cell), 0.0, static_cast<double>(Height - 1)));
}
