#include "Sim/State/BwEnemiesAlongLine.h"

#include "Sim/State/BwCombatScratch.h"
#include "Sim/State/BwEnemiesAlongLineWithin.h"
#include "Sim/State/BwEnemyQueries.h"
#include "Sim/State/BwSimState.h"

#include <algorithm>
#include <limits>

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

void BwEnemiesAlongLinePrivate::RankHeldAlongLineWithin(
    const FBwSimState& State, const FBwLineStrip& Strip, const FVector& Centre, const double RadiusSquared,
    const BwReflection::TFunctionRef<bool(const FBwSimEnemy&)> Filter, TArray<FBwRankedEnemy>& Out,
    const size_t MaxCount)
{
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
