#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"

// A sound held whole in memory: interleaved signed 16-bit samples (left, right for stereo). Shared between
// the game thread and the audio thread once made, and never changed after that.
struct FSoundPcm
{
    int32 SampleRate = 0;
    int32 NumChannels = 0;
    TArray<int16> Samples;

    int64 GetNumFrames() const { return NumChannels > 0 ? static_cast<int64>(Samples.size()) / NumChannels : 0; }
    // 0 without a usable rate or channel count.
    double GetDurationSeconds() const
    {
        return SampleRate > 0 ? static_cast<double>(GetNumFrames()) / SampleRate : 0.0;
    }
};
