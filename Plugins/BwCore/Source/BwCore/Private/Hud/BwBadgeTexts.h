#pragma once

#include "CoreTypes.h"
#include "Text/String.h"

// The tooltips of the towers' badges.

// The speaker on a quiet tower: "Turned down to %d%% of its volume." above 0, else "Muted: ...".
FString BwTowerSoundNote(float Factor);
// The chevrons: "Veteran rank %d: %d kills so far." with the next threshold, or " The top rank." at rank 3.
FString BwVeteranRankText(int32 Kills);
