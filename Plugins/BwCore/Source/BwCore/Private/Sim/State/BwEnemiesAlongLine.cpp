#include "Sim/State/BwEnemiesAlongLine.h"

#include "FrameProfile/BwFrameProfile.h"
#include "Misc/AssertionMacros.h"
#include "Sim/State/BwCombatScratch.h"
#include "Sim/State/BwEnemyQueries.h"
#include "Sim/State/BwSimState.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

// The strip's test that needs no radius, which turns most candidates away: they lie behind the origin or past
// the reach.
inline bool IsAlongWithinStart(const FBwLineStrip& Strip, const double Along)
{
    return Strip.Start == EBwLineStart::Ahead ? Along > 0.0 && Along <= Strip.Reach : Along >= 0.0;
}

// The rest of the strip's test, with the radius, which is read from further into the record.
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

// The ranking of the grid enemies of BwFindEnemiesAlongLineWithin, a batch of those FBwIsLivingWithinRadius kept at
// a time. The enemies come cell by cell, in no order: an entry's place is found by its distance along and then its
// id, as if they came in the id order the radius search lists them in. Each is filed in one cell only.
class FRankGridEnemyInStrip
{
public:
    FRankGridEnemyInStrip(const FBwLineStrip& InStrip,
                          const BwReflection::TFunctionRef<bool(const FBwSimEnemy&)> InFilter,
                          TArray<FBwRankedEnemy>& InOut, const size_t InMaxCount)
        : Strip(InStrip), Filter(InFilter), Out(InOut), MaxCount(InMaxCount)
    {
        NoteLast();
    }

    [[gnu::always_inline]] void TakeBatch(const FBwSimEnemy* const* const Kept, const size_t KeptCount)
    {
        // The strip in a local, which the list's writes can't touch, so that its numbers stay in registers: most
        // enemies are turned away by them.
        const FBwLineStrip Local = Strip;
        for (size_t Taken = 0; Taken < KeptCount; ++Taken)
        {
            const FBwSimEnemy& Enemy = *Kept[Taken];
            // IsInStrip's tests, the full list's cut between them: the distance along settles most, and the cut
            // comes before the radius is read.
            const FStripPlace Place = StripPlaceOf(Local, Enemy);
            if (!IsAlongWithinStart(Local, Place.Along) || (bFull && !IsBeforeEntry(Place.Along, Enemy.Id, Last)) ||
                !IsWithinByRadius(Local, Enemy, Place) || !Filter(Enemy))
            {
                continue;
            }
            Insert(Enemy.Id, Place.Along);
        }
    }

private:
    // The list is in order and each enemy comes once, so the entries the new one comes before are the last few:
    // it slides down from the end past them, in the last entry's room when the list is full.
    void Insert(const int32 EnemyId, const double Along)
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

    // Whether the list is full and, if so, the entry a newcomer must come before. A list with no room takes no
    // one: no distance along the strip is before minus infinity.
    void NoteLast()
    {
        bFull = Out.size() >= MaxCount;
        if (bFull)
        {
            Last = Out.empty() ? FBwRankedEnemy{0, -std::numeric_limits<double>::infinity()} : Out.back();
        }
    }

    const FBwLineStrip Strip;
    BwReflection::TFunctionRef<bool(const FBwSimEnemy&)> Filter;
    TArray<FBwRankedEnemy>& Out;
    size_t MaxCount;
    bool bFull = false;
    FBwRankedEnemy Last;
};
} // namespace BwEnemiesAlongLinePrivate

