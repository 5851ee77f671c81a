#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Sound/SoundWaveProcedural.h"
#include "UObject/ObjectMacros.h"

#include "BwRuntimeSoundWave.generated.h"

class FSoftObjectPtr;

// A sound the game decoded itself (a folder theme's sound file, an AI teammate's voice clip): interleaved
// signed 16-bit samples, shared by every wave made from it and never changed once made.
struct FBwPcmClip
{
    int32 SampleRate = 0;
    int32 NumChannels = 0;
    TArray<int16> Samples;
};

// Plays a decoded clip through the engine's mixer. Each play is a copy of the wave (CopyForPlay) with its
// own read position over the one shared clip; a wave never ends by itself, so whoever plays it stops it.
UCLASS()
class UBwRuntimeSoundWave : public USoundWaveProcedural
{
    GENERATED_BODY()
public:
    // Takes the clip, loops or not, starts from the beginning, and describes the clip to the engine: its
    // channels and rate, and a length of 10000 s while looping, else the clip's (0 for a clip without a rate
    // or channels). A clip must not be replaced while the wave plays.
    void SetClip(TSharedPtr<const FBwPcmClip> InClip, bool bInLoop);
    // A new wave in the transient package over the same clip (no samples copied): the same looping and
    // description, sound class included, read from the start.
    UBwRuntimeSoundWave* CopyForPlay() const;

    // Audio thread: the next NumSamples samples, rounded down to whole frames, from the read position on;
    // what the clip doesn't fill is silence. Returns the rounded count, 0 without a clip.
    int32 OnGeneratePCMAudio(TArray<uint8>& OutAudio, int32 NumSamples) override;

    TSharedPtr<const FBwPcmClip> Clip;
    bool bLoop = false;
    // The next sample to hand out; only the audio thread moves it while the wave plays.
    int64 ReadPosition = 0;
};

// The clip's length in seconds for a wave that doesn't loop; 0 for one that loops or has no usable clip.
float BwSoundDuration(const UBwRuntimeSoundWave& Wave);

// The referenced sound, loaded now when it isn't loaded yet; null for an empty reference, one that doesn't load,
// or an asset that is no sound.
USoundBase* BwResolveSoundAsset(const FSoftObjectPtr& Reference);
