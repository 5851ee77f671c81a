#pragma once

#include "FrameProfile/BwFrameProfile.h"
#include "Misc/AssertionMacros.h"
#include "Sim/State/BwCombatScratch.h"
#include "Sim/State/BwEnemiesAlongLine.h"
#include "Sim/State/BwEnemyQueries.h"
#include "Sim/State/BwSimState.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The strip search over the grid's cells, with the caller's filter called in place: a lance and a summon's bite ask
// it for every strike, and most of a crowd's enemies in the circle are turned away by a few sums.

namespace BwEnemiesAlongLinePrivate
{
// An enemy's place against the strip: its offset from the origin and its distance along the line.
struct FStripPlace
{
    double OffsetX = 0.0;
    double OffsetY = 0.0;
    double Along = 0.0;
};

inline FStripPlace StripPlaceOf(const FBwLineStrip& Strip, const FBwSimEnemy& Enemy)
{
    const double OffsetX = Enemy.Location.X - Strip.Origin.X;
    const double OffsetY = Enemy.Location.Y - Strip.Origin.Y;
    return {OffsetX, OffsetY, OffsetX * Strip.Direction.X + OffsetY * Strip.Direction.Y};
}

// StripPlaceOf's distance along alone, with x and y side by side where the vector unit takes both: the same
// differences, products and sum. The ranking asks it of every enemy in the circle, and most go no further.
struct FStripAlong
{
#if defined(__SSE2__)
    explicit FStripAlong(const FBwLineStrip& Strip)
        : Origin(_mm_loadu_pd(&Strip.Origin.X)), Direction(_mm_loadu_pd(&Strip.Direction.X))
    {
        static_assert(offsetof(FVector, Y) == offsetof(FVector, X) + sizeof(double));
    }

    [[gnu::always_inline]] double operator()(const FBwSimEnemy& Enemy) const
    {
        const __m128d Products = _mm_mul_pd(_mm_sub_pd(_mm_loadu_pd(&Enemy.Location.X), Origin), Direction);
        return _mm_cvtsd_f64(_mm_add_sd(Products, _mm_unpackhi_pd(Products, Products)));
    }

    __m128d Origin;
    __m128d Direction;
#else
    explicit FStripAlong(const FBwLineStrip& InStrip) : Strip(InStrip) {}

    double operator()(const FBwSimEnemy& Enemy) const
    {
        return StripPlaceOf(Strip, Enemy).Along;
    }

    const FBwLineStrip& Strip;
#endif
};

// The strip's test that needs no radius, which turns most candidates away: they lie behind the origin or past
// the reach.
inline bool IsAlongWithinStart(const FBwLineStrip& Strip, const double Along)
{
    return Strip.Start == EBwLineStart::Ahead ? Along > 0.0 && Along <= Strip.Reach : Along >= 0.0;
}

// The rest of the strip's test, with the enemy's radius.
inline bool IsWithinByRadius(const FBwLineStrip& Strip, const FBwSimEnemy& Enemy, const FStripPlace& Place)
{
    const double Radius = static_cast<double>(Enemy.GetRadius());
    if (Strip.Start != EBwLineStart::Ahead && !(Place.Along <= Radius + Strip.Reach))
    {
        return false;
    }
    const double Across = std::fabs(Place.OffsetX * Strip.Direction.Y - Place.OffsetY * Strip.Direction.X);
    return Across <= Strip.HalfWidth + Radius;
}

// Whether the enemy stands in the strip (the line's first target always does), with its distance along the line.
inline bool IsInStrip(const FBwLineStrip& Strip, const FBwSimEnemy& Enemy, double& OutAlong)
{
    const FStripPlace Place = StripPlaceOf(Strip, Enemy);
    OutAlong = Place.Along;
    return Enemy.Id == Strip.AlwaysId ||
           (IsAlongWithinStart(Strip, Place.Along) && IsWithinByRadius(Strip, Enemy, Place));
}

// Whether an enemy at that distance along with that id comes before the entry: nearer, or as near with a lower id,
// as in a list of candidates in id order.
inline bool IsBeforeEntry(const double Along, const int32 EnemyId, const FBwRankedEnemy& Entry)
{
    return Along < Entry.Rank || (Along == Entry.Rank && EnemyId < Entry.EnemyId);
}

// The first pass of BwFindEnemiesAlongLineWithin's walk: within the circle by the radius search's own sums, and
// nothing more. Whether the enemy lives is asked later, of those the strip and the full list's cut let through: in
// a crowd most of the circle's enemies stand farther along than the nearest few already kept.
struct FIsWithinCircle
{
    // The radius search's circle, whose test of the living this one leaves out.
    FBwIsLivingWithinRadius Circle;

