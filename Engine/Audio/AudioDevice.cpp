/*
 * Connects the game thread to SDL's audio thread. A sound started by a component becomes an entry
 * in ActiveSounds and a voice in the mixer under the same number; the game thread then steers the
 * voice through mixer commands and learns of its end from a shared status flag. SDL pulls samples
 * through FillAudio, while Update, run by the core ticker, watches those flags, tells components
 * and drops finished entries. Starting goes open, store, tick; stopping removes the ticker first,
 * then closes SDL, and only then settles the remaining sounds and frees the mixer.
 */
#include "AudioDevice.h"

#include "AudioLog.h"
#include "Components/AudioComponent.h"
#include "Containers/Ticker.h"
#include "Engine/World.h"
#include "Mixer/AudioMixer.h"
#include "Sound/SoundWave.h"
#include "Sound/SoundWaveProcedural.h"
#include "UObject/StrongObjectPtr.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace BwAudioDevicePrivate
{
// A function-local static, so the slot exists by the time its first caller needs it, whatever the
// order of static initialisation.
TUniquePtr<FAudioDevice>& GetMainDeviceSlot()
{
    static TUniquePtr<FAudioDevice> MainDevice;
    return MainDevice;
}

FTSTicker::FDelegateHandle& GetUpdateTicker()
{
    static FTSTicker::FDelegateHandle Handle;
    return Handle;
}

// SDL's audio thread asks for each block here.
void SDLCALL FillAudio(void* UserData, Uint8* Stream, const int Length)
{
    // Length is in bytes and a frame holds one 16-bit sample per channel: 2048 bytes of stereo are
    // 2048 / (2 * 2) = 512 frames.
    const int32 Frames = Length / static_cast<int32>(sizeof(int16) * FAudioMixer::NumChannels);
    static_cast<FAudioMixer*>(UserData)->Render(reinterpret_cast<int16*>(Stream), Frames);
}
} // namespace BwAudioDevicePrivate

// The game thread's record of one voice. It goes from playing to bDone when the voice ends by
// itself, or through bStopping first when the game stops it; either way the entry stays until the
// audio thread has released the voice. Entries live on the heap, so a reference to one survives
// growth of ActiveSounds.
struct FAudioDevice::FActiveSound
{
    uint32 Id = 0;
    // Held while the sound plays, so that nothing frees a component that is still heard.
    TStrongObjectPtr<UAudioComponent> Component;
    // Held until the audio thread lets go of the voice: it may still be reading a procedural wave.
    TStrongObjectPtr<USoundBase> Sound;
    // Shared with the voice in the mixer: the audio thread sets bReleased, the game thread polls
    // it.
    TSharedPtr<FMixerVoiceStatus> Status;
    // The class volume last sent to the mixer, kept so that Update sends a new gain only when it
    // changes; bPaused serves the same purpose for pausing.
    float ClassVolume = 1.0f;
    bool bPaused = false;
    // Stopped by the game: the component has been told already.
    bool bStopping = false;
    // Ended and told: let go of at the end of the update.
    bool bDone = false;
};

bool FAudioDevice::StartMainDevice()
{
    using namespace BwAudioDevicePrivate;
    if (GetMainDeviceSlot())
    {
        return true;
    }
    // Plain new, because the constructor is private and MakeUnique couldn't reach it.
    TUniquePtr<FAudioDevice> Device(new FAudioDevice());
    FString Error;
    if (!Device->Open(Error))
    {
        // The unopened device is destroyed on return; its DeviceId is still 0, so the destructor's
        // Close does nothing.
        UE_LOG(LogAudio, Warning, "No sound: the audio device didn't open (%s).", *Error);
        return false;
    }
    GetMainDeviceSlot() = std::move(Device);
    GetUpdateTicker() = FTSTicker::GetCoreTicker().AddTicker("AudioDevice", 0.0f,
                                                             [](float)
                                                             {
                                                                 // Looked up on each tick rather than captured, so
                                                                 // the ticker holds no pointer to a device.
                                                                 if (FAudioDevice* const Main = GetMainAudioDevice())
                                                                 {
                                                                     Main->Update();
                                                                 }
                                                                 // True keeps the ticker registered for the next
                                                                 // frame.
                                                                 return true;
                                                             });
    return true;
}

