#pragma once

#include "Engine/World.h"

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
