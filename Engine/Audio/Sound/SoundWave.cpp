/*
 * Loads .wav assets into sound waves, either whole or as a description with the samples left on
 * disk. The registered reader picks SetPcm or SetPcmFile by whether a main audio device exists;
 * both pass channels, rate and length to SetSoundDescription, so these are known before any
 * samples are read. GetPcm settles the deferred case by reading the file on first request.
 */
#include "Sound/SoundWave.h"

#include "Assets/AssetLoader.h"
#include "AudioDevice.h"
#include "AudioLog.h"
#include "Sound/SoundPcm.h"
#include "Sound/WavReader.h"
#include "UObject/Casts.h"

namespace BwSoundWavePrivate
{
bool ReadWaveFile(UObject& Asset, const FString& Filename, FString& OutError)
{
    USoundWave* const Wave = Cast<USoundWave>(&Asset);
    if (!Wave)
    {
        OutError = "it is no sound wave";
        return false;
    }
    // Nothing plays without a device (a run that draws nothing, tests): the samples wait in the file for
    // whoever reads them, and a headless game doesn't hold a theme's tens of megabytes of sound it never plays.
    if (!FAudioDevice::GetMainAudioDevice())
    {
        FSoundDescription Description;
        if (!FWavReader::ReadFileDescription(Filename, Description, OutError))
        {
            return false;
        }
        Wave->SetPcmFile(Filename, Description.NumChannels, Description.SampleRate, Description.NumFrames);
        return true;
    }
    const TSharedPtr<FSoundPcm> Pcm = MakeShared<FSoundPcm>();
    if (!FWavReader::ReadFile(Filename, *Pcm, OutError))
    {
        return false;
    }
    Wave->SetPcm(Pcm);
    return true;
}

// Initialising this constant runs the registration; the comma operator then yields true as its
// value.
[[maybe_unused]] const bool bWaveFilesRegistered =
    (FAssetLoader::RegisterMediaKind(".wav", &USoundWave::StaticClass, &ReadWaveFile), true);
} // namespace BwSoundWavePrivate

float USoundWave::GetDuration() const
{
    return bLooping ? INDEFINITELY_LOOPING_DURATION : Duration;
}

const TSharedPtr<const FSoundPcm>& USoundWave::GetPcm() const
{
    if (!PcmFile.IsEmpty())
    {
        // The name is taken and cleared before the read, so a failure is logged once and later
        // calls return the null Pcm without trying again.
        const FString Filename = std::move(PcmFile);
        PcmFile.Empty();
        const TSharedPtr<FSoundPcm> Read = MakeShared<FSoundPcm>();
        FString Reason;
        if (FWavReader::ReadFile(Filename, *Read, Reason))
        {
            Pcm = Read;
        }
        else
        {
            UE_LOG(LogAudio, Warning, "%s plays silent: %s can't be read any more (%s).", *GetName(), *Filename,
                   *Reason);
        }
    }
    return Pcm;
}

void USoundWave::SetPcm(TSharedPtr<const FSoundPcm> InPcm)
{
    // Drops any deferred file, or GetPcm would later replace these samples with its contents.
    PcmFile.Empty();
    Pcm = std::move(InPcm);
    if (Pcm)
    {
        SetSoundDescription(Pcm->NumChannels, Pcm->SampleRate, static_cast<float>(Pcm->GetDurationSeconds()));
    }
}

// For example, 72000 frames at 48000 Hz give 1.5 seconds; a rate of 0 gives length 0 instead of
// dividing by it.
void USoundWave::SetPcmFile(const FString& Filename, const int32 InNumChannels, const int32 InSampleRate,
                            const int64 NumFrames)
{
    // Without this, a failed deferred read would leave GetPcm returning the earlier samples.
    Pcm.reset();
    PcmFile = Filename;
    // The length as the samples would give it (FSoundPcm::GetDurationSeconds).
    SetSoundDescription(InNumChannels, InSampleRate,
                        static_cast<float>(InSampleRate > 0 ? static_cast<double>(NumFrames) / InSampleRate : 0.0));
}

void USoundWave::SetSoundDescription(const int32 InNumChannels, const int32 InSampleRate, const float InDuration)
{
    NumChannels = InNumChannels;
    SampleRate = InSampleRate;
    Duration = InDuration;
}
