#include "Sim/BwSimState.h"

// Beacon beams and sunder pulses: phase 2 of the step, filled in with the tower links.

void FBwSimState::StepTowerLinks(float /*StepSeconds*/) {}

void FBwSimState::StepSunderPulses(float /*StepSeconds*/) {}
