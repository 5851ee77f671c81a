#pragma once

#include "CoreTypes.h"
#include "Text/String.h"

struct FSoundPcm;

// Reads RIFF/WAVE sound files: PCM of 8, 16, 24 or 32 bits or 32-bit float, mono or stereo, 8 to 96 kHz,
// at most MaxSeconds long, turned into 16-bit samples. Bounded and strict: a header that claims more bytes
// than the file has, a chunk that runs past its RIFF chunk, a format chunk that contradicts itself or data that
// stops part-way through a frame are refused, and nothing is read outside the bytes given. A refusal is a
// short lower-case reason without a full stop ("the file is cut short"), for the caller's own sentence.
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
};
