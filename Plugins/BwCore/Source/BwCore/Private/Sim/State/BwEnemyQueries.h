#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/MathUtility.h"
#include "Math/Vector.h"
#include "Sim/State/BwSimState.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    // Whether every record is in the table, so that FindIndexed answers as Find does.
    bool IsAllIndexed() const { return bAllIndexed; }
    // Find while IsAllIndexed: the table alone.
    const FBwSimEnemy* FindIndexed(const int32 EnemyId) const
    {
        const uint64 Slot = static_cast<uint64>(static_cast<int64>(EnemyId) - IdBase);
        return Slot < TableSize ? Table[Slot] : nullptr;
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

// The cells of the square a query takes: MinX to MaxX across and MinY to MaxY up, each bound the BwGridCellOf of
// the point's coordinate less or plus the radius.
struct FBwGridCellBox
{
    int32 MinX = 0;
    int32 MinY = 0;
    int32 MaxX = 0;
    int32 MaxY = 0;

    int64 CountCells() const { return (static_cast<int64>(MaxX) - MinX + 1) * (static_cast<int64>(MaxY) - MinY + 1); }
    bool Holds(const int32 CellX, const int32 CellY) const
    {
        return CellX >= MinX && CellX <= MaxX && CellY >= MinY && CellY <= MaxY;
    }
};

#if defined(__SSE2__)
// BwGridCellOf of both quotients at once, in the two low lanes: NaN made 0 and the rest held to the int32 range,
// inside which truncation is exact and a bound gives what the saturating one does; then one less for a fraction
// below zero, which the low bound (truncated to itself) never has.
inline __m128i BwGridCellsOfQuotients(const __m128d Quotients)
{
    const __m128d Ordered = _mm_and_pd(Quotients, _mm_cmpord_pd(Quotients, Quotients));
    const __m128d Held =
        _mm_min_pd(_mm_max_pd(Ordered, _mm_set1_pd(static_cast<double>(std::numeric_limits<int32>::min()))),
                   _mm_set1_pd(static_cast<double>(std::numeric_limits<int32>::max())));
    const __m128i Truncated = _mm_cvttpd_epi32(Held);
    // A lane below its truncation is all ones, -1 in both its halves: the even halves line up with the cells.
    const __m128d Below = _mm_cmplt_pd(Held, _mm_cvtepi32_pd(Truncated));
    return _mm_add_epi32(Truncated, _mm_shuffle_epi32(_mm_castpd_si128(Below), _MM_SHUFFLE(3, 3, 2, 0)));
}
#endif

// The square of cells round the circle, every query's first sums: x and y side by side where the vector unit
// takes both, with the same differences and quotients as BwGridCellOf's of each.
inline FBwGridCellBox BwGridCellBoxOf(const FVector& Point, const float Radius)
{
    FBwGridCellBox Box;
#if defined(__SSE2__)
    static_assert(offsetof(FVector, Y) == offsetof(FVector, X) + sizeof(double));
    static_assert(offsetof(FBwGridCellBox, MinY) == offsetof(FBwGridCellBox, MinX) + sizeof(int32) &&
                  offsetof(FBwGridCellBox, MaxX) == offsetof(FBwGridCellBox, MinX) + 2 * sizeof(int32) &&
                  offsetof(FBwGridCellBox, MaxY) == offsetof(FBwGridCellBox, MinX) + 3 * sizeof(int32));
    const __m128d At = _mm_loadu_pd(&Point.X);
    const __m128d Reach = _mm_set1_pd(static_cast<double>(Radius));
    const __m128d Side = _mm_set1_pd(BwEnemyGridCellSize);
    const __m128i Low = BwGridCellsOfQuotients(_mm_div_pd(_mm_sub_pd(At, Reach), Side));
    const __m128i High = BwGridCellsOfQuotients(_mm_div_pd(_mm_add_pd(At, Reach), Side));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&Box.MinX), _mm_unpacklo_epi64(Low, High));
#else
    Box.MinX = BwGridCellOf(Point.X - Radius);
    Box.MinY = BwGridCellOf(Point.Y - Radius);
    Box.MaxX = BwGridCellOf(Point.X + Radius);
    Box.MaxY = BwGridCellOf(Point.Y + Radius);
