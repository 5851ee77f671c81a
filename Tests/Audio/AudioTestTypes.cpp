/*
 * Generates the samples of two procedural waves on demand: one writes a rising count, the other
 * holds its caller until it is released and then gives nothing.
 */
#include "AudioTestTypes.h"

#include <chrono>
#include <cstring>
#include <thread>

int32 UAudioTestCountingWave::OnGeneratePCMAudio(TArray<uint8>& OutAudio, const int32 NumSamples)
{
    ++Calls;
    OutAudio.clear();
    if (bSilent)
    {
        return 0;
    }
    // Whole frames only: 5 samples asked for on 2 channels give 2 frames, so 4 samples are written
    // and returned.
    const int32 Frames = NumSamples / Channels;
    OutAudio.resize(static_cast<size_t>(Frames * Channels) * sizeof(int16));
    for (int32 Frame = 0; Frame < Frames; ++Frame)
    {
        for (int32 Channel = 0; Channel < Channels; ++Channel)
        {
            std::memcpy(OutAudio.data() + (Frame * Channels + Channel) * sizeof(int16), &Next, sizeof(int16));
        }
        ++Next;
    }
    return Frames * Channels;
}

int32 UAudioTestBlockingWave::OnGeneratePCMAudio(TArray<uint8>& OutAudio, int32)
{
    bInside = true;
    while (!bRelease)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    OutAudio.clear();
    return 0;
}
