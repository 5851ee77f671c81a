/*
 * Finds the game instance as the subsystem's outer, null for another type.
 */
#include "Subsystems/GameInstanceSubsystem.h"

#include "Engine/GameInstance.h"
#include "UObject/Casts.h"

UGameInstance* UGameInstanceSubsystem::GetGameInstance() const
{
    return Cast<UGameInstance>(GetOuter());
}
