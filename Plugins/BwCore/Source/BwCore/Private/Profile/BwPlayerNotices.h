#pragma once

#include "Containers/Containers.h"
#include "Text/Text.h"

// The sentences waiting to be shown to the player, oldest first: the profile store adds one when it had to
// recover a slot. The title screen and the end of a match take the whole list and show it once.
// Game thread only.
TArray<FText>& BwPlayerNotices();

// The whole list, leaving it empty.
TArray<FText> BwTakeMenuNotices();
