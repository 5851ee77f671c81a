/*
 * Connects lower layers to the HUD by filling in their hooks, so that those layers can call it
 * without including it. Achievement notices arrive with a player controller and are passed on, as
 * plain strings, to that controller's HUD. The online hooks need no HUD: they look up the map's
 * name from the world, or point straight at existing functions.
 */
#include "Hud/BwHudHooks.h"

#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "Hud/BwHUD.h"
#include "Hud/BwTopBarTexts.h"
#include "Online/BwOnlineHooks.h"
#include "Profile/BwAchievementTracker.h"
#include "Profile/BwBuildVersion.h"
#include "Rules/BwMapList.h"

namespace BwHudHooksPrivate
{
// Null when the controller has no HUD or one of another class; the notice is then dropped.
ABwHUD* HudOf(APlayerController& Controller)
{
    return Controller.GetHUD<ABwHUD>();
}
} // namespace BwHudHooksPrivate

void BwInstallHudHooks()
{
    // A reference, so the assignments below change the shared hooks and not a copy.
    FBwAchievementHooks& Hooks = BwAchievementHooks();
    Hooks.ShowAchievementToast =
        [](APlayerController& Controller, const FText& Name, const FText& Description, const int32 Points)
    {
        if (ABwHUD* const Hud = BwHudHooksPrivate::HudOf(Controller))
        {
            Hud->ShowAchievementToast(Name.ToString(), Description.ToString(), Points);
        }
    };
    Hooks.ShowComboDiscovered = [](APlayerController& Controller, const FText& Name, const bool bSignatureTower,
                                   const int32 Discovered, const int32 Possible)
    {
        if (ABwHUD* const Hud = BwHudHooksPrivate::HudOf(Controller))
        {
            Hud->ShowComboDiscovered(Name.ToString(), bSignatureTower, Discovered, Possible);
        }
    };
    // The online messages and a hosted game's announcement name its map, difficulty and build as the HUD does.
    FBwOnlineHooks& Lan = BwOnlineHooks();
    Lan.MapDisplayName = [](const UWorld& World)
    { return BwFindMapOrFirst(BwLevelName(&World))->DisplayName.ToString(); };
    Lan.DifficultyLabel = &BwDifficultyLabel;
    Lan.BuildVersion = &BwBuildVersion;
}
