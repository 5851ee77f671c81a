/*
 * Pulls audio out of a runtime sound wave block by block and checks the samples, the durations and
 * the independence of copies. MakeClip numbers its samples from 1, so a wrong offset shows in the
 * value itself and a 0 can only be silence. MakeWave puts a clip on a new wave, OnGeneratePCMAudio
 * fills a byte buffer from it, and AsSamples turns the bytes back into numbers. A wave keeps its
 * read position between blocks, so the order of calls within a test matters.
 */
#include "Theme/BwRuntimeSoundWave.h"

#include "Sound/SoundClass.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <cstring>

namespace BwRuntimeSoundWaveTest
{
// NumSamples counts over all channels: 4000 samples in stereo are 2000 frames. Values fit int16 up
// to 32767 samples; a longer clip would break the count.
TSharedPtr<const FBwPcmClip> MakeClip(const int32 Rate, const int32 Channels, const int32 NumSamples)
{
    const TSharedPtr<FBwPcmClip> Clip = MakeShared<FBwPcmClip>();
    Clip->SampleRate = Rate;
    Clip->NumChannels = Channels;
    for (int32 Index = 0; Index < NumSamples; ++Index)
    {
        Clip->Samples.push_back(static_cast<int16>(Index + 1));
    }
    return Clip;
}

// Copying, rather than casting the pointer, keeps clear of alignment and aliasing rules. An odd
// last byte is dropped by the division.
TArray<int16> AsSamples(const TArray<uint8>& Bytes)
{
    TArray<int16> Samples(Bytes.size() / sizeof(int16));
    std::memcpy(Samples.data(), Bytes.data(), Samples.size() * sizeof(int16));
    return Samples;
}

TStrongObjectPtr<UBwRuntimeSoundWave> MakeWave(const TSharedPtr<const FBwPcmClip>& Clip, const bool bLoop)
{
    TStrongObjectPtr<UBwRuntimeSoundWave> Wave(NewObject<UBwRuntimeSoundWave>());
    Wave->SetClip(Clip, bLoop);
    return Wave;
}
} // namespace BwRuntimeSoundWaveTest

using namespace BwRuntimeSoundWaveTest;

TEST(BwRuntimeSoundWaveTest, GivesWholeFramesAndSilenceOnceTheClipHasPlayed)
{
    const TStrongObjectPtr<UBwRuntimeSoundWave> Stereo = MakeWave(MakeClip(48000, 2, 4000), false);
    TArray<uint8> Out;
    // The count is in samples, not bytes: 1001 / 2 channels is 500 whole frames, so 1000 samples
    // in 2000 bytes.
    EXPECT_EQ(Stereo->OnGeneratePCMAudio(Out, 1001), 1000);
    EXPECT_EQ(Out.size(), 2000u);

    // Half a second of mono at 22050 Hz asked for a second's worth: the clip, then silence.
    const TStrongObjectPtr<UBwRuntimeSoundWave> Mono = MakeWave(MakeClip(22050, 1, 11025), false);
    EXPECT_FLOAT_EQ(BwSoundDuration(*Mono), 0.5f);
    EXPECT_FLOAT_EQ(Mono->GetDuration(), 0.5f);
    EXPECT_EQ(Mono->OnGeneratePCMAudio(Out, 22050), 22050);
    const TArray<int16> Samples = AsSamples(Out);
    ASSERT_EQ(Samples.size(), 22050u);
    EXPECT_EQ(Samples[0], 1);
    // The clip's last sample sits at 11024, so these two lines pin the exact step into silence.
    EXPECT_EQ(Samples[11024], 11025);
    EXPECT_EQ(Samples[11025], 0);
    EXPECT_EQ(Samples[22049], 0);
    // And silence from then on, still a full block.
    EXPECT_EQ(Mono->OnGeneratePCMAudio(Out, 100), 100);
    EXPECT_EQ(AsSamples(Out), TArray<int16>(100, 0));
}

