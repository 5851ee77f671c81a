#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"

struct FBwTowerSpec;

// The number of tower kinds the AI and the cascade sentences name by index.
inline constexpr int32 BwTowerKindCount = 13;

// The tower kinds by number, which are also the fusion kinds: a fusion trigger of kind k means the tower's trait
// k acted on an enemy, and effect k is what that trait does in a cascade. The numbers index the fusion rows
// (FBwFusionRows) and the cascades' bit masks.
namespace BwFusionKind
{
inline constexpr int32 Crit = 0;
inline constexpr int32 Splash = 1;
inline constexpr int32 FrostNova = 2;
inline constexpr int32 Chain = 3;
inline constexpr int32 Burn = 4;
inline constexpr int32 Poison = 5;
inline constexpr int32 Pierce = 6;
inline constexpr int32 Summon = 7;
inline constexpr int32 Sunder = 8;
inline constexpr int32 Income = 9;
inline constexpr int32 Eat = 10;
inline constexpr int32 Detonate = 11;
inline constexpr int32 Boomerang = 12;
inline constexpr int32 Count = BwTowerKindCount;
} // namespace BwFusionKind

// The trait of one of the thirteen tower kinds: 0 Crit, 1 Splash, 2 FrostNova, 3 Chain, 4 Burn, 5 Poison,
// 6 Pierce, 7 Summon, 8 Sunder, 9 Income, 10 Eat, 11 Detonate, 12 Boomerang. An index outside gives Crit.
EBwTrait BwTraitOfKind(int32 KindIndex);

// The kind of one of the thirteen tower kinds' traits; -1 for a trait that is no kind's.
int32 BwKindOfTrait(EBwTrait Trait);

// A spec's role among the kinds: its primary trait's kind, else the kind of the first of its traits that is one;
// unset when none is.
TOptional<int32> BwRoleIndexOfSpec(const FBwTowerSpec& Spec);
// Bit k set for every kind k whose trait the spec holds (a merged tower holds several).
uint16 BwRoleMaskOfSpec(const FBwTowerSpec& Spec);
