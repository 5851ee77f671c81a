/*
 * Keeps a grid of walkable cells, goal cells and round blockers, finds the cheapest way from a
 * point to a goal, and tells whether blockers cut the point off. SetCell, MarkCell, AddBlocker and
 * RemoveBlocker edit the grid and raise bDirty; Rebuild then spreads a distance field outward from
 * the goals and clears the flag. FindPath and IsWalledOffAt read that field as last built, so
 * Rebuild has to follow the edits. Blocked cells stay passable at the extra cost BlockedCost, so a
 * walled-off point shows as a large distance.
 */
#include "Sim/Movement/BwGroundGrid.h"

#include "BwLog.h"
#include "Math/MathUtility.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>
#include <utility>

namespace BwGroundGridPrivate
{
// The eight neighbours in the fixed order that both the cost field and the ways use: sides first.
constexpr int32 NeighbourCount = 8;
constexpr int32 NeighbourDx[NeighbourCount] = {1, 0, -1, 0, 1, -1, -1, 1};
constexpr int32 NeighbourDy[NeighbourCount] = {0, 1, 0, -1, 1, 1, -1, -1};

// Relies on the table order: index 3 (0, -1) is the last side and index 4 (1, 1) the first
// diagonal.
int32 StepCost(const int32 Neighbour)
{
    return Neighbour < 4 ? FBwGroundGrid::StraightStepCost : FBwGroundGrid::DiagonalStepCost;
}

// Sums in 64 bits and clamps to MaxCost, so piled-up blocker penalties cannot wrap into a negative
// distance that would look cheap.
int32 AddCapped(const int64 A, const int64 B)
{
    return static_cast<int32>(FMath::Min<int64>(A + B, FBwGroundGrid::MaxCost));
}

// A clear line keeps this share of a cell to each side, and samples four times a cell.
constexpr double ClearLineSideShare = 1.0 / 3.0;
constexpr double ClearLineSamplesPerCell = 4.0;
constexpr double MinLineLength = 1.0e-4;
} // namespace BwGroundGridPrivate

// ---- Set-up

void FBwGroundGrid::Init(const FVector2D& InOrigin, const int32 InWidth, const int32 InHeight, const float InCellSize)
{
    Origin = InOrigin;
    Width = FMath::Max(InWidth, 0);
    Height = FMath::Max(InHeight, 0);
    // The product needs 64 bits: 100000 by 100000 cells is 10,000,000,000, more than an int32
    // holds.
    if (static_cast<int64>(Width) * Height > MaxCells)
    {
        UE_LOG(LogBwCore, Warning, "Ground grid of %d by %d cells is too large: it stays empty.", Width, Height);
        Width = 0;
        Height = 0;
    }
    // Written so that NaN falls back to 1 as well, since it fails the comparison. CellCoordinate
    // divides by this value.
    CellSize = InCellSize >= 1.0f ? InCellSize : 1.0f;
    const size_t CellCount = static_cast<size_t>(Width) * static_cast<size_t>(Height);
    // Cells start unwalkable and without goals, so no way exists until SetCell and MarkCell have
    // run and the field is rebuilt.
    Walkable.assign(CellCount, 0);
    Goals.assign(CellCount, 0);
    BlockerCount.assign(CellCount, 0);
    Distance.assign(CellCount, Unreached);
    Blockers.clear();
    bDirty = true;
}

void FBwGroundGrid::SetCell(const FIntPoint& Cell, const uint8 Value)
{
    if (!IsInside(Cell))
    {
        return;
    }
    Walkable[static_cast<size_t>(IndexOf(Cell))] = Value;
    bDirty = true;
}

// A goal on an unwalkable cell is stored, but Rebuild starts from it only if the cell is walkable
// by then.
void FBwGroundGrid::MarkCell(const FIntPoint& Cell)
{
    if (!IsInside(Cell))
    {
        return;
    }
    Goals[static_cast<size_t>(IndexOf(Cell))] = 1;
    bDirty = true;
}

FVector2D FBwGroundGrid::CellCenter(const FIntPoint& Cell) const
{
    return Origin + FVector2D(Cell.X + 0.5, Cell.Y + 0.5) * static_cast<double>(CellSize);
}

