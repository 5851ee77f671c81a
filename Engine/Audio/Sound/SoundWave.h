#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Sound/SoundBase.h"
#include "UObject/ObjectMacros.h"

#include "SoundWave.generated.h"

struct FSoundPcm;

// A sound of samples. As a content asset, "/Game/X/S_Name.S_Name" is read from Content/X/S_Name.wav, with its
// settings (looping, sound class) from Content/X/S_Name.json beside it when there is one. Its channels, rate
// and length describe the samples it plays; a procedural wave's owner fills them in (SetSoundDescription).
UCLASS()
class USoundWave : public USoundBase
{
    GENERATED_BODY()
public:
    // INDEFINITELY_LOOPING_DURATION while it loops, else its length.
    float GetDuration() const override;

    // The samples read from its file, shared with the voices that play them; null for a procedural wave. A wave
    // loaded while no sound device is open reads its samples here, the first time they are asked for.
    const TSharedPtr<const FSoundPcm>& GetPcm() const;
    // Takes the samples and the description they give (channels, rate, length).
    void SetPcm(TSharedPtr<const FSoundPcm> InPcm);
    // Takes the description of the file's sound now and leaves its samples in the file until GetPcm.
    void SetPcmFile(const FString& Filename, int32 InNumChannels, int32 InSampleRate, int64 NumFrames);
    // For waves that make their samples as they play.
    void SetSoundDescription(int32 InNumChannels, int32 InSampleRate, float InDuration);

    int32 GetNumChannels() const { return NumChannels; }
    int32 GetSampleRate() const { return SampleRate; }

    // Starts again at its beginning when it reaches its end, until stopped.
    UPROPERTY(EditAnywhere) bool bLooping = false;
    // Seconds of sound (what GetDuration gives while it doesn't loop).
    float Duration = 0.0f;

private:
    // Filled on first read while PcmFile names the file they are still in.
    mutable TSharedPtr<const FSoundPcm> Pcm;
    mutable FString PcmFile;
    int32 NumChannels = 0;
    int32 SampleRate = 0;
};
