#include "Mixer/AudioMixer.h"

#include "Sound/SoundPcm.h"
#include "Sound/SoundWaveProcedural.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace BwAudioMixerPrivate
{
// The helpers are inline: in a shared library an exported function is never inlined into its callers, and
// these run for every frame of every voice.
// Frames mixed in one pass over the voices.
constexpr int32 BlockFrames = 1024;
// Frames asked of a procedural wave at a time.
constexpr int32 PullFrames = 1024;

inline int64 SecondsToFrames(const double Seconds)
{
    return Seconds > 0.0 ? static_cast<int64>(std::llround(Seconds * FAudioMixer::SampleRate)) : 0;
}

inline float ClampPitch(const float Pitch)
{
    return std::clamp(Pitch, FAudioMixer::MinPitch, FAudioMixer::MaxPitch);
}

// One voice as the audio thread plays it.
struct FVoice
{
    uint32 Id = 0;
    TSharedPtr<const FSoundPcm> Pcm;
    USoundWaveProcedural* Procedural = nullptr;
    int32 Channels = 1;
    int32 SourceRate = FAudioMixer::SampleRate;
    bool bLooping = false;
    bool bPaused = false;
    float Gain = 1.0f;
    float Pitch = 1.0f;
    // Source frames per mixed frame.
    double Step = 1.0;
    // The source frame playing (held samples), or its place in Pending (a procedural wave), and how far
    // towards the next one.
    int64 Frame = 0;
    double Frac = 0.0;
    float FadeLevel = 1.0f;
    float FadeFrom = 1.0f;
    float FadeTo = 1.0f;
    int64 FadeFrames = 0;
    int64 FadeDone = 0;
    bool bStopAfterFade = false;
    // A procedural wave's samples in hand: PendingFrames frames from the start of Pending.
    TArray<uint8> PullBytes;
    TArray<int16> Pending;
    int64 PendingFrames = 0;
    TSharedPtr<FMixerVoiceStatus> Status;

    void UpdateStep() { Step = static_cast<double>(SourceRate) / FAudioMixer::SampleRate * Pitch; }
};

inline void ReadFrame(const int16* Samples, const int64 Frame, const int32 Channels, float& OutLeft, float& OutRight)
{
    const int16* const At = Samples + Frame * Channels;
    OutLeft = At[0];
    OutRight = Channels > 1 ? At[1] : At[0];
}

inline void Interpolate(const int16* Samples, const int64 Frame, const int64 Next, const FVoice& Voice, float& OutLeft,
                        float& OutRight)
{
    float Left0 = 0.0f;
    float Right0 = 0.0f;
    float Left1 = 0.0f;
    float Right1 = 0.0f;
    ReadFrame(Samples, Frame, Voice.Channels, Left0, Right0);
    ReadFrame(Samples, Next, Voice.Channels, Left1, Right1);
    const float Along = static_cast<float>(Voice.Frac);
    OutLeft = Left0 + (Left1 - Left0) * Along;
    OutRight = Right0 + (Right1 - Right0) * Along;
}

// Appends the wave's next samples to Pending; a wave with nothing to give adds silence, so time goes on.
inline void PullProcedural(FVoice& Voice)
{
    const int32 Wanted = PullFrames * Voice.Channels;
    const int32 Given = Voice.Procedural->OnGeneratePCMAudio(Voice.PullBytes, Wanted);
    const int64 InBytes = static_cast<int64>(Voice.PullBytes.size()) / (2 * Voice.Channels);
    const int64 Frames = std::min<int64>(std::clamp(Given, 0, Wanted) / Voice.Channels, InBytes);
    int16* const Dest = Voice.Pending.data() + Voice.PendingFrames * Voice.Channels;
    if (Frames > 0)
    {
        std::memcpy(Dest, Voice.PullBytes.data(), static_cast<size_t>(Frames * Voice.Channels) * sizeof(int16));
        Voice.PendingFrames += Frames;
        return;
    }
    std::memset(Dest, 0, static_cast<size_t>(PullFrames * Voice.Channels) * sizeof(int16));
    Voice.PendingFrames += PullFrames;
}

// Makes sure the frame playing and the one after it are in hand, dropping those already played.
inline void EnsureProceduralFrames(FVoice& Voice)
{
    while (Voice.Frame + 1 >= Voice.PendingFrames)
    {
        if (Voice.Frame >= Voice.PendingFrames)
        {
            // A high pitch may skip past everything in hand: the rest of the skip comes out of the next pull.
            Voice.Frame -= Voice.PendingFrames;
            Voice.PendingFrames = 0;
        }
        else
        {
            const int64 Kept = Voice.PendingFrames - Voice.Frame;
            std::memmove(Voice.Pending.data(), Voice.Pending.data() + Voice.Frame * Voice.Channels,
                         static_cast<size_t>(Kept * Voice.Channels) * sizeof(int16));
            Voice.PendingFrames = Kept;
            Voice.Frame = 0;
        }
        PullProcedural(Voice);
    }
}

inline void Advance(FVoice& Voice)
{
    // Both are never negative, so truncating is the floor (and far cheaper than calling it).
    Voice.Frac += Voice.Step;
    const int64 Whole = static_cast<int64>(Voice.Frac);
    Voice.Frac -= static_cast<double>(Whole);
    Voice.Frame += Whole;
}

// True when a fade that stops the voice has just ended.
inline bool AdvanceFade(FVoice& Voice)
{
    if (Voice.FadeDone >= Voice.FadeFrames)
    {
        return false;
    }
    ++Voice.FadeDone;
    if (Voice.FadeDone < Voice.FadeFrames)
    {
        const float Along = static_cast<float>(static_cast<double>(Voice.FadeDone) / Voice.FadeFrames);
        Voice.FadeLevel = Voice.FadeFrom + (Voice.FadeTo - Voice.FadeFrom) * Along;
        return false;
    }
    Voice.FadeLevel = Voice.FadeTo;
    return Voice.bStopAfterFade;
}

inline void StartFade(FVoice& Voice, const float From, const float To, const int64 Frames, const bool bStopAtEnd)
{
    Voice.FadeLevel = From;
    Voice.FadeFrom = From;
    Voice.FadeTo = To;
    Voice.FadeFrames = Frames;
    Voice.FadeDone = 0;
    Voice.bStopAfterFade = bStopAtEnd;
}

// Adds one frame at the voice's level and moves the voice on; true when a fade that stops it has ended.
inline bool AddFrame(FVoice& Voice, float* Mix, const int32 Index, const float Left, const float Right)
{
    const float Level = Voice.Gain * Voice.FadeLevel;
    Mix[2 * Index] += Left * Level;
    Mix[2 * Index + 1] += Right * Level;
    Advance(Voice);
    return AdvanceFade(Voice);
}

// True when the voice has ended: a sound that doesn't loop played its last frame, or a fade stopped it.
inline bool MixHeld(FVoice& Voice, float* Mix, const int32 NumFrames)
{
    const int64 SourceFrames = Voice.Pcm->GetNumFrames();
    const int16* const Samples = Voice.Pcm->Samples.data();
    for (int32 Index = 0; Index < NumFrames; ++Index)
    {
        if (Voice.Frame >= SourceFrames)
        {
            if (!Voice.bLooping)
            {
                Voice.Status->bFinished.store(true, std::memory_order_release);
                return true;
            }
            Voice.Frame %= SourceFrames;
        }
        int64 Next = Voice.Frame + 1;
        if (Next >= SourceFrames)
        {
            Next = Voice.bLooping ? 0 : Voice.Frame;
        }
        float Left = 0.0f;
        float Right = 0.0f;
        Interpolate(Samples, Voice.Frame, Next, Voice, Left, Right);
        if (AddFrame(Voice, Mix, Index, Left, Right))
        {
            return true;
        }
    }
    return false;
}

// True when a fade stopped the voice: a procedural wave never ends by itself.
inline bool MixProcedural(FVoice& Voice, float* Mix, const int32 NumFrames)
{
    for (int32 Index = 0; Index < NumFrames; ++Index)
    {
        EnsureProceduralFrames(Voice);
        float Left = 0.0f;
        float Right = 0.0f;
        Interpolate(Voice.Pending.data(), Voice.Frame, Voice.Frame + 1, Voice, Left, Right);
        if (AddFrame(Voice, Mix, Index, Left, Right))
        {
            return true;
        }
    }
    return false;
}

// Adds the voice to the mix; true when it has ended.
inline bool MixVoice(FVoice& Voice, float* Mix, const int32 NumFrames)
{
    return Voice.Pcm ? MixHeld(Voice, Mix, NumFrames) : MixProcedural(Voice, Mix, NumFrames);
}

inline int16 ToSample(const float Value)
{
    return static_cast<int16>(std::lrint(std::clamp(Value, -32768.0f, 32767.0f)));
}

// A voice as StartVoice describes it; held samples without a frame to play give none.
inline TUniquePtr<FVoice> MakeVoice(const FMixerVoiceStart& Start, const TSharedRef<FMixerVoiceStatus>& Status)
{
    const FSoundPcm* const Pcm = Start.Pcm.get();
    if ((!Pcm && !Start.Procedural) || (Pcm && (Pcm->GetNumFrames() <= 0 || Pcm->SampleRate <= 0)))
    {
        return nullptr;
    }
    TUniquePtr<FVoice> Voice = MakeUnique<FVoice>();
    Voice->Id = Start.VoiceId;
    Voice->Status = Status;
    Voice->bPaused = Start.bPaused;
    Voice->Gain = std::max(Start.Gain, 0.0f);
    Voice->Pitch = ClampPitch(Start.Pitch);
    const float Level = std::max(Start.FadeLevel, 0.0f);
    const int64 FadeFrames = SecondsToFrames(Start.FadeInSeconds);
    StartFade(*Voice, FadeFrames > 0 ? 0.0f : Level, Level, FadeFrames, false);
    if (Pcm)
    {
        Voice->Pcm = Start.Pcm;
        Voice->Channels = Pcm->NumChannels;
        Voice->SourceRate = Pcm->SampleRate;
        Voice->bLooping = Start.bLooping;
        Voice->Frame = Start.StartSeconds > 0.0 ? static_cast<int64>(Start.StartSeconds * Pcm->SampleRate) : 0;
        if (Voice->bLooping)
        {
            Voice->Frame %= Pcm->GetNumFrames();
        }
    }
    else
    {
        // The buffers are made here, on the game thread, so that the audio thread allocates nothing.
        Voice->Procedural = Start.Procedural;
        Voice->Channels = std::max(Start.NumChannels, 1);
        Voice->SourceRate = Start.SampleRate > 0 ? Start.SampleRate : FAudioMixer::SampleRate;
        Voice->PullBytes.reserve(static_cast<size_t>(PullFrames * Voice->Channels) * sizeof(int16));
        Voice->Pending.resize(static_cast<size_t>((PullFrames + 2) * Voice->Channels));
    }
    Voice->UpdateStep();
    return Voice;
}
} // namespace BwAudioMixerPrivate

