/*
 * Checks the mixer's output sample by sample, without a device or an audio thread. A test fills an
 * FMixerVoiceStart, passes it to StartVoice and keeps the returned status, then alternates
 * commands, addressed by voice id, with Render calls. Since the test decides when each block is
 * rendered, a command takes effect at a known frame and the expected samples can be written out
 * exactly. Rendering moves the voices on, so the order and length of the Render calls are part of
 * each expectation.
 */
#include "Mixer/AudioMixer.h"

#include "AudioTestTypes.h"
#include "Sound/SoundPcm.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <cmath>

// The mixer driven by hand: each Render here is the audio thread asking for a block.
namespace BwAudioMixerTest
{
// The length of one mixed frame. Starts and fades are given in seconds, so multiplying by this
// lets a test place them on exact frames.
constexpr double FrameSeconds = 1.0 / FAudioMixer::SampleRate;

// Samples are interleaved, so four samples with two channels make two frames. The defaults give
// mono at the mix rate, which plays without resampling.
TSharedPtr<const FSoundPcm> MakePcm(const TArray<int16>& Samples, const int32 Channels = 1,
                                    const int32 Rate = FAudioMixer::SampleRate)
{
    const TSharedPtr<FSoundPcm> Pcm = MakeShared<FSoundPcm>();
    Pcm->SampleRate = Rate;
    Pcm->NumChannels = Channels;
    Pcm->Samples = Samples;
    return Pcm;
}

TArray<int16> Constant(const int16 Value, const int32 Count)
{
    return TArray<int16>(static_cast<size_t>(Count), Value);
}

// Gain, pitch, start and fade keep their defaults, which play the samples unchanged from the first
// one. Tests that need something else change the returned struct before StartVoice.
FMixerVoiceStart Held(const uint32 Id, const TSharedPtr<const FSoundPcm>& Pcm, const bool bLooping = false)
{
    FMixerVoiceStart Start;
    Start.VoiceId = Id;
    Start.Pcm = Pcm;
    Start.bLooping = bLooping;
    return Start;
}

// There is no PCM to read the format from, so channels and rate are passed in and must match what
// the wave generates. The tests keep the wave in a strong pointer while the mixer pulls from it.
FMixerVoiceStart Procedural(const uint32 Id, USoundWaveProcedural* Wave, const int32 Channels, const int32 Rate)
{
    FMixerVoiceStart Start;
    Start.VoiceId = Id;
    Start.Procedural = Wave;
    Start.NumChannels = Channels;
    Start.SampleRate = Rate;
    return Start;
}

// The next frames of the mix, interleaved.
TArray<int16> Render(FAudioMixer& Mixer, const int32 Frames)
{
    // Filled with -1 rather than 0, so a frame that Render leaves unwritten can't pass for
    // silence.
    TArray<int16> Out(static_cast<size_t>(Frames * FAudioMixer::NumChannels), -1);
    Mixer.Render(Out.data(), Frames);
    return Out;
}

// The left channel of the next frames.
TArray<int16> RenderLeft(FAudioMixer& Mixer, const int32 Frames)
{
    const TArray<int16> Both = Render(Mixer, Frames);
    TArray<int16> Left;
    for (size_t Index = 0; Index < Both.size(); Index += 2)
    {
        Left.push_back(Both[Index]);
    }
    return Left;
}

// Released means the mixer is done with the voice, whether it ended, was stopped or was refused.
// bFinished is narrower: it is set when the sound reaches its own end, not when a fade stops it.
bool IsReleased(const TSharedRef<FMixerVoiceStatus>& Status)
{
    return Status->bReleased.load();
}
} // namespace BwAudioMixerTest

using namespace BwAudioMixerTest;

TEST(AudioMixerTest, ASoundAtTheMixRatePlaysSampleForSampleThenEnds)
{
    FAudioMixer Mixer;
    const TSharedRef<FMixerVoiceStatus> Mono = Mixer.StartVoice(Held(1, MakePcm({100, -200, 300})));
    // Four frames are asked of a three-frame sound: each mono sample goes to both channels, and
    // the frame past the end is silent and finishes the voice within the same block.
    EXPECT_EQ(Render(Mixer, 4), (TArray<int16>{100, 100, -200, -200, 300, 300, 0, 0}));
    EXPECT_TRUE(Mono->bFinished.load());
    EXPECT_TRUE(IsReleased(Mono));

    FMixerVoiceStart Stereo = Held(2, MakePcm({1000, -1000, 2000, -2000}, 2));
    Stereo.Gain = 0.5f;
    Mixer.StartVoice(Stereo);
    EXPECT_EQ(Render(Mixer, 3), (TArray<int16>{500, -500, 1000, -1000, 0, 0}));
}

