#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Sound/SoundWave.h"
#include "UObject/ObjectMacros.h"

#include "SoundWaveProcedural.generated.h"

// A sound wave that makes its samples while it plays: the mixer asks it for more on the audio thread, at the
// rate and channel count its owner describes (SetSoundDescription; 48 kHz and mono when left at 0). It ends only
// when its audio component stops it. While a voice plays it the audio device keeps it alive, so that the audio
// thread never reads a freed wave; an override must only touch the wave's own state, which nothing else
// changes while it plays.
UCLASS()
class USoundWaveProcedural : public USoundWave
{
    GENERATED_BODY()
public:
    // Audio thread. Empties OutAudio (keeping its memory), then appends up to NumSamples interleaved signed
    // 16-bit samples as their bytes; returns how many samples it gave, whole frames only. 0 plays silence for
    // now and asks again later. The base wave has nothing to give.
    virtual int32 OnGeneratePCMAudio(TArray<uint8>& OutAudio, int32 NumSamples);
};
