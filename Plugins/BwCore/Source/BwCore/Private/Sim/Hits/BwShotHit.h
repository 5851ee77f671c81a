#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"
#include "Sim/Hits/BwTraitDamages.h"

#include <algorithm>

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

// Adds one contribution to the enemy's best hit in the list (a new record at the end for an enemy not in it yet):
// the record keeps its largest single contribution with that contribution's crit and trait, and every trait
// keeps its own largest. The list stays in order of first insertion, which is the order the hits are delivered.
inline void BwAddBestHit(TArray<FBwShotHit>& Hits, const int32 EnemyId, const EBwTrait Trait, const float Damage,
                         const bool bCrit)
{
    auto Found =
        std::find_if(Hits.begin(), Hits.end(), [EnemyId](const FBwShotHit& Hit) { return Hit.EnemyId == EnemyId; });
    if (Found == Hits.end())
    {
        Hits.emplace_back();
        Found = Hits.end() - 1;
        Found->EnemyId = EnemyId;
    }
    Found->Shares.KeepLarger(Trait, Damage);
    if (Damage > Found->Damage)
    {
        Found->Damage = Damage;
        Found->bCrit = bCrit;
        Found->Trait = Trait;
    }
}

// One enemy a cluster shell reached, with the share of its blasts that reached it.
struct FBwClusterShare
{
    int32 EnemyId = 0;
    float Share = 0.0f;
};