FIntPoint FBwGroundGrid::CellOf(const FVector2D& Point) const
{
    return FIntPoint(CellCoordinate(Point.X, Origin.X), CellCoordinate(Point.Y, Origin.Y));
}

int32 FBwGroundGrid::CellCoordinate(const double Coordinate, const double OriginCoordinate) const
{
    // Floor, not truncation: with cells of 10, a point 5 left of the origin gives floor(-0.5) =
    // -1, which is outside, while truncation would put it in column 0.
    const double Cells = std::floor((Coordinate - OriginCoordinate) / static_cast<double>(CellSize));
    // Far-off points saturate; NaN lies far outside too rather than in cell 0.
    return std::isnan(Cells) ? std::numeric_limits<int32>::min() : FMath::TruncToInt32(Cells);
}

void FBwGroundGrid::Rebuild()
{
    using namespace BwGroundGridPrivate;
    using FEntry = std::pair<int32, int32>;
    // Dijkstra's search from all goals at once. std::greater makes the queue hand out the cheapest
    // entry first, and the lower index among equal costs.
    std::priority_queue<FEntry, TArray<FEntry>, std::greater<FEntry>> Open;

    std::fill(Distance.begin(), Distance.end(), Unreached);
    for (size_t Index = 0; Index < Distance.size(); ++Index)
    {
        if (Goals[Index] != 0 && Walkable[Index] != 0)
        {
            Distance[Index] = 0;
            Open.emplace(0, static_cast<int32>(Index));
        }
    }
    while (!Open.empty())
    {
        const auto [Cost, Index] = Open.top();
        Open.pop();
        // A cell is queued again whenever a cheaper way to it turns up. Only the entry that
        // matches its current distance is expanded; the older ones are stale.
        if (Cost != Distance[static_cast<size_t>(Index)])
        {
            continue;
        }
        // The way toward the goal enters this cell, so its blocker is paid by every cell stepping into it.
        const int32 Penalty = GetBlockedCost(Index);
        const FIntPoint Cell = CellOfIndex(Index);
        for (int32 Neighbour = 0; Neighbour < NeighbourCount; ++Neighbour)
        {
            const FIntPoint From(Cell.X + NeighbourDx[Neighbour], Cell.Y + NeighbourDy[Neighbour]);
            // The search runs away from the goal but walkers go toward it, so the step tested is
            // the reverse one, from the neighbour into this cell.
            if (!IsWalkable(From) || !CanStep(From, -NeighbourDx[Neighbour], -NeighbourDy[Neighbour]))
            {
                continue;
            }
            // In a corridor one cell wide with a goal, a blocked cell and an outer cell in a row,
            // the blocked cell gets one straight step and the outer cell two straight steps plus
            // BlockedCost.
            const int32 Candidate = AddCapped(Penalty, AddCapped(Cost, StepCost(Neighbour)));
            int32& Known = Distance[static_cast<size_t>(IndexOf(From))];
            if (Candidate < Known)
            {
                Known = Candidate;
                Open.emplace(Candidate, IndexOf(From));
            }
        }
    }
    bDirty = false;
}

// ---- Blockers

void FBwGroundGrid::AddBlocker(const uint64 Key, const FVector2D& Location, const float Radius)
{
    // Adding under a key in use replaces the old blocker. Its counts must go first, or they would
    // stay on cells that no stored blocker accounts for.
    RemoveBlocker(Key);
    FBwGroundBlocker Blocker;
    Blocker.Location = Location;
    Blocker.Radius = Radius;
    Blocker.Cells = GetCellsInCircle(Location, Radius);
    for (const int32 Index : Blocker.Cells)
    {
        // A count rather than a flag lets circles overlap: a cell under two blockers drops from 2
        // to 1 when one leaves, and stays blocked.
        ++BlockerCount[static_cast<size_t>(Index)];
    }
    Blockers.emplace(Key, std::move(Blocker));
    bDirty = true;
}

void FBwGroundGrid::RemoveBlocker(const uint64 Key)
{
    const auto Found = Blockers.find(Key);
    if (Found == Blockers.end())
    {
        return;
    }
    // Uses the cell list stored by AddBlocker, so each decrement matches an earlier increment.
    for (const int32 Index : Found->second.Cells)
    {
        --BlockerCount[static_cast<size_t>(Index)];
    }
    Blockers.erase(Found);
    bDirty = true;
}

