#pragma once

#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "TowerNumbers/BwTraitKeyNumbers.h"

#include <array>

struct FBwLevelledTower;
struct FBwLevelRules;
struct FBwMergeRules;

// The working state of one merge of a feeder into a leader, shared by the steps that make the merged spec
// (identity and value, trait places and numbers, attack numbers and special rules, adding up). Lives on the
// stack of one BwMergeTowerSpecs call.
struct FBwMergeWork
{
    FBwMergeWork(const FBwLevelledTower& InLeader, const FBwLevelledTower& InFeeder, const FBwMergeRules& InRules,
                 const FBwLevelRules* InLevels);

    // Whether a part has a delivery of its own.
    bool LeaderDelivers() const;
    bool FeederDelivers() const;

    const FBwLevelledTower& Leader;
    const FBwLevelledTower& Feeder;
    const FBwMergeRules& Rules;
    const FBwLevelRules* Levels = nullptr;
    // The stats each part brings in (BwMergeInputStats).
    FBwTowerStats L;
    FBwTowerStats F;
    // Both parts lead with the same trait.
    bool bSharedPrimary = false;
    EBwTrait SharedPrimary = EBwTrait::Splash;
    // The part of greater worth when the mega-by-value rule was weighed (else null), and the combined worth.
    const FBwLevelledTower* Base = nullptr;
    double CombinedWorth = 0.0;
    bool bMega = false;
    // 1 + MergeBonus / the merged generation.
    float Gain = 1.0f;
    FBwTowerSpec Spec;
    // The merged tower's stats as the steps build them.
    FBwTowerStats W;
    // Each merged trait's key numbers once its numbers were set, by place: what Full follows afterwards.
    std::array<FBwTraitKeyNumbers, 256> Snapshots;
};

// The steps of a merge, in the order BwMergeTowerSpecs runs them.

// The merged traits in their places with their numbers, and the snapshot of their key numbers.
void BwPlaceMergedTraits(FBwMergeWork& Work);
// Range, damage and fire interval of the merged tower.
void BwMergeAttackNumbers(FBwMergeWork& Work);
// What eaters, summoners and poisoners take from the part they swallow.
void BwApplySpecialMergeRules(FBwMergeWork& Work);
// A mega merge starts again from its base's top tier, keeping the merged numbers of the traits the base lacks.
void BwRebuildMegaBase(FBwMergeWork& Work);
// The mouth cap, the stats, summoners' delivery and partner hit, burn stacks and the sunder's time.
void BwFinishMergedStats(FBwMergeWork& Work);
// Every merged trait's Full follows the changes made since the snapshot.
void BwFollowTraitChanges(FBwMergeWork& Work);
