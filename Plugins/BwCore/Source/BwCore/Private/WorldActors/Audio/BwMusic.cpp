#include "AudioDevice.h"
#include "BwLog.h"
#include "Components/AudioComponent.h"
#include "Engine/World.h"
#include "HAL/PlatformTime.h"
#include "Kismet/AudioStatics.h"
#include "Profile/BwPlayerSettings.h"
#include "Sound/SoundWave.h"
#include "Theme/BwRuntimeSoundWave.h"
#include "UObject/SoftObjectPtr.h"
#include "WorldActors/Audio/BwAudioSubsystem.h"
#include "WorldActors/Audio/BwSoundSources.h"

#include <cmath>

// The music of the audio subsystem: one track at a time, chosen by a key of the active theme, each key taking
// up where it was last left.
namespace BwMusicPrivate
{
// The old track fades out and the new one in over this long, linearly.
constexpr float FadeSeconds = 1.5f;

// The requested key's track in the active theme, with its name and length (0 for anything but a plain sound
// wave, whose place is then not kept). A decoded track is a fresh copy, with its own read position.
struct FMusicTrack
{
    USoundBase* Sound = nullptr;
    FString Name;
    float Length = 0.0f;
};

FMusicTrack ResolveTrack(const FName Key)
{
    FMusicTrack Track;
    const FSoftObjectPtr* const Reference =
        FBwSoundSources::GetActiveTheme() && !Key.IsNone() ? FBwSoundSources::GetThemeSound(Key) : nullptr;
    USoundBase* const Sound = Reference ? BwResolveSoundAsset(*Reference) : nullptr;
    if (!Sound)
    {
        return Track;
    }
    Track.Name = Sound->GetName();
    if (UBwRuntimeSoundWave* const Decoded = Cast<UBwRuntimeSoundWave>(Sound))
    {
        Track.Sound = Decoded->CopyForPlay();
        return Track;
    }
    Track.Sound = Sound;
    if (const USoundWave* const Wave = Cast<USoundWave>(Sound))
    {
        // The wave's own length: a looping track's engine length is endless, and the place kept must lie in it.
        Track.Length = Wave->Duration;
    }
    return Track;
}
} // namespace BwMusicPrivate

void UBwAudioSubsystem::SetMusic(const FName Key)
{
    if (Key != RequestedMusic || Key != CurrentMusic)
    {
        RequestedMusic = Key;
        PlayMusic();
    }
}

void UBwAudioSubsystem::PlayMusic()
{
    using namespace BwMusicPrivate;
    // Without a device no track can start, and with none playing there is nothing to fade: the track isn't
    // looked up (a decoded one would be copied) only to be dropped, every frame of a headless game.
    if (!Music && !FAudioDevice::GetMainAudioDevice())
    {
        return;
    }
    const FMusicTrack Track = ResolveTrack(RequestedMusic);
    const double Now = FPlatformTime::Seconds();
    if (Music)
    {
        // A theme that lacks the key doesn't silence the music.
        if (!Track.Sound && !RequestedMusic.IsNone())
        {
            return;
        }
        if (!CurrentMusic.IsNone() && MusicDuration > 0.0f)
        {
            MusicPositions[CurrentMusic] =
                static_cast<float>(std::fmod((Now - MusicStartTime) + MusicStartOffset, MusicDuration));
        }
        Music->FadeOut(FadeSeconds, 0.0f);
        Music = nullptr;
        CurrentMusic = NAME_None;
    }
    const UWorld* const World = GetSoundWorld();
    if (!Track.Sound || !World || World->GetNetMode() == NM_DedicatedServer)
    {
        return;
    }
    // Kept across travel: the menu's music plays on into the match until the match asks for another.
    UAudioComponent* const Component = UAudioStatics::CreateSound2D(this, Track.Sound, 1.0f, 1.0f, true, false);
    if (!Component)
    {
        return;
    }
    Music = Component;
    float StartOffset = 0.0f;
    const auto Left = MusicPositions.find(RequestedMusic);
    if (Track.Length > 0.0f && Left != MusicPositions.end())
    {
        StartOffset = Left->second;
    }
    MusicStartOffset = StartOffset;
    MusicStartTime = Now;
    MusicDuration = Track.Length;
    Music->FadeIn(FadeSeconds, FBwSoundSources::GetPlayerSettings().MusicVolume, StartOffset);
    CurrentMusic = RequestedMusic;
    UE_LOG(LogBwAudio, Log, "Music: %s (%s) from %.1f s.", *CurrentMusic.ToString(), *Track.Name, StartOffset);
}

void UBwAudioSubsystem::ApplyMusicVolume()
{
    // The fade level carries the music volume (FadeIn rises to it), so it is what changes: setting the
    // component's volume as well would apply the music volume twice.
    if (Music)
    {
        Music->AdjustVolume(0.0f, FBwSoundSources::GetPlayerSettings().MusicVolume);
    }
}
