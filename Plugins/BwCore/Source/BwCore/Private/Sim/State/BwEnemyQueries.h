#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/MathUtility.h"
#include "Math/Vector.h"
#include "Sim/State/BwSimState.h"

#include <algorithm>
#include <limits>
#include <type_traits>
#include <utility>

// The inner loops of the queries every attack makes: the enemy table read straight, the cells a range query takes
// from the enemy grid, and the gathering of the enemies in them that a caller's own test keeps (the test runs
// while the cells are walked, so that only the enemies kept are copied and put in order).

// How many records ahead of the one it tests a walk of a cell or a list of candidates asks for a record's first
// line: a test reads little else, and takes a few nanoseconds where the line may take a hundred.
inline constexpr size_t BwCellLookAhead = 12;

// FindEnemy for a run of look-ups that adds and purges no record: the table's place, size and base are read once,
// not again for every id.
class FBwEnemyLookup
{
public:
    explicit FBwEnemyLookup(const FBwSimState& InState)
        : State(InState), Table(InState.EnemyById.data()), TableSize(InState.EnemyById.size()),
          IdBase(InState.EnemyIdBase), bAllIndexed(InState.UnindexedEnemies == 0)
    {
    }

    const FBwSimEnemy* Find(const int32 EnemyId) const
    {
        // Below the base the difference wraps round to a slot far past the table.
        const uint64 Slot = static_cast<uint64>(static_cast<int64>(EnemyId) - IdBase);
        const FBwSimEnemy* const Indexed = Slot < TableSize ? Table[Slot] : nullptr;
        return Indexed || bAllIndexed ? Indexed : State.FindEnemy(EnemyId);
    }
    // Asks for the first line of the record, if there is one, ahead of a Find that reads it.
    void Prefetch(const int32 EnemyId) const
    {
        if (const FBwSimEnemy* const Enemy = Find(EnemyId))
        {
            FBwEnemyRecordPool::Prefetch(Enemy, 1);
        }
    }

private:
    const FBwSimState& State;
    const FBwSimEnemy* const* Table;
    uint64 TableSize;
    int64 IdBase;
    bool bAllIndexed;
};

// Whether one of the held enemies (the state's HeldIds) is one a radius search lists after the grid's: it can be
// hit where it is held, and the grid's walk, which takes only the living that are filed, did not find it. One let
// go but still listed is filed again, and found there.
inline bool BwIsHeldOffTheGrid(const FBwSimEnemy& Enemy)
{
    return FBwSimState::IsEnemyHittable(Enemy) && !(Enemy.IsAlive() && Enemy.GridCell != BwNoGridCell);
}

// At this radius or more a query takes every occupied cell.
inline constexpr float BwQueryEverywhereRadius = 1000000.0f;

// FMath::FloorToInt32 of the cell coordinate without a call into the maths library: truncated (saturating, NaN
// 0), then one less for a fraction below zero.
inline int32 BwGridCellOf(const double Coordinate)
{
    const double Cell = Coordinate / BwEnemyGridCellSize;
    const int32 Truncated = FMath::TruncToInt32(Cell);
    const bool bFractionBelowZero =
        Cell < static_cast<double>(Truncated) && Truncated != std::numeric_limits<int32>::min();
    return bFractionBelowZero ? Truncated - 1 : Truncated;
}

inline int64 BwMakeGridCellKey(const int32 CellX, const int32 CellY)
{
    return static_cast<int64>((static_cast<uint64>(static_cast<uint32>(CellX)) << 32) |
                              static_cast<uint64>(static_cast<uint32>(CellY)));
}

// Calls VisitCell with every occupied cell of the cells MinX to MaxX across and MinY to MaxY up, each once: the
// square a query takes, when it holds no more cells than are occupied.
template <class TVisitCell>
void BwVisitGridBoxCells(const FBwSimState& State, const int32 MinX, const int32 MinY, const int32 MaxX,
                         const int32 MaxY, TVisitCell&& VisitCell)
{
    // Inside the grid's window the cells are read straight from its slots, column by column as below.
    size_t ColumnStride = 0;
    if (const FBwEnemyGridCell* const* Column = State.FindGridWindowBlock(MinX, MinY, MaxX, MaxY, ColumnStride))
    {
        const size_t Rows = static_cast<size_t>(static_cast<int64>(MaxY) - MinY + 1);
        for (int64 CellX = MinX; CellX <= MaxX; ++CellX, Column += ColumnStride)
        {
            for (size_t Row = 0; Row < Rows; ++Row)
            {
                if (const FBwEnemyGridCell* const Cell = Column[Row])
                {
                    VisitCell(*Cell);
                }
            }
        }
        return;
    }
    // Wide counters: a point far off the board saturates its cell at the int32 limit, which a narrow one could
    // never step past.
    for (int64 CellX = MinX; CellX <= MaxX; ++CellX)
    {
        for (int64 CellY = MinY; CellY <= MaxY; ++CellY)
        {
            if (const FBwEnemyGridCell* const Cell =
                    State.FindGridCell(static_cast<int32>(CellX), static_cast<int32>(CellY)))
            {
                VisitCell(*Cell);
            }
        }
    }
}

