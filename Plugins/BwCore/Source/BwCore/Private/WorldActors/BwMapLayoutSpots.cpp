#include "WorldActors/BwEnemyPath.h"
#include "WorldActors/BwMapLayout.h"

#include <algorithm>
#include <cmath>

namespace BwMapLayoutSpotsPrivate
{
constexpr float CorridorSampleStep = 100.0f;

double Distance2D(const FVector& A, const FVector& B)
{
    const double X = A.X - B.X;
    const double Y = A.Y - B.Y;
    return std::sqrt(X * X + Y * Y);
}

// The open path's corridor: the level's enemy path sampled every 100 from its start, and its end.
TArray<FVector> CorridorPoints(const ABwMapLayout& Layout)
{
    TArray<FVector> Points;
    const TArray<ABwEnemyPath*> Paths = BwGetEnemyPaths(&Layout);
    if (Paths.empty())
    {
        return Points;
    }
    const ABwEnemyPath& Corridor = *Paths.front();
    const float Length = Corridor.GetLength();
    for (float Distance = 0.0f; Distance < Length; Distance += CorridorSampleStep)
    {
        Points.push_back(Corridor.GetLocationAtDistance(Distance));
    }
    Points.push_back(Corridor.GetLocationAtDistance(Length));
    return Points;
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
        if (FromCore < Radius + CoreClearance)
        {
            return 1;
        }
        // Beyond the rim itself the layout has no say: the ground decides.
        return FromCore > ArenaRadius - RimClearance - Radius && FromCore < ArenaRadius + Radius ? 2 : 0;
    }
    case EBwMapType::OpenPath:
    {
        const TArray<FVector> Points = CorridorPoints(*this);
        if (Points.size() < 2)
        {
            return 0;
        }
        const double Clearance = Radius + EndClearance;
        return Distance2D(Point, Points.front()) < Clearance || Distance2D(Point, Points.back()) < Clearance ? 3 : 0;
    }
    default:
        return 0;
    }
}