// A cell is covered when its centre lies in the circle, edge included. With cells of 10, a radius
// of 3 around a corner shared by four cells covers none, as their centres are about 7.07 away. A
// circle wholly off the grid leaves a lower bound above its upper one, so the loops do not run.
TArray<int32> FBwGroundGrid::GetCellsInCircle(const FVector2D& Location, const float Radius) const
{
    TArray<int32> Cells;
    // A negative (or NaN) radius covers nothing, rather than the cell under its centre.
    if (!(Radius >= 0.0f))
    {
        return Cells;
    }
    const double Reach = static_cast<double>(Radius);
    const int32 MinRow = FMath::Max(CellCoordinate(Location.Y - Reach, Origin.Y), 0);
    const int32 MaxRow = FMath::Min(CellCoordinate(Location.Y + Reach, Origin.Y), Height - 1);
    const int32 MinColumn = FMath::Max(CellCoordinate(Location.X - Reach, Origin.X), 0);
    const int32 MaxColumn = FMath::Min(CellCoordinate(Location.X + Reach, Origin.X), Width - 1);
    const double ReachSquared = Reach * Reach;
    for (int32 Row = MinRow; Row <= MaxRow; ++Row)
    {
        for (int32 Column = MinColumn; Column <= MaxColumn; ++Column)
        {
            const FIntPoint Cell(Column, Row);
            if (FVector2D::DistSquared(Location, CellCenter(Cell)) <= ReachSquared)
            {
                Cells.push_back(IndexOf(Cell));
            }
        }
    }
    return Cells;
}

uint64 FBwGroundGrid::FindBlockerAt(const FIntPoint& Cell) const
{
    if (!IsCellSet(Cell))
    {
        return 0;
    }
    const int32 Index = IndexOf(Cell);
    // The map is ordered by key, so the first blocker found holds the smallest key.
    for (const auto& [Key, Blocker] : Blockers)
    {
        // The binary search needs Cells in ascending order, which rests on GetCellsInCircle
        // collecting them row by row and column by column.
        if (std::binary_search(Blocker.Cells.begin(), Blocker.Cells.end(), Index))
        {
            return Key;
        }
    }
    return 0;
}

// ---- Queries

bool FBwGroundGrid::IsInside(const FIntPoint& Cell) const
{
    return Cell.X >= 0 && Cell.X < Width && Cell.Y >= 0 && Cell.Y < Height;
}

bool FBwGroundGrid::IsWalkable(const FIntPoint& Cell) const
{
    return IsInside(Cell) && Walkable[static_cast<size_t>(IndexOf(Cell))] != 0;
}

bool FBwGroundGrid::IsCellSet(const FIntPoint& Cell) const
{
    return IsInside(Cell) && BlockerCount[static_cast<size_t>(IndexOf(Cell))] != 0;
}

bool FBwGroundGrid::IsOpen(const FIntPoint& Cell) const
{
    return IsWalkable(Cell) && BlockerCount[static_cast<size_t>(IndexOf(Cell))] == 0;
}

int32 FBwGroundGrid::GetBlockedCost(const int32 Index) const
{
    const bool bInside = Index >= 0 && static_cast<size_t>(Index) < BlockerCount.size();
    return bInside && BlockerCount[static_cast<size_t>(Index)] != 0 ? BlockedCost : 0;
}

// A step into a blocked cell is allowed, since blockers are handled by cost. A diagonal also needs
// both cells beside it open, so no way cuts a corner: from (2, 2) to (3, 3), both (3, 2) and (2,
// 3) must be open.
bool FBwGroundGrid::CanStep(const FIntPoint& Cell, const int32 Dx, const int32 Dy) const
{
    // Steps are between neighbours on the grid; from outside there is none.
    if (!IsInside(Cell) || Dx < -1 || Dx > 1 || Dy < -1 || Dy > 1)
    {
        return false;
    }
    if (!IsWalkable(FIntPoint(Cell.X + Dx, Cell.Y + Dy)))
    {
        return false;
    }
    const bool bDiagonal = Dx != 0 && Dy != 0;
    return !bDiagonal || (IsOpen(FIntPoint(Cell.X + Dx, Cell.Y)) && IsOpen(FIntPoint(Cell.X, Cell.Y + Dy)));
}

