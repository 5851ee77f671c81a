/*
 * Checks how a spoken line becomes a clip path, how that file is loaded, and when a voice keeps,
 * drops or refuses it. The load job is tested alone on small files built by MakeWav, while the
 * speaking tests drive a UBwAIVoices object and read its clip maps and loading state. Those tests
 * depend on the shared player volume, which FVoiceVolume sets and puts back, and a started load
 * finishes only while WaitForLoad runs the game-thread tasks. Tests that name the Merger read the
 * project's own voice folder, so they need its files on disk.
 */
#include "WorldActors/Audio/BwAIVoices.h"

#include "Async/TaskGraph.h"
#include "Files/FileHelper.h"
#include "Files/Paths.h"
#include "Profile/BwPlayerSettings.h"
#include "Sound/WavReader.h"
#include "Theme/BwRuntimeSoundWave.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include "LogCapture.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace BwAIVoicesTestPrivate
{
// A line the shipped Merger voice has a clip of.
const FString MergerLine = "Crowns. We need more crowns.";

// A RIFF/WAVE file of 16-bit mono PCM at 22,050 Hz holding the samples.
TArray<uint8> MakeWav(const TArray<int16>& Samples)
{
    TArray<uint8> Bytes;
    const auto Put32 = [&Bytes](const uint32 Value)
    {
        // RIFF numbers are little-endian, so the low byte goes first: 22050 is 0x5622 and is
        // written as 22 56 00 00.
        for (int32 Shift = 0; Shift < 32; Shift += 8)
        {
            Bytes.push_back(static_cast<uint8>(Value >> Shift));
        }
    };
    const auto Put16 = [&Bytes](const uint16 Value)
    {
        Bytes.push_back(static_cast<uint8>(Value));
        Bytes.push_back(static_cast<uint8>(Value >> 8));
    };
    const auto PutTag = [&Bytes](const char* Tag)
    {
        // A tag is exactly four characters with no terminator, which is why "fmt " carries a
        // trailing space.
        for (int32 Index = 0; Index < 4; ++Index)
        {
            Bytes.push_back(static_cast<uint8>(Tag[Index]));
        }
    };
    // Two bytes per sample: four samples give 8 data bytes. An empty array still gives a
    // well-formed header, with a data size of 0.
    const uint32 DataBytes = static_cast<uint32>(Samples.size() * 2);
    PutTag("RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the fmt chunk and 8
    // for the data chunk's header make 36.
    Put32(36 + DataBytes);
    PutTag("WAVE");
    PutTag("fmt ");
    Put32(16);
    // Format 1 is uncompressed PCM; the 1 after it is the channel count.
    Put16(1);
    Put16(1);
    Put32(22050);
    // Bytes per second, then bytes per frame, then bits per sample. They must agree with mono
    // 16-bit: 22050 frames of 2 bytes.
    Put32(22050 * 2);
    Put16(2);
    Put16(16);
    PutTag("data");
    Put32(DataBytes);
    for (const int16 Sample : Samples)
    {
        // The cast keeps the two's complement bits, so -1200 becomes 0xFB50 and is stored as 50
        // FB.
        Put16(static_cast<uint16>(Sample));
    }
    return Bytes;
}

// Runs the thread pool's jobs and the game-thread tasks they hand back until the voices stop loading.
void WaitForLoad(const UBwAIVoices& Voices)
{
    // Gives up after 5000 turns of at least 1 ms each and reports nothing, so a caller has to
    // check IsClipLoading itself afterwards.
    for (int32 Turn = 0; Turn < 5000 && Voices.IsClipLoading(); ++Turn)
    {
        FTaskGraph::ProcessGameThreadTasks();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The player's AI voice volume for one test.
class FVoiceVolume
{
public:
    // The initialiser list runs before the body, so Saved holds the old volume by the time it is
    // overwritten.
    explicit FVoiceVolume(const float Volume) : Saved(FBwPlayerSettings::Get().AIVoiceVolume)
    {
        FBwPlayerSettings::Get().AIVoiceVolume = Volume;
    }
    // Runs even when a failed ASSERT leaves the test early, so the changed volume can't leak into
    // later tests.
    ~FVoiceVolume() { FBwPlayerSettings::Get().AIVoiceVolume = Saved; }

private:
    float Saved;
};
} // namespace BwAIVoicesTestPrivate

TEST(BwAIVoices, LineKeysAreTheFnv1aHashOfTheUtf8Bytes)
{
    // The accented case matters because é takes two bytes in UTF-8: hashing characters instead of
    // bytes would give another key.
    const struct
    {
        const char* Line;
        const char* Key;
    } Cases[] = {
        {"", "811c9dc5"},
        {"a", "e40c292c"},
        {"Merge away!", "a4e976ee"},
        {"Café au lait? Très bien.", "f32e3290"},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(BwVoiceLineKey(Case.Line), FString(Case.Key)) << Case.Line;
    }
}

TEST(BwAIVoices, AClipLivesInItsVoicesFolderUnderThePlugins)
{
    const FString Path = UBwAIVoices::GetClipPath("Merger", "Merge away!");
    // The file name is the key the test above expects for the same line. Changing the hash would
    // leave clips saved under the old keys unfound.
    EXPECT_EQ(Path, FPaths::Combine(FPaths::ProjectPluginsDir(), FString("BwCore/Voices/Merger/a4e976ee.wav")));
    EXPECT_TRUE(UBwAIVoices::HasClipIndex("Merger"));
    EXPECT_TRUE(UBwAIVoices::HasVoice("Merger"));
    EXPECT_FALSE(UBwAIVoices::HasClipIndex("Nobody"));
}

// A voice reaches joiners from the host: anything but an id builds no path, and each of these would reach the
// Merger's own folder (or beyond it) if it were joined as it is.
TEST(BwAIVoices, AVoiceThatIsNoIdGivesNoPathAndNoVoice)
{
    // The cases cover parent folders, both slashes, a drive colon, a trailing dot, a leading
    // space, a non-ASCII letter and a name of 33 characters.
    const char* const Hostile[] = {
        "",        "../../x", "../Voices/Merger", "../BwCore/Voices/Merger",           "Merger/.", "a/b", "a\\b", "C:x",
        "Merger.", " Merger", "Mérger",           "MergerMergerMergerMergerMergerMer",
    };
    for (const char* const Voice : Hostile)
    {
        EXPECT_FALSE(BwIsValidPersonaId(Voice)) << Voice;
        EXPECT_TRUE(UBwAIVoices::GetClipPath(Voice, "Merge away!").IsEmpty()) << Voice;
        EXPECT_FALSE(UBwAIVoices::HasClipIndex(Voice)) << Voice;
    }
    // Letters of both cases, digits, hyphen and underscore are accepted. The last name has 32
    // characters, one fewer than the longest refused above, which pins the length limit.
    for (const char* const Voice : {"Merger", "Economist-female", "a_b-9", "MergerMergerMergerMergerMergerMe"})
    {
        EXPECT_TRUE(BwIsValidPersonaId(Voice)) << Voice;
    }
}

TEST(BwAIVoices, TheLoadJobTellsAClipFromNoFileAndFromAFileWithoutSound)
{
    using namespace BwAIVoicesTestPrivate;
    const FTestFolder Folder("AIVoices");
    ASSERT_TRUE(FFileHelper::SaveArrayToFile(MakeWav({0, 1200, -1200, 300}), Folder / "clip.wav"));
    ASSERT_TRUE(FFileHelper::SaveArrayToFile(MakeWav({}), Folder / "silent.wav"));
    ASSERT_TRUE(FFileHelper::SaveStringToFile("not a sound", Folder / "text.wav"));

    // The job is called directly on the test's thread, so its result is ready at once and nothing
    // has to be waited for.
    const FBwVoiceClipLoad Clip = BwLoadVoiceClipJob(Folder / "clip.wav");
    ASSERT_TRUE(Clip.Clip);
    EXPECT_EQ(Clip.Clip->SampleRate, 22050);
    EXPECT_EQ(Clip.Clip->NumChannels, 1);
    EXPECT_EQ(Clip.Clip->Samples, (TArray<int16>{0, 1200, -1200, 300}));

    // No clip and no reason together mean that there is no file, which keeps a line nobody
    // recorded apart from a broken recording.
    const FBwVoiceClipLoad Missing = BwLoadVoiceClipJob(Folder / "missing.wav");
    EXPECT_FALSE(Missing.Clip);
    EXPECT_TRUE(Missing.Reason.IsEmpty());

    // One has a valid header but no samples, the other no RIFF header at all. Both exist, so each
    // must come back with a reason.
    for (const char* const Name : {"silent.wav", "text.wav"})
    {
        const FBwVoiceClipLoad Refused = BwLoadVoiceClipJob(Folder / Name);
        EXPECT_FALSE(Refused.Clip) << Name;
        EXPECT_FALSE(Refused.Reason.IsEmpty()) << Name;
    }
}

// A clip file beyond the WAV reader's bounds is refused by its size, before it is read.
TEST(BwAIVoices, AClipBeyondTheReadersBoundsIsRefusedUnread)
{
    const FTestFolder Folder("AIVoices");
    const FString Path = Folder / "huge.wav";
    FILE* const File = std::fopen(*Path, "wb");
    ASSERT_NE(File, nullptr);
    // A sparse file: its size is past the bound, its disk use nothing.
    ASSERT_EQ(std::fseek(File, static_cast<long>(FWavReader::MaxFileBytes + 1), SEEK_SET), 0);
    // Seeking alone doesn't lengthen a file; this one byte written after the gap does, making it
    // MaxFileBytes + 2 bytes long.
    std::fputc(0, File);
    // Closing flushes the byte, so the job sees the full size.
    std::fclose(File);
    const FBwVoiceClipLoad Refused = BwLoadVoiceClipJob(Path);
    EXPECT_FALSE(Refused.Clip);
    EXPECT_TRUE(Refused.Reason.StartsWith("it is larger than ")) << *Refused.Reason;
}

TEST(BwAIVoices, AFileWithoutSoundWarnsOnceAndIsNeverTriedAgain)
{
    using namespace BwAIVoicesTestPrivate;
    // The volume must be above zero: at zero SpeakLine loads nothing, and the check for no second
    // load would pass without proving anything.
    const FVoiceVolume Volume(1.0f);
    const TStrongObjectPtr<UBwAIVoices> Voices(NewObject<UBwAIVoices>());
    const FString Path = UBwAIVoices::GetClipPath("Merger", "Nothing recorded");
    const FLogCapture Log;
    // Hands the voices a failed result directly, as if a job had refused the file, so no such file
    // has to exist.
    Voices->OnClipLoaded(Path, 0.0, FBwVoiceClipLoad{nullptr, "it has no sound in it"});
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "AI voice " + Path + " can't be played: it has no sound in it."), 1);
    // The same voice and line lead to the same path, so this meets the failure just recorded.
    Voices->SpeakLine("Merger", "Nothing recorded");
    EXPECT_FALSE(Voices->IsClipLoading()) << "an unplayable clip is never loaded again";
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 1);
}

