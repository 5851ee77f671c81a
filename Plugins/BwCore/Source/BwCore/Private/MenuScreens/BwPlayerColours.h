#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/LinearColor.h"

// A player's colour: the entry of the colour list (the rules' PlayerColors) for the player's colour index, or of
// the fixed colour-blind palette when the player's settings ask for it; white from an empty list.
FLinearColor BwPlayerColour(const TArray<FLinearColor>& Colours, int32 Index);
