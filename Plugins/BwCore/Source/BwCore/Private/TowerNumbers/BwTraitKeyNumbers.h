#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"
#include "TowerNumbers/BwTraitTable.h"

#include <span>

struct FBwTowerStats;

// The one or two numbers that carry a trait's strength in a stats block, held in place so that the stat layers
// can read and write them on every call without building a list.
struct FBwTraitKeyNumbers
{
    float Values[2] = {0.0f, 0.0f};
    // 0 for a trait outside the enumeration.
    int32 Num = 0;

    std::span<const float> AsSpan() const { return {Values, static_cast<size_t>(Num)}; }
};

// A trait's key numbers in a stats block, as its row of the trait table names them (Chain: the jumps; Slow: 1 -
// the multiplier; Crit: the multiplier - 1; Pierce: the extra pierces; Boomerang: the bleed and the extra throw
// hits; ...), counts as floats.
FBwTraitKeyNumbers BwReadTraitKeyNumbers(EBwTrait Trait, const FBwTowerStats& Stats);

// The same as a list: empty for a trait outside the enumeration.
TArray<float> BwTraitKeyNumbers(EBwTrait Trait, const FBwTowerStats& Stats);

// Writes a trait's key numbers back with that trait's rounding and limits; a missing number reads as 0.
void BwSetTraitKeyNumbers(EBwTrait Trait, FBwTowerStats& Stats, std::span<const float> Numbers);

// The cap that training (and the level curve) respects for a trait's key number, 0 for none: the most of a
// capped key number's stat, the limit BwSetTraitKeyNumbers keeps. The slow's depth caps it at every index.
float BwTrainingCap(EBwTrait Trait, int32 Index);
