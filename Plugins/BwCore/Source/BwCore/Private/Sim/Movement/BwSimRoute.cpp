#include "Sim/Movement/BwSimRoute.h"

#include "Math/MathUtility.h"

#include <bit>
#include <cmath>

namespace BwSimRoutePrivate
{
constexpr float SpreadAngle = 2.39996f;
constexpr float SpreadWidth = 35.0f;

float SideOf(const int32 Index)
{
    return std::sin(static_cast<float>(Index) * SpreadAngle) * SpreadWidth;
}

// At right angles to the heading in the ground plane: +Y for a route heading along +X.
FVector SideDirectionOf(const double YawDegrees)
{
    const double Yaw = FMath::DegreesToRadians(YawDegrees);
    return FVector(-std::sin(Yaw), std::cos(Yaw), 0.0);
}
} // namespace BwSimRoutePrivate

float BwNearestDistanceOnRoute(const IBwSimRoute& Route, const FVector& Point)
{
    const float Length = Route.GetLength();
    if (!(Length >= 0.0f))
    {
        return 0.0f;
    }
    float Best = 0.0f;
    double BestDistanceSquared = 0.0;
    bool bFirst = true;
    BwVisitRouteSamples(Route,
                        [&](const float Distance, const FVector& Location)
                        {
                            const double DistanceSquared = FVector::DistSquared2D(Location, Point);
                            if (bFirst || DistanceSquared < BestDistanceSquared)
                            {
                                Best = Distance;
                                BestDistanceSquared = DistanceSquared;
                            }
                            bFirst = false;
                        });
    return Best;
}

FVector BwSpreadOnRoute(const IBwSimRoute& Route, const float Distance, const int32 Index)
{
    using namespace BwSimRoutePrivate;
    const float Along = FMath::Max(FMath::Min(Distance, Route.GetLength()), 0.0f);
    // Both from one look-up.
    FVector Location;
    FRotator Heading;
    Route.GetPlaceAtDistance(Along, Location, Heading);
    return Location + SideDirectionOf(Heading.Yaw) * static_cast<double>(SideOf(Index));
}

FVector BwSpreadOnRouteFrom(const IBwSimRoute& Route, FBwRouteCursor& Cursor, FBwSpreadMemo& Memo, const float Distance,
                            const int32 Index)
{
    using namespace BwSimRoutePrivate;
    FVector Location;
    FRotator Heading;
    Route.GetPlaceAtDistanceFrom(Cursor, Distance, Location, Heading);
    if (Index != Memo.Index)
    {
        Memo.Index = Index;
        Memo.Side = SideOf(Index);
    }
    // By its bits, so that a -0 or a NaN heading is worked out as itself.
    const uint64 YawBits = std::bit_cast<uint64>(Heading.Yaw);
    if (YawBits != Memo.YawBits)
    {
        const FVector Side = SideDirectionOf(Heading.Yaw);
        Memo.YawBits = YawBits;
        Memo.SideX = Side.X;
        Memo.SideY = Side.Y;
    }
    return Location + FVector(Memo.SideX, Memo.SideY, 0.0) * static_cast<double>(Memo.Side);
}
