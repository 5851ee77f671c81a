/*
 * Checks when sounds played through components start, stop and are freed, from the spawn helpers
 * through the main audio device to garbage collection. Each test opens the one main device through
 * FTestAudioDevice, whose destructor closes it and collects, so the next test starts without a
 * device. The constant waves loop, so none of them ends by itself during a check. Weak pointers
 * watch whether an object has been freed, while strong pointers keep one alive for later checks.
 * The device is updated or pumped before a collection that is expected to free a sound's objects.
 */
#include "Components/AudioComponent.h"

#include "AudioTestDevice.h"
#include "AudioTestTypes.h"
#include "Engine/TestWorld.h"
#include "GameFramework/Actor.h"
#include "Kismet/AudioStatics.h"
#include "LogCapture.h"
#include "UObject/GarbageCollection.h"
#include "UObject/StrongObjectPtr.h"
#include "UObject/WeakObjectPtr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// Components and the sound helpers on SDL's dummy driver, which plays in real time into nothing.
using namespace BwAudioTestSounds;

TEST(AudioComponentTest, AWorldThatEndsStopsItsSoundsButNotThoseThatPersist)
{
    FTestAudioDevice Device(FTestAudioDevice::EDriver::Dummy);
    ASSERT_TRUE(Device.IsOpen());
    FTestWorld World;
    // Only a weak pointer is kept here, so the test itself doesn't hold the effect through the
    // collection below. Music has a strong pointer because it is still used after that collection.
    const TWeakObjectPtr<UAudioComponent> Effect = UAudioStatics::SpawnSound2D(World.Get(), MakeConstantLoop(1));
    const TStrongObjectPtr<UAudioComponent> Music(
        UAudioStatics::CreateSound2D(World.Get(), MakeConstantLoop(1), 1.0f, 1.0f, true, false));
    ASSERT_TRUE(Effect.IsValid() && Music.IsValid());
    EXPECT_FALSE(Music->IsPlaying());
    Music->Play();
    EXPECT_TRUE(Music->IsPlaying());

    World.Destroy(EEndPlayReason::LevelTransition);
    // The update comes before the collection so that the device can let go of the sounds that
    // ended with the world.
    Device.Get().Update();
    CollectGarbage();
    EXPECT_FALSE(Effect.IsValid());
    EXPECT_TRUE(Music->IsPlaying());
    FTestAudioDevice::PumpFor(0.05);
    EXPECT_TRUE(Music->IsPlaying());
    Music->Stop();
    EXPECT_FALSE(Music->IsPlaying());
}

TEST(AudioComponentTest, AnActorsSoundStopsWhenTheActorGoes)
{
    FTestAudioDevice Device(FTestAudioDevice::EDriver::Dummy);
    ASSERT_TRUE(Device.IsOpen());
    FTestWorld World;
    AActor* const Actor = World->SpawnActor<AActor>();
    ASSERT_NE(Actor, nullptr);
    // The actor is the component's outer. After registration GetSoundWorld gives the actor's
    // world, with no call to SetSoundWorld.
    UAudioComponent* const Component = NewObject<UAudioComponent>(Actor);
    Component->RegisterComponent();
    Component->SetSound(MakeConstantLoop(1));
    Component->Play();
    EXPECT_TRUE(Component->IsPlaying());
    EXPECT_EQ(Component->GetSoundWorld(), World.Get());
    const TWeakObjectPtr<UAudioComponent> Weak(Component);

    Actor->Destroy();
    // The raw pointer can still be read because no collection has run since Destroy. After the
    // collection below only the weak pointer may be asked.
    EXPECT_FALSE(Component->IsPlaying());
    World.TickFrames(1);
    FTestAudioDevice::PumpFor(0.05);
    CollectGarbage();
    EXPECT_FALSE(Weak.IsValid());
    EXPECT_EQ(Device.Get().GetNumActiveSounds(), 0);
}

TEST(AudioComponentTest, WithoutADeviceNothingPlaysAndTheHelpersMakeNothing)
{
    // Holds only if no earlier test left a main device open, since the first half depends on there
    // being none.
    ASSERT_EQ(FAudioDevice::GetMainAudioDevice(), nullptr);
    FTestWorld World;
    USoundWave* const Wave = MakeConstantLoop(1);
    EXPECT_EQ(UAudioStatics::SpawnSound2D(World.Get(), Wave), nullptr);
    EXPECT_EQ(UAudioStatics::SpawnSoundAtLocation(World.Get(), Wave, FVector::ZeroVector), nullptr);
    // This component has no actor to take a world from, so it is given one by SetSoundWorld.
    const TStrongObjectPtr<UAudioComponent> Component(NewObject<UAudioComponent>());
    Component->SetSound(Wave);
    Component->SetSoundWorld(World.Get());
    Component->FadeIn(1.0f);
    EXPECT_FALSE(Component->IsPlaying());

    // With a device open, the null results below come from the arguments and no longer from the
    // lack of a device.
    FTestAudioDevice Device(FTestAudioDevice::EDriver::Dummy);
    ASSERT_TRUE(Device.IsOpen());
    // Nothing to play, or nowhere to play it.
    EXPECT_EQ(UAudioStatics::SpawnSound2D(World.Get(), nullptr), nullptr);
    EXPECT_EQ(UAudioStatics::SpawnSound2D(nullptr, Wave), nullptr);
    // A new wave that was never given PCM counts as nothing to play.
    EXPECT_EQ(UAudioStatics::SpawnSound2D(World.Get(), NewObject<USoundWave>()), nullptr);
    EXPECT_EQ(Device.Get().GetNumActiveSounds(), 0);
}

