#pragma once

#include "Math/LinearColor.h"

// The colour with its alpha replaced: how every HUD drawing fades a palette colour.
FLinearColor WithAlpha(const FLinearColor& Colour, float Alpha);
