#include "Profile/BwInterfaceSettings.h"

#include "Profile/BwPlayerSettings.h"

#include <algorithm>

float BwGetTextScale()
{
    return std::clamp(FBwPlayerSettings::Get().TextScale, 1.0f, 2.0f);
}

FLinearColor BwHighlightColour()
{
    return FBwPlayerSettings::Get().bColourBlindColours ? FLinearColor(0.94f, 0.89f, 0.26f, 1.0f)
                                                        : FLinearColor(1.0f, 0.7f, 0.1f, 1.0f);
}

bool BwShowStatusSymbols()
{
    return FBwPlayerSettings::Get().bStatusSymbols;
}

bool BwHighContrast()
{
    return FBwPlayerSettings::Get().bHighContrast;
}

float BwTowerPadHeight()
{
    return FBwPlayerSettings::Get().bTowerPads ? 10.0f : 0.0f;
}
