#pragma once

#include "Engine/World.h"
#include "Stats/Stats.h"
#include "Subsystems/Subsystem.h"

#include "WorldSubsystem.generated.h"

// A subsystem that lives as long as its world: made when the world is made (for the world types it supports),
// told when the world begins play, deinitialised when the world ends.
UCLASS(Abstract)
class UWorldSubsystem : public USubsystem
{
    GENERATED_BODY()
public:
    // The world it belongs to: its outer, which never changes, so the cast is kept. Subsystems' ticks and
    // look-ups ask for it many times a frame.
    UWorld* GetWorld() const { return KeptWorld ? KeptWorld : CastWorld(); }
    UWorld& GetWorldRef() const;

    // Only for worlds of a type the class supports.
    bool ShouldCreateSubsystem(UObject* Outer) const override;
    // Once, when the world begins play, before its actors do.
    virtual void OnWorldBeginPlay(UWorld& InWorld);

protected:
    // Game, play-in-editor and editor worlds.
    virtual bool DoesSupportWorldType(EWorldType::Type WorldType) const;

private:
    UWorld* CastWorld() const;

    mutable UWorld* KeptWorld = nullptr;
};

// A world subsystem with a tick of its own: once a frame after the world's actors, with the world's dilated
// frame time, while the world is not paused (or also then, when it says so).
UCLASS(Abstract)
class UTickableWorldSubsystem : public UWorldSubsystem
{
    GENERATED_BODY()
public:
    virtual void Tick(float DeltaTime);
    virtual TStatId GetStatId() const = 0;
    // Asked every frame: false skips this frame's tick.
    virtual bool IsTickable() const;
    virtual bool IsTickableWhenPaused() const;
};
