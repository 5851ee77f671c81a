#include "Sim/BwSimState.h"

// The summons' own phase: phase 5 of the step, filled in with the summons.

void FBwSimState::StepSummons(float /*StepSeconds*/, int32 /*OnlyTowerId*/) {}
