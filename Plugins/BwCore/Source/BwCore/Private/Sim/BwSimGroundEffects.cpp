#include "Sim/BwSimState.h"

// Burning ground and confetti: phase 3 of the step, filled in with the ground effects.

void FBwSimState::StepBurningGround(float /*StepSeconds*/, int32 /*OnlyTowerId*/) {}

void FBwSimState::StepConfetti(float /*StepSeconds*/) {}
