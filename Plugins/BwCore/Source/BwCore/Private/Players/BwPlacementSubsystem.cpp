#include "Players/BwPlacementSubsystem.h"

#include "Rules/BwTowerSpec.h"

// Filled by the placement check: ground, path, towers, foliage and the layout's own rules.
FBwPlacementCheck UBwPlacementSubsystem::CheckPlacement(const UBwGameRules*, const FBwTowerSpec&, const FVector&,
                                                        const ABwTowerBase*) const
{
    return FBwPlacementCheck();
}

// Filled by the placement check: the sampled route.
const TArray<FVector>& UBwPlacementSubsystem::GetPathPoints() const
{
    return PathPoints;
}

// Filled by the placement check.
float UBwPlacementSubsystem::GetDistanceToPath(const FVector&) const
{
    return 0.0f;
}

// Filled by the placement check.
ABwMapLayout* UBwPlacementSubsystem::GetMapLayout() const
{
    return nullptr;
}

// Filled by the placement check.
bool UBwPlacementSubsystem::IsSpotInBeaconBeam(const UBwGameRules*, const FBwTowerSpec&, const FVector&) const
{
    return false;
}

// Filled by the placement check.
bool UBwPlacementSubsystem::GetGroundHeight(const FVector&, float&) const
{
    return false;
}

// Filled by the placement check.
FText BwPlacementText(EBwPlacement)
{
    return FText();
}
