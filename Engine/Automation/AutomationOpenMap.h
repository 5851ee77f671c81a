#pragma once

#include "Containers/Containers.h"
#include "Delegates/DelegateHandle.h"
#include "Text/String.h"
#include "UObject/WeakObjectPtr.h"

class UWorld;

// A map that a check asks the engine to open in the game's world context. The travel happens at the start of the
// next frame and loads the map afresh, also when it is the one open now; the request learns the world that its
// travel made, so that a check works on its own match and never on whatever world happened to be playing.
// Game thread only.
class FAutomationOpenMap
{
public:
    // Asks for the travel. Null, with the reason, without an engine or for an address that names no map.
    static TSharedPtr<FAutomationOpenMap> Open(const FString& MapAddress, FString& OutError);

    ~FAutomationOpenMap();
    FAutomationOpenMap(const FAutomationOpenMap&) = delete;
    FAutomationOpenMap& operator=(const FAutomationOpenMap&) = delete;

    // The map's package as the engine names it ("/Game/Maps/L_Meadow").
    const FString& GetMapPackage() const { return MapPackage; }
    // The world this request's travel made: null until it has loaded, and again once that world is gone.
    UWorld* GetWorld() const { return World.Get(); }
    // The travel has come to a world, or has failed; a failed one's reason is in GetError.
    bool IsDone() const { return bLoaded || !Error.IsEmpty(); }
    const FString& GetError() const { return Error; }

private:
    explicit FAutomationOpenMap(const FString& InMapPackage);
    void Unbind();

    FString MapPackage;
    TWeakObjectPtr<UWorld> World;
    bool bLoaded = false;
    FString Error;
    FDelegateHandle LoadedHandle;
    FDelegateHandle FailedHandle;
};
