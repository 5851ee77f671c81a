#pragma once

#include "CoreTypes.h"

struct FBwTowerSpec;
struct FBwTowerStats;
class UBwGameRules;

// Level power of a spec at a tier: the tiers past its last upgrade plus the value levels merging recorded. It
// drives the level curve, the level costs and a tower's worth.
float BwGetLevelPower(const FBwTowerSpec& Spec, int32 Tier);

// The rules' level curve applied to a copy of the stats: each trait's key numbers grow by the trait's boost
// (soft-capped where the number has a cap), then the damage and the level-driven counts and times. Without
// rules, or at a level power of 0, the stats come back unchanged.
FBwTowerStats BwApplyLevelCurve(const FBwTowerStats& Stats, const FBwTowerSpec& Spec, int32 Tier,
                                const UBwGameRules* Rules);
