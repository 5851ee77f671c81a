#pragma once

#include "CoreTypes.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "Rules/BwTraining.h"

class ABwTowerBase;

// What the tower card explains: a placed tower as it stands, or a tower kind of the bar at level 1 in the local
// player's hands (their skill rank and training).
struct FBwTowerCardSubject
{
    // Null for a tower kind.
    ABwTowerBase* Tower = nullptr;
    FBwTowerSpec Spec;
    int32 Level = 1;
    int32 Rank = 1;
    FBwTraining Training;
    FBwTowerStats Stats;
    // 1 + the aura bonus that reaches a placed tower.
    float Aura = 1.0f;
};