TEST(AudioMixerTest, VoicesAddUpAndTheSumStopsAtTheLimitsOfSixteenBits)
{
    FAudioMixer Mixer;
    Mixer.StartVoice(Held(1, MakePcm({30000, -30000, 1000})));
    Mixer.StartVoice(Held(2, MakePcm({30000, -30000, 2000})));
    // The first two sums are 60000 and -60000, which are clamped to the 16-bit limits. Wrapping
    // around would turn 60000 into -5536. The third sum, 3000, fits and stays exact.
    EXPECT_EQ(RenderLeft(Mixer, 3), (TArray<int16>{32767, -32768, 3000}));
}

TEST(AudioMixerTest, ALoopingSoundWrapsAndStartsWhereItIsAsked)
{
    FAudioMixer Mixer;
    FMixerVoiceStart Start = Held(1, MakePcm({1, 2, 3, 4}), true);
    // Two frames in is the third sample, so playback begins with 3.
    Start.StartSeconds = 2.0 * FrameSeconds;
    const TSharedRef<FMixerVoiceStatus> Status = Mixer.StartVoice(Start);
    EXPECT_EQ(RenderLeft(Mixer, 7), (TArray<int16>{3, 4, 1, 2, 3, 4, 1}));
    EXPECT_FALSE(IsReleased(Status));

    // A start past the end of a looping sound wraps too; past the end of one that doesn't, it has ended.
    FAudioMixer Other;
    FMixerVoiceStart Wrapped = Held(1, MakePcm({1, 2, 3, 4}), true);
    // Frame 5 of a four-frame loop is frame 1, so the first sample heard is 2.
    Wrapped.StartSeconds = 5.0 * FrameSeconds;
    Other.StartVoice(Wrapped);
    FMixerVoiceStart Past = Held(2, MakePcm({100, 100}));
    Past.StartSeconds = 3.0 * FrameSeconds;
    const TSharedRef<FMixerVoiceStatus> PastStatus = Other.StartVoice(Past);
    // Only the wrapped loop is heard. Had the voice that starts past its end played at all, its
    // 100 would show in the sums.
    EXPECT_EQ(RenderLeft(Other, 3), (TArray<int16>{2, 3, 4}));
    EXPECT_TRUE(PastStatus->bFinished.load());
}

TEST(AudioMixerTest, OtherRatesAndPitchesAreResampledLinearly)
{
    FAudioMixer HalfRate;
    // 24000 Hz advances half a source frame per mixed frame: positions 0, 0.5, 1, 1.5, 2, 2.5 and
    // 3. Position 0.5 gives 500, 2.5 has no next frame to blend with, and 3 is past the end.
    HalfRate.StartVoice(Held(1, MakePcm({0, 1000, 2000}, 1, 24000)));
    // The last frame is held for the half step after it.
    EXPECT_EQ(RenderLeft(HalfRate, 7), (TArray<int16>{0, 500, 1000, 1500, 2000, 2000, 0}));

    FAudioMixer Octave;
    FMixerVoiceStart Start = Held(1, MakePcm({10, 20, 30, 40, 50}));
    // Pitch 2 reads positions 0, 2 and 4, giving 10, 30 and 50. Position 6 is past the end, so the
    // fourth frame is silent and the voice has finished.
    Start.Pitch = 2.0f;
    const TSharedRef<FMixerVoiceStatus> Status = Octave.StartVoice(Start);
    EXPECT_EQ(RenderLeft(Octave, 4), (TArray<int16>{10, 30, 50, 0}));
    EXPECT_TRUE(Status->bFinished.load());
}

