#pragma once

#include "Text/String.h"

// printf into a string the HUD keeps between frames, in the room it already has: a text made again every frame
// allocates only when it outgrows every earlier one. No argument may point into Out.
void BwPrintfInto(FString& Out, const char* Format, ...) BW_PRINTF_FORMAT(2, 3);