void FAudioDevice::StopMainDevice()
{
    using namespace BwAudioDevicePrivate;
    TUniquePtr<FAudioDevice>& Slot = GetMainDeviceSlot();
    if (!Slot)
    {
        return;
    }
    FTSTicker::RemoveTicker(GetUpdateTicker());
    GetUpdateTicker().Reset();
    // Closing comes before the entries are touched: SDL makes no more callbacks once the device is
    // closed, so nothing reads the waves or the mixer when they are freed below.
    Slot->Close();
    // The audio thread has ended: every sound is over, and its component learns it.
    for (size_t Index = 0; Index < Slot->ActiveSounds.size(); ++Index)
    {
        // The loop goes by index and reads the size again each time, since a component told here
        // may start another sound while the slot is still filled. The new entry is then reached
        // and ended too.
        FActiveSound& Sound = *Slot->ActiveSounds[Index];
        UAudioComponent* const Component = Sound.Component.Get();
        if (!Sound.bStopping && !Sound.bDone && Component)
        {
            // Set before the call, so that FindSound no longer finds this sound if the component
            // calls back into the device.
            Sound.bDone = true;
            Component->OnSoundEnded(Sound.Id);
        }
    }
    Slot.reset();
}

FAudioDevice* FAudioDevice::GetMainAudioDevice()
{
    return BwAudioDevicePrivate::GetMainDeviceSlot().get();
}

FAudioDevice::FAudioDevice() : Mixer(MakeUnique<FAudioMixer>()) {}

FAudioDevice::~FAudioDevice()
{
    // Runs before the members are destroyed, so the audio thread is gone before the mixer it
    // renders from.
    Close();
}

bool FAudioDevice::Open(FString& OutError)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        OutError = SDL_GetError();
        return false;
    }
    SDL_AudioSpec Wanted = {};
    Wanted.freq = FAudioMixer::SampleRate;
    Wanted.format = AUDIO_S16SYS;
    Wanted.channels = FAudioMixer::NumChannels;
    Wanted.samples = BlockFrames;
    Wanted.callback = &BwAudioDevicePrivate::FillAudio;
    // A raw pointer: the mixer must outlive the open SDL device.
    Wanted.userdata = Mixer.get();
    SDL_AudioSpec Obtained = {};
    // No changes allowed: SDL converts to whatever the hardware takes, so the mixer always makes this format.
    DeviceId = SDL_OpenAudioDevice(nullptr, 0, &Wanted, &Obtained, 0);
    if (DeviceId == 0)
    {
        OutError = SDL_GetError();
        // Balances the SDL_InitSubSystem above, since Close skips a device whose id is 0.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens devices paused; callbacks with the mix start from here.
    SDL_PauseAudioDevice(DeviceId, 0);
    UE_LOG(LogAudio, Log, "Sound plays through SDL's %s driver at %d Hz.", SDL_GetCurrentAudioDriver(),
           FAudioMixer::SampleRate);
    return true;
}

