#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"

#include <span>

class ABwTowerBase;
class UBwGameRules;
struct FBwTowerStats;
struct FLinearColor;

// The key a window keeps what it worked out from some towers under: each tower's sim id (an address can be
// taken by a new tower), level and way, the tower registry's change counter (it moves with every spec, level or
// way that changes and every tower built or gone) and the rules in play. Any of them changing changes the key.
uint32 BwTowerPlanKey(std::span<ABwTowerBase* const> Towers, const UBwGameRules* Rules, uint32 Seed);
inline uint32 BwTowerPlanKey(const TArray<ABwTowerBase*>& Towers, const UBwGameRules* Rules, const uint32 Seed)
{
    return BwTowerPlanKey(std::span<ABwTowerBase* const>(Towers), Rules, Seed);
}

// A colour into a key: a card drawn in the palette's colours is made again when the palette changes.
uint32 BwMixColour(uint32 Key, const FLinearColor& Colour);
// A stats block into a key field by field, so that the bytes between its fields (whatever the block was made in)
// never change the key.
uint32 BwMixTowerStats(uint32 Key, const FBwTowerStats& Stats);
