#include "Sim/State/BwEnemiesAlongLine.h"

#include "Sim/State/BwCombatScratch.h"
#include "Sim/State/BwEnemyQueries.h"
#include "Sim/State/BwSimState.h"

#include <algorithm>
#include <cmath>

namespace BwEnemiesAlongLinePrivate
{
// The enemy's distance along the strip's line when it stands in the strip; negative when it does not.
inline double FindAlong(const FBwLineStrip& Strip, const FBwSimEnemy& Enemy)
{
    const double OffsetX = Enemy.Location.X - Strip.Origin.X;
    const double OffsetY = Enemy.Location.Y - Strip.Origin.Y;
    const double Along = OffsetX * Strip.Direction.X + OffsetY * Strip.Direction.Y;
    if (Enemy.Id == Strip.AlwaysId)
    {
        return Along;
    }
    const double Across = std::fabs(OffsetX * Strip.Direction.Y - OffsetY * Strip.Direction.X);
    const double Radius = static_cast<double>(Enemy.GetRadius());
    const bool bAlong = Strip.Start == EBwLineStart::Ahead ? Along > 0.0 && Along <= Strip.Reach
                                                           : Along >= 0.0 && Along <= Radius + Strip.Reach;
    return bAlong && Across <= Strip.HalfWidth + Radius ? Along : -1.0;
}
} // namespace BwEnemiesAlongLinePrivate

void BwFindEnemiesAlongLine(const FBwSimState& State, const FBwLineStrip& InStrip,
                            const std::initializer_list<std::span<const int32>> Candidates,
                            const BwReflection::TFunctionRef<bool(const FBwSimEnemy&)> Filter,
                            TArray<FBwRankedEnemy>& Out)
{
    // A copy of its own: the strip's numbers stay in registers across the filter's calls and the inserts.
    const FBwLineStrip Strip = InStrip;
    const FBwEnemyLookup Lookup(State);
    for (const std::span<const int32> List : Candidates)
    {
        for (const int32 EnemyId : List)
        {
            const FBwSimEnemy* const Enemy = Lookup.Find(EnemyId);
            if (!Enemy)
            {
                continue;
            }
            // The strip first: it turns most candidates away for a few multiplications, before the filter's call.
            const double Along = BwEnemiesAlongLinePrivate::FindAlong(Strip, *Enemy);
            if ((Along < 0.0 && EnemyId != Strip.AlwaysId) || !Filter(*Enemy))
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
        }
    }
}