// Calls VisitCell with every occupied cell that the square round the circle touches, or of every
// occupied cell when the radius reaches everywhere or the square holds more cells than are occupied; cells in no
// fixed order, each once.
template <class TVisitCell>
void BwVisitGridCells(const FBwSimState& State, const FVector& Point, const float Radius, TVisitCell&& VisitCell)
{
    const FBwEnemyGrid& Grid = State.EnemyGrid;
    const auto VisitEveryCell = [&Grid, &VisitCell]()
    {
        for (const auto& [CellKey, Cell] : Grid)
        {
            VisitCell(Cell);
        }
    };
    if (Radius >= BwQueryEverywhereRadius)
    {
        VisitEveryCell();
        return;
    }
    const int32 MinX = BwGridCellOf(Point.X - Radius);
    const int32 MaxX = BwGridCellOf(Point.X + Radius);
    const int32 MinY = BwGridCellOf(Point.Y - Radius);
    const int32 MaxY = BwGridCellOf(Point.Y + Radius);
    const int64 RangeCells = (static_cast<int64>(MaxX) - MinX + 1) * (static_cast<int64>(MaxY) - MinY + 1);
    if (static_cast<int64>(Grid.size()) < RangeCells)
    {
        VisitEveryCell();
        return;
    }
    BwVisitGridBoxCells(State, MinX, MinY, MaxX, MaxY, VisitCell);
}

// Calls Visit(Enemy) for every record of the cell in order, asking for the records ahead as it goes.
template <class TVisit>
[[gnu::always_inline]] inline void BwVisitCellRecords(const FBwEnemyGridCell& Cell, TVisit&& Visit)
{
    const FBwSimEnemy* const* const Records = Cell.Records.data();
    const size_t Count = Cell.Records.size();
    // Two loops, so that the one most records pass through tests nothing but its end. A cell whose records stand
    // one after another needs no asking.
    const bool bScattered =
        Count > BwCellLookAhead && !FBwEnemyRecordPool::AreConsecutive(Records[0], Records[Count - 1], Count);
    const size_t Asking = bScattered ? Count - BwCellLookAhead : 0;
    size_t Index = 0;
    for (; Index < Asking; ++Index)
    {
        FBwEnemyRecordPool::Prefetch(Records[Index + BwCellLookAhead], 1);
        Visit(*Records[Index]);
    }
    for (; Index < Count; ++Index)
    {
        Visit(*Records[Index]);
    }
}

// The cell walks' visits of one record, as objects rather than lambdas so that they can be marked to be inlined
// into the walk in a form every compiler takes: the walk's tests then keep their values in registers.
template <class TVisit>
struct FBwVisitRecordById
{
    TVisit& Visit;
    [[gnu::always_inline]] void operator()(const FBwSimEnemy& Enemy) const { Visit(Enemy.Id, Enemy); }
};
template <class TKeep>
struct FBwKeepRecordId
{
    const TKeep& Keep;
    TArray<int32>& OutIds;
    [[gnu::always_inline]] void operator()(const FBwSimEnemy& Enemy) const
    {
        if (Keep(Enemy))
        {
            OutIds.push_back(Enemy.Id);
        }
    }
};

// Calls Visit(EnemyId, Enemy) for every enemy filed in the cells a query of the radius takes, cell by cell in
// no set order. Returns how many ids the cells held (what QueryEnemies would have listed).
template <class TVisit>
int64 BwVisitGridEnemies(const FBwSimState& State, const FVector& Point, const float Radius, TVisit&& Visit)
{
    int64 Scanned = 0;
    BwVisitGridCells(State, Point, Radius,
                     [&](const FBwEnemyGridCell& Cell)
                     {
                         Scanned += static_cast<int64>(Cell.Ids.size());
                         // Each id's record is filed beside it (a record stays until its enemy leaves the grid),
                         // so no id is looked up.
                         BwVisitCellRecords(Cell, FBwVisitRecordById<TVisit>{Visit});
                     });
    return Scanned;
}

