#include "Menu/BwMenuHooks.h"

#include "Application/SlateApplication.h"
#include "Profile/BwPlayerSettings.h"

#include <algorithm>
#include <cmath>

float BwInterfaceApplicationScale(const float InterfaceScale)
{
    return std::isfinite(InterfaceScale) ? std::clamp(InterfaceScale, 0.75f, 1.5f) : 1.0f;
}

void BwInstallMenuHooks()
{
    static bool bInstalled = false;
    if (bInstalled)
    {
        return;
    }
    bInstalled = true;
    BwSettingsHooks().Appliers.push_back(
        [](const FBwPlayerSettings& Settings)
        {
            if (FSlateApplication::IsInitialized())
            {
                FSlateApplication::Get().SetApplicationScale(BwInterfaceApplicationScale(Settings.InterfaceScale));
            }
        });
}
