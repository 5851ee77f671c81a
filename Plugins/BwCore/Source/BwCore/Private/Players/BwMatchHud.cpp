#include "Players/BwMatchHud.h"

#include "GameFramework/HUD.h"
#include "GameFramework/PlayerController.h"

IBwMatchHud* BwMatchHudOf(const APlayerController& Controller)
{
    return dynamic_cast<IBwMatchHud*>(Controller.GetHUD());
}
