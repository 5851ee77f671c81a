#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"

#include <atomic>

struct FSoundPcm;
class USoundWaveProcedural;

// What the audio thread tells the game thread of one voice.
struct FMixerVoiceStatus
{
    // The sound ran to its end (a sound held in memory that doesn't loop).
    std::atomic<bool> bFinished{false};
    // The voice has left the mixer: the audio thread reads nothing of its sound from now on.
    std::atomic<bool> bReleased{false};
};

// A voice to start, as the game thread describes it.
struct FMixerVoiceStart
{
    uint32 VoiceId = 0;
    // The sound: samples held whole, or else a wave that makes them, which the caller keeps alive until the
    // voice's status says it is released.
    TSharedPtr<const FSoundPcm> Pcm;
    USoundWaveProcedural* Procedural = nullptr;
    // The procedural wave's channels and rate (held samples bring their own); 0 means mono at the mix rate.
    int32 NumChannels = 0;
    int32 SampleRate = 0;
    // Held samples start again at their beginning at the end; a procedural wave loops by itself.
    bool bLooping = false;
    // Where in held samples to start (a looping sound wraps); a procedural wave always starts where it is.
    double StartSeconds = 0.0;
    float Gain = 1.0f;
    // Playback speed: 2 is an octave up.
    float Pitch = 1.0f;
    // Above 0: the voice rises linearly from silence to FadeLevel over that time; else it starts at FadeLevel.
    float FadeInSeconds = 0.0f;
    float FadeLevel = 1.0f;
    bool bPaused = false;
};

// Mixes voices into 48 kHz 16-bit stereo. The game thread starts and changes voices through commands that
// the audio thread picks up at the start of each block it renders: queueing one never waits for the audio
// thread, and the audio thread never waits for the game thread. A voice's level is its gain times its fade
// level times the master volume; held samples and procedural waves of any rate are resampled linearly (a sound
// at the mix rate and pitch 1 comes out sample for sample). Mono sounds play on both channels; of a sound
// with more than two channels the first two play.
class FAudioMixer
{
public:
    static constexpr int32 SampleRate = 48000;
    static constexpr int32 NumChannels = 2;
    // Voices beyond this are refused: their status reads released at once.
    static constexpr int32 MaxVoices = 128;
    static constexpr float MinPitch = 0.01f;
    static constexpr float MaxPitch = 8.0f;

    FAudioMixer();
    ~FAudioMixer();
    FAudioMixer(const FAudioMixer&) = delete;
    FAudioMixer& operator=(const FAudioMixer&) = delete;

    // Game thread. Commands for a voice that has already left the mixer are ignored.
    TSharedRef<FMixerVoiceStatus> StartVoice(const FMixerVoiceStart& Start);
    void StopVoice(uint32 VoiceId);
    void SetVoiceGain(uint32 VoiceId, float Gain);
    void SetVoicePitch(uint32 VoiceId, float Pitch);
    // Moves the voice's fade level to Level over Seconds, linearly from where it is; with bStopAtEnd the voice
    // stops when it gets there. No time at all jumps to the level (and stops at once with bStopAtEnd).
    void FadeVoice(uint32 VoiceId, float Level, float Seconds, bool bStopAtEnd);
    void SetVoicePaused(uint32 VoiceId, bool bPaused);

    // Any thread: scales the whole mix from the next block on. At 0 nothing is heard, yet every voice moves on.
    void SetMasterVolume(float Volume);
    float GetMasterVolume() const;

    // Audio thread: the next NumFrames frames of the mix, interleaved left and right.
    void Render(int16* Out, int32 NumFrames);

private:
    enum class ECommandKind : uint8;
    struct FCommand;
    struct FState;

    void Push(FCommand* Command);
    // A command for a voice that is playing: what Value, Seconds and the flag mean depends on its kind.
    void PushVoiceCommand(ECommandKind Kind, uint32 VoiceId, float Value = 0.0f, float Seconds = 0.0f,
                          bool bFlag = false);
    void RunCommands();

    std::atomic<FCommand*> Pending{nullptr};
    std::atomic<float> MasterVolume{1.0f};
    // The audio thread's alone.
    TUniquePtr<FState> State;
};
