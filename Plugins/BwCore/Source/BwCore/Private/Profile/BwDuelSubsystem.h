#pragma once

#include "Profile/BwDuels.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "UObject/ObjectMacros.h"

#include "BwDuelSubsystem.generated.h"

// Carries a friend's ghost from the menu into the hosted game: the menu leaves it here before travelling, and
// the match takes it (leaving the default ghost behind).
UCLASS()
class UBwDuelSubsystem : public UGameInstanceSubsystem
{
    GENERATED_BODY()

public:
    // The game instance's duel subsystem, from any object of a world (or the game instance); null when none.
    static UBwDuelSubsystem* Get(const UObject* WorldContextObject);

    FBwDuelGhost PendingGhost;
};
