#pragma once

// Controllers for the game framework's tests.
#include "GameFramework/Actor.h"
#include "GameFramework/Controller.h"
#include "GameFramework/PlayerController.h"

#include "GameFrameworkTestTypes.generated.h"

// A computer player: it makes its player state when it is initialised, as the game's AI players do.
UCLASS()
class AGameFrameworkTestAIController : public AController
{
    GENERATED_BODY()
public:
    void PostInitializeComponents() override;
};

// Counts its ticks and input set-ups.
UCLASS()
class AGameFrameworkTestPlayerController : public APlayerController
{
    GENERATED_BODY()
public:
    void PlayerTick(float DeltaTime) override;
    void Tick(float DeltaSeconds) override;
    void SetupInputComponent() override;

    int32 PlayerTicks = 0;
    int32 Ticks = 0;
    int32 InputSetUps = 0;
};

class AGameStateBase;

// Notes the world's game state as it sees it when its play ends.
UCLASS()
class AGameFrameworkTestEndWatcher : public AActor
{
    GENERATED_BODY()
public:
    void EndPlay(EEndPlayReason::Type EndPlayReason) override;

    // What the last watcher to end saw; the watcher itself is gone by the time a test reads it.
    static AGameStateBase* SeenAtEnd;
};
