#include "Hud/BwHudHooks.h"

#include "GameFramework/PlayerController.h"
#include "Hud/BwHUD.h"
#include "Profile/BwAchievementTracker.h"

namespace BwHudHooksPrivate
{
ABwHUD* HudOf(APlayerController& Controller)
{
    return Controller.GetHUD<ABwHUD>();
}
} // namespace BwHudHooksPrivate

void BwInstallHudHooks()
{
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
}
