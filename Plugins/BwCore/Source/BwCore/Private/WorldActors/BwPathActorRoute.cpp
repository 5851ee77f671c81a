#include "WorldActors/BwPathActorRoute.h"

#include "Components/SplineComponent.h"
#include "Math/Quat.h"
#include "WorldActors/BwEnemyPath.h"

#include <bit>

namespace BwPathActorRoutePrivate
{
// Slots for the places kept (a power of two): about as many distances as a wave's crowd at one pace stands on
// between the first of them reaching one and the last leaving it.
constexpr uint32 KnownPlaceSlotBits = 14;
constexpr size_t KnownPlaceSlots = size_t{1} << KnownPlaceSlotBits;

uint32 DistanceBits(const float Distance)
{
    return std::bit_cast<uint32>(Distance);
}

size_t KnownPlaceSlot(const uint32 Bits)
{
    return static_cast<size_t>((Bits * 0x9E3779B1u) >> (32 - KnownPlaceSlotBits));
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
    FKnownPlace& Known = KnownPlaces[KnownPlaceSlot(Bits)];
    if (Known.Epoch != KnownPlacesEpoch || Known.DistanceBits != Bits)
    {
        // Only the heading is kept: the turn's pitch and roll are never worked out.
        FQuat Rotation;
        Found->GetPlaceAtDistance(Distance, Known.Location, Rotation);
        Known.Yaw = Rotation.GetRotatorYaw();
        Known.DistanceBits = Bits;
        Known.Epoch = KnownPlacesEpoch;
    }
    OutLocation = Known.Location;
    OutRotation = FRotator(0.0, Known.Yaw, 0.0);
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