// Takes the point's own cell if open, else searches square rings around it. The first ring with an
// open cell wins, and within it the centre nearest to the point. Returns -1 when nothing walkable
// is found, also for a point farther off the grid than the rings reach.
int32 FBwGroundGrid::FindCellIndex(const FVector2D& Point) const
{
    const FIntPoint Own = CellOf(Point);
    if (IsOpen(Own))
    {
        return IndexOf(Own);
    }
    int32 FirstBlocked = -1;
    const int32 RingCount = FMath::Max(Width, Height);
    // 64 bits, because a NaN point puts Own at the lowest int32, where subtracting Ring would
    // overflow.
    for (int64 Ring = 1; Ring <= RingCount; ++Ring)
    {
        int32 Best = -1;
        double BestDistanceSquared = 0.0;
        const auto Visit = [&](const int64 Column, const int64 Row)
        {
            if (Column < 0 || Column >= Width || Row < 0 || Row >= Height)
            {
                return;
            }
            const FIntPoint Cell(static_cast<int32>(Column), static_cast<int32>(Row));
            if (!IsWalkable(Cell))
            {
                return;
            }
            if (!IsOpen(Cell))
            {
                FirstBlocked = FirstBlocked < 0 ? IndexOf(Cell) : FirstBlocked;
                return;
            }
            const double DistanceSquared = FVector2D::DistSquared(CellCenter(Cell), Point);
            // The strict comparison leaves a tie with the cell visited first, so the result is
            // repeatable.
            if (Best < 0 || DistanceSquared < BestDistanceSquared)
            {
                Best = IndexOf(Cell);
                BestDistanceSquared = DistanceSquared;
            }
        };
        // The ring row by row from the lowest, each row from the lowest column; only its part on the grid.
        const int64 Top = int64{Own.Y} - Ring;
        const int64 Bottom = int64{Own.Y} + Ring;
        const int64 Left = int64{Own.X} - Ring;
        const int64 Right = int64{Own.X} + Ring;
        for (int64 Row = FMath::Max<int64>(Top, 0); Row <= FMath::Min<int64>(Bottom, Height - 1); ++Row)
        {
            if (Row == Top || Row == Bottom)
            {
                for (int64 Column = FMath::Max<int64>(Left, 0); Column <= FMath::Min<int64>(Right, Width - 1); ++Column)
                {
                    Visit(Column, Row);
                }
            }
            else
            {
                Visit(Left, Row);
                Visit(Right, Row);
            }
        }
        if (Best >= 0)
        {
            return Best;
        }
    }
    // With no open cell in reach, a walkable but blocked cell still serves as start: the own cell
    // first, then the first one met in the rings.
    return IsWalkable(Own) ? IndexOf(Own) : FirstBlocked;
}

bool FBwGroundGrid::HasClearLine(const FVector2D& From, const FVector2D& To, const bool bIgnoreBlockers) const
{
    using namespace BwGroundGridPrivate;
    const FVector2D Line = To - From;
    const double Length = Line.Size();
    const double Cell = static_cast<double>(CellSize);
    // A line of almost no length has no direction to divide out, so all three tracks fall on the
    // same points.
    const FVector2D Side =
        Length > MinLineLength ? FVector2D(-Line.Y, Line.X) / Length * (Cell * ClearLineSideShare) : FVector2D();
    // With cells of 100 and a line of 250, the spacing is 25: 10 samples, so 11 points with both
    // ends. The minimum of 1 avoids dividing by zero below.
    const int64 Samples = FMath::Max<int64>(1, FMath::CeilToInt64(Length / (Cell / ClearLineSamplesPerCell)));
    const auto IsClear = [this, bIgnoreBlockers](const FVector2D& Point)
    {
        const FIntPoint Under = CellOf(Point);
        return bIgnoreBlockers ? IsWalkable(Under) : IsOpen(Under);
    };
    for (int64 Sample = 0; Sample <= Samples; ++Sample)
    {
        const FVector2D Point = From + Line * (static_cast<double>(Sample) / static_cast<double>(Samples));
        if (!IsClear(Point) || !IsClear(Point + Side) || !IsClear(Point - Side))
        {
            return false;
        }
    }
    return true;
}

