/*
 * Finds the match's actions by casting the world's game mode, which exists only on the host.
 */
#include "Players/BwMatchActions.h"

#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "Kismet/GameplayStatics.h"

IBwMatchActions* BwMatchActionsOf(const UWorld* World)
{
    return World ? dynamic_cast<IBwMatchActions*>(UGameplayStatics::GetGameMode(World)) : nullptr;
}
