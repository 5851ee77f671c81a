#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/LinearColor.h"

// The player settings that the interface reads while it draws, each read afresh on every call so a change shows
// at once.

// The text scale, 1 to 2.
float BwGetTextScale();
// The build ghost's and merge mode's highlight: yellow with colour-blind colours, else amber.
FLinearColor BwHighlightColour();
// Status symbols over enemies are shown.
bool BwShowStatusSymbols();
// The HUD draws with its high-contrast palette.
bool BwHighContrast();
// Colours are drawn from the colour-blind palette.
bool BwUseColourBlindColours();
// How high a tower stands on its pad: 10 with pads shown, else 0.
float BwTowerPadHeight();
// A player slot's colour: with colour-blind colours one of four fixed colours by |index| mod 4, otherwise the
// list's colour at |index| mod its length; white for an empty list.
FLinearColor BwPlayerColour(const TArray<FLinearColor>& Colours, int32 Index);
