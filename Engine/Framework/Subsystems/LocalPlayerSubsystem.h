#pragma once

#include "Subsystems/Subsystem.h"

#include "LocalPlayerSubsystem.generated.h"

class ULocalPlayer;

// A subsystem that lives as long as its local player: made the first time the player's subsystems are asked
// for.
UCLASS(Abstract)
class ULocalPlayerSubsystem : public USubsystem
{
    GENERATED_BODY()
public:
    ULocalPlayer* GetLocalPlayer() const;
};
