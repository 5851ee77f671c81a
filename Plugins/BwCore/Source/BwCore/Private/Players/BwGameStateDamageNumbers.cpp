/*
 * Hands each batch of merged damage numbers to the local world's subsystem; in a world without one
 * the batch is dropped.
 */
#include "Engine/World.h"
#include "Players/BwGameState.h"
#include "WorldActors/Effects/BwDamageNumbersSubsystem.h"

void ABwGameState::MulticastDamageNumbers_Implementation(const TArray<FBwDamageNumber>& Numbers)
{
    if (UBwDamageNumbersSubsystem* const DamageNumbers = UWorld::GetSubsystem<UBwDamageNumbersSubsystem>(GetWorld()))
    {
        DamageNumbers->ShowNumbers(Numbers);
    }
}
