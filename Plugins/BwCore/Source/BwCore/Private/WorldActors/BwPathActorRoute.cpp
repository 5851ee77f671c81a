#include "WorldActors/BwPathActorRoute.h"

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

ABwEnemyPath* FBwPathActorRoute::GetPath() const
{
    return Path.Get();
}

TSharedRef<FBwPathActorRoute> BwMakePathActorRoute(ABwEnemyPath* const Path)
{
    return MakeShared<FBwPathActorRoute>(Path);
}
