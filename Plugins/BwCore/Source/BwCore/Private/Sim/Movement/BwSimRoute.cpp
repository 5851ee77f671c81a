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

FVector BwSpreadOnRoute(const IBwSimRoute& Route, const float Distance, const int32 Index, FBwRouteCursor* const Cursor,
                        FBwSpreadMemo* const Memo)
{
    const float Along = FMath::Max(FMath::Min(Distance, Route.GetLength()), 0.0f);
    return BwSpreadOnRouteWithin(Route, Along, Index, Cursor, Memo);
}

FVector BwSpreadOnRouteWithin(const IBwSimRoute& Route, const float Along, const int32 Index,
                              FBwRouteCursor* const Cursor, FBwSpreadMemo* const Memo)
{
    using namespace BwSimRoutePrivate;
    // Both from one look-up.
    FVector Location;
    FRotator Heading;
    if (Cursor)
    {
        Route.GetPlaceAtDistanceFrom(*Cursor, Along, Location, Heading);
    }
    else
    {
        Route.GetPlaceAtDistance(Along, Location, Heading);
    }
    // A memo that holds nothing yet stands for index 0 on a heading along +X, as worked out afresh.
    FBwSpreadMemo Fresh;
    FBwSpreadMemo& Kept = Memo ? *Memo : Fresh;
    if (Index != Kept.Index)
    {
        Kept.Index = Index;
        Kept.Side = SideOf(Index);
    }
    // By its bits, so that a -0 or a NaN heading is worked out as itself.
    const uint64 YawBits = std::bit_cast<uint64>(Heading.Yaw);
    if (YawBits != Kept.YawBits)
    {
        const FVector Side = SideDirectionOf(Heading.Yaw);
        Kept.YawBits = YawBits;
        Kept.SideX = Side.X;
        Kept.SideY = Side.Y;
    }
    return Location + FVector(Kept.SideX, Kept.SideY, 0.0) * static_cast<double>(Kept.Side);
}
