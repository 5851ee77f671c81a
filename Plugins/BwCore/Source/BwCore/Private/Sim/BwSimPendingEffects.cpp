#include "Sim/BwSimState.h"

// The effects that attacks, hits, deaths and the enemy step call but that come with their own features: the
// novas' after-effects, detonations and signature bursts, burning ground and confetti, the enemies' abilities,
// summoning, eating, and the loops of thrown weapons. Until each is written it does nothing: a tower with such a
// trait attacks, hits and kills without it, and an enemy with such an ability only walks.

void FBwSimState::NovaFusion(FBwSimTower& /*Tower*/, const TArray<int32>& /*EnemyIds*/, bool /*bCrit*/) {}

void FBwSimState::ChainNova(FBwSimTower& /*Tower*/, const TArray<int32>& /*EnemyIds*/, bool /*bCrit*/) {}

void FBwSimState::Detonate(FBwSimTower& /*Tower*/, int32 /*EnemyId*/, int32 /*Mode*/, float /*Share*/) {}

void FBwSimState::Plaguefire(FBwSimTower& /*Tower*/, int32 /*EnemyId*/) {}

void FBwSimState::AddBurningGround(FBwSimTower& /*Tower*/, const FVector& /*Location*/) {}

void FBwSimState::AddConfettiPatch(const FVector& /*Location*/) {}

void FBwSimState::StepEnemyAbilities(FBwSimEnemy& /*Enemy*/, double /*Now*/) {}

bool FBwSimState::TrySwallowDying(FBwSimEnemy& /*Enemy*/, double /*Now*/)
{
    return false;
}

void FBwSimState::StepSummoning(FBwSimTower& /*Tower*/, float /*StepSeconds*/) {}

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

void FBwSimState::FindEnemiesOnThrowPath(const FBwThrowPath& /*Path*/, const TArray<int32>* /*ExcludeIds*/,
                                         int32 /*Limit*/, TArray<int32>& /*OutIds*/)
{
}
