#pragma once

#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"

#include <array>

// The 13 traits that take part in fusions, by fusion kind: a fusion trigger of kind k means the tower's trait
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
inline constexpr int32 Count = 13;

inline constexpr std::array<EBwTrait, Count> Traits = {
    EBwTrait::Crit,   EBwTrait::Splash,   EBwTrait::FrostNova, EBwTrait::Chain,  EBwTrait::Burn,
    EBwTrait::Poison, EBwTrait::Pierce,   EBwTrait::Summon,    EBwTrait::Sunder, EBwTrait::Income,
    EBwTrait::Eat,    EBwTrait::Detonate, EBwTrait::Boomerang,
};
} // namespace BwFusionKind

// The trait of a fusion kind; Crit for a number outside 0..12.
inline EBwTrait BwFusionKindTrait(const int32 Kind)
{
    return Kind >= 0 && Kind < BwFusionKind::Count ? BwFusionKind::Traits[static_cast<size_t>(Kind)] : EBwTrait::Crit;
}
