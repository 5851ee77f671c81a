#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/Text.h"

class UBwThemeDataAsset;
class UFont;
struct FBwViewportWidget;

// What the menus show for the theme code, which sits below them; installed at start-up.
struct FBwThemePromptHooks
{
    // Shows "Download the host's theme?" on the game viewport and hands the player's answer (0 download, 1 always,
    // 2 use mine) to OnAnswer; the holder it answers takes it off when dropped. Null when there is no viewport to
    // ask on. Signed is set (to whether the makers signed it) only when this game has a release key to check with.
    TFunction<TSharedPtr<FBwViewportWidget>(const FText& ThemeName, int64 Size, bool bUpdate, TOptional<bool> Signed,
                                            TFunction<void(uint8 Answer)> OnAnswer)>
        ShowDownloadPrompt;

    // Shows the theme loading overlay on the game viewport without taking focus; its caption, bar (unset: a
    // moving bar) and progress line (empty when nothing downloads) are read every frame. The holder takes it off
    // when dropped. Null when there is no viewport to show it on.
    TFunction<TSharedPtr<FBwViewportWidget>(TFunction<FText()> Caption, TFunction<TOptional<float>()> Percent,
                                            TFunction<FText()> Detail)>
        ShowLoadingOverlay;
    // Puts the overlay on the current game viewport again when a map change took it off.
    TFunction<void(FBwViewportWidget& Overlay)> KeepLoadingOverlayShown;
    // Gives the menus' style the palette of the theme just applied (none: the defaults) with its interface fonts
    // (either may be null), so every menu colour and font follows the theme at its next paint.
    TFunction<void(const UBwThemeDataAsset* Theme, const UFont* Regular, const UFont* Bold)> SetInterfaceStyle;
};
FBwThemePromptHooks& BwThemePromptHooks();
