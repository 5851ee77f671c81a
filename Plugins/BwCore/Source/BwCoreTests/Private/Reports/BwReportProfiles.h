#pragma once

#include "TowerNumbers/BwDpsTarget.h"

// The enemy the balance reports and self tests measure against one enemy, a bunch and in trials: no armour, a
// fifth of every hit always through, no health given, every damage-over-time stack paid in full.
inline constexpr FBwDpsTarget BwBunchProfile{0.0f, 0.2f, 0.0f, 1.0f};
