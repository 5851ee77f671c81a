#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"

struct FBwTowerStats;

// The trait whose numbers a stat belongs to; unset for Damage, Range, FireInterval and unknown stats. Tells
// whether a modifier, a skill or a text concerns a trait that a tower has.
TOptional<EBwTrait> BwTraitOfStat(EBwStat Stat);

// The least and the most that SetStat stores for the stat, as the stat reads (SlowDepth's most is 1 less the
// least SlowMultiplier); the most is infinite where the stat has no cap, and both are 0 for a value outside the
// enumeration. Every rule that caps a tower number (trait numbers, training, levels, modifiers, hits) takes its
// cap from here.
float BwGetStatMin(EBwStat Stat);
float BwGetStatMax(EBwStat Stat);

// The value within the stat's limits, NaN taken as below the least.
float BwClampToStatLimits(EBwStat Stat, float Value);

// Where a stat's value is stored, for code that reads and writes the same few stats on every call (a trait's key
// numbers, in every stat layer and merge) and so looks them up once: one of the four fields is set, none for a
// value outside the enumeration.
struct FBwStatField
{
    float FBwTowerStats::*Float = nullptr;
    int32 FBwTowerStats::*Whole = nullptr;
    int64 FBwTowerStats::*Money = nullptr;
    bool FBwTowerStats::*Flag = nullptr;
    // The stat reads and writes 1 - the field (SlowDepth).
    bool bComplement = false;
};
FBwStatField BwGetStatField(EBwStat Stat);
