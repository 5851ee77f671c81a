#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"

#include <cstring>
#include <initializer_list>

// WAV files written byte by byte, so that a test can make exactly the header it means, lies included.
namespace BwWavTestBytes
{
inline void PutU16(TArray<uint8>& Bytes, const uint32 Value)
{
    Bytes.push_back(static_cast<uint8>(Value & 0xFF));
    Bytes.push_back(static_cast<uint8>((Value >> 8) & 0xFF));
}

inline void PutU32(TArray<uint8>& Bytes, const uint32 Value)
{
    PutU16(Bytes, Value & 0xFFFF);
    PutU16(Bytes, Value >> 16);
}

inline void PutId(TArray<uint8>& Bytes, const char* Id)
{
    for (int32 Index = 0; Index < 4; ++Index)
    {
        Bytes.push_back(static_cast<uint8>(Id[Index]));
    }
}

// A chunk with its header; SizeField overrides the size written (to make a chunk that lies).
inline void PutChunk(TArray<uint8>& Bytes, const char* Id, const TArray<uint8>& Body, const int64 SizeField = -1)
{
    PutId(Bytes, Id);
    PutU32(Bytes, static_cast<uint32>(SizeField >= 0 ? SizeField : static_cast<int64>(Body.size())));
    Bytes.insert(Bytes.end(), Body.begin(), Body.end());
    if (Body.size() % 2 != 0)
    {
        Bytes.push_back(0);
    }
}

struct FFormat
{
    uint16 Tag = 1;
    uint16 Channels = 1;
    uint32 Rate = 48000;
    uint16 Bits = 16;
    // 0: what the channels and bits take.
    uint16 BlockAlign = 0;
    // Extensible: the tag goes in the sub-format and the chunk is 40 bytes.
    bool bExtensible = false;
};

inline TArray<uint8> FormatBody(const FFormat& Format)
{
    TArray<uint8> Body;
    const uint16 Block = Format.BlockAlign != 0 ? Format.BlockAlign : Format.Channels * (Format.Bits / 8);
    PutU16(Body, Format.bExtensible ? 0xFFFE : Format.Tag);
    PutU16(Body, Format.Channels);
    PutU32(Body, Format.Rate);
    PutU32(Body, Format.Rate * Block);
    PutU16(Body, Block);
    PutU16(Body, Format.Bits);
    if (Format.bExtensible)
    {
        PutU16(Body, 22);
        PutU16(Body, Format.Bits);
        PutU32(Body, 0);
        // The sub-format GUID: its first two bytes are the tag.
        PutU16(Body, Format.Tag);
        for (int32 Index = 0; Index < 14; ++Index)
        {
            Body.push_back(0);
        }
    }
    return Body;
}

inline TArray<uint8> Int16Body(const std::initializer_list<int16> Samples)
{
    TArray<uint8> Body;
    for (const int16 Sample : Samples)
    {
        PutU16(Body, static_cast<uint16>(Sample));
    }
    return Body;
}

// "RIFF" + size + "WAVE" around the chunks; RiffSizeField overrides the size written.
inline TArray<uint8> Riff(const TArray<uint8>& Chunks, const int64 RiffSizeField = -1)
{
    TArray<uint8> Bytes;
    PutId(Bytes, "RIFF");
    PutU32(Bytes, static_cast<uint32>(RiffSizeField >= 0 ? RiffSizeField : static_cast<int64>(Chunks.size()) + 4));
    PutId(Bytes, "WAVE");
    Bytes.insert(Bytes.end(), Chunks.begin(), Chunks.end());
    return Bytes;
}

// A plain file: the format chunk, then the data.
inline TArray<uint8> Wav(const FFormat& Format, const TArray<uint8>& Data)
{
    TArray<uint8> Chunks;
    PutChunk(Chunks, "fmt ", FormatBody(Format));
    PutChunk(Chunks, "data", Data);
    return Riff(Chunks);
}
} // namespace BwWavTestBytes
