/*
 * Ties a subsystem to the world that is its outer, creating it only when that outer is a world of
 * a supported type. The begin-play and tick hooks do nothing unless a subclass overrides them.
 */
#include "Subsystems/WorldSubsystem.h"

#include "Misc/AssertionMacros.h"
#include "UObject/Casts.h"

// A failed cast leaves KeptWorld null, so the next GetWorld simply tries again.
UWorld* UWorldSubsystem::CastWorld() const
{
    // An object keeps its outer: the world outlives the pointer kept to it.
    KeptWorld = Cast<UWorld>(GetOuter());
    return KeptWorld;
}

UWorld& UWorldSubsystem::GetWorldRef() const
{
    UWorld* const World = GetWorld();
    checkf(World, "%s has no world", *GetFullName());
    return *World;
}

bool UWorldSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
    const UWorld* const World = Cast<UWorld>(Outer);
    // World is tested before its type is read, so an outer that is not a world gives false.
    return Super::ShouldCreateSubsystem(Outer) && World && DoesSupportWorldType(World->WorldType);
}

void UWorldSubsystem::OnWorldBeginPlay(UWorld&) {}

bool UWorldSubsystem::DoesSupportWorldType(const EWorldType::Type WorldType) const
{
    return WorldType == EWorldType::Game || WorldType == EWorldType::PIE || WorldType == EWorldType::Editor;
}

void UTickableWorldSubsystem::Tick(float) {}

bool UTickableWorldSubsystem::IsTickable() const
{
    return true;
}

bool UTickableWorldSubsystem::IsTickableWhenPaused() const
{
    return false;
}
