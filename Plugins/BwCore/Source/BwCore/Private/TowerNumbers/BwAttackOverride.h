#pragma once

#include "Containers/Containers.h"

struct FBwWayChange;

// The first change that sets an attack-defining stat (ChainJumps, SummonMaxCount, PierceCount, ThrowHits,
// ShotCount, BrittleHit, SunderInRange): the branch texts show it as an attack override. Null when none.
const FBwWayChange* BwFindAttackOverride(const TArray<FBwWayChange>& Changes);
