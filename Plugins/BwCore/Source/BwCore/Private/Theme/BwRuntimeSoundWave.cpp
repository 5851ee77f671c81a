/*
 * Feeds a decoded clip to the engine's mixer piece by piece. SetClip ties a wave to a clip,
 * CopyForPlay makes another wave over the same clip for a play, and OnGeneratePCMAudio copies
 * samples out from the read position, moving it on and wrapping it when the wave loops. The
 * position belongs to the wave and the samples are only read, so several plays of one clip don't
 * disturb each other.
 */
#include "Theme/BwRuntimeSoundWave.h"

#include "Sound/SoundBase.h"
#include "UObject/Casts.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"
#include "UObject/SoftObjectPtr.h"

#include <algorithm>
#include <cstring>

namespace BwRuntimeSoundWavePrivate
{
float GetClipSeconds(const FBwPcmClip& Clip)
{
    if (Clip.SampleRate <= 0 || Clip.NumChannels <= 0)
    {
        return 0.0f;
    }
    // Samples counts every channel's values, so both numbers divide it: 96000 samples in stereo at
    // 48000 a second last 1 second.
    return static_cast<float>(static_cast<double>(Clip.Samples.size()) /
                              (static_cast<double>(Clip.NumChannels) * Clip.SampleRate));
}
} // namespace BwRuntimeSoundWavePrivate

void UBwRuntimeSoundWave::SetClip(TSharedPtr<const FBwPcmClip> InClip, const bool bInLoop)
{
    Clip = std::move(InClip);
    bLoop = bInLoop;
    ReadPosition = 0;
    if (!Clip)
    {
        return;
    }
    bLooping = bLoop;
    SetSoundDescription(Clip->NumChannels, Clip->SampleRate,
                        bLoop ? INDEFINITELY_LOOPING_DURATION : BwRuntimeSoundWavePrivate::GetClipSeconds(*Clip));
}

UBwRuntimeSoundWave* UBwRuntimeSoundWave::CopyForPlay() const
{
    UBwRuntimeSoundWave* const Copy = NewObject<UBwRuntimeSoundWave>(GetTransientPackage());
    Copy->Clip = Clip;
    Copy->bLoop = bLoop;
    Copy->bLooping = bLooping;
    Copy->SetSoundDescription(GetNumChannels(), GetSampleRate(), Duration);
    Copy->SoundClassObject = SoundClassObject;
    return Copy;
}

int32 UBwRuntimeSoundWave::OnGeneratePCMAudio(TArray<uint8>& OutAudio, int32 NumSamples)
{
    OutAudio.clear();
    if (!Clip || NumSamples < 1)
    {
        return 0;
    }
    // A part of a frame would put the channels out of step on the next call: 1025 samples asked of
    // a stereo clip become 1024. The least divisor of 1 avoids a division by zero.
    NumSamples -= NumSamples % std::max(Clip->NumChannels, 1);
    // Sized from empty, so the bytes start as zeros and whatever the loop doesn't overwrite is
    // silence.
    OutAudio.resize(static_cast<size_t>(NumSamples) * sizeof(int16));
    const int64 ClipSamples = static_cast<int64>(Clip->Samples.size());
    int64 Written = 0;
    // Without the test for an empty clip, a looping one would wrap here for ever and write
    // nothing.
    while (ClipSamples > 0 && Written < NumSamples)
    {
        if (ReadPosition >= ClipSamples)
        {
            if (!bLoop)
            {
                break;
            }
            ReadPosition = 0;
        }
        // Up to the end of the buffer or of the clip, whichever is nearer: 2400 samples asked of a
        // looping clip of 1000 are copied as 1000, 1000 and 400, and the next call starts at 400.
        const int64 Run = std::min<int64>(NumSamples - Written, ClipSamples - ReadPosition);
        std::memcpy(OutAudio.data() + Written * sizeof(int16), Clip->Samples.data() + ReadPosition,
                    static_cast<size_t>(Run) * sizeof(int16));
        ReadPosition += Run;
        Written += Run;
    }
    return NumSamples;
}

float BwSoundDuration(const UBwRuntimeSoundWave& Wave)
{
    return !Wave.bLoop && Wave.Clip ? BwRuntimeSoundWavePrivate::GetClipSeconds(*Wave.Clip) : 0.0f;
}

USoundBase* BwResolveSoundAsset(const FSoftObjectPtr& Reference)
{
    if (Reference.IsNull())
    {
        return nullptr;
    }
    return Cast<USoundBase>(Reference.LoadObject());
}
