/*
 * Makes components for sounds that no actor owns and, except for CreateSound2D, starts them at
 * once. Each helper sets up a component through MakeComponent, adds what is particular to 2D or
 * placed sounds, and hands it to Start, which returns it only if it really plays. A null component
 * passes through the whole chain, so the public functions need no error handling of their own.
 */
#include "Kismet/AudioStatics.h"

#include "AudioDevice.h"
#include "Components/AudioComponent.h"
#include "Engine/World.h"
#include "Sound/SoundBase.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"

namespace BwAudioStaticsPrivate
{
// A component for the sound in the context's world, set up but not started; null when there is nothing to
// play it with.
UAudioComponent* MakeComponent(const UObject* WorldContextObject, USoundBase* Sound, const float VolumeMultiplier,
                               const float PitchMultiplier, const bool bAutoDestroy)
{
    UWorld* const World = GetWorldFromContextObject(WorldContextObject);
    // Checked before anything is created, so a run without an audio device makes no components.
    if (!Sound || !World || !FAudioDevice::GetMainAudioDevice())
    {
        return nullptr;
    }
    // In the transient package rather than the world, so that a component kept across a travel keeps no
    // world alive; the device holds it while it plays.
    UAudioComponent* const Component = NewObject<UAudioComponent>(GetTransientPackage());
    // Needed before Play: the component has no actor to give it a world, and the device reads the
    // world to decide whether the sound starts paused.
    Component->SetSoundWorld(World);
    // The fields are written directly because a new component plays nothing that would have to be
    // stopped or updated.
    Component->Sound = Sound;
    Component->VolumeMultiplier = VolumeMultiplier;
    Component->PitchMultiplier = PitchMultiplier;
    Component->bAutoDestroy = bAutoDestroy;
    return Component;
}

UAudioComponent* MakeComponent2D(const UObject* WorldContextObject, USoundBase* Sound, const float VolumeMultiplier,
                                 const float PitchMultiplier, const bool bPersistAcrossLevelTransition,
                                 const bool bAutoDestroy)
{
    UAudioComponent* const Component =
        MakeComponent(WorldContextObject, Sound, VolumeMultiplier, PitchMultiplier, bAutoDestroy);
    if (Component)
    {
        // Set before the start, so that a sound begun in a paused world is heard straight away.
        Component->bIsUISound = true;
        Component->bPersistAcrossLevelTransition = bPersistAcrossLevelTransition;
    }
    return Component;
}

// The component once its sound plays; a sound that won't play takes its component with it.
UAudioComponent* Start(UAudioComponent* Component, const float StartTime)
{
    if (!Component)
    {
        return nullptr;
    }
    Component->Play(StartTime);
    // Play returns nothing, so this is how a refusal shows, for instance when MaxSounds are
    // playing or the wave has no samples.
    if (!Component->IsPlaying())
    {
        // Destroyed explicitly, whatever bAutoDestroy says: that flag acts when a sound ends or is
        // stopped, and this one never began.
        Component->DestroyComponent();
        return nullptr;
    }
    return Component;
}
} // namespace BwAudioStaticsPrivate

void UAudioStatics::PlaySound2D(const UObject* WorldContextObject, USoundBase* Sound, const float VolumeMultiplier,
                                const float PitchMultiplier, const float StartTime)
{
    // Doesn't persist and destroys itself when done. The returned component can be ignored because
    // the device holds it while it plays.
    SpawnSound2D(WorldContextObject, Sound, VolumeMultiplier, PitchMultiplier, StartTime, false, true);
}

UAudioComponent* UAudioStatics::SpawnSound2D(const UObject* WorldContextObject, USoundBase* Sound,
                                             const float VolumeMultiplier, const float PitchMultiplier,
                                             const float StartTime, const bool bPersistAcrossLevelTransition,
                                             const bool bAutoDestroy)
{
    using namespace BwAudioStaticsPrivate;
    return Start(MakeComponent2D(WorldContextObject, Sound, VolumeMultiplier, PitchMultiplier,
                                 bPersistAcrossLevelTransition, bAutoDestroy),
                 StartTime);
}

UAudioComponent* UAudioStatics::CreateSound2D(const UObject* WorldContextObject, USoundBase* Sound,
                                              const float VolumeMultiplier, const float PitchMultiplier,
                                              const bool bPersistAcrossLevelTransition, const bool bAutoDestroy)
{
    // Start is left out, so the device doesn't hold the component yet; the caller has to keep a
    // reference to it until it plays.
    return BwAudioStaticsPrivate::MakeComponent2D(WorldContextObject, Sound, VolumeMultiplier, PitchMultiplier,
                                                  bPersistAcrossLevelTransition, bAutoDestroy);
}

void UAudioStatics::PlaySoundAtLocation(const UObject* WorldContextObject, USoundBase* Sound, const FVector& Location,
                                        const FRotator& Rotation, const float VolumeMultiplier,
                                        const float PitchMultiplier, const float StartTime)
{
    SpawnSoundAtLocation(WorldContextObject, Sound, Location, Rotation, VolumeMultiplier, PitchMultiplier, StartTime,
                         true);
}

UAudioComponent* UAudioStatics::SpawnSoundAtLocation(const UObject* WorldContextObject, USoundBase* Sound,
                                                     const FVector& Location, const FRotator& Rotation,
                                                     const float VolumeMultiplier, const float PitchMultiplier,
                                                     const float StartTime, const bool bAutoDestroy)
{
    using namespace BwAudioStaticsPrivate;
    // bIsUISound and bPersistAcrossLevelTransition keep their false defaults, so the sound pauses
    // and ends with its world.
    UAudioComponent* const Component =
        MakeComponent(WorldContextObject, Sound, VolumeMultiplier, PitchMultiplier, bAutoDestroy);
    if (Component)
    {
        // Places the component only; nothing in the device or the mixer reads its position.
        Component->SetWorldLocationAndRotation(Location, Rotation);
    }
    return Start(Component, StartTime);
}
