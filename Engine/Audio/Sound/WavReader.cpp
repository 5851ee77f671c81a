#include "Sound/WavReader.h"

#include "Containers/Containers.h"
#include "Files/FileIo.h"
#include "Sound/SoundPcm.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace BwWavReaderPrivate
{
constexpr uint16 FormatPcm = 1;
constexpr uint16 FormatFloat = 3;
constexpr uint16 FormatExtensible = 0xFFFE;
constexpr int64 ChunkHeaderBytes = 8;
constexpr int64 FormatChunkMinBytes = 16;
constexpr int64 ExtensibleFormatChunkMinBytes = 40;
// Where the extensible format keeps the tag of its sub-format.
constexpr int64 SubFormatOffset = 24;

uint16 ReadU16(const uint8* At)
{
    return static_cast<uint16>(At[0] | (At[1] << 8));
}

uint32 ReadU32(const uint8* At)
{
    return static_cast<uint32>(At[0]) | (static_cast<uint32>(At[1]) << 8) | (static_cast<uint32>(At[2]) << 16) |
           (static_cast<uint32>(At[3]) << 24);
}

bool IsChunk(const uint8* At, const char* Id)
{
    return std::memcmp(At, Id, 4) == 0;
}

struct FWavFormat
{
    uint16 Tag = 0;
    uint16 Channels = 0;
    uint32 SampleRate = 0;
    uint16 BitsPerSample = 0;
};

// Where the chunks the reader needs lie, found by the walk over the file's chunks.
struct FWavLayout
{
    FWavFormat Format;
    bool bHasFormat = false;
    int64 DataOffset = 0;
    int64 DataBytes = 0;
    bool bHasData = false;
};

// The bytes of a file held whole in memory.
struct FMemorySource
{
    const uint8* Bytes = nullptr;
    int64 NumBytes = 0;

    int64 GetSize() const { return NumBytes; }
    bool ReadAt(const int64 Offset, const int64 Count, uint8* const Out) const
    {
        std::memcpy(Out, Bytes + Offset, static_cast<size_t>(Count));
        return true;
    }
};

bool ReadFormatChunk(const uint8* Chunk, const int64 Size, FWavLayout& Layout, FString& OutReason)
{
    if (Size < FormatChunkMinBytes)
    {
        OutReason = "its format chunk is too short";
        return false;
    }
    // A later format chunk replaces an earlier one.
    FWavFormat& Format = Layout.Format;
    Format.Tag = ReadU16(Chunk);
    Format.Channels = ReadU16(Chunk + 2);
    Format.SampleRate = ReadU32(Chunk + 4);
    Format.BitsPerSample = ReadU16(Chunk + 14);
    if (Format.Tag == FormatExtensible && Size >= ExtensibleFormatChunkMinBytes)
    {
        Format.Tag = ReadU16(Chunk + SubFormatOffset);
    }
    Layout.bHasFormat = true;
    return true;
}

// Walks the chunks from the first after "WAVE" while a whole chunk header is left. The RIFF chunk's own size
// isn't looked at: a writer that never finished the file leaves it wrong, and the file's end bounds the walk.
// A data chunk longer than the bytes left is cut to them; any other chunk running past the end refuses the file.
// Only the chunk headers and the format are read, so a file on disk is described without reading its sound.
template <typename FSource>
bool WalkChunks(const FSource& Source, FWavLayout& Layout, FString& OutReason)
{
    const int64 NumBytes = Source.GetSize();
    int64 Offset = 12;
    while (NumBytes - Offset >= ChunkHeaderBytes)
    {
        uint8 Header[ChunkHeaderBytes];
        if (!Source.ReadAt(Offset, ChunkHeaderBytes, Header))
        {
            OutReason = "the file can't be read";
            return false;
        }
        int64 Size = ReadU32(Header + 4);
        const int64 DataStart = Offset + ChunkHeaderBytes;
        const int64 Left = NumBytes - DataStart;
        const bool bData = IsChunk(Header, "data");
        if (Size > Left)
        {
            if (!bData)
            {
                OutReason = "the file is cut short";
                return false;
            }
            Size = Left;
        }
        if (IsChunk(Header, "fmt "))
        {
            // Only the format's first bytes are ever looked at.
            uint8 Chunk[ExtensibleFormatChunkMinBytes];
            const int64 Wanted = std::min<int64>(Size, ExtensibleFormatChunkMinBytes);
            if (!Source.ReadAt(DataStart, Wanted, Chunk))
            {
                OutReason = "the file can't be read";
                return false;
            }
            if (!ReadFormatChunk(Chunk, Size, Layout, OutReason))
            {
                return false;
            }
        }
        // The first data chunk is the sound; later ones are passed over.
        if (bData && !Layout.bHasData)
        {
            Layout.DataOffset = DataStart;
            Layout.DataBytes = Size;
            Layout.bHasData = true;
        }
        // A chunk of odd size is followed by a pad byte.
        Offset = DataStart + Size + (Size & 1);
    }
    if (!Layout.bHasFormat)
    {
        OutReason = "it has no format chunk";
        return false;
    }
    if (!Layout.bHasData)
    {
        OutReason = "it has no sound data";
        return false;
    }
    return true;
}

bool CheckFormat(const FWavFormat& Format, FString& OutReason)
{
    const uint16 Bits = Format.BitsPerSample;
    const bool bPcm = Format.Tag == FormatPcm && (Bits == 8 || Bits == 16 || Bits == 24 || Bits == 32);
    const bool bFloat = Format.Tag == FormatFloat && Bits == 32;
    if (!bPcm && !bFloat)
    {
        OutReason = FString::Printf("it isn't PCM (8, 16, 24 or 32-bit) or 32-bit float (format %u, %u-bit)",
                                    static_cast<unsigned>(Format.Tag), static_cast<unsigned>(Bits));
        return false;
    }
    if (Format.Channels != 1 && Format.Channels != 2)
    {
        OutReason = FString::Printf("it has %u channels (mono or stereo only)", static_cast<unsigned>(Format.Channels));
        return false;
    }
    if (Format.SampleRate < static_cast<uint32>(FWavReader::MinSampleRate) ||
        Format.SampleRate > static_cast<uint32>(FWavReader::MaxSampleRate))
    {
        OutReason = FString::Printf("its sample rate is %u Hz (8 to 96 kHz only)", Format.SampleRate);
        return false;
    }
    return true;
}

int16 ConvertFloatSample(const uint8* At)
{
    const uint32 BitsOfFloat = ReadU32(At);
    float Value = 0.0f;
    std::memcpy(&Value, &BitsOfFloat, sizeof(Value));
    if (!std::isfinite(Value))
    {
        return 0;
    }
    if (Value < -1.0f)
    {
        return -32767;
    }
    return static_cast<int16>(std::round(std::fmin(Value, 1.0f) * 32767.0f));
}

// One stored sample as 16 bits: 8-bit samples are unsigned, wider ones keep their two most significant bytes.
int16 ConvertSample(const uint8* At, const FWavFormat& Format)
{
    if (Format.Tag == FormatFloat)
    {
        return ConvertFloatSample(At);
    }
    switch (Format.BitsPerSample)
    {
    case 8:
        return static_cast<int16>((static_cast<int32>(At[0]) - 128) * 256);
    case 16:
        return static_cast<int16>(ReadU16(At));
    case 24:
        return static_cast<int16>(ReadU16(At + 1));
    default:
        return static_cast<int16>(ReadU16(At + 2));
    }
}

// The whole frames of the sound (a part frame at the end is dropped); false when there are none or too many.
bool CountFrames(const FWavLayout& Layout, int64& OutFrames, FString& OutReason)
{
    const FWavFormat& Format = Layout.Format;
    const int64 FrameBytes = Format.Channels * (Format.BitsPerSample / 8);
    const int64 Frames = Layout.DataBytes / FrameBytes;
    if (Frames == 0)
    {
        OutReason = "it has no sound data";
        return false;
    }
    if (Frames > static_cast<int64>(FWavReader::MaxSeconds) * Format.SampleRate)
    {
        OutReason = FString::Printf("it's longer than %d seconds", FWavReader::MaxSeconds);
        return false;
    }
    OutFrames = Frames;
    return true;
}

bool ConvertSamples(const uint8* const Bytes, const FWavLayout& Layout, FBwReadSound& OutSound, FString& OutReason)
{
    const FWavFormat& Format = Layout.Format;
    const int64 SampleBytes = Format.BitsPerSample / 8;
    int64 Frames = 0;
    if (!CountFrames(Layout, Frames, OutReason))
    {
        return false;
    }
    const uint8* const Data = Bytes + Layout.DataOffset;
    const int64 NumSamples = Frames * Format.Channels;
    OutSound.Samples.resize(static_cast<size_t>(NumSamples));
    // The format is chosen once, not per sample: a theme's sounds hold millions of them, all read at load.
    const auto ConvertAll = [&](const auto Convert)
    {
        int16* const Out = OutSound.Samples.data();
        for (int64 Index = 0; Index < NumSamples; ++Index)
        {
            Out[Index] = Convert(Data + Index * SampleBytes);
        }
    };
    if (Format.Tag != FormatFloat && Format.BitsPerSample == 16 && std::endian::native == std::endian::little)
    {
        // Stored as the samples are held: little-endian two's complement.
        std::memcpy(OutSound.Samples.data(), Data, static_cast<size_t>(NumSamples) * sizeof(int16));
    }
    else if (Format.Tag != FormatFloat && Format.BitsPerSample == 16)
    {
        ConvertAll([](const uint8* At) { return static_cast<int16>(ReadU16(At)); });
    }
    else
    {
        ConvertAll([&Format](const uint8* At) { return ConvertSample(At, Format); });
    }
    OutSound.SampleRate = static_cast<int32>(Format.SampleRate);
    OutSound.Channels = Format.Channels;
    return true;
}
} // namespace BwWavReaderPrivate