void FAudioDevice::Close()
{
    if (DeviceId == 0)
    {
        return;
    }
    SDL_CloseAudioDevice(DeviceId);
    // Makes a second Close a no-op. StopMainDevice closes and the destructor closes again, and SDL
    // counts subsystem users, so quitting twice would upset the count.
    DeviceId = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void FAudioDevice::SetTransientMasterVolume(const float Volume)
{
    Mixer->SetMasterVolume(Volume);
}

float FAudioDevice::GetTransientMasterVolume() const
{
    return Mixer->GetMasterVolume();
}

void FAudioDevice::Update()
{
    // Components told here may start new sounds: those are added at the end and looked at next time.
    for (size_t Index = 0; Index < ActiveSounds.size(); ++Index)
    {
        FActiveSound& Sound = *ActiveSounds[Index];
        if (Sound.bDone)
        {
            continue;
        }
        // Acquire pairs with the mixer's release store, so whatever the audio thread did with the
        // voice is finished before the entry lets go of its wave.
        if (Sound.Status->bReleased.load(std::memory_order_acquire))
        {
            Sound.bDone = true;
            UAudioComponent* const Component = Sound.Component.Get();
            if (!Sound.bStopping && Component)
            {
                Component->OnSoundEnded(Sound.Id);
            }
            continue;
        }
        // Nothing is left to follow, but the entry stays, holding its wave, until the voice is
        // released.
        if (Sound.bStopping)
        {
            continue;
        }
        // The strong pointer keeps the object in memory, yet it may have been marked as destroyed
        // meanwhile.
        if (!IsValid(Sound.Component.Get()))
        {
            StopSound(Sound.Id);
            continue;
        }
        FollowWorld(Sound);
        const float ClassVolume = Sound.Sound ? Sound.Sound->GetSoundClassVolume() : 1.0f;
        // FollowWorld may just have stopped the sound, which also resets its Component, so
        // bStopping is checked again.
        if (!Sound.bStopping && ClassVolume != Sound.ClassVolume)
        {
            Sound.ClassVolume = ClassVolume;
            Mixer->SetVoiceGain(Sound.Id, GetGain(Sound));
        }
    }
    // Entries are erased only after the loop, which keeps its indices valid.
    std::erase_if(ActiveSounds, [](const TUniquePtr<FActiveSound>& Sound) { return Sound->bDone; });
}

void FAudioDevice::FollowWorld(FActiveSound& Sound)
{
    UAudioComponent& Component = *Sound.Component;
    UWorld* const World = Component.GetSoundWorld();
    if (!Component.bPersistAcrossLevelTransition && (!World || World->IsTearingDown()))
    {
        // Goes through the component rather than StopSound, so that its own number is cleared and
        // bAutoDestroy is honoured. The call comes back into StopSound, which marks this entry.
        Component.Stop();
        return;
    }
    // No world counts as not paused: a persisting sound that was paused with its old world resumes
    // once that world is gone.
    const bool bPause = !Component.bIsUISound && World && World->IsPaused();
    if (bPause != Sound.bPaused)
    {
        Sound.bPaused = bPause;
        Mixer->SetVoicePaused(Sound.Id, bPause);
    }
}

float FAudioDevice::GetGain(const FActiveSound& Sound) const
{
    // The component is null once the sound is stopped, and then counts as 1. A multiplier of 0.5
    // with a class volume of 0.8 gives 0.4; fades and the master volume are multiplied in by the
    // mixer.
    const UAudioComponent* const Component = Sound.Component.Get();
    return (Component ? Component->VolumeMultiplier : 1.0f) * Sound.ClassVolume;
}

FAudioDevice::FActiveSound* FAudioDevice::FindSound(const uint32 SoundId)
{
    // Stopping sounds are found as well, so callers check bStopping themselves.
    for (const TUniquePtr<FActiveSound>& Sound : ActiveSounds)
    {
        if (Sound->Id == SoundId && !Sound->bDone)
        {
            return Sound.get();
        }
    }
    return nullptr;
}

uint32 FAudioDevice::StartSound(UAudioComponent& Component, const float StartTime, const float FadeInSeconds,
                                const float FadeLevel)
{
    // A null sound, or one that is no wave, ends here with 0.
    USoundWave* const Wave = Cast<USoundWave>(Component.Sound.Get());
    if (!Wave)
    {
        return 0;
    }
    // A stopped sound makes room at once: the mixer takes its stop before the new start.
    const int32 Playing = static_cast<int32>(std::count_if(ActiveSounds.begin(), ActiveSounds.end(),
                                                           [](const TUniquePtr<FActiveSound>& Sound)
                                                           { return !Sound->bDone && !Sound->bStopping; }));
    if (Playing >= MaxSounds)
    {
        UE_LOG(LogAudio, Warning, "%s doesn't play: %d sounds play already.", *Wave->GetName(), MaxSounds);
        return 0;
    }
    FMixerVoiceStart Start;
    Start.VoiceId = NextSoundId;
    if (USoundWaveProcedural* const Procedural = Cast<USoundWaveProcedural>(Wave))
    {
        // A raw pointer that the audio thread will read from; the entry's Sound keeps the wave
        // alive until the voice is released.
        Start.Procedural = Procedural;
        Start.NumChannels = Wave->GetNumChannels();
        Start.SampleRate = Wave->GetSampleRate();
    }
    else
    {
        Start.Pcm = Wave->GetPcm();
        Start.bLooping = Wave->bLooping;
        Start.StartSeconds = StartTime;
    }
    TUniquePtr<FActiveSound> Sound = MakeUnique<FActiveSound>();
    Sound->Id = NextSoundId;
    Sound->Component.Reset(&Component);
    Sound->Sound.Reset(Wave);
    Sound->ClassVolume = Wave->GetSoundClassVolume();
    UWorld* const World = Component.GetSoundWorld();
    // Worked out before the voice starts: a sound begun in a paused world would otherwise be heard
    // until the next Update.
    Sound->bPaused = !Component.bIsUISound && World && World->IsPaused();
    // GetGain reads the entry's Component and ClassVolume, so both must be set by now.
    Start.Gain = GetGain(*Sound);
    Start.Pitch = Component.PitchMultiplier;
    Start.FadeInSeconds = FadeInSeconds;
    Start.FadeLevel = FadeLevel;
    Start.bPaused = Sound->bPaused;
    Sound->Status = Mixer->StartVoice(Start);
    // The mixer hands back an already released status when it can make no voice. The entry is
    // dropped here and the number stays free for the next sound.
    if (Sound->Status->bReleased.load(std::memory_order_acquire))
    {
        UE_LOG(LogAudio, Verbose, "%s doesn't play: it has no samples.", *Wave->GetName());
        return 0;
    }
    // 0 means no sound.
    NextSoundId = NextSoundId == UINT32_MAX ? 1 : NextSoundId + 1;
    ActiveSounds.push_back(std::move(Sound));
    // The number copied into Start earlier; NextSoundId has moved on already.
    return Start.VoiceId;
}

void FAudioDevice::StopSound(const uint32 SoundId)
{
    FActiveSound* const Sound = FindSound(SoundId);
    if (!Sound || Sound->bStopping)
    {
        return;
    }
    Sound->bStopping = true;
    // Lets the component be freed at once and keeps Update from telling it of an end it asked for.
    // Sound stays held, because the voice may still be playing.
    Sound->Component.Reset();
    Mixer->StopVoice(SoundId);
}

void FAudioDevice::FadeSound(const uint32 SoundId, const float Level, const float Seconds, const bool bStopAtEnd)
{
    const FActiveSound* const Sound = FindSound(SoundId);
    if (Sound && !Sound->bStopping)
    {
        // A fade that stops at its end doesn't set bStopping: the sound still counts towards
        // MaxSounds, and its component hears of the end through OnSoundEnded.
        Mixer->FadeVoice(SoundId, Level, Seconds, bStopAtEnd);
    }
}

void FAudioDevice::UpdateSoundLevels(const uint32 SoundId)
{
    const FActiveSound* const Sound = FindSound(SoundId);
    if (Sound && !Sound->bStopping && Sound->Component)
    {
        // Both values are sent whichever changed; the mixer simply sets the other one again.
        Mixer->SetVoiceGain(SoundId, GetGain(*Sound));
        Mixer->SetVoicePitch(SoundId, Sound->Component->PitchMultiplier);
    }
}
