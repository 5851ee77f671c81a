#pragma once

#include "Containers/Containers.h"
#include "Theme/BwThemeSlot.h"

class UBwGameRules;

// Every asset a theme can supply, in a fixed order: the slots the rules' towers and enemies decide (their
// icons, sounds and models), then the fixed lists (combat, fusion, death, game and interface sounds, music,
// pictures, fonts, the home base and foliage models, the surfaces). Computed from the rules at each call, never
// failing: empty rules still give every fixed slot. A pure function of the rules, on any thread.
TArray<FBwThemeSlot> BwBuildThemeSlotRegistry(const UBwGameRules& Rules);
