/*
 * Classifies a circle on the ground by what it would overlap: 1 for the core, 2 for the rim, 3 for
 * a path end, 0 for none of these, with heights ignored.
 */
#include "WorldActors/BwMapLayout.h"

#include <algorithm>
#include <cmath>

namespace BwMapLayoutSpotsPrivate
{
double Distance2D(const FVector& A, const FVector2D& B)
{
    return std::hypot(A.X - B.X, A.Y - B.Y);
}

double Distance2D(const FVector& A, const FVector& B)
{
    return std::hypot(A.X - B.X, A.Y - B.Y);
}
} // namespace BwMapLayoutSpotsPrivate

int32 ABwMapLayout::CheckSpot(const FVector& Point, const float Radius) const
{
    using namespace BwMapLayoutSpotsPrivate;
    switch (MapType)
    {
    case EBwMapType::Chaos:
    {
        const double FromCore = Distance2D(Point, GetActorLocation());
        // Tested before the rim, so a spot that touches both gives 1.
        if (FromCore < Radius + CoreClearance)
        {
            return 1;
        }
        // Beyond the rim itself the layout has no say: the ground decides.
        return FromCore > ArenaRadius - RimClearance - Radius && FromCore < ArenaRadius + Radius ? 2 : 0;
    }
    case EBwMapType::OpenPath:
    {
        const TArray<FVector2D> Points = GetCorridorPoints(0.0f);
        // Two ends need two points; this also keeps front() and back() off an empty array.
        if (Points.size() < 2)
        {
            return 0;
        }
        const double Clearance = Radius + EndClearance;
        // Only the ends count here, not the stretch between them.
        return Distance2D(Point, Points.front()) < Clearance || Distance2D(Point, Points.back()) < Clearance ? 3 : 0;
    }
    default:
        return 0;
    }
}
