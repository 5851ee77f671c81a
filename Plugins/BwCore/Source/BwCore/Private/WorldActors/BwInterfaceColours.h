#pragma once

#include "Math/LinearColor.h"

// The interface's signal colours and glow, which follow the player's colour-blind colours and calm flashes on
// every call, and the readable and high-contrast colours built on luminance.

// Green, or light blue with colour-blind colours.
FLinearColor BwGoodColour();
// Red, or orange with colour-blind colours.
FLinearColor BwBadColour();
// The colour of a glow in that colour: it at full opacity, or yellow with colour-blind colours.
FLinearColor BwGlowColour(const FLinearColor& Color);
// The brightness of a glow at a time in seconds: 0.675 + 0.325 x sin(t x 5 pi / 6) (0.35 to 1.0 every 2.4 s), or a
// steady 0.75 with calm flashes.
float BwGlowPulse(double Seconds);
bool BwCalmFlashes();
// Relative luminance of the linear channels, each first kept within 0..1.
float BwLuminance(const FLinearColor& Color);
// The text colour moved towards white until it stands 7:1 against the background; opaque.
FLinearColor BwReadableColour(const FLinearColor& Text, const FLinearColor& Background);
