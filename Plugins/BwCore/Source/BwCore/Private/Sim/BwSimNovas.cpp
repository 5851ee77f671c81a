#include "Sim/BwSimState.h"

// Novas, detonations and signature bursts. Not written yet: a tower with such a trait attacks, hits and kills
// without them.

void FBwSimState::NovaFusion(FBwSimTower& /*Tower*/, const TArray<int32>& /*EnemyIds*/, bool /*bCrit*/) {}

void FBwSimState::ChainNova(FBwSimTower& /*Tower*/, const TArray<int32>& /*EnemyIds*/, bool /*bCrit*/) {}

void FBwSimState::Detonate(FBwSimTower& /*Tower*/, int32 /*EnemyId*/, int32 /*Mode*/, float /*Share*/) {}

void FBwSimState::Plaguefire(FBwSimTower& /*Tower*/, int32 /*EnemyId*/) {}
