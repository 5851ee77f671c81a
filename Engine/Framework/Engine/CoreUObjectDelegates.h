#pragma once

#include "Delegates/Delegate.h"

class FString;
class UWorld;

// Process-wide notices of map loading, raised by the engine's travel.
struct FCoreUObjectDelegates
{
    // A map is about to load: its address's map ("/Game/Maps/L_Meadow"). The old world is still there.
    DECLARE_MULTICAST_DELEGATE_OneParam(FPreLoadMapDelegate, const FString&);
    static FPreLoadMapDelegate PreLoadMap;

    // A map has loaded and its world has begun play.
    DECLARE_MULTICAST_DELEGATE_OneParam(FPostLoadMapDelegate, UWorld*);
    static FPostLoadMapDelegate PostLoadMapWithWorld;
};