TEST(AudioComponentTest, SoundsBeyondTheLimitAreRefusedWithAWarning)
{
    FTestAudioDevice Device(FTestAudioDevice::EDriver::Dummy);
    ASSERT_TRUE(Device.IsOpen());
    FTestWorld World;
    // A loop, so no sound ends and frees a place while the limit is being filled.
    USoundWave* const Wave = MakeConstantLoop(1);
    TArray<TStrongObjectPtr<UAudioComponent>> Playing;
    for (int32 Index = 0; Index < FAudioDevice::MaxSounds; ++Index)
    {
        Playing.emplace_back(UAudioStatics::SpawnSound2D(World.Get(), Wave));
        ASSERT_TRUE(Playing.back().IsValid()) << Index;
    }
    // Capturing starts after the filling loop, so the single warning counted belongs to the
    // refused sound.
    FLogCapture Log;
    EXPECT_EQ(UAudioStatics::SpawnSound2D(World.Get(), Wave), nullptr);
    // The text spells out the limit: if FAudioDevice::MaxSounds changes, the 128 here must change
    // with it.
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "doesn't play: 128 sounds play already."), 1);
    // A sound that stops makes room at once.
    Playing.front()->Stop();
    EXPECT_NE(UAudioStatics::SpawnSound2D(World.Get(), Wave), nullptr);
}

TEST(AudioComponentTest, TheGameThreadNeverWaitsForTheAudioThread)
{
    FTestAudioDevice Device(FTestAudioDevice::EDriver::Dummy);
    ASSERT_TRUE(Device.IsOpen());
    FTestWorld World;
    UAudioTestBlockingWave* const Blocking = NewObject<UAudioTestBlockingWave>();
    const TWeakObjectPtr<UAudioTestBlockingWave> WeakBlocking(Blocking);
    UAudioComponent* const Held = UAudioStatics::SpawnSound2D(World.Get(), Blocking);
    ASSERT_NE(Held, nullptr);
    // The deadline turns an audio thread that never enters the wave into a failed check instead of
    // an endless loop.
    const double WaitUntil = FPlatformTime::Seconds() + 5.0;
    while (!Blocking->bInside && FPlatformTime::Seconds() < WaitUntil)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(Blocking->bInside);
    // Should the game thread wait for the audio thread, it waits until this lets the audio thread go.
    std::thread Releaser(
        [Blocking]
        {
            std::this_thread::sleep_for(std::chrono::seconds(2));
            Blocking->bRelease = true;
        });

    // The clock starts once the audio thread is stuck. A call that waited for it would take about
    // the 2 s until the release, well over the 1 s allowed below.
    const double Start = FPlatformTime::Seconds();
    USoundWave* const Wave = MakeConstantLoop(1);
    // Each round stops its sound before the next spawn, so the loop also covers starting and
    // stopping while the audio thread can take no commands.
    for (int32 Index = 0; Index < 50; ++Index)
    {
        UAudioComponent* const Component = UAudioStatics::SpawnSound2D(World.Get(), Wave);
        ASSERT_NE(Component, nullptr);
        Component->SetVolumeMultiplier(0.5f);
        Component->SetPitchMultiplier(1.5f);
        Component->AdjustVolume(0.1f, 0.2f);
        Component->Stop();
    }
    Device.Get().SetTransientMasterVolume(0.5f);
    // The held wave's component goes, but not the wave: the audio thread is still in it.
    Held->Stop();
    Device.Get().Update();
    CollectGarbage();
    const double Elapsed = FPlatformTime::Seconds() - Start;
    EXPECT_TRUE(WeakBlocking.IsValid());
    // Still false means that the calls above returned before the releaser woke, so none of them
    // can have waited for the release.
    EXPECT_FALSE(Blocking->bRelease) << "the game thread waited " << Elapsed << " s";
    EXPECT_LT(Elapsed, 1.0);
    // The thread writes to the wave through a raw pointer, so it must be done before the
    // collection that frees the wave.
    Releaser.join();

    // Let go by the audio thread, the wave is freed like any other object.
    FTestAudioDevice::PumpFor(0.1);
    CollectGarbage();
    EXPECT_FALSE(WeakBlocking.IsValid());
    EXPECT_EQ(Device.Get().GetNumActiveSounds(), 0);
}
