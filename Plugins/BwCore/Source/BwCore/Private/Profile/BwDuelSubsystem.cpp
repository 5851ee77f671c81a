/*
 * Finds the duel subsystem through the game instance that the context object belongs to.
 */
#include "Profile/BwDuelSubsystem.h"

#include "Engine/GameInstance.h"

UBwDuelSubsystem* UBwDuelSubsystem::Get(const UObject* const WorldContextObject)
{
    return UGameInstance::GetSubsystem<UBwDuelSubsystem>(GetGameInstanceFromContextObject(WorldContextObject));
}