    [[gnu::always_inline]] bool operator()(const FBwSimEnemy& Enemy) const
    {
        return BwDistSquared2DOf(Enemy, Circle.Centre) <= Circle.RadiusSquared;
    }

#if defined(__SSE2__)
    // Two records at once, as BwTestCellBatch takes a test that has a pair form.
    struct FPair
    {
        FBwIsLivingWithinRadius::FPair Circle;

        [[gnu::always_inline]] FBwIsLivingWithinRadius::FPair::FAnswers operator()(const FBwSimEnemy& First,
                                                                                   const FBwSimEnemy& Second) const
        {
            const unsigned Within = BwWithinRadiusPairMask(First, Second, Circle.Centre, Circle.RadiusSquared);
            return {Within & 1u, Within >> 1};
        }
    };
    [[gnu::always_inline]] FPair MakePair() const
    {
        return {Circle.MakePair()};
    }
#endif
};

// The ranking of the grid enemies of BwFindEnemiesAlongLineWithin, a batch of those within the circle at a time,
// with the caller's filter called in place. The enemies come cell by cell, in no order: an entry's place is found by
// its distance along and then its id, as if they came in the id order the radius search lists them in. Each is
// filed in one cell only.
template <class TFilter>
class TRankGridEnemyInStrip
{
public:
    // With bSides the cells are tested against the strip's sides and its origin too, FarthestAcross being the farthest
    // across the line an enemy taken may stand (the half width and the greatest radius of any enemy).
    TRankGridEnemyInStrip(const FBwLineStrip& InStrip, const TFilter& InFilter, TArray<FBwRankedEnemy>& InOut,
                          const size_t InMaxCount, const bool bInSides, const double InFarthestAcross)
        : Strip(InStrip), Filter(InFilter), Out(InOut), MaxCount(InMaxCount), bSides(bInSides),
          FarthestAcross(InFarthestAcross)
    {
        NoteLast();
    }

    [[gnu::always_inline]] void TakeBatch(const FBwSimEnemy* const* const Kept, const size_t KeptCount)
    {
        if (Strip.Start == EBwLineStart::Ahead)
        {
            TakeBatchFrom<EBwLineStart::Ahead>(Kept, KeptCount);
        }
        else
        {
            TakeBatchFrom<EBwLineStart::AtOrigin>(Kept, KeptCount);
        }
    }

