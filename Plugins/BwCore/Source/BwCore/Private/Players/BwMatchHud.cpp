/*
 * Reaches the match HUD by an interface cast of the controller's own HUD.
 */
#include "Players/BwMatchHud.h"

#include "GameFramework/HUD.h"
#include "GameFramework/PlayerController.h"
#include "UObject/Casts.h"

IBwMatchHud* BwMatchHudOf(const APlayerController& Controller)
{
    return CastToInterface<IBwMatchHud>(Controller.GetHUD());
}
