// One block of the mix (512 frames, about 11 ms of sound) with the mixer full: 128 voices at a pitch off 1, so
// every one is resampled. Reports the time of a block, which the audio thread must beat by far, and the heap
// allocations per block, which must be 0: the audio thread allocates nothing while it mixes.
#include "BwAllocationCount.h"
#include "Mixer/AudioMixer.h"
#include "Sound/SoundPcm.h"
#include "Theme/BwRuntimeSoundWave.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <benchmark/benchmark.h>

namespace BwAudioMixerBenchmarkPrivate
{
constexpr int32 BlockFrames = 512;
// A second of stereo at 44.1 kHz: a sound read from a file at another rate than the mix.
constexpr int32 SourceRate = 44100;
constexpr int32 SourceFrames = SourceRate;

TArray<int16> MakeSamples()
{
    TArray<int16> Samples;
    for (int32 Index = 0; Index < SourceFrames * 2; ++Index)
    {
        Samples.push_back(static_cast<int16>((Index * 97) % 4000 - 2000));
    }
    return Samples;
}
} // namespace BwAudioMixerBenchmarkPrivate

// Argument 0: sounds held whole (WAV assets); 1: the game's decoded sounds, pulled from runtime waves.
static void BM_MixBlock(benchmark::State& Bench)
{
    using namespace BwAudioMixerBenchmarkPrivate;
    FAudioMixer Mixer;
    const TSharedPtr<FSoundPcm> Pcm = MakeShared<FSoundPcm>();
    Pcm->SampleRate = SourceRate;
    Pcm->NumChannels = 2;
    Pcm->Samples = MakeSamples();
    const TSharedPtr<FBwPcmClip> Clip = MakeShared<FBwPcmClip>();
    Clip->SampleRate = SourceRate;
    Clip->NumChannels = 2;
    Clip->Samples = Pcm->Samples;
    TArray<TStrongObjectPtr<UBwRuntimeSoundWave>> Waves;
    for (int32 Voice = 0; Voice < FAudioMixer::MaxVoices; ++Voice)
    {
        FMixerVoiceStart Start;
        Start.VoiceId = static_cast<uint32>(Voice + 1);
        Start.Gain = 0.01f;
        Start.Pitch = 0.95f + 0.001f * Voice;
        if (Bench.range(0) == 0)
        {
            Start.Pcm = Pcm;
            Start.bLooping = true;
        }
        else
        {
            Waves.emplace_back(NewObject<UBwRuntimeSoundWave>());
            Waves.back()->SetClip(Clip, true);
            Start.Procedural = Waves.back().Get();
            Start.NumChannels = 2;
            Start.SampleRate = SourceRate;
        }
        Mixer.StartVoice(Start);
    }
    TArray<int16> Out(BlockFrames * FAudioMixer::NumChannels);
    // The voices come in and their buffers settle.
    for (int32 Block = 0; Block < 16; ++Block)
    {
        Mixer.Render(Out.data(), BlockFrames);
    }
    const int64 Before = BwAllocationCount();
    int64 Blocks = 0;
    for (auto _ : Bench)
    {
        Mixer.Render(Out.data(), BlockFrames);
        benchmark::DoNotOptimize(Out.data());
        ++Blocks;
    }
    Bench.counters["allocs/block"] =
        benchmark::Counter(static_cast<double>(BwAllocationCount() - Before) / static_cast<double>(Blocks));
}
BENCHMARK(BM_MixBlock)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