TEST(BwAIVoices, ALineIsLoadedOnceAndThenPlaysFromMemory)
{
    using namespace BwAIVoicesTestPrivate;
    const FVoiceVolume Volume(1.0f);
    const TStrongObjectPtr<UBwAIVoices> Voices(NewObject<UBwAIVoices>());
    Voices->SpeakLine("Merger", MergerLine);
    // The loading state is set within SpeakLine itself, so it can be checked before any task has
    // run.
    ASSERT_TRUE(Voices->IsClipLoading());
    // One load at a time: a line said meanwhile is dropped, not queued.
    Voices->SpeakLine("Merger", "Somewhere out there is a perfect merge.");
    WaitForLoad(*Voices);
    ASSERT_FALSE(Voices->IsClipLoading());
    // One entry shows that the second line was neither loaded alongside the first nor kept for
    // later.
    EXPECT_EQ(Voices->Clips.size(), 1u);
    // Clips are keyed by the lower-case path, so a lookup with the path as built would miss.
    const auto Found = Voices->Clips.find(UBwAIVoices::GetClipPath("Merger", MergerLine).ToLower());
    ASSERT_NE(Found, Voices->Clips.end());
    ASSERT_TRUE(Found->second);
    EXPECT_GT(BwSoundDuration(*Found->second), 1.0f);
    Voices->SpeakLine("Merger", MergerLine);
    // A new load would show here at once, as it did after the first call.
    EXPECT_FALSE(Voices->IsClipLoading()) << "a loaded clip plays from memory";
}

TEST(BwAIVoices, WithTheVoiceVolumeAtZeroNothingIsLoaded)
{
    using namespace BwAIVoicesTestPrivate;
    const FVoiceVolume Volume(0.0f);
    const TStrongObjectPtr<UBwAIVoices> Voices(NewObject<UBwAIVoices>());
    Voices->SpeakLine("Merger", MergerLine);
    EXPECT_FALSE(Voices->IsClipLoading());
    EXPECT_TRUE(Voices->Clips.empty());
    // The muted line isn't marked unplayable either, so no record is left that would block it once
    // the volume is raised.
    EXPECT_TRUE(Voices->UnplayableClips.empty());
}
