/*
 * Fills the hook tables of the settings, online and theme code with functions that build and show
 * menu widgets, so those callers needn't know the widget classes. Each install function has to run
 * before its hooks are used. The widget hooks hand back a shared holder and keep no reference
 * themselves, so the caller decides how long it lives. Stacking is set by the Z orders: the
 * match's loading screen at 60, the theme loading overlay at 90, the download prompt at 95.
 */
#include "Menu/BwMenuHooks.h"

#include "Application/SlateApplication.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Hud/BwInterfacePalette.h"
#include "Menu/SBwThemePrompt.h"
#include "MenuScreens/BwMenuStyle.h"
#include "MenuScreens/BwViewportWidget.h"
#include "Online/BwOnlineHooks.h"
#include "Profile/BwPlayerSettings.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemePromptHooks.h"
#include "Theme/BwThemeSubsystem.h"
#include "Types/Attribute.h"
#include "Widgets/DeclarativeSyntax.h"

#include <algorithm>
#include <cmath>
#include <utility>

// NaN and infinity give 1, tested first because std::clamp would let NaN through. Finite values
// are held to the range: 2.0 becomes 1.5 and 0.5 becomes 0.75.
float BwInterfaceApplicationScale(const float InterfaceScale)
{
    return std::isfinite(InterfaceScale) ? std::clamp(InterfaceScale, 0.75f, 1.5f) : 1.0f;
}

void BwInstallMenuHooks()
{
    // Appliers is a list, so a second install would add the same applier again. The other two
    // install functions assign their hooks, where a repeat merely replaces them.
    static bool bInstalled = false;
    if (bInstalled)
    {
        return;
    }
    bInstalled = true;
    BwSettingsHooks().Appliers.push_back(
        [](const FBwPlayerSettings& Settings)
        {
            // Settings may be applied where Slate isn't running; the scale is then skipped, as Get
            // needs an initialized application.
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
        // The text functions are moved into bound attributes, which call them when the widget
        // reads its text. Whatever they capture must therefore stay valid as long as the widget
        // does.
        Holder->Replace(&Viewport,
                        SNew(SBwThemeLoading)
                            .Caption(TAttribute<FText>::CreateLambda(std::move(Title)))
                            .Detail(TAttribute<FText>::CreateLambda(std::move(Subtitle))),
                        LoadingZOrder, false);
        return Holder;
    };
    Hooks.ShowWidgetOn = [](FBwViewportWidget& Holder, UGameViewportClient& Viewport) { Holder.ShowOn(&Viewport); };
}

void BwInstallThemePromptHooks()
{
    // Over the theme loading screen.
    constexpr int32 PromptZOrder = 95;
    BwThemePromptHooks().ShowDownloadPrompt = [](const FText& ThemeName, const int64 Size, const bool bUpdate,
                                                 const TOptional<bool> Signed,
                                                 TFunction<void(uint8)> OnAnswer) -> TSharedPtr<FBwViewportWidget>
    {
        UGameViewportClient* const Viewport = GEngine ? GEngine->GameViewport.Get() : nullptr;
        // On null no prompt was shown and OnAnswer won't be called, so the caller has to handle
        // that case itself.
        if (!Viewport || !Viewport->GetLocalPlayer())
        {
            return nullptr;
        }
        // May be null; the prompt then takes the fixed accent color below.
        const UBwThemeDataAsset* const Active = BwGetActiveTheme(nullptr);
        const TSharedPtr<FBwViewportWidget> Holder = MakeShared<FBwViewportWidget>();
        // Signed has three states: unset means the signature can't be checked, which the prompt
        // gets as bCanCheckSignature false, apart from a signature that was checked and failed.
        // bSigned is false in both cases.
        Holder->Replace(Viewport,
                        SNew(SBwThemeDownloadPrompt)
                            .ThemeName(ThemeName)
                            .DownloadSize(Size)
                            .bUpdate(bUpdate)
                            .bSigned(Signed.value_or(false))
                            .bCanCheckSignature(Signed.has_value())
                            .AccentColor(Active ? Active->UIAccentColor : FLinearColor(1.0f, 0.8f, 0.3f, 1.0f))
                            .OnChoice_Lambda([OnAnswer](const EBwThemePromptChoice Choice)
                                             { OnAnswer(static_cast<uint8>(Choice)); }),
                        PromptZOrder, true);
        return Holder;
    };
    // Under the download prompt, over the match's screens.
    constexpr int32 OverlayZOrder = 90;
    BwThemePromptHooks().ShowLoadingOverlay = [](TFunction<FText()> Caption, TFunction<TOptional<float>()> Percent,
                                                 TFunction<FText()> Detail) -> TSharedPtr<FBwViewportWidget>
    {
        UGameViewportClient* const Viewport = GEngine ? GEngine->GameViewport.Get() : nullptr;
        // Unlike the download prompt, the overlay needs no local player, just a viewport.
        if (!Viewport)
        {
            return nullptr;
        }
        const TSharedPtr<FBwViewportWidget> Holder = MakeShared<FBwViewportWidget>();
        Holder->Replace(Viewport,
                        SNew(SBwThemeLoading)
                            .Caption(TAttribute<FText>::CreateLambda(std::move(Caption)))
                            .Percent(TAttribute<TOptional<float>>::CreateLambda(std::move(Percent)))
                            .Detail(TAttribute<FText>::CreateLambda(std::move(Detail))),
                        OverlayZOrder, false);
        return Holder;
    };
    // Builds a whole palette from the theme and both fonts and sets it for the menu style in one
    // step.
    BwThemePromptHooks().SetInterfaceStyle =
        [](const UBwThemeDataAsset* const Theme, const UFont* const Regular, const UFont* const Bold)
    { FBwMenuStyle::SetPalette(FBwInterfacePalette::FromTheme(Theme, Regular, Bold)); };
    BwThemePromptHooks().KeepLoadingOverlayShown = [](FBwViewportWidget& Overlay)
    {
        // Without a viewport the overlay is left as it is.
        if (UGameViewportClient* const Viewport = GEngine ? GEngine->GameViewport.Get() : nullptr)
        {
            Overlay.ShowOn(Viewport);
        }
    };
}
