#pragma once

#include "CoreTypes.h"
#include "Subsystems/WorldSubsystem.h"

#include "BwSimulationClock.generated.h"

class UWorld;

// The match time of a world, advanced by the game mode's fixed steps.
UCLASS()
class UBwSimulationClock : public UWorldSubsystem
{
    GENERATED_BODY()
public:
    // The world's match time in seconds; 0 without a world or clock.
    static double GetSimTime(const UWorld* World);

    // Seconds since the match began.
    double SimTime = 0.0;
};
