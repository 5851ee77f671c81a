#include "Profile/BwInterfaceSettings.h"

#include "Profile/BwPlayerSettings.h"
#include "Rules/BwGameRules.h"

#include <algorithm>
#include <array>
#include <cstdlib>

float BwGetTextScale()
{
    return std::clamp(FBwPlayerSettings::Get().TextScale, 1.0f, 2.0f);
}

FLinearColor BwHighlightColour()
{
    return BwUseColourBlindColours() ? FLinearColor(0.94f, 0.89f, 0.26f, 1.0f) : FLinearColor(1.0f, 0.7f, 0.1f, 1.0f);
}

bool BwShowStatusSymbols()
{
    return FBwPlayerSettings::Get().bStatusSymbols;
}

bool BwHighContrast()
{
    return FBwPlayerSettings::Get().bHighContrast;
}

bool BwUseColourBlindColours()
{
    return FBwPlayerSettings::Get().bColourBlindColours;
}

float BwTowerPadHeight()
{
    return FBwPlayerSettings::Get().bTowerPads ? 10.0f : 0.0f;
}

FLinearColor BwPlayerColour(const TArray<FLinearColor>& Colours, const int32 Index)
{
    // Orange, sky blue, bluish green and reddish purple: told apart with every common colour blindness.
    static constexpr std::array<FLinearColor, 4> ColourBlind = {
        FLinearColor(0.9f, 0.62f, 0.0f, 1.0f), FLinearColor(0.34f, 0.71f, 0.91f, 1.0f),
        FLinearColor(0.0f, 0.62f, 0.45f, 1.0f), FLinearColor(0.8f, 0.47f, 0.65f, 1.0f)};
    if (BwUseColourBlindColours())
    {
        // 64-bit, so the lowest index has an absolute value too.
        return ColourBlind[std::llabs(static_cast<int64>(Index)) % 4];
    }
    return BwPlainPlayerColour(Colours, Index);
}

namespace BwInterfaceSettingsPrivate
{
// The rules' GetPlayerColour follows the player's colour-blind setting from the moment this layer loads.
[[maybe_unused]] const bool bPlayerColourRuleSet = []
{
    BwSetPlayerColourRule(&BwPlayerColour);
    return true;
}();
} // namespace BwInterfaceSettingsPrivate
