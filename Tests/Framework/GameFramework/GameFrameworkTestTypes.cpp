#include "GameFrameworkTestTypes.h"

void AGameFrameworkTestAIController::PostInitializeComponents()
{
    Super::PostInitializeComponents();
    InitPlayerState();
}

void AGameFrameworkTestPlayerController::PlayerTick(const float DeltaTime)
{
    Super::PlayerTick(DeltaTime);
    ++PlayerTicks;
}

void AGameFrameworkTestPlayerController::Tick(const float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    ++Ticks;
}

void AGameFrameworkTestPlayerController::SetupInputComponent()
{
    Super::SetupInputComponent();
    ++InputSetUps;
}
