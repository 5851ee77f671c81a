#pragma once

#include "CoreTypes.h"

struct FBwTowerSpec;

// The number of slow towers in a spec: the Slow entries of its Recipe, or for an unmerged spec 1 when it looks
// like a slow tower.
int32 BwCountSlowParts(const FBwTowerSpec& Spec);
