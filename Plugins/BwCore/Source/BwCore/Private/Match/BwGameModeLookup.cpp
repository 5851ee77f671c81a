/*
 * Finds the world's ABwGameMode; null without a world, on clients, or when the mode is of another
 * class.
 */
#include "Engine/World.h"
#include "Kismet/GameplayStatics.h"
#include "Match/BwGameMode.h"

ABwGameMode* BwGetGameMode(const UWorld* World)
{
    return World ? Cast<ABwGameMode>(UGameplayStatics::GetGameMode(World)) : nullptr;
}
