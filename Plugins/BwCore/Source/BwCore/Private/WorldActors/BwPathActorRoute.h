#pragma once

#include "CoreTypes.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"
#include "Sim/Movement/BwSimRoute.h"
#include "UObject/WeakObjectPtr.h"

class ABwEnemyPath;

// A lane over an enemy path placed in the level: its length, places and headings are the path's spline's. It
// holds the path weakly: once the path is gone the lane has no length and answers zero everywhere.
class FBwPathActorRoute : public IBwSimRoute
{
public:
    explicit FBwPathActorRoute(ABwEnemyPath* InPath);

    float GetLength() const override;
    FVector GetLocationAtDistance(float Distance) const override;
    // The spline's heading at the distance: its yaw, with pitch and roll 0.
    FRotator GetRotationAtDistance(float Distance) const override;
    // Both from one look-up on the spline.
    void GetPlaceAtDistance(float Distance, FVector& OutLocation, FRotator& OutRotation) const override;

    ABwEnemyPath* GetPath() const;

private:
    TWeakObjectPtr<ABwEnemyPath> Path;
};

// The shared lane of a path actor, holding the path weakly; never null.
TSharedRef<FBwPathActorRoute> BwMakePathActorRoute(ABwEnemyPath* Path);
