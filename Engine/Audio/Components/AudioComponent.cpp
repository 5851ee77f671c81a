/*
 * Turns a component's play, fade and stop calls into requests to the main audio device, keyed by
 * PlayingSoundId. That number is the component's whole playing state: a successful start sets it,
 * and Silence or OnSoundEnded clears it. Stop and OnSoundEnded also honour bAutoDestroy, while
 * Silence never destroys, which is why restarts and teardown use it.
 */
#include "Components/AudioComponent.h"

#include "AudioDevice.h"
#include "Engine/World.h"
#include "Sound/SoundBase.h"

void UAudioComponent::SetSound(USoundBase* NewSound)
{
    Stop();
    Sound = NewSound;
}

void UAudioComponent::Play(const float StartTime)
{
    PlayInternal(StartTime, 0.0f, 1.0f);
}

void UAudioComponent::FadeIn(const float FadeInDuration, const float FadeVolumeLevel, const float StartTime)
{
    PlayInternal(StartTime, FadeInDuration, FadeVolumeLevel);
}

void UAudioComponent::PlayInternal(const float StartTime, const float FadeInSeconds, const float FadeLevel)
{
    // Starting again is no stop: a component that destroys itself when done stays for the new start.
    Silence();
    FAudioDevice* const Device = FAudioDevice::GetMainAudioDevice();
    // Returning here leaves PlayingSoundId at 0, as Silence set it, so IsPlaying tells the caller
    // that nothing started.
    if (!Device || !Sound || !IsValid(this) || IsBeingDestroyed())
    {
        return;
    }
    PlayingSoundId = Device->StartSound(*this, StartTime, FadeInSeconds, FadeLevel);
}

void UAudioComponent::FadeOut(const float FadeOutDuration, const float FadeVolumeLevel)
{
    if (PlayingSoundId == 0)
    {
        return;
    }
    if (FadeOutDuration <= 0.0f)
    {
        Stop();
        return;
    }
    if (FAudioDevice* const Device = FAudioDevice::GetMainAudioDevice())
    {
        // PlayingSoundId stays set during the fade, so IsPlaying holds until the device reports
        // the end.
        Device->FadeSound(PlayingSoundId, FadeVolumeLevel, FadeOutDuration, true);
    }
}

void UAudioComponent::AdjustVolume(const float AdjustVolumeDuration, const float AdjustVolumeLevel)
{
    FAudioDevice* const Device = FAudioDevice::GetMainAudioDevice();
    if (PlayingSoundId != 0 && Device)
    {
        Device->FadeSound(PlayingSoundId, AdjustVolumeLevel, AdjustVolumeDuration, false);
    }
}

void UAudioComponent::Stop()
{
    // A component that isn't playing is left alone, even with bAutoDestroy set.
    if (PlayingSoundId == 0)
    {
        return;
    }
    Silence();
    if (bAutoDestroy)
    {
        DestroyComponent();
    }
}

void UAudioComponent::Silence()
{
    if (PlayingSoundId == 0)
    {
        return;
    }
    const uint32 SoundId = PlayingSoundId;
    // Cleared before the device is called, so a nested Silence finds nothing to stop.
    PlayingSoundId = 0;
    if (FAudioDevice* const Device = FAudioDevice::GetMainAudioDevice())
    {
        Device->StopSound(SoundId);
    }
}

void UAudioComponent::OnSoundEnded(const uint32 SoundId)
{
    // Guards a restarted component: if sound 8 plays now, an end reported for sound 7 must neither
    // clear the number nor destroy the component.
    if (SoundId != PlayingSoundId)
    {
        return;
    }
    // Must come before DestroyComponent, whose teardown runs Silence again.
    PlayingSoundId = 0;
    if (bAutoDestroy)
    {
        DestroyComponent();
    }
}

void UAudioComponent::SetVolumeMultiplier(const float NewVolumeMultiplier)
{
    // Kept even when nothing plays, since the next StartSound reads it.
    VolumeMultiplier = NewVolumeMultiplier;
    FAudioDevice* const Device = FAudioDevice::GetMainAudioDevice();
    if (PlayingSoundId != 0 && Device)
    {
        Device->UpdateSoundLevels(PlayingSoundId);
    }
}

void UAudioComponent::SetPitchMultiplier(const float NewPitchMultiplier)
{
    PitchMultiplier = NewPitchMultiplier;
    FAudioDevice* const Device = FAudioDevice::GetMainAudioDevice();
    if (PlayingSoundId != 0 && Device)
    {
        Device->UpdateSoundLevels(PlayingSoundId);
    }
}

UWorld* UAudioComponent::GetSoundWorld() const
{
    UWorld* const World = GetWorld();
    return World ? World : SoundWorld.Get();
}

void UAudioComponent::SetSoundWorld(UWorld* World)
{
    SoundWorld = World;
}

// Not Stop, in these three: the component is on its way out already.
void UAudioComponent::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    Silence();
    Super::EndPlay(EndPlayReason);
}

void UAudioComponent::OnComponentDestroyed(const bool bDestroyingHierarchy)
{
    Silence();
    Super::OnComponentDestroyed(bDestroyingHierarchy);
}

void UAudioComponent::BeginDestroy()
{
    Silence();
    Super::BeginDestroy();
}