enum class FAudioMixer::ECommandKind : uint8
{
    Start,
    Stop,
    Gain,
    Pitch,
    Fade,
    Pause,
};

struct FAudioMixer::FCommand
{
    ECommandKind Kind = ECommandKind::Stop;
    uint32 VoiceId = 0;
    float Value = 0.0f;
    float Seconds = 0.0f;
    bool bFlag = false;
    TUniquePtr<BwAudioMixerPrivate::FVoice> Voice;
    FCommand* Next = nullptr;
};

struct FAudioMixer::FState
{
    TArray<BwAudioMixerPrivate::FVoice> Voices;
    TArray<float> Mix;

    BwAudioMixerPrivate::FVoice* Find(const uint32 VoiceId)
    {
        for (BwAudioMixerPrivate::FVoice& Voice : Voices)
        {
            if (Voice.Id == VoiceId)
            {
                return &Voice;
            }
        }
        return nullptr;
    }

    // The voice leaves the mixer; its status tells the game thread that its sound may go.
    void Remove(BwAudioMixerPrivate::FVoice& Voice)
    {
        Voice.Status->bReleased.store(true, std::memory_order_release);
        if (&Voice != &Voices.back())
        {
            Voice = std::move(Voices.back());
        }
        Voices.pop_back();
    }
};

