/*
 * Picks signal colours and a glow by two player settings queried on each call, and lightens text
 * for contrast. BwReadableColour rests on BwLuminance, which is linear in channels within 0..1.
 * Moving a share of the way to white therefore closes the same share of the luminance gap.
 */
#include "WorldActors/BwInterfaceColours.h"

#include "Profile/BwInterfaceSettings.h"
#include "Profile/BwPlayerSettings.h"

#include <algorithm>
#include <cmath>
#include <numbers>

FLinearColor BwGoodColour()
{
    return BwUseColourBlindColours() ? FLinearColor(0.34f, 0.71f, 0.91f, 1.0f) : FLinearColor(0.25f, 0.9f, 0.35f, 1.0f);
}

FLinearColor BwBadColour()
{
    return BwUseColourBlindColours() ? FLinearColor(0.84f, 0.37f, 0.0f, 1.0f) : FLinearColor(0.95f, 0.2f, 0.2f, 1.0f);
}

FLinearColor BwGlowColour(const FLinearColor& Color)
{
    if (BwUseColourBlindColours())
    {
        return FLinearColor(0.94f, 0.89f, 0.26f, 1.0f);
    }
    return FLinearColor(Color.R, Color.G, Color.B, 1.0f);
}

float BwGlowPulse(const double Seconds)
{
    if (BwCalmFlashes())
    {
        return 0.75f;
    }
    return static_cast<float>(0.675 + 0.325 * std::sin(Seconds * 5.0 * std::numbers::pi / 6.0));
}

bool BwCalmFlashes()
{
    return FBwPlayerSettings::Get().bCalmFlashes;
}

float BwLuminance(const FLinearColor& Color)
{
    return 0.2126f * std::clamp(Color.R, 0.0f, 1.0f) + 0.7152f * std::clamp(Color.G, 0.0f, 1.0f) +
           0.0722f * std::clamp(Color.B, 0.0f, 1.0f);
}

FLinearColor BwReadableColour(const FLinearColor& Text, const FLinearColor& Background)
{
    // Solves (Needed + 0.05) / (background + 0.05) = 7, the WCAG contrast ratio; a black
    // background needs 0.3.
    const float Needed = 7.0f * BwLuminance(Background) + 0.3f;
    const float Have = BwLuminance(Text);
    if (Have >= Needed || Have >= 1.0f)
    {
        return FLinearColor(Text.R, Text.G, Text.B, 1.0f);
    }
    // Have is below 1 here, so the divisor is above 0. Text of luminance 0.1 on black gives 0.2 /
    // 0.9 + 0.01, about 0.23; a background above 0.1 gives plain white.
    const float T = std::clamp((Needed - Have) / (1.0f - Have) + 0.01f, 0.0f, 1.0f);
    return FLinearColor(Text.R + (1.0f - Text.R) * T, Text.G + (1.0f - Text.G) * T, Text.B + (1.0f - Text.B) * T, 1.0f);
}
