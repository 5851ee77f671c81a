/*
 * Feeds the WAV reader files built in memory, most of them by the small builder functions here,
 * and checks the samples or the refusal it gives back. Two tables hold the cases: ReadCases() for
 * files that must be read and RefusalCases() for files that must be turned down with an exact
 * reason. Both tables are run twice, once through ReadBytes() on the bytes and once through
 * ReadFileDescription() on a saved copy, so a new row tests both paths and must hold for both. The
 * tests that need a disk share a WavReaderTest folder under the project's saved directory, where
 * Missing.wav must never be written.
 */
#include "Sound/WavReader.h"

#include "Files/FileHelper.h"
#include "Files/Paths.h"
#include "Sound/SoundPcm.h"
#include "WavTestBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

using namespace BwWavTestBytes;

namespace BwWavReaderTest
{
// Passes the array's true length, so the sizes a header claims can be held against the bytes that
// are there. The case called "nothing" arrives with a length of 0 and no byte behind the pointer.
bool ReadBytes(const TArray<uint8>& Bytes, FSoundPcm& OutPcm, FString& OutReason)
{
    return FWavReader::Read(Bytes.data(), static_cast<int64>(Bytes.size()), OutPcm, OutReason);
}

// Gives a braced list its element type. A constant above 255 in such a list doesn't compile, since
// that would be a narrowing conversion.
TArray<uint8> Bytes(const std::initializer_list<uint8> List)
{
    return TArray<uint8>(List);
}

// Writes each value as its 32-bit pattern, low byte first: 1.0f is 0x3F800000 and becomes 00 00 80
// 3F.
TArray<uint8> FloatBody(const std::initializer_list<float> Values)
{
    TArray<uint8> Body;
    for (const float Value : Values)
    {
        uint32 Bits = 0;
        // Copies the bits as they are; a cast to uint32 would convert the value and turn 0.5f into
        // 0.
        std::memcpy(&Bits, &Value, sizeof(Bits));
        PutU32(Body, Bits);
    }
    return Body;
}

// Silence of the length, as 8-bit mono at the rate.
TArray<uint8> SilenceOf(const uint32 Rate, const int64 Frames)
{
    FFormat Format;
    Format.Rate = Rate;
    Format.Bits = 8;
    // 8-bit samples are unsigned with their middle at 128, so 128 is silence and 0 would be the
    // lowest peak. One byte is one frame here, so the frame count is also the data size: 600
    // seconds at 8000 Hz take 4,800,000 bytes.
    return Wav(Format, TArray<uint8>(static_cast<size_t>(Frames), 128));
}

// Samples holds the channels interleaved, so its size must be a multiple of Channels; the
// description test divides the two to get the frames.
struct FReadCase
{
    const char* Name;
    TArray<uint8> File;
    int32 Rate;
    int32 Channels;
    TArray<int16> Samples;
};

// Reason is compared as a whole, so a changed word in the reader's message fails the case.
struct FRefusalCase
{
    const char* Name;
    TArray<uint8> File;
    const char* Reason;
};

// Leaves BlockAlign at 0, so FormatBody() works it out: Format(1, 16, 2) gives 2 * (16 / 8) = 4.
// Tag and Bits have the same type, so swapping them compiles and quietly makes another format.
FFormat Format(const uint16 Tag, const uint16 Bits, const uint16 Channels = 1, const uint32 Rate = 48000)
{
    FFormat Result;
    Result.Tag = Tag;
    Result.Bits = Bits;
    Result.Channels = Channels;
    Result.Rate = Rate;
    return Result;
}

// The format isn't the first chunk here, so the reader has to step over one it has no use for. The
// rate of 44100 differs from the default 48000, which shows that it came from this chunk.
TArray<uint8> ListBeforeFormat()
{
    TArray<uint8> Chunks;
    PutChunk(Chunks, "LIST", Bytes({'I', 'N', 'F', 'O', 1, 2}));
    PutChunk(Chunks, "fmt ", FormatBody(Format(1, 16, 1, 44100)));
    PutChunk(Chunks, "data", Int16Body({100, -100}));
    return Riff(Chunks);
}

// A chunk of odd size, its pad byte, then the format and the data.
TArray<uint8> OddChunkFirst()
{
    TArray<uint8> Chunks;
    // Takes 8 header bytes, 3 of body and 1 of padding, so "fmt " starts 12 bytes on. A reader
    // that stepped by 11 would look for the next id one byte too early.
    PutChunk(Chunks, "junk", Bytes({1, 2, 3}));
    PutChunk(Chunks, "fmt ", FormatBody(Format(1, 16)));
    PutChunk(Chunks, "data", Int16Body({7}));
    return Riff(Chunks);
}

// An odd last chunk whose pad byte the writer left off (the RIFF size counts the chunk without it).
TArray<uint8> LastPadLeftOff()
{
    TArray<uint8> Chunks;
    PutChunk(Chunks, "fmt ", FormatBody(Format(1, 8)));
    PutChunk(Chunks, "data", Bytes({255, 0, 128}));
    // PutChunk() has padded the three-byte body, and this takes the pad off again. It must come
    // before Riff(), which counts the bytes it is given.
    Chunks.pop_back();
    return Riff(Chunks);
}

// The format chunk's own tag becomes 0xFFFE, and the tag given here has to be found in the
// sub-format.
TArray<uint8> Extensible(const uint16 Tag, const uint16 Bits, const TArray<uint8>& Data)
{
    FFormat Ext = Format(Tag, Bits);
    Ext.bExtensible = true;
    return Wav(Ext, Data);
}

TArray<uint8> DataWithoutFormat()
{
    TArray<uint8> Chunks;
    PutChunk(Chunks, "data", Int16Body({1}));
    return Riff(Chunks);
}

// The format is one the reader takes, so the refusal can come from nothing but the absent data.
TArray<uint8> FormatWithoutData()
{
    TArray<uint8> Chunks;
    PutChunk(Chunks, "fmt ", FormatBody(Format(1, 16)));
    return Riff(Chunks);
}

// Puts a chunk of the given id between the first format chunk and the last data chunk, with
// contents that show which of the two was used. For "fmt " the rate tells, 22050 against 48000;
// for "data" the sample tells, 1 against 9. The id needs its trailing space, or the comparison
// fails and the chunk gets a sample as its body.
TArray<uint8> TwoChunksOf(const char* Id)
{
    TArray<uint8> Chunks;
    PutChunk(Chunks, "fmt ", FormatBody(Format(1, 16)));
    PutChunk(Chunks, Id, std::strcmp(Id, "fmt ") == 0 ? FormatBody(Format(1, 16, 1, 22050)) : Int16Body({1}));
    PutChunk(Chunks, "data", Int16Body({9}));
    return Riff(Chunks);
}

// The data chunk's size field says 100 bytes; only 4 follow.
TArray<uint8> DataRunningPastTheEnd()
{
    TArray<uint8> Chunks;
    PutChunk(Chunks, "fmt ", FormatBody(Format(1, 16)));
    PutChunk(Chunks, "data", Int16Body({1, 2}), 100);
    return Riff(Chunks);
}

// A LIST chunk claiming more than the RIFF chunk holds.
TArray<uint8> ChunkPastTheRiff()
{
    TArray<uint8> Chunks;
    PutChunk(Chunks, "fmt ", FormatBody(Format(1, 16)));
    PutChunk(Chunks, "data", Int16Body({1, 2}));
    // Claims 64 bytes where 2 follow. A data chunk that runs past the end is cut to what is there,
    // but this one is refused, even though the sound before it is whole.
    PutChunk(Chunks, "LIST", Bytes({1, 2}), 64);
    return Riff(Chunks);
}

TArray<uint8> ShortFormat()
{
    TArray<uint8> Body = FormatBody(Format(1, 16));
    // Cuts off the last of the 16 bytes, the two that hold the bits per sample. The chunk's size
    // field says 14, so the chunk is honest but too short.
    Body.resize(14);
    TArray<uint8> Chunks;
    PutChunk(Chunks, "fmt ", Body);
    PutChunk(Chunks, "data", Int16Body({1}));
    return Riff(Chunks);
}

// Three stray bytes after the last chunk: too few for a chunk header.
TArray<uint8> StrayBytesAtTheEnd()
{
    TArray<uint8> Chunks;
    PutChunk(Chunks, "fmt ", FormatBody(Format(1, 16)));
    PutChunk(Chunks, "data", Int16Body({1}));
    // Added before Riff() runs, so the RIFF size counts them: 24 for the format chunk, 10 for the
    // data chunk, 3 stray and 4 for "WAVE" make 41.
    Chunks.insert(Chunks.end(), {9, 9, 9});
    return Riff(Chunks);
}

// A whole file of four samples with its last three bytes cut off.
TArray<uint8> CutShortFile()
{
    const TArray<uint8> Whole = Wav(Format(1, 16), Int16Body({1, 2, 3, 4}));
    // Leaves 5 of the 8 data bytes: two whole samples and half of a third, which must be dropped.
    // Both size fields still give the whole file's sizes.
    return TArray<uint8>(Whole.begin(), Whole.end() - 3);
}

TArray<uint8> RiffSizeOf(const uint32 Size)
{
    TArray<uint8> File = Wav(Format(1, 16), Int16Body({1}));
    // The RIFF size is in bytes 4 to 7, low byte first, right after the "RIFF" id.
    File[4] = static_cast<uint8>(Size);
    File[5] = static_cast<uint8>(Size >> 8);
    File[6] = static_cast<uint8>(Size >> 16);
    File[7] = static_cast<uint8>(Size >> 24);
    return File;
}

// The format chunk's size field runs past the end of the file.
TArray<uint8> FormatPastTheEnd()
{
    TArray<uint8> Chunks;
    // The 16 bytes present would be enough for a format, yet the claim of 200 makes the file count
    // as cut short.
    PutChunk(Chunks, "fmt ", FormatBody(Format(1, 16)), 200);
    return Riff(Chunks);
}

// An extensible format chunk too short to hold its sub-format.
TArray<uint8> ShortExtensible()
{
    TArray<uint8> Chunks;
    // bExtensible stays false, so the body is the plain 16 bytes with 0xFFFE as its tag. The
    // refusal then names that tag in decimal, 65534.
    PutChunk(Chunks, "fmt ", FormatBody(Format(0xFFFE, 16)));
    PutChunk(Chunks, "data", Int16Body({1}));
    return Riff(Chunks);
}

// A 16-bit stereo frame takes 4 bytes, but the header says 2. Believing it would make two frames
// of the 4 data bytes; the case expects one.
TArray<uint8> LyingBlockAlign()
{
    FFormat Lying = Format(1, 16, 2);
    Lying.BlockAlign = 2;
    return Wav(Lying, Int16Body({1, 2}));
}

TArray<FReadCase> ReadCases()
{
    // The expected values follow from the bytes. 8-bit samples lose 128 and are multiplied by 256,
    // so 255 gives 127 * 256. The 24-bit bytes FF FF 7F are 0x7FFFFF, whose top two bytes are
    // 32767. Floats are clamped to -1 and 1 and fit a scale of 32767: 0.5 gives 16383.5, rounded
    // to 16384, and -2 gives -32767, not -32768. Infinity becomes 0 instead of being clamped.
    return {
        {"16-bit mono at 44.1 kHz after a LIST chunk", ListBeforeFormat(), 44100, 1, {100, -100}},
        {"a pad byte after an odd chunk", OddChunkFirst(), 48000, 1, {7}},
        {"a last pad byte left off", LastPadLeftOff(), 48000, 1, {127 * 256, -128 * 256, 0}},
        {"16-bit stereo", Wav(Format(1, 16, 2), Int16Body({1, -2, 3, -4})), 48000, 2, {1, -2, 3, -4}},
        {"8-bit silence", Wav(Format(1, 8), Bytes({128, 128})), 48000, 1, {0, 0}},
        {"24-bit keeps the top two bytes",
         Wav(Format(1, 24), Bytes({0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x80})),
         48000,
         1,
         {32767, -32768}},
        {"32-bit keeps the top two bytes", Wav(Format(1, 32), Bytes({0xFF, 0xFF, 0x34, 0x12})), 48000, 1, {0x1234}},
        {"float, clamped and rounded",
         Wav(Format(3, 32), FloatBody({2.0f, -2.0f, 0.5f, -0.5f})),
         48000,
         1,
         {32767, -32767, 16384, -16384}},
        {"float that is no number",
         Wav(Format(3, 32), FloatBody({std::numeric_limits<float>::infinity()})),
         48000,
         1,
         {0}},
        {"extensible PCM", Extensible(1, 16, Int16Body({-5})), 48000, 1, {-5}},
        {"extensible float", Extensible(3, 32, FloatBody({1.0f})), 48000, 1, {32767}},
        {"the lowest rate", Wav(Format(1, 16, 1, 8000), Int16Body({1})), 8000, 1, {1}},
        {"the highest rate", Wav(Format(1, 16, 1, 96000), Int16Body({1})), 96000, 1, {1}},
        // The file's end bounds the sound, not the RIFF size or the data chunk's own.
        {"a data chunk running past the end is cut to it", DataRunningPastTheEnd(), 48000, 1, {1, 2}},
        {"a file that ends before its RIFF chunk does", CutShortFile(), 48000, 1, {1, 2}},
        {"a RIFF size of 0xFFFFFFFF", RiffSizeOf(0xFFFFFFFFu), 48000, 1, {1}},
        {"a part frame at the end is dropped", Wav(Format(1, 16, 2), Int16Body({1, 2, 3})), 48000, 2, {1, 2}},
        {"a stereo file of 6 data bytes is one frame",
         Wav(Format(1, 16, 2), Bytes({1, 0, 2, 0, 3, 0})),
         48000,
         2,
         {1, 2}},
        {"the block size isn't looked at", LyingBlockAlign(), 48000, 2, {1, 2}},
        {"a second format chunk replaces the first", TwoChunksOf("fmt "), 22050, 1, {9}},
        {"a second data chunk is passed over", TwoChunksOf("data"), 48000, 1, {1}},
        {"stray bytes after the chunks", StrayBytesAtTheEnd(), 48000, 1, {1}},
    };
}

TArray<FRefusalCase> RefusalCases()
{
    TArray<uint8> NotWave = Wav(Format(1, 16), Int16Body({1}));
    // Bytes 8 to 11 hold the form type, so the file still starts with a good "RIFF" and size but
    // is no longer "WAVE".
    std::memcpy(NotWave.data() + 8, "AVI ", 4);
    // Limits are tried from just outside: 7999 and 96001 Hz, and 4,800,800 frames at 8000 Hz,
    // which is 600.1 seconds. Two data bytes are less than one 4-byte stereo frame, so they count
    // as no sound at all.
    return {
        {"nothing", {}, "not a WAV file"},
        {"another RIFF file", NotWave, "not a WAV file"},
        {"only the RIFF header", Riff({}, 2), "it has no format chunk"},
        {"a chunk past the end of the file", ChunkPastTheRiff(), "the file is cut short"},
        {"a format chunk past the end of the file", FormatPastTheEnd(), "the file is cut short"},
        {"a short format chunk", ShortFormat(), "its format chunk is too short"},
        {"a short extensible format chunk keeps its tag", ShortExtensible(),
         "it isn't PCM (8, 16, 24 or 32-bit) or 32-bit float (format 65534, 16-bit)"},
        {"no format chunk", DataWithoutFormat(), "it has no format chunk"},
        {"no data chunk", FormatWithoutData(), "it has no sound data"},
        {"an empty data chunk", Wav(Format(1, 16), {}), "it has no sound data"},
        {"4-bit ADPCM", Wav(Format(2, 4), Bytes({1, 2})),
         "it isn't PCM (8, 16, 24 or 32-bit) or 32-bit float (format 2, 4-bit)"},
        {"64-bit float", Wav(Format(3, 64), TArray<uint8>(8, 0)),
         "it isn't PCM (8, 16, 24 or 32-bit) or 32-bit float (format 3, 64-bit)"},
        {"three channels", Wav(Format(1, 16, 3), Int16Body({1, 2, 3})), "it has 3 channels (mono or stereo only)"},
        {"7999 Hz", Wav(Format(1, 16, 1, 7999), Int16Body({1})), "its sample rate is 7999 Hz (8 to 96 kHz only)"},
        {"96001 Hz", Wav(Format(1, 16, 1, 96001), Int16Body({1})), "its sample rate is 96001 Hz (8 to 96 kHz only)"},
        {"data shorter than a frame", Wav(Format(1, 16, 2), Int16Body({1})), "it has no sound data"},
        {"600.1 seconds", SilenceOf(8000, 600 * 8000 + 800), "it's longer than 600 seconds"},
    };
}
} // namespace BwWavReaderTest

