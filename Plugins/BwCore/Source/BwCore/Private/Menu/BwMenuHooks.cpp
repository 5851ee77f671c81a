#include "Menu/BwMenuHooks.h"

#include "Application/SlateApplication.h"
#include "Menu/SBwThemePrompt.h"
#include "MenuScreens/BwViewportWidget.h"
#include "Online/BwOnlineHooks.h"
#include "Profile/BwPlayerSettings.h"
#include "Types/Attribute.h"
#include "Widgets/DeclarativeSyntax.h"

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

void BwInstallLoadingScreenHooks()
{
    // Over the match's screens and the theme prompts, under nothing the player must answer.
    constexpr int32 LoadingZOrder = 60;
    FBwOnlineHooks& Hooks = BwOnlineHooks();
    Hooks.ShowLoadingScreen = [](UGameViewportClient& Viewport, TFunction<FText()> Title, TFunction<FText()> Subtitle)
    {
        const TSharedPtr<FBwViewportWidget> Holder = MakeShared<FBwViewportWidget>();
        Holder->Replace(&Viewport,
                        SNew(SBwThemeLoading)
                            .Caption(TAttribute<FText>::CreateLambda(std::move(Title)))
                            .Detail(TAttribute<FText>::CreateLambda(std::move(Subtitle))),
                        LoadingZOrder, false);
        return Holder;
    };
    Hooks.ShowWidgetOn = [](FBwViewportWidget& Holder, UGameViewportClient& Viewport) { Holder.ShowOn(&Viewport); };
}
