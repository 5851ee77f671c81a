#include "AudioDevice.h"

#include "AudioTestDevice.h"
#include "Components/AudioComponent.h"
#include "Engine/TestWorld.h"
#include "GameFramework/WorldSettings.h"
#include "Kismet/AudioStatics.h"
#include "LogCapture.h"
#include "Sound/SoundClass.h"
#include "UObject/GarbageCollection.h"
#include "UObject/StrongObjectPtr.h"
#include "UObject/WeakObjectPtr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// Sounds played through SDL's disk driver, and the mix read back from its file. The device runs in real time,
// so where a sound begins in the file depends on the moment it started; what it holds from there on does not.
using namespace BwAudioTestSounds;

namespace BwAudioDeviceTest
{
// 0.1 s of a sound whose every sample differs from its neighbours.
TArray<int16> BeepSamples()
{
    TArray<int16> Samples;
    for (int32 Index = 0; Index < 4800; ++Index)
    {
        Samples.push_back(static_cast<int16>((Index * 389) % 20000 - 10000));
    }
    return Samples;
}

int64 CountInside(const TArray<int16>& Samples, const int64 From, const int64 To, const int16 Low, const int16 High)
{
    int64 Count = 0;
    for (int64 Index = From; Index < To; ++Index)
    {
        const int16 Value = Samples[static_cast<size_t>(Index)];
        Count += (Value > Low && Value < High) ? 1 : 0;
    }
    return Count;
}
} // namespace BwAudioDeviceTest

TEST(AudioDeviceTest, ASoundPlaysFadesAndStopsWithTheExpectedSamples)
{
    using namespace BwAudioDeviceTest;
    FTestAudioDevice Device(FTestAudioDevice::EDriver::Disk);
    ASSERT_TRUE(Device.IsOpen());
    FTestWorld World;
    const TArray<int16> Beep = BeepSamples();

    // A one-shot sound plays through, ends, and its component goes.
    const TWeakObjectPtr<UAudioComponent> OneShot = UAudioStatics::SpawnSound2D(World.Get(), MakeWave(Beep));
    ASSERT_TRUE(OneShot.IsValid());
    EXPECT_TRUE(OneShot->IsPlaying());
    FTestAudioDevice::PumpFor(0.25);
    EXPECT_FALSE(OneShot.IsValid());

    // A loop fades in over 0.1 s, plays, fades out over 0.1 s and stops.
    UAudioComponent* const Loop =
        UAudioStatics::CreateSound2D(World.Get(), MakeConstantLoop(10000), 1.0f, 1.0f, false, false);
    ASSERT_NE(Loop, nullptr);
    const TStrongObjectPtr<UAudioComponent> Held(Loop);
    Loop->FadeIn(0.1f, 1.0f);
    FTestAudioDevice::PumpFor(0.2);
    Loop->FadeOut(0.1f, 0.0f);
    EXPECT_TRUE(Loop->IsPlaying());
    FTestAudioDevice::PumpFor(0.2);
    EXPECT_FALSE(Loop->IsPlaying());
    EXPECT_EQ(Device.Get().GetNumActiveSounds(), 0);

    // Another loop is cut off by Stop.
    Loop->Play();
    FTestAudioDevice::PumpFor(0.05);
    Loop->Stop();
    FTestAudioDevice::PumpFor(0.05);

    const TArray<int16> Mix = Device.Finish();
    const TArray<int16> Left = LeftOf(Mix);
    ASSERT_GT(Left.size(), 48000u / 2);
    // The beep, sample for sample on both channels.
    const int64 BeepStart = FindNonZero(Left);
    ASSERT_GE(BeepStart, 0);
    ASSERT_LE(BeepStart + 4800, static_cast<int64>(Left.size()));
    for (int64 Index = 0; Index < 4800; ++Index)
    {
        ASSERT_EQ(Left[static_cast<size_t>(BeepStart + Index)], Beep[static_cast<size_t>(Index)]) << Index;
        ASSERT_EQ(Mix[static_cast<size_t>(2 * (BeepStart + Index) + 1)], Beep[static_cast<size_t>(Index)]) << Index;
    }
    // Then silence until the loop rises, frame k of 4800 at k / 4800 of the full level.
    const int64 RiseStart = FindNonZero(Left, BeepStart + 4800);
    ASSERT_GT(RiseStart, 0);
    EXPECT_EQ(Left[static_cast<size_t>(RiseStart)], 2);
    const int64 Full = FindValue(Left, 10000, RiseStart);
    EXPECT_EQ(Full - RiseStart, 4799);
    EXPECT_EQ(Left[static_cast<size_t>(RiseStart + 2399)], 5000);
    // It falls over 4800 frames to silence, and stays silent until it plays again.
    const int64 FallStart = FindOther(Left, 10000, Full);
    ASSERT_GT(FallStart, 0);
    EXPECT_EQ(Left[static_cast<size_t>(FallStart)], 9998);
    const int64 Silent = FindValue(Left, 0, FallStart);
    EXPECT_EQ(Silent - FallStart, 4799);
    EXPECT_EQ(CountInside(Left, Full, FallStart, 9999, 10001), FallStart - Full);
    // Played again it starts at the full level and ends at once on Stop.
    const int64 Again = FindNonZero(Left, Silent);
    ASSERT_GT(Again, 0);
    EXPECT_EQ(Left[static_cast<size_t>(Again)], 10000);
    const int64 Cut = FindValue(Left, 0, Again);
    ASSERT_GT(Cut, Again);
    EXPECT_EQ(CountInside(Left, Again, Cut, 9999, 10001), Cut - Again);
    EXPECT_EQ(FindNonZero(Left, Cut), -1);
}

