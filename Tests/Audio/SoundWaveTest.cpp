/*
 * Loads sound waves by path and checks their format, length, looping, class volume and samples,
 * then that a cut short or absent WAV file gives no object and one logged error. The waves that
 * load are unloaded again, so they don't stay behind for other tests.
 */
#include "Sound/SoundWave.h"

#include "Assets/AssetLoader.h"
#include "LogCapture.h"
#include "Sound/SoundPcm.h"
#include "UObject/ObjectGlobals.h"

#include <gtest/gtest.h>

// Sound waves as content assets: the samples from the WAV file, the settings from the JSON beside it.
namespace BwAudioAssetTest
{
constexpr const char* BeepPath = "/Game/Tests/Audio/S_TestBeep.S_TestBeep";
constexpr const char* LoopPath = "/Game/Tests/Audio/S_TestLoop.S_TestLoop";
} // namespace BwAudioAssetTest

TEST(SoundWaveTest, SoundAssetsLoadFromTheirWavFilesWithTheirSettings)
{
    using namespace BwAudioAssetTest;
    const USoundWave* const Beep = LoadObject<USoundWave>(nullptr, BeepPath);
    ASSERT_NE(Beep, nullptr);
    EXPECT_EQ(Beep->GetPathName(), BeepPath);
    EXPECT_EQ(Beep->GetSampleRate(), 22050);
    EXPECT_EQ(Beep->GetNumChannels(), 1);
    EXPECT_FLOAT_EQ(Beep->GetDuration(), 0.1f);
    EXPECT_FALSE(Beep->IsLooping());
    ASSERT_NE(Beep->GetPcm(), nullptr);
    // A square wave of 8000, 25 frames up and 25 down.
    EXPECT_EQ(Beep->GetPcm()->Samples[0], 8000);
    // Samples 24 and 25 lie on either side of the first flip, so a shift by one frame would fail.
    EXPECT_EQ(Beep->GetPcm()->Samples[24], 8000);
    EXPECT_EQ(Beep->GetPcm()->Samples[25], -8000);

    const USoundWave* const Loop = LoadObject<USoundWave>(nullptr, LoopPath);
    ASSERT_NE(Loop, nullptr);
    EXPECT_TRUE(Loop->IsLooping());
    // A looping wave reports the looping constant, while the Duration field keeps the length of
    // one pass.
    EXPECT_FLOAT_EQ(Loop->GetDuration(), INDEFINITELY_LOOPING_DURATION);
    EXPECT_FLOAT_EQ(Loop->Duration, 0.05f);
    EXPECT_EQ(Loop->GetNumChannels(), 2);
    EXPECT_FLOAT_EQ(Loop->GetSoundClassVolume(), 0.5f);
    // Stereo samples alternate between channels, so index 1 is the second channel's first sample.
    EXPECT_EQ(Loop->GetPcm()->Samples[1], 12000);
    FAssetLoader::UnloadAsset(BeepPath);
    FAssetLoader::UnloadAsset(LoopPath);
}

TEST(SoundWaveTest, ASoundAssetWhoseFileIsRefusedDoesNotLoad)
{
    struct FCase
    {
        const char* Path;
        const char* Reason;
    };
    const FCase Cases[] = {
        {"/Game/Tests/Audio/S_TestCutShort.S_TestCutShort", "S_TestCutShort.wav: the file is cut short."},
        {"/Game/Tests/Audio/S_TestNoSamples.S_TestNoSamples", "S_TestNoSamples.wav: its .wav file is missing."},
    };
    for (const FCase& Case : Cases)
    {
        // A new capture for each case, so the one error counted belongs to this load.
        FLogCapture Log;
        EXPECT_EQ(LoadObject<USoundWave>(nullptr, Case.Path), nullptr) << Case.Path;
        EXPECT_EQ(Log.Count(ELogVerbosity::Error, Case.Reason), 1) << Case.Path;
        // FindObject looks only among objects already in memory, so null means the failed load
        // left no half-made wave behind.
        EXPECT_EQ(FindObject<USoundWave>(nullptr, Case.Path), nullptr) << Case.Path;
    }
}
