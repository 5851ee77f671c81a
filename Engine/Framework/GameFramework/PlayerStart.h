#pragma once

#include "GameFramework/Actor.h"

#include "PlayerStart.generated.h"

// A place in a map where a player's pawn starts (the game mode's FindPlayerStart).
UCLASS()
class APlayerStart : public AActor
{
    GENERATED_BODY()
public:
    APlayerStart();
};
