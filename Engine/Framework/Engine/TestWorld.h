#pragma once

#include "Engine/World.h"
#include "Math/IntPoint.h"

class APlayerController;
class UGameViewportClient;
class ULocalPlayer;

// A world for tests and headless tools: made with its world settings and subsystems (and begun, unless asked
// not to), moved on by whole frames of a fixed step, and destroyed when it goes out of scope. What it leaves is
// freed by the next CollectGarbage.
class FTestWorld
{
public:
    explicit FTestWorld(const FWorldCreationParams& Params = FWorldCreationParams(), bool bBeginPlay = true);
    ~FTestWorld();
    FTestWorld(const FTestWorld&) = delete;
    FTestWorld& operator=(const FTestWorld&) = delete;

    // Null only when the parameters name no map.
    UWorld* Get() const { return World; }
    UWorld* operator->() const { return World; }

    // NumFrames frames of DeltaSeconds of real time each.
    void TickFrames(int32 NumFrames, float DeltaSeconds = 1.0f / 60.0f);
    // Ends the world now with the reason (the destructor ends it as a level transition).
    void Destroy(EEndPlayReason::Type EndPlayReason);

private:
    UWorld* World = nullptr;
};

// A local player for tests in a test world: its controller (of the class given) spawned and served, its input set
// up, and a game viewport of the size given (none for a size of zero) for the mouse and the view. Freed with the
// world by the next CollectGarbage.
class FTestPlayer
{
public:
    FTestPlayer(UWorld& World, FIntPoint ViewportSize = FIntPoint::ZeroValue, UClass* ControllerClass = nullptr);

    APlayerController* Controller = nullptr;
    ULocalPlayer* Player = nullptr;
    UGameViewportClient* Viewport = nullptr;
};
