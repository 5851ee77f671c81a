/*
 * Opens the combos overlay with the active theme's naming rules, or with none if there is no
 * theme, and gives focus back to the main menu when it closes.
 */
#include "Menu/BwMenuPlayerController.h"
#include "MenuScreens/SBwCombosPanel.h"
#include "Rules/BwGameRules.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"

void ABwMenuPlayerController::OpenCombos()
{
    // Weakly bound, so closing the overlay after this controller is gone does nothing.
    BwGetCombosOverlay(CombosOverlay).OnClosed = FSimpleDelegate::CreateWeakLambda(this, [this] { RefocusMainMenu(); });
    UBwThemeDataAsset* const Theme = BwGetActiveTheme(this);
    FBwCombosOverlay::Open(CombosOverlay, GetViewportClient(), GetScreenAccent(), Theme, MenuRules, false, true,
                           Theme ? &Theme->GetNamingRules() : nullptr, {}, {});
}
