#pragma once

#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"

// The number of tower kinds the AI and the cascade sentences name by index.
inline constexpr int32 BwTowerKindCount = 13;

// The trait of one of the thirteen tower kinds: 0 Crit, 1 Splash, 2 FrostNova, 3 Chain, 4 Burn, 5 Poison,
// 6 Pierce, 7 Summon, 8 Sunder, 9 Income, 10 Eat, 11 Detonate, 12 Boomerang. An index outside gives Crit.
EBwTrait BwTraitOfKind(int32 KindIndex);
