#include "Sound/SoundWave.h"

#include "Assets/AssetLoader.h"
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
    const TSharedPtr<FSoundPcm> Pcm = MakeShared<FSoundPcm>();
    if (!FWavReader::ReadFile(Filename, *Pcm, OutError))
    {
        return false;
    }
    Wave->SetPcm(Pcm);
    return true;
}

[[maybe_unused]] const bool bWaveFilesRegistered =
    (FAssetLoader::RegisterMediaKind(".wav", &USoundWave::StaticClass, &ReadWaveFile), true);
} // namespace BwSoundWavePrivate

float USoundWave::GetDuration() const
{
    return bLooping ? INDEFINITELY_LOOPING_DURATION : Duration;
}

void USoundWave::SetPcm(TSharedPtr<const FSoundPcm> InPcm)
{
    Pcm = std::move(InPcm);
    if (Pcm)
    {
        SetSoundDescription(Pcm->NumChannels, Pcm->SampleRate, static_cast<float>(Pcm->GetDurationSeconds()));
    }
}

void USoundWave::SetSoundDescription(const int32 InNumChannels, const int32 InSampleRate, const float InDuration)
{
    NumChannels = InNumChannels;
    SampleRate = InSampleRate;
    Duration = InDuration;
}
