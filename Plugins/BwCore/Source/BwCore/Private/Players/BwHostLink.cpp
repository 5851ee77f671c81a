/*
 * Reads the host's silence from the world's net driver, giving -1 without a world or driver, and
 * counts it as quiet from exactly BwHostQuietSeconds on.
 */
#include "Players/BwHostLink.h"

#include "Engine/NetDriver.h"
#include "Engine/World.h"

double BwSecondsSinceHostHeard(const UWorld* World)
{
    const UNetDriver* const Driver = World ? World->GetNetDriver() : nullptr;
    return Driver ? Driver->GetSecondsSinceServerHeard() : -1.0;
}

bool BwIsHostQuiet(const double SecondsSinceHeard)
{
    return SecondsSinceHeard >= BwHostQuietSeconds;
}
