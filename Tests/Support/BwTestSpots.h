#pragma once

// Spots beside a loaded map's route where towers may stand, for tests that place towers on a real level.
#include "Engine/World.h"
#include "Players/BwPlacementSubsystem.h"
#include "Rules/BwTowerSpec.h"

class ABwTowerBase;
class UBwGameRules;

// A spot 400 or 700 either side of a route point where a tower of the spec may stand, at least Away from Other in
// the ground plane (Ignore left out of the check); false when there is none.
inline bool BwFindTestSpot(const UWorld* World, const UBwGameRules* Rules, const FBwTowerSpec& Spec,
                           const FVector& Other, const double Away, const ABwTowerBase* Ignore, FVector& OutSpot)
{
    const UBwPlacementSubsystem* const Placement = UWorld::GetSubsystem<UBwPlacementSubsystem>(World);
    if (!Placement)
    {
        return false;
    }
    for (const FVector& Point : Placement->GetPathPoints())
    {
        for (const double Side : {-400.0, 400.0, -700.0, 700.0})
        {
            const FBwPlacementCheck Check =
                Placement->CheckPlacement(Rules, Spec, Point + FVector(0.0, Side, 0.0), Ignore);
            if (Check.Result == EBwPlacement::Ok && FVector::Dist2D(Check.Location, Other) >= Away)
            {
                OutSpot = Check.Location;
                return true;
            }
        }
    }
    return false;
}
