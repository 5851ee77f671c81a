#pragma once

#include "Text/Name.h"

// The ids of the mutators that change an enemy's stats at spawn, each made once on first use.
const FName& BwMutatorSecondWind();
const FName& BwMutatorGoldDust();
const FName& BwHardenedByVictoryId();
