#pragma once

#include "GameFramework/Info.h"
#include "UObject/SubclassOf.h"

#include "WorldSettings.generated.h"

class AGameModeBase;

// A world's settings, the first actor of every world: its time dilation with the clamps of the frame time,
// whether it is paused, and the start of play.
UCLASS()
class AWorldSettings : public AInfo
{
    GENERATED_BODY()
public:
    AWorldSettings();

    // Starts play: every actor of the world that has finished spawning begins play, in spawn order (those
    // spawned meanwhile too); then the world has begun play.
    void NotifyBeginPlay();

    // The game speed: how many game seconds pass for one real second.
    float GetEffectiveTimeDilation() const { return TimeDilation; }
    // Sets the time dilation within [MinGlobalTimeDilation, MaxGlobalTimeDilation] and returns it; a value
    // that is not a number changes nothing.
    float SetTimeDilation(float NewTimeDilation);
    // A frame's dilated step kept between the frame-time limits (themselves dilated).
    float FixupDeltaSeconds(float DeltaSeconds, float RealDeltaSeconds) const;

    // Who paused the world (a player's state), or null while it runs; a pauser that is gone pauses nothing.
    AActor* GetPauserPlayerState() const
    {
        return IsValid(PauserPlayerState.Get()) ? PauserPlayerState.Get() : nullptr;
    }
    void SetPauserPlayerState(AActor* NewPauser) { PauserPlayerState = NewPauser; }

    // The game mode a map plays with, before any "?game=" option and the global default.
    UPROPERTY() TSubclassOf<AGameModeBase> DefaultGameMode;

    UPROPERTY(Replicated) float TimeDilation = 1.0f;
    UPROPERTY() float MinGlobalTimeDilation = 0.0001f;
    UPROPERTY() float MaxGlobalTimeDilation = 20.0f;
    // The shortest and longest real frame a world steps by: 1/2000 s and 0.4 s.
    UPROPERTY() float MinUndilatedFrameTime = 0.0005f;
    UPROPERTY() float MaxUndilatedFrameTime = 0.4f;

    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

private:
    UPROPERTY(Replicated, Transient) TObjectPtr<AActor> PauserPlayerState;
};
