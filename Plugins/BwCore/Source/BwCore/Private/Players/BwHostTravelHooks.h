#pragma once

#include "Containers/Containers.h"
#include "Text/String.h"

class UObject;
class UWorld;

// What the local player's controller tells, or asks of, the connection code, which sits above it; installed at
// start-up.
struct FBwHostTravelHooks
{
    // Before every client travel, with the controller's world: bFollow on a joiner, whose host starts a new game.
    TFunction<void(const UWorld&, bool bFollow)> OnHostStartingNewGame;
    // The local game controller has begun play on a map.
    TFunction<void(const UWorld&)> OnArrivedInHostGame;
    // The Epic code this player reports to the host with its player id (empty without one).
    TFunction<FString(const UObject&)> EpicCode;
};
FBwHostTravelHooks& BwHostTravelHooks();
