// WAV sound files (the sound assets of Content/): a sound read has a rate and channels the mixer takes, whole
// frames, and no more than the longest sound allowed; written again as a plain 16-bit file it reads back to the same
// samples. A refusal gives its reason.
#include "BwFuzz.h"
#include "Sound/SoundPcm.h"
#include "Sound/WavReader.h"

namespace BwFuzzWavPrivate
{
void AppendU16(TArray<uint8>& Bytes, const uint32 Value)
{
    Bytes.push_back(static_cast<uint8>(Value));
    Bytes.push_back(static_cast<uint8>(Value >> 8));
}

void AppendU32(TArray<uint8>& Bytes, const uint32 Value)
{
    AppendU16(Bytes, Value & 0xFFFF);
    AppendU16(Bytes, Value >> 16);
}

void AppendTag(TArray<uint8>& Bytes, const char* Tag)
{
    for (int32 Index = 0; Index < 4; ++Index)
    {
        Bytes.push_back(static_cast<uint8>(Tag[Index]));
    }
}

// The sound as the simplest WAV file that holds it: 16-bit PCM, a format chunk and a data chunk.
TArray<uint8> WritePlainWav(const FSoundPcm& Pcm)
{
    const uint32 DataBytes = static_cast<uint32>(Pcm.Samples.size() * sizeof(int16));
    const uint32 FrameBytes = static_cast<uint32>(Pcm.NumChannels) * 2;
    TArray<uint8> Bytes;
    AppendTag(Bytes, "RIFF");
    AppendU32(Bytes, 4 + 8 + 16 + 8 + DataBytes);
    AppendTag(Bytes, "WAVE");
    AppendTag(Bytes, "fmt ");
    AppendU32(Bytes, 16);
    AppendU16(Bytes, 1);
    AppendU16(Bytes, static_cast<uint32>(Pcm.NumChannels));
    AppendU32(Bytes, static_cast<uint32>(Pcm.SampleRate));
    AppendU32(Bytes, static_cast<uint32>(Pcm.SampleRate) * FrameBytes);
    AppendU16(Bytes, FrameBytes);
    AppendU16(Bytes, 16);
    AppendTag(Bytes, "data");
    AppendU32(Bytes, DataBytes);
    for (const int16 Sample : Pcm.Samples)
    {
        AppendU16(Bytes, static_cast<uint16>(Sample));
    }
    return Bytes;
}

void CheckSound(const FSoundPcm& Pcm)
{
    BW_FUZZ_CHECK(Pcm.SampleRate >= FWavReader::MinSampleRate && Pcm.SampleRate <= FWavReader::MaxSampleRate &&
                      (Pcm.NumChannels == 1 || Pcm.NumChannels == 2),
                  "a sound of %d Hz and %d channels was taken", Pcm.SampleRate, Pcm.NumChannels);
    BW_FUZZ_CHECK(!Pcm.Samples.empty() && Pcm.Samples.size() % static_cast<size_t>(Pcm.NumChannels) == 0,
                  "a sound of %zu samples in %d channels was taken", Pcm.Samples.size(), Pcm.NumChannels);
    BW_FUZZ_CHECK(Pcm.GetDurationSeconds() <= FWavReader::MaxSeconds, "a sound of %.1f s was taken",
                  Pcm.GetDurationSeconds());
}
} // namespace BwFuzzWavPrivate

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    using namespace BwFuzzWavPrivate;
    FSoundPcm Pcm;
    FString Reason;
    if (!FWavReader::Read(Data, static_cast<int64>(Size), Pcm, Reason))
    {
        BW_FUZZ_CHECK(!Reason.IsEmpty() && Pcm.Samples.empty(), "a sound was refused without a reason, or kept");
        return 0;
    }
    CheckSound(Pcm);
    const TArray<uint8> Written = WritePlainWav(Pcm);
    FSoundPcm Again;
    BW_FUZZ_CHECK(FWavReader::Read(Written.data(), static_cast<int64>(Written.size()), Again, Reason),
                  "the sound written as 16 bits is refused: %s", *Reason);
    BW_FUZZ_CHECK(Again.SampleRate == Pcm.SampleRate && Again.NumChannels == Pcm.NumChannels &&
                      Again.Samples == Pcm.Samples,
                  "the sound written as 16 bits reads back otherwise");
    return 0;
}