TEST(WavReaderTest, ReadsEveryFormatItTakesAsSixteenBitSamples)
{
    using namespace BwWavReaderTest;
    for (const FReadCase& Case : ReadCases())
    {
        FSoundPcm Pcm;
        FString Reason;
        // EXPECT rather than ASSERT, so that one failing case doesn't hide the ones after it.
        EXPECT_TRUE(ReadBytes(Case.File, Pcm, Reason)) << Case.Name << ": " << *Reason;
        EXPECT_TRUE(Reason.IsEmpty()) << Case.Name;
        EXPECT_EQ(Pcm.SampleRate, Case.Rate) << Case.Name;
        EXPECT_EQ(Pcm.NumChannels, Case.Channels) << Case.Name;
        EXPECT_EQ(Pcm.Samples, Case.Samples) << Case.Name;
    }
}

TEST(WavReaderTest, RefusesWhatIsNoSoundItCanPlayWithItsReason)
{
    using namespace BwWavReaderTest;
    for (const FRefusalCase& Case : RefusalCases())
    {
        FSoundPcm Pcm;
        // Marks the output as already used, so the check for 0 below shows that a refusal resets
        // it.
        Pcm.SampleRate = 1;
        FString Reason;
        EXPECT_FALSE(ReadBytes(Case.File, Pcm, Reason)) << Case.Name;
        EXPECT_EQ(Reason, FString(Case.Reason)) << Case.Name << ": " << *Reason;
        EXPECT_EQ(Pcm.SampleRate, 0) << Case.Name;
        EXPECT_TRUE(Pcm.Samples.empty()) << Case.Name;
    }
}

