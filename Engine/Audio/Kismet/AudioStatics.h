#pragma once

#include "CoreTypes.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"
#include "UObject/Object.h"
#include "UObject/ObjectMacros.h"

#include "AudioStatics.generated.h"

class UAudioComponent;
class USoundBase;

// The engine's sound helpers for game code: each plays in the world of its context object (an actor, a
// component, a subsystem, the game instance, a world). A 2D sound is an interface sound (it plays on while
// the game is paused); a sound at a location plays unattenuated and pauses with its world. The components
// they make belong to no actor. Each gives nothing (null) without a sound, a world or an audio device, or when
// the sound can't play.
UCLASS(Abstract)
class UAudioStatics : public UObject
{
    GENERATED_BODY()
public:
    // Plays the sound once, then lets it go.
    static void PlaySound2D(const UObject* WorldContextObject, USoundBase* Sound, float VolumeMultiplier = 1.0f,
                            float PitchMultiplier = 1.0f, float StartTime = 0.0f);
    // Plays the sound and gives its component, to change or stop it later.
    static UAudioComponent* SpawnSound2D(const UObject* WorldContextObject, USoundBase* Sound,
                                         float VolumeMultiplier = 1.0f, float PitchMultiplier = 1.0f,
                                         float StartTime = 0.0f, bool bPersistAcrossLevelTransition = false,
                                         bool bAutoDestroy = true);
    // As SpawnSound2D, but the sound waits for the component's Play or FadeIn (which say where to start).
    static UAudioComponent* CreateSound2D(const UObject* WorldContextObject, USoundBase* Sound,
                                          float VolumeMultiplier = 1.0f, float PitchMultiplier = 1.0f,
                                          bool bPersistAcrossLevelTransition = false, bool bAutoDestroy = true);

    static void PlaySoundAtLocation(const UObject* WorldContextObject, USoundBase* Sound, const FVector& Location,
                                    const FRotator& Rotation = FRotator::ZeroRotator, float VolumeMultiplier = 1.0f,
                                    float PitchMultiplier = 1.0f, float StartTime = 0.0f);
    static UAudioComponent* SpawnSoundAtLocation(const UObject* WorldContextObject, USoundBase* Sound,
                                                 const FVector& Location,
                                                 const FRotator& Rotation = FRotator::ZeroRotator,
                                                 float VolumeMultiplier = 1.0f, float PitchMultiplier = 1.0f,
                                                 float StartTime = 0.0f, bool bAutoDestroy = true);
};
