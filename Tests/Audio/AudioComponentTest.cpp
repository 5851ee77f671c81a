#include "Components/AudioComponent.h"

#include "Assets/AssetLoader.h"
#include "AudioTestDevice.h"
#include "AudioTestTypes.h"
#include "Engine/TestWorld.h"
#include "GameFramework/Actor.h"
#include "Kismet/AudioStatics.h"
#include "LogCapture.h"
#include "Sound/SoundClass.h"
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
    const TWeakObjectPtr<UAudioComponent> Effect = UAudioStatics::SpawnSound2D(World.Get(), MakeConstantLoop(1));
    const TStrongObjectPtr<UAudioComponent> Music(
        UAudioStatics::CreateSound2D(World.Get(), MakeConstantLoop(1), 1.0f, 1.0f, true, false));
    ASSERT_TRUE(Effect.IsValid() && Music.IsValid());
    EXPECT_FALSE(Music->IsPlaying());
    Music->Play();
    EXPECT_TRUE(Music->IsPlaying());

    World.Destroy(EEndPlayReason::LevelTransition);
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
    UAudioComponent* const Component = NewObject<UAudioComponent>(Actor);
    Component->RegisterComponent();
    Component->SetSound(MakeConstantLoop(1));
    Component->Play();
    EXPECT_TRUE(Component->IsPlaying());
    EXPECT_EQ(Component->GetSoundWorld(), World.Get());
    const TWeakObjectPtr<UAudioComponent> Weak(Component);

    Actor->Destroy();
    EXPECT_FALSE(Component->IsPlaying());
    World.TickFrames(1);
    FTestAudioDevice::PumpFor(0.05);
    CollectGarbage();
    EXPECT_FALSE(Weak.IsValid());
    EXPECT_EQ(Device.Get().GetNumActiveSounds(), 0);
}

TEST(AudioComponentTest, WithoutADeviceNothingPlaysAndTheHelpersMakeNothing)
{
    ASSERT_EQ(FAudioDevice::GetMainAudioDevice(), nullptr);
    FTestWorld World;
    USoundWave* const Wave = MakeConstantLoop(1);
    EXPECT_EQ(UAudioStatics::SpawnSound2D(World.Get(), Wave), nullptr);
    EXPECT_EQ(UAudioStatics::SpawnSoundAtLocation(World.Get(), Wave, FVector::ZeroVector), nullptr);
    const TStrongObjectPtr<UAudioComponent> Component(NewObject<UAudioComponent>());
    Component->SetSound(Wave);
    Component->SetSoundWorld(World.Get());
    Component->FadeIn(1.0f);
    EXPECT_FALSE(Component->IsPlaying());

    FTestAudioDevice Device(FTestAudioDevice::EDriver::Dummy);
    ASSERT_TRUE(Device.IsOpen());
    // Nothing to play, or nowhere to play it.
    EXPECT_EQ(UAudioStatics::SpawnSound2D(World.Get(), nullptr), nullptr);
    EXPECT_EQ(UAudioStatics::SpawnSound2D(nullptr, Wave), nullptr);
    EXPECT_EQ(UAudioStatics::SpawnSound2D(World.Get(), NewObject<USoundWave>()), nullptr);
    EXPECT_EQ(Device.Get().GetNumActiveSounds(), 0);
}

