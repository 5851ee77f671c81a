#pragma once

#include "AudioDevice.h"
#include "Containers/Containers.h"
#include "Containers/Ticker.h"
#include "CoreTypes.h"
#include "Files/FileHelper.h"
#include "Files/FileIo.h"
#include "Files/Paths.h"
#include "HAL/PlatformTime.h"
#include "Misc/Guid.h"
#include "Mixer/AudioMixer.h"
#include "Sound/SoundPcm.h"
#include "Sound/SoundWave.h"
#include "Text/String.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

// The main audio device on one of SDL's headless drivers, for the length of a test: "dummy" plays into
// nothing, "disk" writes the mix to a file of this test's own, which Finish reads back.
class FTestAudioDevice
{
public:
    enum class EDriver : uint8
    {
        Dummy,
        Disk,
    };

    explicit FTestAudioDevice(const EDriver Driver)
    {
        ::setenv("SDL_AUDIODRIVER", Driver == EDriver::Disk ? "disk" : "dummy", 1);
        CaptureFile = FPaths::Combine(FPaths::ProjectSavedDir(), "AudioCapture", FGuid::NewGuid().ToString() + ".raw");
        FString Error;
        BwFileIo::MakeDirectoryTree(FPaths::GetPath(CaptureFile), Error);
        ::setenv("SDL_DISKAUDIOFILE", *CaptureFile, 1);
        bOpen = FAudioDevice::StartMainDevice();
    }
    // What the sounds held is freed with the device.
    ~FTestAudioDevice()
    {
        FAudioDevice::StopMainDevice();
        CollectGarbage();
    }
    FTestAudioDevice(const FTestAudioDevice&) = delete;
    FTestAudioDevice& operator=(const FTestAudioDevice&) = delete;

    bool IsOpen() const { return bOpen; }
    FAudioDevice& Get() const { return *FAudioDevice::GetMainAudioDevice(); }

    // Closes the device and gives every sample the disk driver wrote, interleaved left and right.
    TArray<int16> Finish()
    {
        FAudioDevice::StopMainDevice();
        return CapturedSoFar();
    }
    // What the disk driver has written out while it runs: the mix up to a block or two ago.
    TArray<int16> CapturedSoFar() const
    {
        TArray<uint8> Bytes;
        FFileHelper::LoadFileToArray(Bytes, CaptureFile);
        TArray<int16> Samples(Bytes.size() / sizeof(int16));
        if (!Samples.empty())
        {
            std::memcpy(Samples.data(), Bytes.data(), Samples.size() * sizeof(int16));
        }
        return Samples;
    }

    // Real time passes with the game's frames: the core ticker (which updates the device) every few ms.
    static void PumpFor(const double Seconds)
    {
        const double End = FPlatformTime::Seconds() + Seconds;
        double Last = FPlatformTime::Seconds();
        while (FPlatformTime::Seconds() < End)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
            const double Now = FPlatformTime::Seconds();
            FTSTicker::GetCoreTicker().Tick(static_cast<float>(Now - Last));
            Last = Now;
        }
    }

    // Pumps as PumpFor does until the condition holds, however slowly a loaded machine runs the audio thread;
    // false when it still doesn't after the deadline.
    template <class FCondition>
    static bool PumpUntil(const FCondition& Condition, const double DeadlineSeconds = 20.0)
    {
        const double End = FPlatformTime::Seconds() + DeadlineSeconds;
        while (!Condition())
        {
            if (FPlatformTime::Seconds() > End)
            {
                return false;
            }
            PumpFor(0.01);
        }
        return true;
    }

private:
    FString CaptureFile;
    bool bOpen = false;
};

namespace BwAudioTestSounds
{
// A sound wave of the samples, as a WAV asset would give it.
inline USoundWave* MakeWave(const TArray<int16>& Samples, const int32 Channels = 1, const bool bLooping = false,
                            const int32 Rate = FAudioMixer::SampleRate, const FName Name = FName())
{
    const TSharedPtr<FSoundPcm> Pcm = MakeShared<FSoundPcm>();
    Pcm->SampleRate = Rate;
    Pcm->NumChannels = Channels;
    Pcm->Samples = Samples;
    USoundWave* const Wave = NewObject<USoundWave>(GetTransientPackage(), Name);
    Wave->SetPcm(Pcm);
    Wave->bLooping = bLooping;
    return Wave;
}

// 10 ms of one value, over and over; the name is for log lines.
inline USoundWave* MakeConstantLoop(const int16 Value, const FName Name = FName())
{
    return MakeWave(TArray<int16>(480, Value), 1, true, FAudioMixer::SampleRate, Name);
}

// The left channel of interleaved stereo.
inline TArray<int16> LeftOf(const TArray<int16>& Stereo)
{
    TArray<int16> Left;
    for (size_t Index = 0; Index < Stereo.size(); Index += 2)
    {
        Left.push_back(Stereo[Index]);
    }
    return Left;
}

// The first place at or after From holding the value; -1 when none does.
inline int64 FindValue(const TArray<int16>& Samples, const int16 Value, const int64 From = 0)
{
    for (int64 Index = From; Index < static_cast<int64>(Samples.size()); ++Index)
    {
        if (Samples[static_cast<size_t>(Index)] == Value)
        {
            return Index;
        }
    }
    return -1;
}

// The first place at or after From holding another value; -1 when none does.
inline int64 FindOther(const TArray<int16>& Samples, const int16 Value, const int64 From = 0)
{
    for (int64 Index = From; Index < static_cast<int64>(Samples.size()); ++Index)
    {
        if (Samples[static_cast<size_t>(Index)] != Value)
        {
            return Index;
        }
    }
    return -1;
}

inline int64 FindNonZero(const TArray<int16>& Samples, const int64 From = 0)
{
    return FindOther(Samples, 0, From);
}
} // namespace BwAudioTestSounds