    // Whether the list can take no record of the cell: by the corners of the cell's square, where each of its
    // records stands (it is filed by its place), every one lies beyond the list's last entry or, with bSides, beyond
    // the reach, behind the origin or farther to one side than FarthestAcross. Each bound is held a unit wider, far
    // more than the sums round by on a cell the grid keys by its place; a cell at the end of the keys' range holds
    // places beyond it, and is walked. Without bSides a list with room is not asked: its bound is the reach, which a
    // circle round the strip's middle seldom leaves a whole cell beyond.
    bool IsCellPastTheCut(const FBwEnemyGridCell& Cell) const
    {
        if (!(bFull || bSides) || Cell.Records.empty())
        {
            return false;
        }
        const uint64 CellKey = static_cast<uint64>(Cell.Records[0]->GridCell);
        const int32 CellX = static_cast<int32>(static_cast<uint32>(CellKey >> 32));
        const int32 CellY = static_cast<int32>(static_cast<uint32>(CellKey));
        constexpr int32 KeyMin = std::numeric_limits<int32>::min();
        constexpr int32 KeyMax = std::numeric_limits<int32>::max();
        if (CellX == KeyMin || CellX == KeyMax || CellY == KeyMin || CellY == KeyMax)
        {
            return false;
        }
        const double CornerX = static_cast<double>(CellX) * BwEnemyGridCellSize - Strip.Origin.X;
        const double CornerY = static_cast<double>(CellY) * BwEnemyGridCellSize - Strip.Origin.Y;
        const double SideX = BwEnemyGridCellSize * Strip.Direction.X;
        const double SideY = BwEnemyGridCellSize * Strip.Direction.Y;
        constexpr double Slack = 1.0;
        const double CornerAlong = CornerX * Strip.Direction.X + CornerY * Strip.Direction.Y;
        const double Nearest = CornerAlong + std::min(0.0, SideX) + std::min(0.0, SideY) - Slack;
        if (Nearest > FarthestAlong)
        {
            return true;
        }
        if (!bSides)
        {
            return false;
        }
        const double Farthest = CornerAlong + std::max(0.0, SideX) + std::max(0.0, SideY) + Slack;
        // Across as IsWithinByRadius takes it, but signed: the strip's two sides are told apart.
        const double CornerAcross = CornerX * Strip.Direction.Y - CornerY * Strip.Direction.X;
        const double LeastAcross = CornerAcross + std::min(0.0, SideY) + std::min(0.0, -SideX) - Slack;
        const double MostAcross = CornerAcross + std::max(0.0, SideY) + std::max(0.0, -SideX) + Slack;
        return Farthest < 0.0 || LeastAcross > FarthestAcross || MostAcross < -FarthestAcross;
    }

private:
    template <EBwLineStart Start>
    [[gnu::always_inline]] void TakeBatchFrom(const FBwSimEnemy* const* const Kept, const size_t KeptCount)
    {
        // The strip and the cut in locals, which the list's writes can't touch, so that their numbers stay in
        // registers: most enemies are turned away by them.
        const FBwLineStrip Local = Strip;
        FBwRankedEnemy Cut = Last;
        double Bound = FarthestAlong;
        bool bCut = bFull;
        const FStripAlong AlongOf(Local);
        for (size_t Taken = 0; Taken < KeptCount; ++Taken)
        {
            const FBwSimEnemy& Enemy = *Kept[Taken];
            // IsInStrip's tests with the full list's cut in the bound of the distance along, which settles most:
            // only one as far as the last entry needs its id compared. The offsets are worked out again for the few
            // that pass.
            const double Along = AlongOf(Enemy);
            if (!(Start == EBwLineStart::Ahead ? Along > 0.0 : Along >= 0.0) || !(Along <= Bound) ||
                (bCut && Along == Cut.Rank && Enemy.Id >= Cut.EnemyId) || !Enemy.IsAlive() ||
                !IsWithinByRadius(Local, Enemy, StripPlaceOf(Local, Enemy)) || !Filter(Enemy))
            {
                continue;
            }
            Insert(Enemy.Id, Along);
            Cut = Last;
            Bound = FarthestAlong;
            bCut = bFull;
        }
    }

    // The list is in order and each enemy comes once, so the entries the new one comes before are the last few:
    // it slides down from the end past them, in the last entry's room when the list is full.
    [[gnu::always_inline]] void Insert(const int32 EnemyId, const double Along)
    {
        size_t Place = Out.size();
        if (bFull)
        {
            --Place;
        }
        else
        {
            Out.emplace_back();
        }
        FBwRankedEnemy* const Entries = Out.data();
        for (; Place > 0 && IsBeforeEntry(Along, EnemyId, Entries[Place - 1]); --Place)
        {
            Entries[Place] = Entries[Place - 1];
        }
        Entries[Place] = FBwRankedEnemy{EnemyId, Along};
        NoteLast();
    }

    // Whether the list is full and, if so, the entry a newcomer must come before; and the farthest along a newcomer
    // may stand. A list with no room takes no one: no distance along the strip is before minus infinity. Every
    // entry stood within the reach, so on a strip ahead of its origin a full list's last is the bound by itself.
    void NoteLast()
    {
        bFull = Out.size() >= MaxCount;
        if (bFull)
        {
            Last = Out.empty() ? FBwRankedEnemy{0, -std::numeric_limits<double>::infinity()} : Out.back();
            FarthestAlong = Last.Rank;
        }
        else
        {
            FarthestAlong = Strip.Start == EBwLineStart::Ahead ? Strip.Reach : std::numeric_limits<double>::infinity();
        }
    }

