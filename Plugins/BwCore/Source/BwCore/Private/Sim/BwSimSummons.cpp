#include "Sim/BwSimState.h"

// Summons in the field. Not written yet: a summoner sends nothing out.

void FBwSimState::StepSummoning(FBwSimTower& /*Tower*/, float /*StepSeconds*/) {}

void FBwSimState::StepSummons(float /*StepSeconds*/, int32 /*OnlyTowerId*/) {}
