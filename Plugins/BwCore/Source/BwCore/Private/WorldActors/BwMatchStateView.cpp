/*
 * Gets the world's game state and casts it to the interface, after ruling out a null context
 * object.
 */
#include "WorldActors/BwMatchStateView.h"

#include "GameFramework/GameStateBase.h"
#include "Kismet/GameplayStatics.h"
#include "UObject/Casts.h"

IBwMatchStateView* BwFindMatchState(const UObject* WorldContextObject)
{
    return WorldContextObject ? CastToInterface<IBwMatchStateView>(UGameplayStatics::GetGameState(WorldContextObject))
                              : nullptr;
}