// The last length allowed: 4,800,000 frames at 8000 Hz. Together with the refusal of 600.1 seconds
// it pins the limit as inclusive.
TEST(WavReaderTest, TakesExactlySixHundredSeconds)
{
    FSoundPcm Pcm;
    FString Reason;
    EXPECT_TRUE(BwWavReaderTest::ReadBytes(BwWavReaderTest::SilenceOf(8000, 600 * 8000), Pcm, Reason)) << *Reason;
    EXPECT_DOUBLE_EQ(Pcm.GetDurationSeconds(), 600.0);
}

TEST(WavReaderTest, ReadsAFileAndSaysWhyAFileCannotBeRead)
{
    const FString Folder = FPaths::Combine(FPaths::ProjectSavedDir(), "WavReaderTest");
    const FString Good = FPaths::Combine(Folder, "Good.wav");
    ASSERT_TRUE(FFileHelper::SaveArrayToFile(Wav(FFormat(), Int16Body({3, 4})), Good));
    FSoundPcm Pcm;
    FString Reason;
    EXPECT_TRUE(FWavReader::ReadFile(Good, Pcm, Reason)) << *Reason;
    EXPECT_EQ(Pcm.Samples, (TArray<int16>{3, 4}));

    // Pcm still holds 3 and 4 from the good file, so a failed read has to empty it.
    EXPECT_FALSE(FWavReader::ReadFile(FPaths::Combine(Folder, "Missing.wav"), Pcm, Reason));
    EXPECT_EQ(Reason, FString("no such file or directory"));
    EXPECT_TRUE(Pcm.Samples.empty());
}