FAudioMixer::FAudioMixer() : State(MakeUnique<FState>())
{
    State->Voices.reserve(MaxVoices);
    State->Mix.resize(static_cast<size_t>(BwAudioMixerPrivate::BlockFrames * NumChannels));
}

FAudioMixer::~FAudioMixer()
{
    FCommand* Command = Pending.exchange(nullptr, std::memory_order_acquire);
    while (Command)
    {
        FCommand* const Next = Command->Next;
        delete Command;
        Command = Next;
    }
}

TSharedRef<FMixerVoiceStatus> FAudioMixer::StartVoice(const FMixerVoiceStart& Start)
{
    const TSharedRef<FMixerVoiceStatus> Status = MakeShared<FMixerVoiceStatus>();
    TUniquePtr<BwAudioMixerPrivate::FVoice> Voice = BwAudioMixerPrivate::MakeVoice(Start, Status);
    if (!Voice)
    {
        Status->bFinished.store(true, std::memory_order_release);
        Status->bReleased.store(true, std::memory_order_release);
        return Status;
    }
    FCommand* const Command = new FCommand();
    Command->Kind = ECommandKind::Start;
    Command->VoiceId = Start.VoiceId;
    Command->Voice = std::move(Voice);
    Push(Command);
    return Status;
}

void FAudioMixer::StopVoice(const uint32 VoiceId)
{
    PushVoiceCommand(ECommandKind::Stop, VoiceId);
}

