/*
 * Reaches the local player's tower volumes and selection by casting player controller 0 to the
 * listener interface.
 */
#include "WorldActors/Audio/BwTowerListener.h"

#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"

IBwTowerListener* BwFindTowerListener(const UObject* WorldContextObject)
{
    return WorldContextObject
               ? dynamic_cast<IBwTowerListener*>(UGameplayStatics::GetPlayerController(WorldContextObject, 0))
               : nullptr;
}
