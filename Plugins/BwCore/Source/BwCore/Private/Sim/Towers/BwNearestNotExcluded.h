#pragma once

#include "CoreTypes.h"
#include "FrameProfile/BwFrameProfile.h"
#include "Math/Vector.h"
#include "Sim/State/BwEnemyQueries.h"
#include "Sim/State/BwSimState.h"

// The nearest enemy within a radius that a test does not exclude, a template on the test so that a caller's test
// (a cascade's visited records, say) is called in place for each candidate that would win rather than through a
// function reference. FindNearestEnemy is made of it.

// Visits the enemies held by a tower, in list order: they can be attacked where they are held; swallowed ones
// cannot.
template <class TVisit>
void BwVisitHeldEnemies(const FBwSimState& State, TVisit&& Visit)
{
    for (const int32 EnemyId : State.HeldIds)
    {
        const FBwSimEnemy* const Enemy = State.FindEnemy(EnemyId);
        if (Enemy && FBwSimState::IsEnemyHittable(*Enemy))
        {
            Visit(*Enemy);
        }
    }
}

namespace BwNearestNotExcludedPrivate
{
// Where a search for the nearest enemy within a radius looks first: a quarter of a grid cell.
constexpr float FirstNearSearchRadius = 125.0f;

// The nearest enemy so far that the test does not exclude, within the radius the best distance starts at.
template <class TExcluded>
struct TNearestNotExcluded
{
    FVector Point;
    TExcluded IsExcluded;
    double BestSquared = 0.0;
    int32 Result = 0;
    bool bFound = false;

    // Takes the enemy when it is nearer than the best so far, or as near and the tie goes its way. The grid's
    // cells are walked as they come, not in id order; visited in id order the later of two as near would win, so
    // from the grid a tie goes to the larger id, and only the living count (the walk's first pass offers no
    // other). The enemies held by a tower (hittable where they are held) come after, in their list's order: a tie
    // goes to the later.
    template <bool bFromGrid>
    void Offer(const FBwSimEnemy& Enemy)
    {
        // The distance first: the exclusion test runs only for an enemy that would win.
        const double DistanceSquared = FVector::DistSquared2D(Enemy.Location, Point);
        if (!(DistanceSquared <= BestSquared) ||
            (bFromGrid && bFound && DistanceSquared == BestSquared && Enemy.Id < Result) || IsExcluded(Enemy.Id))
        {
            return;
        }
        Result = Enemy.Id;
        BestSquared = DistanceSquared;
        bFound = true;
    }
};

// The nearest enemy within the radius that the test does not exclude: the grid's, then the held ones.
template <class TExcluded>
int32 SearchNearestNotExcluded(const FBwSimState& State, const FVector& Point, const float Radius,
                               const TExcluded& IsExcluded)
{
    const FBwScopedPhaseTimer Timer(EBwFramePhase::DeepTargetSearch);
    BwFrameProfile::AddCount(EBwFrameCounter::TargetSearches, 1);
    const double RadiusSquared = static_cast<double>(Radius) * static_cast<double>(Radius);
    TNearestNotExcluded<TExcluded> Nearest{Point, IsExcluded, RadiusSquared};
    // The best distance only comes down from the radius, and the dead never win: the walk's first pass turns away
    // what the offer would.
    const int64 Scanned = BwVisitNearGridEnemies(State, Point, Radius, FBwIsLivingWithinRadius{Point, RadiusSquared},
                                                 [&Nearest](const int32 /*EnemyId*/, const FBwSimEnemy& Enemy)
                                                 { Nearest.template Offer<true>(Enemy); });
    BwFrameProfile::AddCount(EBwFrameCounter::EnemiesScanned, Scanned);
    BwVisitHeldEnemies(State, [&Nearest](const FBwSimEnemy& Enemy) { Nearest.template Offer<false>(Enemy); });
    return Nearest.Result;
}
} // namespace BwNearestNotExcludedPrivate

// The nearest enemy within the radius that IsExcluded(EnemyId) does not exclude, or 0; a tie goes as
// TNearestNotExcluded::Offer says. Searched first within FirstNearSearchRadius: in a crowd the nearest mostly stands
// that close, and the small search reads a cell or a few where the whole radius takes every cell it touches. The
// nearest found within it is the nearest within the whole radius, ties alike: any enemy as near stands within it too.
template <class TExcluded>
int32 BwFindNearestNotExcluded(const FBwSimState& State, const FVector& Point, const float Radius,
                               const TExcluded& IsExcluded)
{
    using namespace BwNearestNotExcludedPrivate;
    if (Radius > FirstNearSearchRadius)
    {
        if (const int32 Near = SearchNearestNotExcluded(State, Point, FirstNearSearchRadius, IsExcluded))
        {
            return Near;
        }
    }
    return SearchNearestNotExcluded(State, Point, Radius, IsExcluded);
}