TEST(AudioMixerTest, FadesMoveTheLevelLinearlyFrameByFrame)
{
    FAudioMixer Mixer;
    FMixerVoiceStart In = Held(1, MakePcm(Constant(10000, 100), 1), true);
    // Over four frames the level is k / 4 at frame k, so the first frame is silent and the fifth
    // is the first at full level.
    In.FadeInSeconds = static_cast<float>(4.0 * FrameSeconds);
    In.FadeLevel = 1.0f;
    const TSharedRef<FMixerVoiceStatus> Status = Mixer.StartVoice(In);
    EXPECT_EQ(RenderLeft(Mixer, 6), (TArray<int16>{0, 2500, 5000, 7500, 10000, 10000}));

    // Adjusting the volume plays on at the new level.
    Mixer.FadeVoice(1, 0.5f, static_cast<float>(2.0 * FrameSeconds), false);
    // A fade starts from the current level, and its first frame still has that level: 1, 0.75,
    // then 0.5, which is held.
    EXPECT_EQ(RenderLeft(Mixer, 4), (TArray<int16>{10000, 7500, 5000, 5000}));
    EXPECT_FALSE(IsReleased(Status));

    // Fading out stops the voice at the end: silence, and a stop that is no end of the sound.
    Mixer.FadeVoice(1, 0.0f, static_cast<float>(4.0 * FrameSeconds), true);
    // From 0.5 to 0 in four frames the level drops by 0.125 a frame, or 1250 of 10000.
    EXPECT_EQ(RenderLeft(Mixer, 6), (TArray<int16>{5000, 3750, 2500, 1250, 0, 0}));
    EXPECT_TRUE(IsReleased(Status));
    EXPECT_FALSE(Status->bFinished.load());
}

TEST(AudioMixerTest, AFadeOfNoTimeJumpsAndAStopSilencesFromTheNextBlock)
{
    FAudioMixer Mixer;
    const TSharedRef<FMixerVoiceStatus> First = Mixer.StartVoice(Held(1, MakePcm(Constant(8000, 100)), true));
    const TSharedRef<FMixerVoiceStatus> Second = Mixer.StartVoice(Held(2, MakePcm(Constant(1000, 100)), true));
    Mixer.FadeVoice(1, 0.25f, 0.0f, false);
    // 8000 at a quarter is 2000, plus 1000 from the second voice. The first frame already has the
    // new level.
    EXPECT_EQ(RenderLeft(Mixer, 2), (TArray<int16>{3000, 3000}));
    Mixer.StopVoice(2);
    Mixer.FadeVoice(1, 0.0f, 0.0f, true);
    EXPECT_EQ(RenderLeft(Mixer, 2), (TArray<int16>{0, 0}));
    EXPECT_TRUE(IsReleased(First));
    EXPECT_TRUE(IsReleased(Second));
    // Commands for voices that are gone change nothing.
    Mixer.SetVoiceGain(1, 2.0f);
    Mixer.StopVoice(2);
    EXPECT_EQ(RenderLeft(Mixer, 1), (TArray<int16>{0}));
}

TEST(AudioMixerTest, APausedVoiceHoldsItsPlaceAndAMutedMixStillMovesOn)
{
    FAudioMixer Mixer;
    Mixer.StartVoice(Held(1, MakePcm({1, 2, 3, 4, 5, 6, 7, 8})));
    EXPECT_EQ(RenderLeft(Mixer, 2), (TArray<int16>{1, 2}));
    Mixer.SetVoicePaused(1, true);
    EXPECT_EQ(RenderLeft(Mixer, 2), (TArray<int16>{0, 0}));
    Mixer.SetVoicePaused(1, false);
    EXPECT_EQ(RenderLeft(Mixer, 2), (TArray<int16>{3, 4}));
    Mixer.SetMasterVolume(0.0f);
    EXPECT_EQ(RenderLeft(Mixer, 2), (TArray<int16>{0, 0}));
    Mixer.SetMasterVolume(1.0f);
    // The muted block used up 5 and 6, so 7 comes next. The paused block used up nothing, which is
    // why 3 followed 2.
    EXPECT_EQ(RenderLeft(Mixer, 2), (TArray<int16>{7, 8}));
}