TEST(AudioComponentTest, SoundsBeyondTheLimitAreRefusedWithAWarning)
{
    FTestAudioDevice Device(FTestAudioDevice::EDriver::Dummy);
    ASSERT_TRUE(Device.IsOpen());
    FTestWorld World;
    USoundWave* const Wave = MakeConstantLoop(1);
    TArray<TStrongObjectPtr<UAudioComponent>> Playing;
    for (int32 Index = 0; Index < FAudioDevice::MaxSounds; ++Index)
    {
        Playing.emplace_back(UAudioStatics::SpawnSound2D(World.Get(), Wave));
        ASSERT_TRUE(Playing.back().IsValid()) << Index;
    }
    FLogCapture Log;
    EXPECT_EQ(UAudioStatics::SpawnSound2D(World.Get(), Wave), nullptr);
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

    const double Start = FPlatformTime::Seconds();
    USoundWave* const Wave = MakeConstantLoop(1);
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
    EXPECT_FALSE(Blocking->bRelease) << "the game thread waited " << Elapsed << " s";
    EXPECT_LT(Elapsed, 1.0);
    Releaser.join();

    // Let go by the audio thread, the wave is freed like any other object.
    FTestAudioDevice::PumpFor(0.1);
    CollectGarbage();
    EXPECT_FALSE(WeakBlocking.IsValid());
    EXPECT_EQ(Device.Get().GetNumActiveSounds(), 0);
}

namespace BwAudioAssetTest
{
constexpr const char* BeepPath = "/Game/Tests/Audio/S_TestBeep.S_TestBeep";
constexpr const char* LoopPath = "/Game/Tests/Audio/S_TestLoop.S_TestLoop";
} // namespace BwAudioAssetTest

TEST(AudioComponentTest, SoundAssetsLoadFromTheirWavFilesWithTheirSettings)
{
    using namespace BwAudioAssetTest;
    const USoundWave* const Beep = LoadObject<USoundWave>(nullptr, BeepPath);
    ASSERT_NE(Beep, nullptr);
    EXPECT_EQ(Beep->GetPathName(), BeepPath);
    EXPECT_EQ(Beep->GetSampleRate(), 22050);
    EXPECT_EQ(Beep->GetNumChannels(), 1);
    EXPECT_FLOAT_EQ(Beep->GetDuration(), 0.1f);
    EXPECT_FALSE(Beep->IsLooping());
    ASSERT_NE(Beep->GetPcm(), nullptr);
    // A square wave of 8000, 25 frames up and 25 down.
    EXPECT_EQ(Beep->GetPcm()->Samples[0], 8000);
    EXPECT_EQ(Beep->GetPcm()->Samples[24], 8000);
    EXPECT_EQ(Beep->GetPcm()->Samples[25], -8000);

    const USoundWave* const Loop = LoadObject<USoundWave>(nullptr, LoopPath);
    ASSERT_NE(Loop, nullptr);
    EXPECT_TRUE(Loop->IsLooping());
    EXPECT_FLOAT_EQ(Loop->GetDuration(), INDEFINITELY_LOOPING_DURATION);
    EXPECT_FLOAT_EQ(Loop->Duration, 0.05f);
    EXPECT_EQ(Loop->GetNumChannels(), 2);
    EXPECT_FLOAT_EQ(Loop->GetSoundClassVolume(), 0.5f);
    EXPECT_EQ(Loop->GetPcm()->Samples[1], 12000);
    FAssetLoader::UnloadAsset(BeepPath);
    FAssetLoader::UnloadAsset(LoopPath);
}

TEST(AudioComponentTest, ASoundAssetWhoseFileIsRefusedDoesNotLoad)
{
    struct FCase
    {
        const char* Path;
        const char* Reason;
    };
    const FCase Cases[] = {
        {"/Game/Tests/Audio/S_TestCutShort.S_TestCutShort", "S_TestCutShort.wav: the file is cut short."},
        {"/Game/Tests/Audio/S_TestNoSamples.S_TestNoSamples", "S_TestNoSamples.wav: its .wav file is missing."},
    };
    for (const FCase& Case : Cases)
    {
        FLogCapture Log;
        EXPECT_EQ(LoadObject<USoundWave>(nullptr, Case.Path), nullptr) << Case.Path;
        EXPECT_EQ(Log.Count(ELogVerbosity::Error, Case.Reason), 1) << Case.Path;
        EXPECT_EQ(FindObject<USoundWave>(nullptr, Case.Path), nullptr) << Case.Path;
    }
}