// A file is described from its chunk headers alone, and the description agrees with reading it whole: the same
// rate, channels and frames, or the same refusal.
TEST(WavReaderTest, DescribesAFileAsReadingItWholeWould)
{
    using namespace BwWavReaderTest;
    const FString File = FPaths::Combine(FPaths::ProjectSavedDir(), "WavReaderTest", "Described.wav");
    for (const FReadCase& Case : ReadCases())
    {
        // The same file is overwritten for each case. A failed save must end the test, or the
        // previous case's file would be described instead.
        ASSERT_TRUE(FFileHelper::SaveArrayToFile(Case.File, File)) << Case.Name;
        FSoundDescription Description;
        FString Reason;
        EXPECT_TRUE(FWavReader::ReadFileDescription(File, Description, Reason)) << Case.Name << ": " << *Reason;
        EXPECT_EQ(Description.SampleRate, Case.Rate) << Case.Name;
        EXPECT_EQ(Description.NumChannels, Case.Channels) << Case.Name;
        // Frames, not samples: the four samples of the 16-bit stereo case are two frames.
        EXPECT_EQ(Description.NumFrames, static_cast<int64>(Case.Samples.size()) / Case.Channels) << Case.Name;
    }
    for (const FRefusalCase& Case : RefusalCases())
    {
        ASSERT_TRUE(FFileHelper::SaveArrayToFile(Case.File, File)) << Case.Name;
        FSoundDescription Description;
        FString Reason;
        EXPECT_FALSE(FWavReader::ReadFileDescription(File, Description, Reason)) << Case.Name;
        EXPECT_EQ(Reason, FString(Case.Reason)) << Case.Name << ": " << *Reason;
        EXPECT_EQ(Description.NumFrames, 0) << Case.Name;
    }
    FSoundDescription Description;
    FString Reason;
    EXPECT_FALSE(FWavReader::ReadFileDescription(
        FPaths::Combine(FPaths::ProjectSavedDir(), "WavReaderTest", "Missing.wav"), Description, Reason));
    EXPECT_EQ(Reason, FString("no such file or directory"));
}