// BwVisitGridEnemies for a visit that keeps no enemy standing beyond the radius: where the walk would take every
// occupied cell (the grid holds fewer than the square round the circle), a cell outside the square is passed over
// unread, as the walk of the square's own cells would pass it, and only its ids are counted. Returns the same count.
template <class TVisit>
int64 BwVisitGridEnemiesWithin(const FBwSimState& State, const FVector& Point, const float Radius, TVisit&& Visit)
{
    const FBwEnemyGrid& Grid = State.EnemyGrid;
    const int32 MinX = BwGridCellOf(Point.X - Radius);
    const int32 MaxX = BwGridCellOf(Point.X + Radius);
    const int32 MinY = BwGridCellOf(Point.Y - Radius);
    const int32 MaxY = BwGridCellOf(Point.Y + Radius);
    const int64 RangeCells = (static_cast<int64>(MaxX) - MinX + 1) * (static_cast<int64>(MaxY) - MinY + 1);
    if (Radius >= BwQueryEverywhereRadius)
    {
        return BwVisitGridEnemies(State, Point, Radius, std::forward<TVisit>(Visit));
    }
    int64 Scanned = 0;
    if (static_cast<int64>(Grid.size()) >= RangeCells)
    {
        // The square's own cells, from the bounds already worked out.
        BwVisitGridBoxCells(State, MinX, MinY, MaxX, MaxY,
                            [&](const FBwEnemyGridCell& Cell)
                            {
                                Scanned += static_cast<int64>(Cell.Ids.size());
                                BwVisitCellRecords(Cell, FBwVisitRecordById<TVisit>{Visit});
                            });
        return Scanned;
    }
    for (const auto& [CellKey, Cell] : Grid)
    {
        Scanned += static_cast<int64>(Cell.Ids.size());
        // The key holds x in its high half and y in its low one.
        const int32 CellX = static_cast<int32>(static_cast<uint32>(static_cast<uint64>(CellKey) >> 32));
        const int32 CellY = static_cast<int32>(static_cast<uint32>(static_cast<uint64>(CellKey)));
        if (CellX >= MinX && CellX <= MaxX && CellY >= MinY && CellY <= MaxY)
        {
            BwVisitCellRecords(Cell, FBwVisitRecordById<TVisit>{Visit});
        }
    }
    return Scanned;
}

// The most ascending runs BwMergeAscendingRuns merges; a list of more is sorted whole.
inline constexpr size_t BwMaxMergedRuns = 16;

// Puts Ids[First, RunEnds[Runs - 1]) in ascending order, given that each run [RunEnds[k - 1], RunEnds[k]) (the
// first from First) is ascending already: each run is merged into the runs before it, from the first place it
// reaches back to. Allocates nothing.
void BwMergeAscendingRuns(TArray<int32>& Ids, size_t First, const size_t* RunEnds, size_t Runs);

// What BwGatherGridEnemies keeps of the runs of ids its cells give.
struct FBwGatheredRuns
{
    size_t First = 0;
    size_t Ends[BwMaxMergedRuns];
    size_t Count = 0;
    bool bInOrder = true;
    int64 Scanned = 0;
};

// One cell's part of BwGatherGridEnemies, inlined at each place the cell walk visits a cell from.
template <class TKeep>
[[gnu::always_inline]] inline void BwGatherGridCell(const FBwEnemyGridCell& Cell, TKeep& Keep, TArray<int32>& OutIds,
                                                    FBwGatheredRuns& Runs)
{
    Runs.Scanned += static_cast<int64>(Cell.Ids.size());
    const size_t RunStart = OutIds.size();
    // A copy of the test of its own, which the list's writes can't touch, keeps what it holds in registers.
    const std::remove_cvref_t<TKeep> LocalKeep = Keep;
    // Each id's record is filed beside it, so no id is looked up.
    BwVisitCellRecords(Cell, FBwKeepRecordId<std::remove_cvref_t<TKeep>>{LocalKeep, OutIds});
    if (OutIds.size() == RunStart)
    {
        return;
    }
    if (RunStart > Runs.First && OutIds[RunStart] < OutIds[RunStart - 1])
    {
        Runs.bInOrder = false;
    }
    if (Runs.Count < BwMaxMergedRuns)
    {
        Runs.Ends[Runs.Count] = OutIds.size();
    }
    ++Runs.Count;
}

// Appends to OutIds, ascending, the ids of the grid's enemies in the cells a query of the radius takes that pass
// Keep(Enemy), a test that changes nothing and is cheap to copy: the same list as QueryEnemies filtered in order,
// without sorting what the test turns away. Returns how many ids the cells held.
template <class TKeep>
int64 BwGatherGridEnemies(const FBwSimState& State, const FVector& Point, const float Radius, TKeep&& Keep,
                          TArray<int32>& OutIds)
{
    // A cell's ids are ascending, so the ones kept from it are too: the list is in order when every cell's run
    // starts above the last run's end, and otherwise the runs are merged rather than sorted.
    FBwGatheredRuns Runs;
    Runs.First = OutIds.size();
    BwVisitGridCells(State, Point, Radius,
                     [&](const FBwEnemyGridCell& Cell) { BwGatherGridCell(Cell, Keep, OutIds, Runs); });
    if (!Runs.bInOrder)
    {
        if (Runs.Count <= BwMaxMergedRuns)
        {
            BwMergeAscendingRuns(OutIds, Runs.First, Runs.Ends, Runs.Count);
        }
        else
        {
            std::sort(OutIds.begin() + static_cast<std::ptrdiff_t>(Runs.First), OutIds.end());
        }
    }
    return Runs.Scanned;
}