bool BwReadWav(const uint8* Bytes, const int64 NumBytes, FBwReadSound& OutSound, FString& OutReason)
{
    using namespace BwWavReaderPrivate;
    OutSound = FBwReadSound();
    OutReason.Empty();
    if (!Bytes || NumBytes < 12 || !IsChunk(Bytes, "RIFF") || !IsChunk(Bytes + 8, "WAVE"))
    {
        OutReason = "not a WAV file";
        return false;
    }
    FWavLayout Layout;
    if (!WalkChunks(FMemorySource{Bytes, NumBytes}, Layout, OutReason) || !CheckFormat(Layout.Format, OutReason) ||
        !ConvertSamples(Bytes, Layout, OutSound, OutReason))
    {
        OutSound = FBwReadSound();
        return false;
    }
    return true;
}

bool FWavReader::Read(const uint8* Bytes, const int64 NumBytes, FSoundPcm& OutPcm, FString& OutReason)
{
    OutPcm = FSoundPcm();
    FBwReadSound Sound;
    if (!BwReadWav(Bytes, NumBytes, Sound, OutReason))
    {
        return false;
    }
    OutPcm.SampleRate = Sound.SampleRate;
    OutPcm.NumChannels = Sound.Channels;
    OutPcm.Samples = std::move(Sound.Samples);
    return true;
}

