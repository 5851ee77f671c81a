#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"

class FAudioMixer;
class UAudioComponent;
struct FMixerVoiceStatus;

// The process's sound output: SDL's audio device, opened at 48 kHz 16-bit stereo, whose audio thread pulls
// each block from the mixer, and the game thread's record of the sounds that play. SDL_AUDIODRIVER chooses
// the driver ("dummy" plays into nothing, "disk" writes the mix to SDL_DISKAUDIOFILE). Without a device (a
// -nullrhi run, a machine without sound, a driver that won't open) nothing plays and nothing is mixed: audio
// components stay silent and the sound helpers make none.
class FAudioDevice
{
public:
    // Sounds playing at once; a sound started beyond this is refused with a warning.
    static constexpr int32 MaxSounds = 128;
    // Frames of one block the audio thread asks for: about 11 ms.
    static constexpr int32 BlockFrames = 512;

    // Opens the main device, and keeps it up to date once a frame from the core ticker. False, with the
    // reason logged, when no device opens; true when it is open already.
    static bool StartMainDevice();
    // Closes it: every sound stops, and the audio thread has ended when this returns.
    static void StopMainDevice();
    // Null while there is none.
    static FAudioDevice* GetMainAudioDevice();

    ~FAudioDevice();
    FAudioDevice(const FAudioDevice&) = delete;
    FAudioDevice& operator=(const FAudioDevice&) = delete;

    // Scales everything heard (the player's master volume); 0 mutes the game. Takes effect within a block.
    void SetTransientMasterVolume(float Volume);
    float GetTransientMasterVolume() const;

    // Once a frame on the game thread: ends the sounds whose voices ended (their components learn it, and
    // those that destroy themselves when done go), stops sounds whose world has ended unless they persist
    // across level transitions, pauses and resumes sounds with their world (interface sounds play on), and
    // passes on changed sound-class volumes.
    void Update();
    // Sounds started and not yet let go of by the audio thread.
    int32 GetNumActiveSounds() const { return static_cast<int32>(ActiveSounds.size()); }

private:
    friend class UAudioComponent;

    struct FActiveSound;

    FAudioDevice();
    bool Open(FString& OutError);
    void Close();

    // The audio component's side: each returns at once, whatever the audio thread is doing.
    // Starts the component's sound with its volume and pitch; 0 when it can't be played.
    uint32 StartSound(UAudioComponent& Component, float StartTime, float FadeInSeconds, float FadeLevel);
    void StopSound(uint32 SoundId);
    void FadeSound(uint32 SoundId, float Level, float Seconds, bool bStopAtEnd);
    // The component's volume or pitch changed.
    void UpdateSoundLevels(uint32 SoundId);

    FActiveSound* FindSound(uint32 SoundId);
    // Stops a sound whose world has ended, and pauses or resumes it with its world.
    void FollowWorld(FActiveSound& Sound);
    float GetGain(const FActiveSound& Sound) const;

    TUniquePtr<FAudioMixer> Mixer;
    uint32 DeviceId = 0;
    uint32 NextSoundId = 1;
    TArray<TUniquePtr<FActiveSound>> ActiveSounds;
};
