#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"
#include "Sim/Movement/BwSimRoute.h"
#include "UObject/WeakObjectPtr.h"

class ABwEnemyPath;
class USplineComponent;

// A lane over an enemy path placed in the level: its length, places and headings are the path's spline's. It
// holds the path weakly: once the path is gone the lane has no length and answers zero everywhere. The places
// the walk asks for are kept by their exact distance: enemies of one kind walk a lane in file at one pace, so
// each steps on the very distances the one ahead stood on, and the spline is worked out once for all of them.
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
    // A place worked out for GetPlaceAtDistance, valid while its epoch is the memo's.
    struct FKnownPlace
    {
        uint32 DistanceBits = 0;
        uint32 Epoch = 0;
        FVector Location = FVector::ZeroVector;
        double Yaw = 0.0;
    };
    // The slot holds the place at the distance, worked out for the path as it stands.
    bool IsKnownAt(const FKnownPlace& Known, uint32 DistanceBits) const;
    // Works out the place at the distance into the slot.
    void WorkOutPlace(const ABwEnemyPath& Found, float Distance, FKnownPlace& OutKnown) const;
    // Forgets the places kept, which came from another spline or from its curve as it stood in the world before.
    void ForgetPlaces(const USplineComponent& Spline) const;

    TWeakObjectPtr<ABwEnemyPath> Path;
    // Pairs of slots by a hash of the distance's bits, each slot holding a place worked out; made on first use.
    mutable TArray<FKnownPlace> KnownPlaces;
    mutable uint32 KnownPlacesEpoch = 1;
    // The spline the places are from, and its world curve's version then.
    mutable const USplineComponent* KnownPlacesSpline = nullptr;
    mutable uint32 KnownPlacesCurve = 0;
};

// The shared lane of a path actor, holding the path weakly; never null.
TSharedRef<FBwPathActorRoute> BwMakePathActorRoute(ABwEnemyPath* Path);
