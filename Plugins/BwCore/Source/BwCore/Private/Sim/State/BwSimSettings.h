#pragma once

#include "CoreTypes.h"
#include "TowerNumbers/BwStatusCurve.h"

// What a simulation is set up with and its step only reads: the process's switches and the rules variant in
// force when it was made. A match sets them when it gives the simulation its rules; a test or a trial sets its
// own, so that nothing read while stepping can differ between two simulations of one process.
struct FBwSimSettings
{
    // The curve that softens status values (BwGetStatusCurveTrial).
    FBwStatusCurve StatusCurve;
    // How long a tower that found no target waits before it searches again (-BwScanBackoff=, 0.2 s).
    float ScanBackoffSeconds = 0.2f;
};

// The settings of this process now: the status curve in force, and the scan back-off switch read once.
FBwSimSettings BwGetProcessSimSettings();
