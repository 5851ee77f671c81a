#include "Sim/Movement/BwSimRoute.h"

#include "Math/MathUtility.h"

#include <cmath>

namespace BwSimRoutePrivate
{
constexpr float NearestSampleStep = 50.0f;
// A route longer than this many samples is malformed; the search stops there instead of running on.
constexpr int32 MaxNearestSamples = 1 << 20;
constexpr float SpreadAngle = 2.39996f;
constexpr float SpreadWidth = 35.0f;
} // namespace BwSimRoutePrivate

float BwNearestDistanceOnRoute(const IBwSimRoute& Route, const FVector& Point)
{
    using namespace BwSimRoutePrivate;
    const float Length = Route.GetLength();
    if (!(Length >= 0.0f))
    {
        return 0.0f;
    }
    float Best = 0.0f;
    double BestDistanceSquared = 0.0;
    for (int32 Sample = 0; Sample <= MaxNearestSamples; ++Sample)
    {
        const float Distance = static_cast<float>(Sample) * NearestSampleStep;
        if (Distance > Length)
        {
            break;
        }
        const double DistanceSquared = FVector::DistSquared2D(Route.GetLocationAtDistance(Distance), Point);
        if (Sample == 0 || DistanceSquared < BestDistanceSquared)
        {
            Best = Distance;
            BestDistanceSquared = DistanceSquared;
        }
    }
    return Best;
}

FVector BwSpreadOnRoute(const IBwSimRoute& Route, const float Distance, const int32 Index)
{
    using namespace BwSimRoutePrivate;
    const float Along = FMath::Max(FMath::Min(Distance, Route.GetLength()), 0.0f);
    const float Side = std::sin(static_cast<float>(Index) * SpreadAngle) * SpreadWidth;
    // Both from one look-up: a summon walking its lane asks every step.
    FVector Location;
    FRotator Heading;
    Route.GetPlaceAtDistance(Along, Location, Heading);
    const double Yaw = FMath::DegreesToRadians(Heading.Yaw);
    // At right angles to the heading in the ground plane: +Y for a route heading along +X.
    const FVector SideDirection(-std::sin(Yaw), std::cos(Yaw), 0.0);
    return Location + SideDirection * static_cast<double>(Side);
}
