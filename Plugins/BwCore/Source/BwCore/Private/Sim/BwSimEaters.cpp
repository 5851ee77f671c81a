#include "Sim/BwSimState.h"

// Eaters swallowing. Not written yet: an eater eats nothing.

void FBwSimState::StepEater(FBwSimTower& /*Tower*/, float /*StepSeconds*/) {}

void FBwSimState::SwallowFrozen(FBwSimTower& /*Tower*/, const TArray<int32>& /*EnemyIds*/) {}

bool FBwSimState::CanEat(const FBwSimEnemy& /*Enemy*/, const FBwTowerStats& /*Stats*/) const
{
    return false;
}

void FBwSimState::Swallow(FBwSimTower& /*Tower*/, FBwSimEnemy& /*Enemy*/, const FBwTowerStats& /*Stats*/,
                          bool /*bCrit*/, int32 /*SummonId*/)
{
}
