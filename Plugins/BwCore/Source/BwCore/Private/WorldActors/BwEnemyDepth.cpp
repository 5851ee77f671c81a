/*
 * Works out how far an enemy still has to go, and which share of its whole way lies behind it. The
 * host asks the simulation's record; other machines measure the route points they hold. The share
 * is built on that distance and is worked out afresh at each call.
 */
#include "Sim/State/BwSimState.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwSimSubsystem.h"

#include <algorithm>

namespace BwEnemyDepthPrivate
{
float PointsLength(const TArray<FVector_NetQuantize10>& Points)
{
    double Length = 0.0;
    for (size_t Index = 1; Index < Points.size(); ++Index)
    {
        Length += FVector::Dist(Points[Index - 1], Points[Index]);
    }
    return static_cast<float>(Length);
}
} // namespace BwEnemyDepthPrivate

float ABwEnemy::GetDistanceToGoal() const
{
    if (HasAuthority())
    {
        const FBwSimState* const Sim = BwGetSimState(this);
        const FBwSimEnemy* const Record = Sim ? Sim->FindEnemy(SimId) : nullptr;
        return Record ? Sim->GetDistanceToGoal(*Record) : 0.0f;
    }
    // A joiner knows the route it was sent; a lane's own length is the lane path's, which it doesn't measure.
    if (Progress.RouteRevision != 0 && !Route.Points.empty())
    {
        // Progress beyond the last route point gives 0, not a negative distance.
        return std::max(BwEnemyDepthPrivate::PointsLength(Route.Points) - Progress.Distance, 0.0f);
    }
    return 0.0f;
}

float ABwEnemy::GetDepth() const
{
    // With 300 travelled before, 200 along the present stretch and 1500 to go, the share is 500 /
    // 2000 = 0.25.
    const float Covered = Progress.Travelled + Progress.Distance;
    const float Whole = std::max(GetDistanceToGoal(), 0.0f) + Covered;
    return Whole > 0.0001f ? std::clamp(Covered / Whole, 0.0f, 1.0f) : 0.0f;
}