void FAudioMixer::SetVoiceGain(const uint32 VoiceId, const float Gain)
{
    PushVoiceCommand(ECommandKind::Gain, VoiceId, Gain);
}

void FAudioMixer::SetVoicePitch(const uint32 VoiceId, const float Pitch)
{
    PushVoiceCommand(ECommandKind::Pitch, VoiceId, Pitch);
}

void FAudioMixer::FadeVoice(const uint32 VoiceId, const float Level, const float Seconds, const bool bStopAtEnd)
{
    PushVoiceCommand(ECommandKind::Fade, VoiceId, Level, Seconds, bStopAtEnd);
}

void FAudioMixer::SetVoicePaused(const uint32 VoiceId, const bool bPaused)
{
    PushVoiceCommand(ECommandKind::Pause, VoiceId, 0.0f, 0.0f, bPaused);
}

void FAudioMixer::SetMasterVolume(const float Volume)
{
    MasterVolume.store(std::max(Volume, 0.0f), std::memory_order_relaxed);
}

float FAudioMixer::GetMasterVolume() const
{
    return MasterVolume.load(std::memory_order_relaxed);
}

void FAudioMixer::PushVoiceCommand(const ECommandKind Kind, const uint32 VoiceId, const float Value,
                                   const float Seconds, const bool bFlag)
{
    FCommand* const Command = new FCommand();
    Command->Kind = Kind;
    Command->VoiceId = VoiceId;
    Command->Value = Value;
    Command->Seconds = Seconds;
    Command->bFlag = bFlag;
    Push(Command);
}

void FAudioMixer::Push(FCommand* Command)
{
    Command->Next = Pending.load(std::memory_order_relaxed);
    while (!Pending.compare_exchange_weak(Command->Next, Command, std::memory_order_release, std::memory_order_relaxed))
    {
    }
}

void FAudioMixer::RunCommands()
{
    using namespace BwAudioMixerPrivate;
    // The queue is a stack: turn it round to run the commands in the order they were given.
    FCommand* Reversed = nullptr;
    for (FCommand* Command = Pending.exchange(nullptr, std::memory_order_acquire); Command;)
    {
        FCommand* const Next = Command->Next;
        Command->Next = Reversed;
        Reversed = Command;
        Command = Next;
    }
    while (FCommand* const Command = Reversed)
    {
        Reversed = Command->Next;
        if (Command->Kind == ECommandKind::Start)
        {
            if (static_cast<int32>(State->Voices.size()) < MaxVoices)
            {
                State->Voices.push_back(std::move(*Command->Voice));
            }
            else
            {
                Command->Voice->Status->bReleased.store(true, std::memory_order_release);
            }
        }
        else if (FVoice* const Voice = State->Find(Command->VoiceId))
        {
            switch (Command->Kind)
            {
            case ECommandKind::Stop:
                State->Remove(*Voice);
                break;
            case ECommandKind::Gain:
                Voice->Gain = std::max(Command->Value, 0.0f);
                break;
            case ECommandKind::Pitch:
                Voice->Pitch = ClampPitch(Command->Value);
                Voice->UpdateStep();
                break;
            case ECommandKind::Fade:
            {
                const int64 Frames = SecondsToFrames(Command->Seconds);
                StartFade(*Voice, Frames > 0 ? Voice->FadeLevel : std::max(Command->Value, 0.0f),
                          std::max(Command->Value, 0.0f), Frames, Command->bFlag);
                if (Frames == 0 && Command->bFlag)
                {
                    State->Remove(*Voice);
                }
                break;
            }
            case ECommandKind::Pause:
                Voice->bPaused = Command->bFlag;
                break;
            case ECommandKind::Start:
                break;
            }
        }
        delete Command;
    }
}

void FAudioMixer::Render(int16* Out, int32 NumFrames)
{
    using namespace BwAudioMixerPrivate;
    RunCommands();
    float* const Mix = State->Mix.data();
    while (NumFrames > 0)
    {
        const int32 Frames = std::min(NumFrames, BlockFrames);
        std::fill(Mix, Mix + Frames * NumChannels, 0.0f);
        for (size_t Index = 0; Index < State->Voices.size();)
        {
            FVoice& Voice = State->Voices[Index];
            if (!Voice.bPaused && MixVoice(Voice, Mix, Frames))
            {
                State->Remove(Voice);
                continue;
            }
            ++Index;
        }
        const float Master = MasterVolume.load(std::memory_order_relaxed);
        for (int32 Index = 0; Index < Frames * NumChannels; ++Index)
        {
            Out[Index] = Master > 0.0f ? ToSample(Mix[Index] * Master) : 0;
        }
        Out += Frames * NumChannels;
        NumFrames -= Frames;
    }
}