TEST(AudioDeviceTest, VolumesOfTheComponentTheSoundClassAndTheMasterMultiply)
{
    FTestAudioDevice Device(FTestAudioDevice::EDriver::Disk);
    ASSERT_TRUE(Device.IsOpen());
    FTestWorld World;
    USoundWave* const Wave = MakeConstantLoop(8000);
    const TStrongObjectPtr<USoundClass> Class(NewObject<USoundClass>());
    Class->Volume = 0.5f;
    Wave->SoundClassObject = Class.Get();
    const TStrongObjectPtr<UAudioComponent> Loop(UAudioStatics::SpawnSound2D(World.Get(), Wave, 0.5f));
    ASSERT_TRUE(Loop.IsValid());
    FTestAudioDevice::PumpFor(0.05);
    // A sound class turned down reaches the sound within a frame; the component's volume at once.
    Class->Volume = 0.25f;
    FTestAudioDevice::PumpFor(0.05);
    Loop->SetVolumeMultiplier(2.0f);
    FTestAudioDevice::PumpFor(0.05);
    Device.Get().SetTransientMasterVolume(0.5f);
    FTestAudioDevice::PumpFor(0.05);
    Device.Get().SetTransientMasterVolume(0.0f);
    FTestAudioDevice::PumpFor(0.05);
    EXPECT_TRUE(Loop->IsPlaying());
    Loop->Stop();

    const TArray<int16> Left = LeftOf(Device.Finish());
    const int64 Half = FindValue(Left, 2000);
    const int64 Quarter = FindValue(Left, 1000, Half);
    const int64 Doubled = FindValue(Left, 4000, Quarter);
    const int64 Mastered = FindValue(Left, 2000, Doubled);
    ASSERT_GE(Half, 0);
    ASSERT_GT(Quarter, Half);
    ASSERT_GT(Doubled, Quarter);
    ASSERT_GT(Mastered, Doubled);
    // Muted, the mix is silence to the end.
    const int64 Muted = FindValue(Left, 0, Mastered);
    ASSERT_GT(Muted, Mastered);
    EXPECT_EQ(FindNonZero(Left, Muted), -1);
}

TEST(AudioDeviceTest, ASoundAtALocationPausesWithItsWorldAnInterfaceSoundPlaysOn)
{
    FTestAudioDevice Device(FTestAudioDevice::EDriver::Disk);
    ASSERT_TRUE(Device.IsOpen());
    FTestWorld World;
    const TStrongObjectPtr<UAudioComponent> Located(
        UAudioStatics::SpawnSoundAtLocation(World.Get(), MakeConstantLoop(5000), FVector(100.0, 0.0, 0.0)));
    const TStrongObjectPtr<UAudioComponent> Interface(UAudioStatics::SpawnSound2D(World.Get(), MakeConstantLoop(100)));
    ASSERT_TRUE(Located.IsValid() && Interface.IsValid());
    EXPECT_EQ(Located->GetComponentLocation(), FVector(100.0, 0.0, 0.0));
    FTestAudioDevice::PumpFor(0.05);
    World->GetWorldSettings()->SetPauserPlayerState(World->GetWorldSettings());
    FTestAudioDevice::PumpFor(0.05);
    World->GetWorldSettings()->SetPauserPlayerState(nullptr);
    FTestAudioDevice::PumpFor(0.05);
    Located->Stop();
    Interface->Stop();

    const TArray<int16> Left = LeftOf(Device.Finish());
    const int64 Both = FindValue(Left, 5100);
    const int64 Paused = FindValue(Left, 100, Both);
    const int64 Resumed = FindValue(Left, 5100, Paused);
    ASSERT_GE(Both, 0);
    ASSERT_GT(Paused, Both);
    EXPECT_GT(Resumed, Paused);
}

// SDL is opened on the first call into it: a device SDL refuses is refused with SDL's own reason, read from the
// library the device was asked of.
TEST(AudioDeviceTest, ADriverSdlLacksIsRefusedWithSdlsReason)
{
    const char* const Before = std::getenv("SDL_AUDIODRIVER");
    const std::string Kept = Before ? Before : "";
    ::setenv("SDL_AUDIODRIVER", "BwNoSuchDriver", 1);
    {
        FLogCapture Log;
        EXPECT_FALSE(FAudioDevice::StartMainDevice());
        EXPECT_EQ(FAudioDevice::GetMainAudioDevice(), nullptr);
        EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "No sound: the audio device didn't open"), 1);
        EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "BwNoSuchDriver"), 1);
    }
    if (Before)
    {
        ::setenv("SDL_AUDIODRIVER", Kept.c_str(), 1);
    }
    else
    {
        ::unsetenv("SDL_AUDIODRIVER");
    }
}
