#pragma once

#include "GameFramework/Actor.h"

#include "Info.generated.h"

// An actor that holds information rather than being seen: the world settings, and the game framework's
// modes and states. It has no place of its own.
UCLASS(Abstract)
class AInfo : public AActor
{
    GENERATED_BODY()
};
