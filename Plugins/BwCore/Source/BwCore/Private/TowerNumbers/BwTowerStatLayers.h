#pragma once

#include "CoreTypes.h"
#include "Rules/BwTowerStats.h"

struct FBwTowerSpec;
struct FBwTraining;
class UBwGameRules;

// What a tower's numbers depend on beyond its spec and tier; read only, owned by the caller.
struct FBwTowerStatContext
{
    // The owning player's rank in the tower's mastery skill node.
    int32 MasteryRank = 0;
    // Without rules there is no level curve, every rank scale is 1 and merged towers get no stack floors.
    const UBwGameRules* Rules = nullptr;
    // Without training (or with all of its arrays empty) the trained layer equals the mastered one.
    const FBwTraining* Training = nullptr;
};

// A tower's numbers at a tier in four layers, each a whole stats block. Auras of other towers enter none of
// them: they are applied where the numbers are used.
struct FBwTowerStatLayers
{
    // The spec's own stats for the tier.
    FBwTowerStats TierStats;
    // TierStats raised by the level curve.
    FBwTowerStats LevelledStats;
    // The tier stats with the tower's masteries, raised by the level curve.
    FBwTowerStats MasteredStats;
    // MasteredStats with the player's training: what the simulation fights with.
    FBwTowerStats TrainedStats;
};

// The four layers of a spec at a tier. Pure, callable from any thread; allocates nothing.
FBwTowerStatLayers BwBuildTowerStatLayers(const FBwTowerSpec& Spec, int32 Tier, const FBwTowerStatContext& Context);

// The mastered layer without training.
FBwTowerStats BwGetTowerStats(const FBwTowerSpec& Spec, int32 Tier, int32 MasteryRank, const UBwGameRules* Rules);

// The trained layer, which the simulation fights with.
FBwTowerStats BwGetTrainedTowerStats(const FBwTowerSpec& Spec, int32 Tier, int32 MasteryRank, const UBwGameRules* Rules,
                                     const FBwTraining* Training);