    const FBwLineStrip Strip;
    const TFilter& Filter;
    TArray<FBwRankedEnemy>& Out;
    size_t MaxCount;
    bool bFull = false;
    FBwRankedEnemy Last;
    double FarthestAlong = 0.0;
    bool bSides = false;
    double FarthestAcross = 0.0;
};

// The held enemies within the circle that the radius search lists after the grid's, in their list's order, ranked
// into Out by BwFindEnemiesAlongLine: each after every one as far along, and the list cut again.
void RankHeldAlongLineWithin(const FBwSimState& State, const FBwLineStrip& Strip, const FVector& Centre,
                             double RadiusSquared, BwReflection::TFunctionRef<bool(const FBwSimEnemy&)> Filter,
                             TArray<FBwRankedEnemy>& Out, size_t MaxCount);
} // namespace BwEnemiesAlongLinePrivate

// BwFindEnemiesAlongLine over the candidates FBwSimState::FindEnemiesInRadius(Centre, Radius) would list, taken
// straight from the grid's cells as they are walked, with no list of ids made and read back: the same enemies in
// the same order, and the search counted as that one is. Filter(const FBwSimEnemy&) only reads, as
// BwFindEnemiesAlongLine's does. Out must be empty and the strip without a first target.
template <class TFilter>
void BwFindEnemiesAlongLineWithin(const FBwSimState& State, const FBwLineStrip& InStrip, const FVector& Centre,
                                  const float Radius, const TFilter& Filter, TArray<FBwRankedEnemy>& Out,
                                  const size_t MaxCount = std::numeric_limits<size_t>::max())
{
    using namespace BwEnemiesAlongLinePrivate;
    check(Out.empty() && InStrip.AlwaysId == 0);
    const FBwScopedPhaseTimer Timer(EBwFramePhase::DeepTargetSearch);
    BwFrameProfile::AddCount(EBwFrameCounter::TargetSearches, 1);
    const FBwLineStrip Strip = InStrip;
    const double RadiusSquared = static_cast<double>(Radius) * static_cast<double>(Radius);
    const FIsWithinCircle Near{{Centre, RadiusSquared}};
    // A circle of a cell's side or more meets cells the strip misses (a line from a tower searches round the tower,
    // and half its circle lies behind); a smaller one round the strip's middle meets few, which the strip crosses.
    const bool bSides = Radius >= static_cast<float>(BwEnemyGridCellSize);
    TRankGridEnemyInStrip<TFilter> Ranking(Strip, Filter, Out, MaxCount, bSides,
                                           Strip.HalfWidth + static_cast<double>(State.MaxEnemyRadius));
    int64 Scanned = 0;
    BwVisitGridCells(State, Centre, Radius,
                     [&](const FBwEnemyGridCell& Cell)
                     {
                         Scanned += static_cast<int64>(Cell.Ids.size());
                         // A full list's cut often lies nearer than a whole cell, and a wide circle's cells often
                         // lie off the strip; the cell is counted as scanned all the same, as the radius search
                         // counts it.
                         if (Ranking.IsCellPastTheCut(Cell))
                         {
                             return;
                         }
                         // BwVisitNearCellRecords' batches, each ranked whole, so that the ranking's numbers stay
                         // in registers through a batch.
                         const FBwSimEnemy* Kept[BwCellBatch];
                         for (size_t Start = 0; Start < Cell.Records.size(); Start += BwCellBatch)
                         {
                             Ranking.TakeBatch(Kept, BwTestCellBatch(Cell, Start, Near, FBwKeepRecord(), Kept));
                         }
                     });
    BwFrameProfile::AddCount(EBwFrameCounter::EnemiesScanned, Scanned);
    if (!State.HeldIds.empty())
    {
        RankHeldAlongLineWithin(State, Strip, Centre, RadiusSquared, Filter, Out, MaxCount);
    }
}
