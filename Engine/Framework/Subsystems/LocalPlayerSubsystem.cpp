/*
 * Finds the local player as the subsystem's outer, null for another type.
 */
#include "Subsystems/LocalPlayerSubsystem.h"

#include "Engine/LocalPlayer.h"
#include "UObject/Casts.h"

ULocalPlayer* ULocalPlayerSubsystem::GetLocalPlayer() const
{
    return Cast<ULocalPlayer>(GetOuter());
}
