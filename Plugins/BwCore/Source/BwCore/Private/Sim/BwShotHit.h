#pragma once

#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"
#include "Sim/BwTraitDamages.h"

// The best hit one shot has for one enemy: its largest single contribution, and for every trait that touched
// the enemy the largest contribution of that trait.
struct FBwShotHit
{
    int32 EnemyId = 0;
    float Damage = 0.0f;
    // The crit flag and trait of the largest contribution.
    bool bCrit = false;
    EBwTrait Trait = EBwTrait::Crit;
    FBwTraitDamages Shares;
};

// One enemy a cluster shell reached, with the share of its blasts that reached it.
struct FBwClusterShare
{
    int32 EnemyId = 0;
    float Share = 0.0f;
};
