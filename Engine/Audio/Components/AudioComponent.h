#pragma once

#include "Components/SceneComponent.h"
#include "CoreTypes.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"
#include "UObject/WeakObjectPtr.h"

#include "AudioComponent.generated.h"

class USoundBase;
class UWorld;

// Plays one sound, with its own volume and pitch, in the world it belongs to: its actor's, or the one the sound
// helpers made it for (UAudioStatics). Sounds play unattenuated wherever the component stands. Its sound stops
// when it is destroyed, when its actor ends play, and when its world ends, unless it persists across level
// transitions; it pauses with its world unless it is an interface sound. Without an audio device it plays
// nothing. Game thread only; nothing here waits for the audio thread.
UCLASS()
class UAudioComponent : public USceneComponent
{
    GENERATED_BODY()
public:
    // Stops what plays, then takes the sound (played by the next Play).
    void SetSound(USoundBase* NewSound);
    // Starts the sound from StartTime seconds into it (a looping sound wraps; a procedural one starts where it
    // is), from the beginning again when it plays already.
    void Play(float StartTime = 0.0f);
    // Plays the sound rising from silence to FadeVolumeLevel over FadeInDuration seconds, linearly.
    void FadeIn(float FadeInDuration, float FadeVolumeLevel = 1.0f, float StartTime = 0.0f);
    // Falls to FadeVolumeLevel over FadeOutDuration seconds, linearly, then stops; no time stops it at once.
    void FadeOut(float FadeOutDuration, float FadeVolumeLevel);
    // Moves to AdjustVolumeLevel over AdjustVolumeDuration seconds, linearly, and plays on there.
    void AdjustVolume(float AdjustVolumeDuration, float AdjustVolumeLevel);
    // Silences the sound at once. A component that destroys itself when done goes now.
    void Stop();
    // From Play until its sound ends or it is stopped (an ended sound is noticed within a frame).
    bool IsPlaying() const { return PlayingSoundId != 0; }

    // The volume and pitch times the sound's own (its sound class); they change what plays at once. The fade
    // level of FadeIn, FadeOut and AdjustVolume multiplies with the volume.
    void SetVolumeMultiplier(float NewVolumeMultiplier);
    void SetPitchMultiplier(float NewPitchMultiplier);

    // The world the sound plays in: its actor's, else the one set here (the sound helpers set it).
    UWorld* GetSoundWorld() const;
    void SetSoundWorld(UWorld* World);

    void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
    void OnComponentDestroyed(bool bDestroyingHierarchy) override;
    void BeginDestroy() override;

    UPROPERTY(EditAnywhere) TObjectPtr<USoundBase> Sound;
    UPROPERTY(EditAnywhere) float VolumeMultiplier = 1.0f;
    UPROPERTY(EditAnywhere) float PitchMultiplier = 1.0f;
    // Destroys itself once its sound ends or it is stopped.
    UPROPERTY(EditAnywhere) bool bAutoDestroy = false;
    // Plays on while its world is paused.
    UPROPERTY(EditAnywhere) bool bIsUISound = false;
    // Plays on when its world ends (music through a travel), until stopped.
    UPROPERTY(EditAnywhere) bool bPersistAcrossLevelTransition = false;

private:
    friend class FAudioDevice;

    void PlayInternal(float StartTime, float FadeInSeconds, float FadeLevel);
    // Stops the sound without destroying the component.
    void Silence();
    // The device: the sound it started has ended by itself (or the device closed).
    void OnSoundEnded(uint32 SoundId);

    TWeakObjectPtr<UWorld> SoundWorld;
    // The device's number for the sound playing; 0 when none.
    uint32 PlayingSoundId = 0;
};
