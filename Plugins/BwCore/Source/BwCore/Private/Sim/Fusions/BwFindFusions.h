#pragma once

#include "CoreTypes.h"

#include <array>

struct FBwTowerSpec;
class UBwGameRules;

// A tower's cascade links: one 16-bit mask for each of the 13 cascade traits in their fixed order (Crit,
// Splash, FrostNova, Chain, Burn, Poison, Pierce, Summon, Sunder, Income, Eat, Detonate, Boomerang); bit j of
// entry i says that trait i links to trait j. Every cascading signature fusion of three or more traits that
// the tower spec carries links each two of its first three traits both ways. All zero when the rules switch
// cascades off; without rules cascades are on.
std::array<uint16, 13> BwFindFusions(const FBwTowerSpec& Spec, const UBwGameRules* Rules);
