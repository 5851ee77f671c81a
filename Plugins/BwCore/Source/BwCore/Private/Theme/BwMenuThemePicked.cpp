/*
 * Goes from the controller to its game instance to the theme subsystem, each step null when the
 * one before is, and leaves the choice itself to SelectTheme.
 */
#include "Theme/BwMenuThemePicked.h"

#include "Engine/GameInstance.h"
#include "GameFramework/PlayerController.h"
#include "Theme/BwThemeSubsystem.h"
#include "UObject/SoftObjectPath.h"

bool BwMenuThemePicked(const APlayerController* const MenuController, const FSoftObjectPath& ThemePath)
{
    const UGameInstance* const GameInstance = MenuController ? MenuController->GetGameInstance() : nullptr;
    UBwThemeSubsystem* const Themes = GameInstance ? GameInstance->GetSubsystem<UBwThemeSubsystem>() : nullptr;
    if (!Themes)
    {
        return false;
    }
    // A copy, so the caller's path stays as given whatever SelectTheme does with its argument.
    FSoftObjectPath Picked = ThemePath;
    return Themes->SelectTheme(Picked, true);
}
