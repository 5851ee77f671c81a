#pragma once

#include "CoreTypes.h"
#include "Text/String.h"

#include "Containers/Containers.h"

struct FSoundPcm;

// A sound read from a file: interleaved signed 16-bit samples (left, right for stereo).
struct FBwReadSound
{
    int32 SampleRate = 0;
    int32 Channels = 0;
    TArray<int16> Samples;
};

// Reads a RIFF/WAVE file, the game's only sound-file reader (the engine's sound assets and the themes' sounds):
// PCM of 8, 16, 24 or 32 bits or 32-bit float, mono or stereo, 8 to 96 kHz, at most 600 seconds, turned into
// 16-bit samples. The file's end bounds everything: the RIFF size isn't looked at, a data chunk running past the
// end is cut to it and a part frame at the end is dropped, while any other chunk running past the end refuses
// the file ("the file is cut short"); a later format chunk replaces an earlier one, the first data chunk is the
// sound. Nothing is read outside the bytes given. True with at least one frame; a refusal is a short lower-case
// reason without a full stop, for the caller's own sentence.
bool BwReadWav(const uint8* Bytes, int64 NumBytes, FBwReadSound& OutSound, FString& OutReason);

// What a sound file holds, without its samples.
struct FSoundDescription
{
    int32 SampleRate = 0;
    int32 NumChannels = 0;
    int64 NumFrames = 0;
};

// The engine's sound assets read through BwReadWav.
class FWavReader
{
public:
    static constexpr int32 MinSampleRate = 8000;
    static constexpr int32 MaxSampleRate = 96000;
    static constexpr int32 MaxSeconds = 600;
    // The largest file read: MaxSeconds of the widest format, with room for its other chunks.
    static constexpr int64 MaxFileBytes = 512ll * 1024 * 1024;

    // OutPcm is emptied first; on success it holds at least one frame.
    static bool Read(const uint8* Bytes, int64 NumBytes, FSoundPcm& OutPcm, FString& OutReason);
    // The whole file, refused unread when it is larger than MaxFileBytes.
    static bool ReadFile(const FString& Filename, FSoundPcm& OutPcm, FString& OutReason);
    // What ReadFile would give, and the same refusals, from the file's chunk headers and format alone: no sample
    // is read. (A data chunk's samples are never looked at for a refusal, so the two agree on every file.)
    static bool ReadFileDescription(const FString& Filename, FSoundDescription& OutDescription, FString& OutReason);
};
