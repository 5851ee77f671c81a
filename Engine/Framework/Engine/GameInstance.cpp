#include "Engine/GameInstance.h"

#include "Engine/World.h"
#include "Subsystems/GameInstanceSubsystem.h"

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