TEST(AudioMixerTest, ProceduralWavesArePulledAsTheyPlay)
{
    const TStrongObjectPtr<UAudioTestCountingWave> Wave(NewObject<UAudioTestCountingWave>());
    FAudioMixer Mixer;
    const TSharedRef<FMixerVoiceStatus> Status = Mixer.StartVoice(Procedural(1, Wave.Get(), 1, 48000));
    // Far past the size of one pull: every sample arrives once, in order.
    const TArray<int16> Left = RenderLeft(Mixer, 3000);
    // The wave counts up from 1, so a sample lost or repeated where two pulls meet would shift
    // every later value.
    for (int32 Index = 0; Index < 3000; ++Index)
    {
        ASSERT_EQ(Left[static_cast<size_t>(Index)], Index + 1) << "frame " << Index;
    }
    // A wave with nothing to give plays silence and is asked again; it never ends by itself.
    Wave->bSilent = true;
    // Read after the wave has turned silent, so that only pulls which give nothing are counted.
    const int32 CallsBefore = Wave->Calls;
    const TArray<int16> Silent = RenderLeft(Mixer, 4096);
    // Only the last sample is checked, because samples pulled before the wave turned silent may
    // still play at the start of the block.
    EXPECT_EQ(Silent.back(), 0);
    // More than one further call is required, which shows that the mixer keeps asking after a pull
    // that gave nothing.
    EXPECT_GT(Wave->Calls, CallsBefore + 1);
    EXPECT_FALSE(IsReleased(Status));
}

TEST(AudioMixerTest, ProceduralWavesAreResampledAcrossTheirPulls)
{
    const TStrongObjectPtr<UAudioTestCountingWave> Slow(NewObject<UAudioTestCountingWave>());
    // Must agree with the two channels passed to Procedural below.
    Slow->Channels = 2;
    FAudioMixer HalfRate;
    HalfRate.StartVoice(Procedural(1, Slow.Get(), 2, 24000));
    const TArray<int16> Both = Render(HalfRate, 4200);
    // Sample k of the wave is k + 1; at half the rate, mixed frame f sits at k = f / 2, halves interpolated.
    for (int32 Frame = 0; Frame < 4200; ++Frame)
    {
        const float Expected = 1.0f + Frame / 2.0f;
        // In the default rounding mode lrint takes halves to the even number: frame 1 expects 1.5,
        // so 2, and frame 3 expects 2.5, also 2. The mixer has to round the same way to match.
        ASSERT_EQ(Both[static_cast<size_t>(2 * Frame)], static_cast<int16>(std::lrint(Expected))) << Frame;
        ASSERT_EQ(Both[static_cast<size_t>(2 * Frame + 1)], Both[static_cast<size_t>(2 * Frame)]) << Frame;
    }

    // 96 kHz at pitch 8 skips sixteen frames a step, past whole pulls.
    const TStrongObjectPtr<UAudioTestCountingWave> Fast(NewObject<UAudioTestCountingWave>());
    FAudioMixer Skipping;
    FMixerVoiceStart Start = Procedural(1, Fast.Get(), 1, 96000);
    Start.Pitch = 8.0f;
    Skipping.StartVoice(Start);
    const TArray<int16> Left = RenderLeft(Skipping, 200);
    for (int32 Frame = 0; Frame < 200; ++Frame)
    {
        // The step is 96000 / 48000 * 8 = 16 source frames, so mixed frame 1 is the wave's sample
        // 17 and frame 199 its sample 3185.
        ASSERT_EQ(Left[static_cast<size_t>(Frame)], 1 + 16 * Frame) << Frame;
    }
}

TEST(AudioMixerTest, RefusesVoicesBeyondItsLimitAndSoundsWithoutFrames)
{
    FAudioMixer Mixer;
    const TSharedPtr<const FSoundPcm> Pcm = MakePcm(Constant(1, 10), 1);
    TArray<TSharedRef<FMixerVoiceStatus>> Statuses;
    // The <= starts one voice more than the limit. The voices loop, so none ends and makes room,
    // and the last status is the refused one.
    for (int32 Index = 0; Index <= FAudioMixer::MaxVoices; ++Index)
    {
        Statuses.push_back(Mixer.StartVoice(Held(static_cast<uint32>(Index + 1), Pcm, true)));
    }
    Render(Mixer, 1);
    for (int32 Index = 0; Index < FAudioMixer::MaxVoices; ++Index)
    {
        EXPECT_FALSE(IsReleased(Statuses[static_cast<size_t>(Index)])) << Index;
    }
    EXPECT_TRUE(IsReleased(Statuses.back()));

    FAudioMixer Empty;
    // Nothing is rendered here: a voice without frames must come back from StartVoice already
    // released. Zero channels count as no frames even though there are samples.
    EXPECT_TRUE(IsReleased(Empty.StartVoice(Held(1, MakePcm({})))));
    EXPECT_TRUE(IsReleased(Empty.StartVoice(Held(2, MakePcm({1, 2}, 0)))));
}
