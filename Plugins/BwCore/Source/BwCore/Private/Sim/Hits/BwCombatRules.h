#pragma once

#include "CoreTypes.h"

class UBwGameRules;
struct FBwTowerSpec;
struct FBwTowerStats;
struct FBwTraining;

// The small rules readings that the attacks, statuses and cascades share.

// The most of its speed a slow takes from an enemy, however it is amplified or combined.
inline constexpr float BwMaxSlowShare = 0.9f;

// The stack count a burn or poison may reach under tamed scaling: when the rules' tamed scaling is on and its
// StatusStackCap is above 0 and below Stacks, InOutAmount grows by Stacks / cap (so the whole stays the same)
// and the cap comes back; otherwise Stacks, the amount unchanged (also without rules).
int32 BwCapStatusStacks(const UBwGameRules* Rules, int32 Stacks, float& InOutAmount);

// What the ProtectionRacket modifier multiplies the gold an income tower leeches from a kill by: 1 without rules
// or for a tower that pays a share of gold; otherwise 1 + max(RacketKillMultiplier - 1, 0) × its strength.
float BwProtectionRacketKillMultiplier(const FBwTowerSpec& Spec, const FBwTraining& Training,
                                       const FBwTowerStats& Stats, const UBwGameRules* Rules);
