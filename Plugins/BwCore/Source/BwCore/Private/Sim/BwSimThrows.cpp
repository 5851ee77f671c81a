#include "Sim/BwSimState.h"

// The loops of thrown weapons. Not written yet: a boomerang's loop strikes nobody.

void FBwSimState::FindEnemiesOnThrowPath(const FBwThrowPath& /*Path*/, const TArray<int32>* /*ExcludeIds*/,
                                         int32 /*Limit*/, TArray<int32>& /*OutIds*/)
{
}
