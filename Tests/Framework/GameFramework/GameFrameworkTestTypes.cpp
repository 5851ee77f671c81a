/*
 * Gives the test controllers and the watcher overrides that call their parent and add one visible
 * effect: a player state, a counter or a noted game state.
 */
#include "GameFrameworkTestTypes.h"

#include "Kismet/GameplayStatics.h"

AGameStateBase* AGameFrameworkTestEndWatcher::SeenAtEnd = nullptr;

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

void AGameFrameworkTestEndWatcher::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    // Looked up before the parent's EndPlay, so it shows what an actor can still read while it is
    // ending.
    SeenAtEnd = UGameplayStatics::GetGameState(this);
    Super::EndPlay(EndPlayReason);
}
