#include "WorldActors/BwPathActorRoute.h"

#include "Components/SplineComponent.h"
#include "Math/Quat.h"
#include "WorldActors/BwEnemyPath.h"

#include <bit>

namespace BwPathActorRoutePrivate
{
// Pairs of slots for the places kept (a power of two). A distance may stand in either slot of its pair, so
// that two distances a crowd keeps stepping on don't keep pushing each other out; the place worked out last
// takes the first slot and moves the one there to the second. 32,768 pairs (2.6 MB) keep nearly all that a
// level's waves step on again (the meadow's ten waves stand on about 37,000 distances): the files of later
// waves step on the distances of earlier ones, too.
constexpr uint32 KnownPlacePairBits = 15;
constexpr size_t KnownPlaceSlots = size_t{2} << KnownPlacePairBits;

uint32 DistanceBits(const float Distance)
{
    return std::bit_cast<uint32>(Distance);
}

// The first slot of the distance's pair.
size_t KnownPlacePair(const uint32 Bits)
{
    return static_cast<size_t>((Bits * 0x9E3779B1u) >> (32 - KnownPlacePairBits)) * 2;
}
} // namespace BwPathActorRoutePrivate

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
    using namespace BwPathActorRoutePrivate;
    const USplineComponent& Spline = *Found->Spline;
    if (&Spline != KnownPlacesSpline || Spline.GetWorldCurveVersion() != KnownPlacesCurve)
    {
        ForgetPlaces(Spline);
    }
    const uint32 Bits = DistanceBits(Distance);
    FKnownPlace* const Pair = &KnownPlaces[KnownPlacePair(Bits)];
    const FKnownPlace* Known = &Pair[0];
    if (!IsKnownAt(Pair[0], Bits))
    {
        if (IsKnownAt(Pair[1], Bits))
        {
            Known = &Pair[1];
        }
        else
        {
            Pair[1] = Pair[0];
            WorkOutPlace(*Found, Distance, Pair[0]);
        }
    }
    OutLocation = Known->Location;
    OutRotation = FRotator(0.0, Known->Yaw, 0.0);
}

bool FBwPathActorRoute::IsKnownAt(const FKnownPlace& Known, const uint32 DistanceBits) const
{
    return Known.Epoch == KnownPlacesEpoch && Known.DistanceBits == DistanceBits;
}

void FBwPathActorRoute::WorkOutPlace(const ABwEnemyPath& Found, const float Distance, FKnownPlace& OutKnown) const
{
    // Only the heading is kept: the turn's pitch and roll are never worked out.
    FQuat Rotation;
    Found.GetPlaceAtDistance(Distance, OutKnown.Location, Rotation);
    OutKnown.Yaw = Rotation.GetRotatorYaw();
    OutKnown.DistanceBits = BwPathActorRoutePrivate::DistanceBits(Distance);
    OutKnown.Epoch = KnownPlacesEpoch;
}

void FBwPathActorRoute::ForgetPlaces(const USplineComponent& Spline) const
{
    using namespace BwPathActorRoutePrivate;
    if (KnownPlaces.empty())
    {
        KnownPlaces.resize(KnownPlaceSlots);
    }
    // The slots of the epoch before are left as they stand: none of them matches the new one.
    ++KnownPlacesEpoch;
    if (KnownPlacesEpoch == 0)
    {
        KnownPlaces.assign(KnownPlaceSlots, FKnownPlace());
        KnownPlacesEpoch = 1;
    }
    KnownPlacesSpline = &Spline;
    KnownPlacesCurve = Spline.GetWorldCurveVersion();
}

ABwEnemyPath* FBwPathActorRoute::GetPath() const
{
    return Path.Get();
}

TSharedRef<FBwPathActorRoute> BwMakePathActorRoute(ABwEnemyPath* const Path)
{
    return MakeShared<FBwPathActorRoute>(Path);
}
