#include "WorldActors/BwPathActorRoute.h"

#include "Math/Quat.h"
#include "WorldActors/BwEnemyPath.h"

FBwPathActorRoute::FBwPathActorRoute(ABwEnemyPath* InPath) : Path(InPath) {}

float FBwPathActorRoute::GetLength() const
{
    const ABwEnemyPath* const Found = Path.Get();
    return Found ? Found->GetLength() : 0.0f;
}

FVector FBwPathActorRoute::GetLocationAtDistance(const float Distance) const
{
    const ABwEnemyPath* const Found = Path.Get();
    return Found ? Found->GetLocationAtDistance(Distance) : FVector::ZeroVector;
}

FRotator FBwPathActorRoute::GetRotationAtDistance(const float Distance) const
{
    const ABwEnemyPath* const Found = Path.Get();
    return Found ? FRotator(0.0, Found->GetRotationAtDistance(Distance).Yaw, 0.0) : FRotator::ZeroRotator;
}

void FBwPathActorRoute::GetPlaceAtDistance(const float Distance, FVector& OutLocation, FRotator& OutRotation) const
{
    const ABwEnemyPath* const Found = Path.Get();
    if (!Found)
    {
        OutLocation = FVector::ZeroVector;
        OutRotation = FRotator::ZeroRotator;
        return;
    }
    // Only the heading is kept: the turn's pitch and roll are never worked out.
    FQuat Rotation;
    Found->GetPlaceAtDistance(Distance, OutLocation, Rotation);
    OutRotation = FRotator(0.0, Rotation.GetRotatorYaw(), 0.0);
}

ABwEnemyPath* FBwPathActorRoute::GetPath() const
{
    return Path.Get();
}

TSharedRef<FBwPathActorRoute> BwMakePathActorRoute(ABwEnemyPath* const Path)
{
    return MakeShared<FBwPathActorRoute>(Path);
}