void BwFindEnemiesAlongLine(const FBwSimState& State, const FBwLineStrip& InStrip,
                            const std::initializer_list<std::span<const int32>> Candidates,
                            const BwReflection::TFunctionRef<bool(const FBwSimEnemy&)> Filter,
                            TArray<FBwRankedEnemy>& Out, const size_t MaxCount)
{
    // A copy of its own: the strip's numbers stay in registers across the filter's calls and the inserts.
    const FBwLineStrip Strip = InStrip;
    const FBwEnemyLookup Lookup(State);
    // Whoever the list holds already, or a first target, may stand anywhere (out of order, or not a number along):
    // then the whole list is ranked and cut at the end. Otherwise every entry is in the strip, so its distance along
    // is a number, and one as far as the last of a full list or farther would be cut off.
    const bool bCutAsFound = Out.empty() && Strip.AlwaysId == 0;
    for (const std::span<const int32> List : Candidates)
    {
        // A list whose records stand one after another, as a fresh crowd's do, needs no asking ahead.
        const bool bScattered =
            List.size() > BwCellLookAhead &&
            !FBwEnemyRecordPool::AreConsecutive(Lookup.Find(List.front()), Lookup.Find(List.back()), List.size());
        const size_t Asking = bScattered ? List.size() - BwCellLookAhead : 0;
        for (size_t Index = 0; Index < List.size(); ++Index)
        {
            if (Index < Asking)
            {
                Lookup.Prefetch(List[Index + BwCellLookAhead]);
            }
            const int32 EnemyId = List[Index];
            const FBwSimEnemy* const Enemy = Lookup.Find(EnemyId);
            if (!Enemy)
            {
                continue;
            }
            // The strip first: it turns most candidates away for a few multiplications, before the filter's call.
            double Along = 0.0;
            if (!BwEnemiesAlongLinePrivate::IsInStrip(Strip, *Enemy, Along) ||
                (bCutAsFound && Out.size() >= MaxCount && !Out.empty() && Along >= Out.back().Rank) || !Filter(*Enemy))
            {
                continue;
            }
            if (std::any_of(Out.begin(), Out.end(),
                            [EnemyId](const FBwRankedEnemy& Entry) { return Entry.EnemyId == EnemyId; }))
            {
                continue;
            }
            // Placed after those equally far: stable, without the buffer a stable sort takes from the heap.
            const auto Place =
                std::upper_bound(Out.begin(), Out.end(), Along,
                                 [](const double Rank, const FBwRankedEnemy& Entry) { return Rank < Entry.Rank; });
            Out.insert(Place, FBwRankedEnemy{EnemyId, Along});
            if (bCutAsFound && Out.size() > MaxCount)
            {
                Out.pop_back();
            }
        }
    }
    if (Out.size() > MaxCount)
    {
        Out.resize(MaxCount);
    }
}

void BwFindEnemiesAlongLineWithin(const FBwSimState& State, const FBwLineStrip& InStrip, const FVector& Centre,
                                  const float Radius, const BwReflection::TFunctionRef<bool(const FBwSimEnemy&)> Filter,
                                  TArray<FBwRankedEnemy>& Out, const size_t MaxCount)
{
    using namespace BwEnemiesAlongLinePrivate;
    check(Out.empty() && InStrip.AlwaysId == 0);
    const FBwScopedPhaseTimer Timer(EBwFramePhase::DeepTargetSearch);
    BwFrameProfile::AddCount(EBwFrameCounter::TargetSearches, 1);
    const FBwLineStrip Strip = InStrip;
    const double RadiusSquared = static_cast<double>(Radius) * static_cast<double>(Radius);
    const FBwIsLivingWithinRadius Near{Centre, RadiusSquared};
    FRankGridEnemyInStrip Ranking(Strip, Filter, Out, MaxCount);
    int64 Scanned = 0;
    BwVisitGridCells(State, Centre, Radius,
                     [&](const FBwEnemyGridCell& Cell)
                     {
                         Scanned += static_cast<int64>(Cell.Ids.size());
                         // BwVisitNearCellRecords' batches, each ranked whole, so that the ranking's numbers stay
                         // in registers through a batch.
                         const FBwSimEnemy* Kept[BwCellBatch];
                         for (size_t Start = 0; Start < Cell.Records.size(); Start += BwCellBatch)
                         {
                             Ranking.TakeBatch(Kept, BwTestCellBatch(Cell, Start, Near, FBwKeepRecord(), Kept));
                         }
                     });
    BwFrameProfile::AddCount(EBwFrameCounter::EnemiesScanned, Scanned);

    // The held enemies the radius search lists after the grid's, in their list's order: the line search over the
    // ranked grid enemies places each after every one as far along, and cuts the list again.
    if (State.HeldIds.empty())
    {
        return;
    }
    FBwBorrowedIds Held(BwCombatScratchOf(State).Ids);
    for (const int32 EnemyId : State.HeldIds)
    {
        const FBwSimEnemy* const Enemy = State.FindEnemy(EnemyId);
        if (Enemy && BwIsHeldOffTheGrid(*Enemy) && FVector::DistSquared2D(Enemy->Location, Centre) <= RadiusSquared)
        {
            Held->push_back(EnemyId);
        }
    }
    BwFindEnemiesAlongLine(State, Strip, {*Held}, Filter, Out, MaxCount);
}
