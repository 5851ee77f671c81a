/*
 * Reads a world's match time from its clock subsystem.
 */
#include "Sim/State/BwSimulationClock.h"

double UBwSimulationClock::GetSimTime(const UWorld* World)
{
    const UBwSimulationClock* const Clock = UWorld::GetSubsystem<UBwSimulationClock>(World);
    return Clock ? Clock->SimTime : 0.0;
}