#endif
    return Box;
}

// Calls VisitCell with every occupied cell of the box, each once, column by column: the square a query takes,
// when it holds no more cells than are occupied.
template <class TVisitCell>
void BwVisitGridBoxCells(const FBwSimState& State, const FBwGridCellBox& Box, TVisitCell&& VisitCell)
{
    int64 MinX = Box.MinX;
    int64 MinY = Box.MinY;
    int64 MaxX = Box.MaxX;
    int64 MaxY = Box.MaxY;
    // A square the wrong way round (a negative radius) holds no cell; the block's row count would wrap on it.
    if (MinX > MaxX || MinY > MaxY)
    {
        return;
    }
    // Inside the grid's window the cells are read straight from its slots. A square the window holds whole is
    // what narrowing would leave it, so it is looked up first, and narrowed only when it is not held.
    size_t ColumnStride = 0;
    const FBwEnemyGridCell* const* Column = State.FindGridWindowBlock(MinX, MinY, MaxX, MaxY, ColumnStride);
    if (!Column)
    {
        if (!State.NarrowToGridWindow(MinX, MinY, MaxX, MaxY))
        {
            return;
        }
        Column = State.FindGridWindowBlock(MinX, MinY, MaxX, MaxY, ColumnStride);
    }
    if (Column)
    {
        const size_t Rows = static_cast<size_t>(MaxY - MinY + 1);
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
    const FBwGridCellBox Box = BwGridCellBoxOf(Point, Radius);
    if (static_cast<int64>(Grid.size()) < Box.CountCells())
    {
        VisitEveryCell();
        return;
    }
    BwVisitGridBoxCells(State, Box, VisitCell);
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

// FBwSimEnemy::IsAlive with its three tests combined rather than chained, for the branch-free first pass of a cell
// walk: the same answer.
[[gnu::always_inline]] inline bool BwIsAliveUnbranched(const FBwSimEnemy& Enemy)
{
    // The two flags stand side by side and each is 0 or 1: both are clear when the pair reads as 0.
    static_assert(offsetof(FBwSimEnemy, bHeld) == offsetof(FBwSimEnemy, bDead) + 1 && sizeof(bool) == 1);
    uint16 Flags = 0;
    std::memcpy(&Flags, &Enemy.bDead, sizeof(Flags));
    return (static_cast<unsigned>(Flags == 0) & static_cast<unsigned>(Enemy.Definition != nullptr)) != 0;
}

// Whether every record of a batch is alive, joined a record at a time with one bitwise step for each field IsAlive
// reads: their bDead and bHeld flags or'd, their definitions' addresses and'ed. It may miss a batch of the living
// (definitions whose addresses share no bit), never pass one with a record out of play.
struct FBwLivingCheck
{
    uint16 Flags = 0;
    uintptr_t Definitions = ~uintptr_t{0};

    [[gnu::always_inline]] void Join(const FBwSimEnemy& Enemy)
    {
        static_assert(offsetof(FBwSimEnemy, bHeld) == offsetof(FBwSimEnemy, bDead) + 1 && sizeof(bool) == 1);
        uint16 EnemyFlags = 0;
        std::memcpy(&EnemyFlags, &Enemy.bDead, sizeof(EnemyFlags));
        Flags = static_cast<uint16>(Flags | EnemyFlags);
        Definitions &= reinterpret_cast<uintptr_t>(Enemy.Definition);
    }
    bool AllAlive() const { return Flags == 0 && Definitions != 0; }
};

// FVector::DistSquared2D(Enemy.Location, Point) with x and y side by side where the vector unit takes both: the
// differences are the negated ones, so the squares and their sum are the same.
[[gnu::always_inline]] inline double BwDistSquared2DOf(const FBwSimEnemy& Enemy, const FVector& Point)
{
#if defined(__SSE2__)
    static_assert(offsetof(FVector, Y) == offsetof(FVector, X) + sizeof(double));
    const __m128d Offset = _mm_sub_pd(_mm_loadu_pd(&Enemy.Location.X), _mm_loadu_pd(&Point.X));
    const __m128d Squares = _mm_mul_pd(Offset, Offset);
    return _mm_cvtsd_f64(_mm_add_sd(Squares, _mm_unpackhi_pd(Squares, Squares)));
#else
    return FVector::DistSquared2D(Enemy.Location, Point);
#endif
}

#if defined(__SSE2__)
// BwDistSquared2DOf of two records at once, one to a lane: the same differences, squares and sums, so the same
// values. The first record's is the low lane.
[[gnu::always_inline]] inline __m128d BwDistSquared2DPairOf(const FBwSimEnemy& First, const FBwSimEnemy& Second,
                                                            const __m128d Centre)
{
    static_assert(offsetof(FVector, Y) == offsetof(FVector, X) + sizeof(double));
    const __m128d FirstOffset = _mm_sub_pd(_mm_loadu_pd(&First.Location.X), Centre);
    const __m128d SecondOffset = _mm_sub_pd(_mm_loadu_pd(&Second.Location.X), Centre);
    const __m128d FirstSquares = _mm_mul_pd(FirstOffset, FirstOffset);
    const __m128d SecondSquares = _mm_mul_pd(SecondOffset, SecondOffset);
    return _mm_add_pd(_mm_unpacklo_pd(FirstSquares, SecondSquares), _mm_unpackhi_pd(FirstSquares, SecondSquares));
}

// FBwIsLivingWithinRadius's distance test of two records at once: the same answers. Bit 0 of the result is the
// first record's, bit 1 the second's.
[[gnu::always_inline]] inline unsigned BwWithinRadiusPairMask(const FBwSimEnemy& First, const FBwSimEnemy& Second,
                                                              const __m128d Centre, const __m128d RadiusSquared)
{
    return static_cast<unsigned>(
        _mm_movemask_pd(_mm_cmple_pd(BwDistSquared2DPairOf(First, Second, Centre), RadiusSquared)));
}
#endif

// The radius search's test of a grid enemy, a test as BwVisitNearCellRecords takes: alive, and within the circle
// by its squared distance across the ground.
struct FBwIsLivingWithinRadius
{
    FVector Centre;
    double RadiusSquared;

    [[gnu::always_inline]] bool operator()(const FBwSimEnemy& Enemy) const
    {
        return (static_cast<unsigned>(BwDistSquared2DOf(Enemy, Centre) <= RadiusSquared) &
                static_cast<unsigned>(BwIsAliveUnbranched(Enemy))) != 0;
    }

#if defined(__SSE2__)
    // The test of two records at once, their distances side by side, for BwTestCellBatch (a test that has one is
    // taken two records at a time): each one's answer as 0 or 1. The centre and radius are held in the pair test's
    // own registers for the batch.
    struct FPair
    {
        struct FAnswers
        {
            unsigned First;
            unsigned Second;
        };

        __m128d Centre;
        __m128d RadiusSquared;

        [[gnu::always_inline]] FAnswers operator()(const FBwSimEnemy& First, const FBwSimEnemy& Second) const
        {
            const unsigned Within = BwWithinRadiusPairMask(First, Second, Centre, RadiusSquared);
            return {Within & static_cast<unsigned>(BwIsAliveUnbranched(First)),
                    (Within >> 1) & static_cast<unsigned>(BwIsAliveUnbranched(Second))};
        }
    };
    [[gnu::always_inline]] FPair MakePair() const
    {
        return {_mm_loadu_pd(&Centre.X), _mm_set1_pd(RadiusSquared)};
    }

    // The test's distances alone, of two records at once (bit 0 the first's, bit 1 the second's) and of one, for
    // BwTestCellBatch: a test that has them is taken by its distances for a batch whose records FBwLivingCheck finds
    // alive, and whole for any other. A record killed or held leaves the grid at once, so that batch is rare.
    struct FWithin
    {
        __m128d Centre;
        __m128d RadiusSquared;

        [[gnu::always_inline]] unsigned operator()(const FBwSimEnemy& First, const FBwSimEnemy& Second) const
        {
            return BwWithinRadiusPairMask(First, Second, Centre, RadiusSquared);
        }
    };
    [[gnu::always_inline]] FWithin MakeWithin() const
    {
        return {_mm_loadu_pd(&Centre.X), _mm_set1_pd(RadiusSquared)};
    }
    [[gnu::always_inline]] bool IsWithin(const FBwSimEnemy& Enemy) const
    {
        return BwDistSquared2DOf(Enemy, Centre) <= RadiusSquared;
    }
#endif
};

// How many records the first pass of BwVisitNearCellRecords tests before it visits those it kept: enough for the
// reads of their lines to overlap, few enough for the kept ones to sit on the stack.
inline constexpr size_t BwCellBatch = 32;

// Tests the records of the cell from Start, up to BwCellBatch of them, with Near (a test as BwVisitNearCellRecords
// takes), and puts KeepAs(Record) of each one kept into Kept, in order, with no branch between the tests. Returns
// how many it kept.
template <class TNear, class TKeepAs, class TKept>
[[gnu::always_inline]] inline size_t BwTestCellBatch(const FBwEnemyGridCell& Cell, const size_t Start,
                                                     const TNear& Near, const TKeepAs& KeepAs, TKept* const Kept)
{
    const FBwSimEnemy* const* const Records = Cell.Records.data();
    const size_t End = std::min(Cell.Records.size(), Start + BwCellBatch);
    size_t KeptCount = 0;
    size_t Index = Start;
    // A test with a distance form keeps those within by their distances, two at a time and the odd last one alone;
    // when every record of the batch lives that is the answer, and otherwise the batch is tested again whole below.
    if constexpr (requires { Near.MakeWithin(); })
    {
        const auto Within = Near.MakeWithin();
        FBwLivingCheck Living;
        for (; Index + 2 <= End; Index += 2)
        {
            const FBwSimEnemy& First = *Records[Index];
            const FBwSimEnemy& Second = *Records[Index + 1];
            const unsigned Answers = Within(First, Second);
            Living.Join(First);
            Living.Join(Second);
            Kept[KeptCount] = KeepAs(First);
            KeptCount += Answers & 1u;
            Kept[KeptCount] = KeepAs(Second);
            KeptCount += Answers >> 1;
        }
        if (Index < End)
        {
            const FBwSimEnemy& Enemy = *Records[Index];
            Living.Join(Enemy);
            Kept[KeptCount] = KeepAs(Enemy);
            KeptCount += static_cast<size_t>(Near.IsWithin(Enemy));
        }
        if (Living.AllAlive())
        {
            return KeptCount;
        }
        KeptCount = 0;
        Index = Start;
    }
    // A test with a pair form takes the records two at a time; the odd last one, and every record of any other
    // test, goes by the test of one.
    if constexpr (requires { Near.MakePair(); })
    {
        const auto Pair = Near.MakePair();
        for (; Index + 2 <= End; Index += 2)
        {
            const FBwSimEnemy& First = *Records[Index];
            const FBwSimEnemy& Second = *Records[Index + 1];
            const auto Answers = Pair(First, Second);
            Kept[KeptCount] = KeepAs(First);
            KeptCount += Answers.First;
            Kept[KeptCount] = KeepAs(Second);
            KeptCount += Answers.Second;
        }
    }
    for (; Index < End; ++Index)
    {
        const FBwSimEnemy& Enemy = *Records[Index];
        Kept[KeptCount] = KeepAs(Enemy);
        KeptCount += static_cast<size_t>(Near(Enemy));
    }
    return KeptCount;
}

// What BwTestCellBatch keeps of a record, the record or its id: objects, for the reason the visits below are.
struct FBwKeepRecord
{
    [[gnu::always_inline]] const FBwSimEnemy* operator()(const FBwSimEnemy& Enemy) const { return &Enemy; }
};
struct FBwKeepRecordId
{
    [[gnu::always_inline]] int32 operator()(const FBwSimEnemy& Enemy) const { return Enemy.Id; }
};

// BwVisitCellRecords for a visit that turns away every record Near(Enemy) fails, a test that reads only the
// record's first line, changes nothing and compiles without a branch: a batch of records is tested in a pass with
// no branch to guess, so that their lines are read side by side rather than one after each guess (and with no
// asking ahead: the lines of a batch are all asked for at once), and then Visit is called with those kept, in the
// cell's order.
template <class TNear, class TVisit>
[[gnu::always_inline]] inline void BwVisitNearCellRecords(const FBwEnemyGridCell& Cell, const TNear& Near,
                                                          TVisit&& Visit)
{
    const FBwSimEnemy* Kept[BwCellBatch];
    for (size_t Start = 0; Start < Cell.Records.size(); Start += BwCellBatch)
    {
        const size_t KeptCount = BwTestCellBatch(Cell, Start, Near, FBwKeepRecord(), Kept);
        for (size_t Taken = 0; Taken < KeptCount; ++Taken)
        {
            Visit(*Kept[Taken]);
        }
    }
}

// Appends to OutIds, in the cell's order, the ids of its records that pass Near (a test as BwVisitNearCellRecords
// takes), a batch at a time.
template <class TNear>
[[gnu::always_inline]] inline void BwAppendNearCellIds(const FBwEnemyGridCell& Cell, const TNear& Near,
                                                       TArray<int32>& OutIds)
{
    int32 Kept[BwCellBatch];
    for (size_t Start = 0; Start < Cell.Records.size(); Start += BwCellBatch)
    {
        const size_t KeptCount = BwTestCellBatch(Cell, Start, Near, FBwKeepRecordId(), Kept);
        OutIds.insert(OutIds.end(), Kept, Kept + KeptCount);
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

// BwVisitGridEnemies for a visit that turns away every enemy Near(Enemy) fails (a test as BwVisitNearCellRecords
// takes): Visit sees the others, in the same order. Returns the same count.
template <class TNear, class TVisit>
int64 BwVisitNearGridEnemies(const FBwSimState& State, const FVector& Point, const float Radius, const TNear& Near,
                             TVisit&& Visit)
{
    int64 Scanned = 0;
    BwVisitGridCells(State, Point, Radius,
                     [&](const FBwEnemyGridCell& Cell)
                     {
                         Scanned += static_cast<int64>(Cell.Ids.size());
                         BwVisitNearCellRecords(Cell, Near, FBwVisitRecordById<TVisit>{Visit});
                     });
    return Scanned;
}

// BwVisitGridEnemies for a visit that keeps no enemy standing beyond the radius: where the walk would take every
// occupied cell (the grid holds fewer than the square round the circle), a cell outside the square is passed over
// unread, as the walk of the square's own cells would pass it, and only its ids are counted. Returns the same count.
template <class TVisit>
int64 BwVisitGridEnemiesWithin(const FBwSimState& State, const FVector& Point, const float Radius, TVisit&& Visit)
{
    if (Radius >= BwQueryEverywhereRadius)
    {
        return BwVisitGridEnemies(State, Point, Radius, std::forward<TVisit>(Visit));
    }
    const FBwEnemyGrid& Grid = State.EnemyGrid;
    const FBwGridCellBox Box = BwGridCellBoxOf(Point, Radius);
    int64 Scanned = 0;
    if (static_cast<int64>(Grid.size()) >= Box.CountCells())
    {
        // The square's own cells, from the bounds already worked out.
        BwVisitGridBoxCells(State, Box,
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
        if (Box.Holds(CellX, CellY))
        {
            BwVisitCellRecords(Cell, FBwVisitRecordById<TVisit>{Visit});
        }
    }
    return Scanned;
}

// The most ascending runs BwMergeAscendingRuns merges; a list of more is sorted whole.
inline constexpr size_t BwMaxMergedRuns = 16;
// The most ids BwMergeAscendingRuns holds aside to merge a run: of the run, or of the merged ids it reaches back
// into, whichever is shorter; past it, a sort. A crowded board whose ids lie in no order of place gathers runs
// that reach back several hundred ids, where the merge asks far fewer instructions and guesses than the sort.
inline constexpr size_t BwMergeHeldRoom = 1024;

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
    BwAppendNearCellIds(Cell, LocalKeep, OutIds);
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
// Keep(Enemy), a test as BwVisitNearCellRecords takes that is cheap to copy: the same list as QueryEnemies filtered in
// order, without sorting what the test turns away. Returns how many ids the cells held.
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
