/*
 * Starts and ends the game-instance subsystems, and finds the instance that belongs to a context
 * object. The current world is held weakly, so GetWorld gives null once that world is gone.
 */
#include "Engine/GameInstance.h"

#include "Engine/World.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "UObject/Casts.h"

UGameInstance::UGameInstance() = default;
UGameInstance::~UGameInstance() = default;

void UGameInstance::Init()
{
    SubsystemCollection.Initialize(this);
}

void UGameInstance::Shutdown()
{
    SubsystemCollection.Deinitialize();
}

UWorld* UGameInstance::GetWorld() const
{
    return CurrentWorld.Get();
}

void UGameInstance::SetCurrentWorld(UWorld* World)
{
    CurrentWorld = World;
}

UGameInstance* GetGameInstanceFromContextObject(const UObject* const WorldContextObject)
{
    if (!WorldContextObject)
    {
        return nullptr;
    }
    // An instance passed as its own context is answered here, so it's found even while it has no
    // world.
    if (UGameInstance* const GameInstance = Cast<UGameInstance>(const_cast<UObject*>(WorldContextObject)))
    {
        return GameInstance;
    }
    const UWorld* const World = GetWorldFromContextObject(WorldContextObject);
    return World ? World->GetGameInstance() : nullptr;
}