bool FWavReader::ReadFile(const FString& Filename, FSoundPcm& OutPcm, FString& OutReason)
{
    OutPcm = FSoundPcm();
    TArray<uint8> Bytes;
    if (!BwFileIo::ReadFile(Filename, Bytes, MaxFileBytes, OutReason))
    {
        return false;
    }
    return Read(Bytes.data(), static_cast<int64>(Bytes.size()), OutPcm, OutReason);
}

bool FWavReader::ReadFileDescription(const FString& Filename, FSoundDescription& OutDescription, FString& OutReason)
{
    using namespace BwWavReaderPrivate;
    OutDescription = FSoundDescription();
    BwFileIo::FFileRangeReader File;
    if (!File.Open(Filename, OutReason))
    {
        return false;
    }
    if (File.GetSize() > MaxFileBytes)
    {
        OutReason = FString::Printf("it is larger than %lld bytes", static_cast<long long>(MaxFileBytes));
        return false;
    }
    uint8 Riff[12];
    if (File.GetSize() < 12 || !File.ReadAt(0, 12, Riff) || !IsChunk(Riff, "RIFF") || !IsChunk(Riff + 8, "WAVE"))
    {
        OutReason = "not a WAV file";
        return false;
    }
    FWavLayout Layout;
    int64 Frames = 0;
    if (!WalkChunks(File, Layout, OutReason) || !CheckFormat(Layout.Format, OutReason) ||
        !CountFrames(Layout, Frames, OutReason))
    {
        return false;
    }
    OutDescription.SampleRate = static_cast<int32>(Layout.Format.SampleRate);
    OutDescription.NumChannels = Layout.Format.Channels;
    OutDescription.NumFrames = Frames;
    return true;
}
