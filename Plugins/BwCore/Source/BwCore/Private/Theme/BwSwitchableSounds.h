#pragma once

#include "Containers/Containers.h"
#include "Theme/BwThemeSlot.h"

// The sounds a player can switch off: the slot registry's sound slots the game plays today (UsedFrom empty),
// built once from the default rules on first use and kept for the process. When those rules can't be loaded
// the list stays empty, with one warning.
const TArray<FBwThemeSlot>& BwSwitchableSounds();
