#include "Sim/BwSimState.h"

// Burning ground and confetti. Not written yet: nothing is laid down and nothing ticks.

void FBwSimState::AddBurningGround(FBwSimTower& /*Tower*/, const FVector& /*Location*/) {}

void FBwSimState::AddConfettiPatch(const FVector& /*Location*/) {}

void FBwSimState::StepBurningGround(float /*StepSeconds*/, int32 /*OnlyTowerId*/) {}

void FBwSimState::StepConfetti(float /*StepSeconds*/) {}