TEST(BwRuntimeSoundWaveTest, ALoopingClipWrapsWithinOneBlock)
{
    const TStrongObjectPtr<UBwRuntimeSoundWave> Loop = MakeWave(MakeClip(48000, 1, 3), true);
    TArray<uint8> Out;
    EXPECT_EQ(Loop->OnGeneratePCMAudio(Out, 2), 2);
    EXPECT_EQ(AsSamples(Out), (TArray<int16>{1, 2}));
    // The first block left sample 3 unread, so this one starts there and wraps three times: 3,
    // then 1 2 3 twice, then 1.
    EXPECT_EQ(Loop->OnGeneratePCMAudio(Out, 8), 8);
    EXPECT_EQ(AsSamples(Out), (TArray<int16>{3, 1, 2, 3, 1, 2, 3, 1}));
    EXPECT_FLOAT_EQ(BwSoundDuration(*Loop), 0.0f);
    EXPECT_TRUE(Loop->IsLooping());
    EXPECT_FLOAT_EQ(Loop->GetDuration(), INDEFINITELY_LOOPING_DURATION);
}

TEST(BwRuntimeSoundWaveTest, AWaveWithoutAClipGivesNothing)
{
    const TStrongObjectPtr<UBwRuntimeSoundWave> Empty(NewObject<UBwRuntimeSoundWave>());
    // Filled beforehand, so an empty buffer afterwards shows the call clears old content.
    TArray<uint8> Out(10, 7);
    EXPECT_EQ(Empty->OnGeneratePCMAudio(Out, 100), 0);
    EXPECT_TRUE(Out.empty());
    EXPECT_FLOAT_EQ(BwSoundDuration(*Empty), 0.0f);

    // A clip without a rate has no length; an empty one plays silence.
    const TStrongObjectPtr<UBwRuntimeSoundWave> NoRate = MakeWave(MakeClip(0, 1, 10), false);
    EXPECT_FLOAT_EQ(NoRate->GetDuration(), 0.0f);
    const TStrongObjectPtr<UBwRuntimeSoundWave> Silent = MakeWave(MakeClip(48000, 1, 0), true);
    EXPECT_EQ(Silent->OnGeneratePCMAudio(Out, 4), 4);
    EXPECT_EQ(AsSamples(Out), TArray<int16>(4, 0));
}

TEST(BwRuntimeSoundWaveTest, CopiesShareTheClipAndEachStartsFromTheBeginning)
{
    const TSharedPtr<const FBwPcmClip> Clip = MakeClip(24000, 2, 100);
    const TStrongObjectPtr<UBwRuntimeSoundWave> Source = MakeWave(Clip, false);
    const TStrongObjectPtr<USoundClass> Class(NewObject<USoundClass>());
    Source->SoundClassObject = Class.Get();
    TArray<uint8> Out;
    // Moves the source 10 samples on, so a copy at position 0 can't have taken over its position.
    Source->OnGeneratePCMAudio(Out, 10);

    const TStrongObjectPtr<UBwRuntimeSoundWave> First(Source->CopyForPlay());
    const TStrongObjectPtr<UBwRuntimeSoundWave> Second(Source->CopyForPlay());
    for (const UBwRuntimeSoundWave* const Copy : {First.Get(), Second.Get()})
    {
        // Compares pointers: the copies must hold the very same clip, not an equal one.
        EXPECT_EQ(Copy->Clip, Clip);
        EXPECT_FALSE(Copy->bLoop);
        EXPECT_EQ(Copy->ReadPosition, 0);
        EXPECT_EQ(Copy->GetNumChannels(), 2);
        EXPECT_EQ(Copy->GetSampleRate(), 24000);
        EXPECT_FLOAT_EQ(Copy->GetDuration(), Source->GetDuration());
        EXPECT_EQ(Copy->SoundClassObject.Get(), Class.Get());
    }
    First->OnGeneratePCMAudio(Out, 4);
    EXPECT_EQ(AsSamples(Out), (TArray<int16>{1, 2, 3, 4}));
    Second->OnGeneratePCMAudio(Out, 2);
    EXPECT_EQ(AsSamples(Out), (TArray<int16>{1, 2}));
    // First goes on at 5 although Second has read in between, so the two positions are separate.
    First->OnGeneratePCMAudio(Out, 2);
    EXPECT_EQ(AsSamples(Out), (TArray<int16>{5, 6}));
}
