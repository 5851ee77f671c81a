#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"

class ABwEnemy;
class ABwGameMode;
class ABwTowerBase;
struct FBwTowerSpec;
struct FBwTowerStats;

// The damage-a-second self test: for 28 towers (kinds, merges and raised tiers) the single-target damage a
// second on the card against what the simulation really takes off a dummy of a million health beside the route,
// with a group of 5 and a crowd measured and logged beside it. Signature cascades are off while it runs and put
// back after; every tower and dummy it stands is taken away again. True when every case is within its tolerance.
bool BwRunDpsSelfTest(ABwGameMode& GameMode);

namespace BwDpsSelfTest
{
// How long a measurement warms up and then counts, in seconds: whole attack cycles of at least 30 s for a slow
// tower (a Crit tower's cycle of CritInterval attacks), and a Ramp tower warmed until its ramp is full.
struct FBwDpsWindow
{
    double WarmUp = 10.0;
    double Window = 30.0;
};
FBwDpsWindow GetDpsWindow(const FBwTowerSpec& Spec, const FBwTowerStats& Stats);

// The health a second the tower takes off the targets over the window, stepping the targets and the tower alone
// in 1/60 s steps on the simulation clock. HealthOut, when given, gets the targets' mean health over the window.
float MeasureDps(ABwTowerBase& Tower, const TArray<ABwEnemy*>& Targets, float* HealthOut);
} // namespace BwDpsSelfTest
