#include "WorldActors/BwMatchStateView.h"

#include "GameFramework/GameStateBase.h"
#include "Kismet/GameplayStatics.h"

IBwMatchStateView* BwFindMatchState(const UObject* WorldContextObject)
{
    return WorldContextObject ? dynamic_cast<IBwMatchStateView*>(UGameplayStatics::GetGameState(WorldContextObject))
                              : nullptr;
}
