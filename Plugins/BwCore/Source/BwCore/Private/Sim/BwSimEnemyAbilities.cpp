#include "Sim/BwSimState.h"

// The enemies' abilities. Not written yet: an enemy with an ability only walks.

void FBwSimState::StepEnemyAbilities(FBwSimEnemy& /*Enemy*/, double /*Now*/) {}

bool FBwSimState::TrySwallowDying(FBwSimEnemy& /*Enemy*/, double /*Now*/)
{
    return false;
}