TArray<FVector2D> FBwGroundGrid::FindPath(const FVector2D& Point) const
{
    using namespace BwGroundGridPrivate;
    const int32 Start = FindCellIndex(Point);
    if (Start < 0 || Distance[static_cast<size_t>(Start)] == Unreached)
    {
        return {};
    }
    TArray<FVector2D> Raw{Point, CellCenter(CellOfIndex(Start))};

    int32 Current = Start;
    // Bounds the walk: where distances have reached MaxCost, neighbours can tie and the walk could
    // circle.
    const int64 MaxSteps = static_cast<int64>(Width) * Height;
    for (int64 Step = 0; Step < MaxSteps && Distance[static_cast<size_t>(Current)] > 0; ++Step)
    {
        const FIntPoint Cell = CellOfIndex(Current);
        int32 Best = Distance[static_cast<size_t>(Current)];
        int32 Taken = -1;
        for (int32 Neighbour = 0; Neighbour < NeighbourCount; ++Neighbour)
        {
            if (!CanStep(Cell, NeighbourDx[Neighbour], NeighbourDy[Neighbour]))
            {
                continue;
            }
            const int32 Next = IndexOf(FIntPoint(Cell.X + NeighbourDx[Neighbour], Cell.Y + NeighbourDy[Neighbour]));
            const int32 NextDistance = Distance[static_cast<size_t>(Next)];
            if (NextDistance == Unreached)
            {
                continue;
            }
            const int32 Cost = AddCapped(AddCapped(StepCost(Neighbour), NextDistance), GetBlockedCost(Next));
            // In an up-to-date field the best neighbour costs exactly the current distance, so the
            // first equal one must be accepted or the walk would stop at once. Later ties keep
            // that first choice.
            if (Cost < Best || (Cost == Best && Taken < 0))
            {
                Best = Cost;
                Taken = Next;
            }
        }
        if (Taken < 0)
        {
            break;
        }
        Current = Taken;
        Raw.push_back(CellCenter(CellOfIndex(Current)));
    }

    // Pulled tight: a point stays only where the line past it would leave the open ground.
    TArray<FVector2D> Way{Raw.front()};
    // For raw points A, B, C, D with A to C clear but A to D not, B is dropped and C kept, giving
    // A, C, D.
    for (size_t Index = 1; Index + 1 < Raw.size(); ++Index)
    {
        if (!HasClearLine(Way.back(), Raw[Index + 1], false))
        {
            Way.push_back(Raw[Index]);
        }
    }
    Way.push_back(Raw.back());
    return Way;
}

int32 FBwGroundGrid::CountCutOffPoints(const TArray<FVector2D>& Points) const
{
    int32 CutOff = 0;
    for (const FVector2D& Point : Points)
    {
        CutOff += IsWalledOffAt(Point) ? 1 : 0;
    }
    return CutOff;
}

FBwWallOffReport FBwGroundGrid::PreviewWallOff(const TArray<FVector2D>& Probes, const TArray<int32>& TowerIdsAway,
                                               const TArray<FBwGroundBlocker>& Candidates) const
{
    TArray<uint64> Away;
    for (const int32 TowerId : TowerIdsAway)
    {
        // Must come before the cast, which would turn -1 into the largest uint64 key.
        if (TowerId > 0)
        {
            Away.push_back(static_cast<uint64>(TowerId));
        }
    }
    TArray<FBwPlannedSpot> Spots;
    for (const FBwGroundBlocker& Candidate : Candidates)
    {
        Spots.push_back({Candidate.Location, Candidate.Radius});
    }
    const FBwWallOffCheck Check = TestWallOff(Spots, Away, Probes);
    return FBwWallOffReport{Check.Probes, Check.CutOffBefore, Check.CutOffAfter};
}

// Counts a point as walled off when it has no start cell, or when its distance reaches
// BlockedCost, as it does once the cheapest way has to enter a blocked cell. A blocker on the
// start cell itself adds nothing.
bool FBwGroundGrid::IsWalledOffAt(const FVector2D& Point) const
{
    const int32 Start = FindCellIndex(Point);
    return Start < 0 || Distance[static_cast<size_t>(Start)] >= BlockedCost;
}
