#pragma once

#include "UObject/Object.h"

#include "Subsystem.generated.h"

class FSubsystemCollectionBase;

// A service that lives as long as what it belongs to: a world (world subsystems) or the game instance
// (game-instance subsystems). One is made for every class derived from the kind's base that is not abstract
// and whose default object agrees (ShouldCreateSubsystem); nothing registers them by hand.
UCLASS(Abstract)
class USubsystem : public UObject
{
    GENERATED_BODY()
public:
    // Asked of the class's default object before one is made for Outer (the world or the game instance).
    virtual bool ShouldCreateSubsystem(UObject* Outer) const;
    // Once, after it is made; may ask for the subsystems it needs first (Collection.InitializeDependency).
    virtual void Initialize(FSubsystemCollectionBase& Collection);
    // Once, as what it belongs to ends: subsystems end in the reverse of the order they finished starting.
    virtual void Deinitialize();
};
