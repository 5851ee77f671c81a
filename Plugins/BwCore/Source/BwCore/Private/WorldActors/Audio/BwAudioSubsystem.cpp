/*
 * Plays the active theme's sounds. PlaySound takes a key and PlaySlotSound an asset; both check
 * what is muted and pass on to StartSound, which asks the focus limiter, sets volume and pitch and
 * chooses how to play. Decoded sounds go through PlaySoundAsset, which plays a copy and has
 * non-looping ones stopped by the clock. The set of switched-off assets is rebuilt on start and on
 * every theme change, as it depends on both the player's settings and the theme.
 */
#include "WorldActors/Audio/BwAudioSubsystem.h"

#include "BwLog.h"
#include "Components/AudioComponent.h"
#include "Containers/Ticker.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "HAL/PlatformTime.h"
#include "Kismet/AudioStatics.h"
#include "Profile/BwPlayerSettings.h"
#include "Profile/BwSortedNameList.h"
#include "Sound/SoundBase.h"
#include "Theme/BwRuntimeSoundWave.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"
#include "UObject/SoftObjectPtr.h"
#include "WorldActors/Audio/BwSoundSources.h"
#include "WorldActors/BwBatchRun.h"

namespace BwAudioSubsystemPrivate
{
// Pitches are drawn from [PitchLow, PitchLow + PitchSpread).
constexpr float PitchLow = 0.95f;
constexpr float PitchSpread = 0.1f;
// A stop scheduled for a decoded sound waits this much past its clip.
constexpr float StopMargin = 0.1f;
// A looping preview is cut off after this long.
constexpr float LoopingPreviewSeconds = 3.0f;
// Keeps the division by pitch in PlaySoundAsset away from zero.
constexpr float MinPitchForStop = 0.01f;

// Keys of interface and game events are never thinned at high game speed.
bool FollowsGameSpeed(const FName Key)
{
    const FString Text = Key.ToString();
    return !Text.StartsWith("Interface.", ESearchCase::IgnoreCase) &&
           !Text.StartsWith("Game.", ESearchCase::IgnoreCase);
}

FString NameOf(const UObject* Object)
{
    return Object ? Object->GetName() : FString("None");
}
} // namespace BwAudioSubsystemPrivate

int32 UBwAudioSubsystem::MakePitchSeed()
{
    // The low 32 bits of the cycle counter, so the pitches usually differ from run to run.
    return static_cast<int32>(static_cast<uint32>(FPlatformTime::Cycles64() & 0xFFFFFFFFull));
}

// Callers must expect null: on a dedicated server and in a batch run there is no audio even though
// the world exists. GetForGameInstance does not make these two tests.
UBwAudioSubsystem* UBwAudioSubsystem::Get(const UObject* WorldContextObject)
{
    const UWorld* const World = WorldContextObject ? GetWorldFromContextObject(WorldContextObject) : nullptr;
    if (!World || World->GetNetMode() == NM_DedicatedServer || BwIsBatchRun())
    {
        return nullptr;
    }
    return GetForGameInstance(World->GetGameInstance());
}

UBwAudioSubsystem* UBwAudioSubsystem::GetForGameInstance(const UGameInstance* const GameInstance)
{
    return UGameInstance::GetSubsystem<UBwAudioSubsystem>(GameInstance);
}

void UBwAudioSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    Super::Initialize(Collection);
    // InitializeDependency brings the theme subsystem up first, so it is ready when
    // ApplySoundSwitches asks for the active theme.
    if (UBwThemeSubsystem* const Themes = Collection.InitializeDependency<UBwThemeSubsystem>())
    {
        Themes->OnThemeChanged.AddDynamic(this, &UBwAudioSubsystem::HandleThemeChanged);
    }
    ApplySoundSwitches();
}

void UBwAudioSubsystem::Deinitialize()
{
    // Looked up again and tested, because the theme subsystem may no longer be there at shutdown.
    if (UBwThemeSubsystem* const Themes =
            GetGameInstance() ? GetGameInstance()->GetSubsystem<UBwThemeSubsystem>() : nullptr)
    {
        Themes->OnThemeChanged.RemoveDynamic(this, &UBwAudioSubsystem::HandleThemeChanged);
    }
    if (Music)
    {
        Music->Stop();
        Music = nullptr;
    }
    Super::Deinitialize();
}

void UBwAudioSubsystem::HandleThemeChanged(UBwThemeDataAsset* /*NewTheme*/)
{
    // The switched-off set holds the old theme's assets and must be rebuilt. The current track and
    // the kept positions belong to the old theme as well, so both are cleared before PlayMusic is
    // called.
    ApplySoundSwitches();
    CurrentMusic = NAME_None;
    MusicPositions.clear();
    PlayMusic();
}

float UBwAudioSubsystem::GetEffectVolume(const FBwTowerVolume& TowerVolume) const
{
    // The master volume is the device's as a whole, not each sound's.
    return BwSoundFocusVolume(TowerVolume.Focus) * FBwSoundSources::GetPlayerSettings().EffectsVolume *
           TowerVolume.Volume;
}

float UBwAudioSubsystem::DrawPitch()
{
    using namespace BwAudioSubsystemPrivate;
    return PitchStream.GetFraction() * PitchSpread + PitchLow;
}

UWorld* UBwAudioSubsystem::GetSoundWorld() const
{
    return GetGameInstance() ? GetGameInstance()->GetWorld() : nullptr;
}

void UBwAudioSubsystem::PlaySound(const FName Key, const TOptional<FVector>& Location,
                                  const FBwTowerVolume& TowerVolume)
{
    // The three ways to stay silent differ: a muted tower and a switched-off key are logged, while
    // a key the theme has no sound for returns quietly.
    if (TowerVolume.Volume < BwMinAudibleVolume)
    {
        UE_LOG(LogBwAudio, Verbose, "Held back %s (the tower is muted).", *Key.ToString());
        return;
    }
    if (FBwSoundSources::GetPlayerSettings().MutedSounds.contains(Key))
    {
        UE_LOG(LogBwAudio, Verbose, "Held back %s (switched off).", *Key.ToString());
        return;
    }
    const FSoftObjectPtr* const Reference =
        FBwSoundSources::GetActiveTheme() ? FBwSoundSources::GetThemeSound(Key) : nullptr;
    if (!Reference || Reference->IsNull())
    {
        return;
    }
    // The key decides here whether the sound is thinned at high game speed, since StartSound sees
    // only the asset.
    if (USoundBase* const Sound = BwResolveSoundAsset(*Reference))
    {
        StartSound(Sound, Location, TowerVolume, BwAudioSubsystemPrivate::FollowsGameSpeed(Key));
    }
}

void UBwAudioSubsystem::PlaySlotSound(USoundBase* Sound, const TOptional<FVector>& Location,
                                      const FBwTowerVolume& TowerVolume)
{
    if (!Sound)
    {
        return;
    }
    if (TowerVolume.Volume < BwMinAudibleVolume)
    {
        UE_LOG(LogBwAudio, Verbose, "Held back %s (the tower is muted).", *Sound->GetName());
        return;
    }
    // There is no key at this point, so the switch works by asset: if two slots share one sound,
    // switching either off silences both here.
    if (SwitchedOffSounds.contains(TWeakObjectPtr<USoundBase>(Sound)))
    {
        UE_LOG(LogBwAudio, Verbose, "Held back %s (switched off).", *Sound->GetName());
        return;
    }
    StartSound(Sound, Location, TowerVolume, true);
}

void UBwAudioSubsystem::StartSound(USoundBase* Sound, const TOptional<FVector>& Location,
                                   const FBwTowerVolume& TowerVolume, const bool bFollowsGameSpeed)
{
    using namespace BwAudioSubsystemPrivate;
    // Repeats the volume test because SpawnSlotSound and the two play functions all lead here; the
    // world test is made only at this point for the latter.
    if (!Sound || !GetSoundWorld() || TowerVolume.Volume < BwMinAudibleVolume)
    {
        return;
    }
    // A share of 1 exempts interface and game events from the thinning that applies to the other
    // sounds.
    const float Share = bFollowsGameSpeed ? SoundSpeedShare() : 1.0f;
    // Asked after the other tests, so a muted sound never reaches the limiter.
    if (!FocusSounds(SoundFocus, Sound, FPlatformTime::Seconds(), TowerVolume.Focus, Share))
    {
        UE_LOG(LogBwAudio, Verbose, "Held back %s (too many at once).", *Sound->GetName());
        return;
    }
    UE_LOG(LogBwAudio, Verbose, "Playing %s%s%s.", *Sound->GetName(), Location ? "" : " on screen",
           TowerVolume.Focus == EBwSoundFocus::Selected ? " (the selected tower's)" : "");
    const float Volume = GetEffectVolume(TowerVolume);
    const float Pitch = DrawPitch();
    // Decoded sounds need the copy and the scheduled stop of PlaySoundAsset; other assets go
    // straight to the engine, in the world when there is a location and flat on screen otherwise.
    if (UBwRuntimeSoundWave* const Decoded = Cast<UBwRuntimeSoundWave>(Sound))
    {
        PlaySoundAsset(Decoded, Location, Volume, Pitch);
    }
    else if (Location)
    {
        UAudioStatics::PlaySoundAtLocation(this, Sound, *Location, FRotator::ZeroRotator, Volume, Pitch, 0.0f);
    }
    else
    {
        UAudioStatics::PlaySound2D(this, Sound, Volume, Pitch, 0.0f);
    }
}

// Hands the component to the caller, who can then control the sound. Null does not mean silence: a
// decoded sound is played through StartSound and still returns null.
UAudioComponent* UBwAudioSubsystem::SpawnSlotSound(USoundBase* Sound, const FVector& Location,
                                                   const FBwTowerVolume& TowerVolume)
{
    using namespace BwAudioSubsystemPrivate;
    if (!Sound || !GetSoundWorld() || TowerVolume.Volume < BwMinAudibleVolume ||
        SwitchedOffSounds.contains(TWeakObjectPtr<USoundBase>(Sound)))
    {
        return nullptr;
    }
    if (Cast<UBwRuntimeSoundWave>(Sound))
    {
        StartSound(Sound, Location, TowerVolume, true);
        return nullptr;
    }
    // Decoded sounds have left by now, so each sound asks the limiter once, either here or in
    // StartSound.
    if (!FocusSounds(SoundFocus, Sound, FPlatformTime::Seconds(), TowerVolume.Focus, SoundSpeedShare()))
    {
        return nullptr;
    }
    const float Pitch = DrawPitch();
    const float Volume = GetEffectVolume(TowerVolume);
    return UAudioStatics::SpawnSoundAtLocation(this, Sound, Location, FRotator::ZeroRotator, Volume, Pitch, 0.0f, true);
}

// Makes no mute or focus test and uses the volume as given. StartSound has done those tests before
// it calls; the AI voices call this directly with a volume of their own.
void UBwAudioSubsystem::PlaySoundAsset(UBwRuntimeSoundWave* Sound, const TOptional<FVector>& Location,
                                       const float Volume, const float Pitch)
{
    using namespace BwAudioSubsystemPrivate;
    if (!Sound)
    {
        return;
    }
    // Each play gets its own copy, so overlapping plays of one sound do not share a wave object.
    UBwRuntimeSoundWave* const Copy = Sound->CopyForPlay();
    UAudioComponent* const Component =
        Location ? UAudioStatics::SpawnSoundAtLocation(this, Copy, *Location, FRotator::ZeroRotator, Volume, Pitch,
                                                       0.0f, true)
                 : UAudioStatics::SpawnSound2D(this, Copy, Volume, Pitch, 0.0f, false, true);
    // A looping copy gets no stop and runs on.
    if (Component && !Copy->bLoop)
    {
        // A lower pitch plays longer: a clip of 2 seconds at pitch 0.8 takes 2.5 seconds and is
        // stopped after 2.6.
        ScheduleSoundStop(Component, BwSoundDuration(*Copy) / std::max(Pitch, MinPitchForStop) + StopMargin);
    }
}

void UBwAudioSubsystem::ScheduleSoundStop(UAudioComponent* Component, const float Seconds)
{
    // The ticker's own delay counts frame steps, which a fixed time step runs faster than the sound plays:
    // the stop waits for the clock instead.
    const TWeakObjectPtr<UAudioComponent> Weak(Component);
    const double StopAt = FPlatformTime::Seconds() + Seconds;
    // With a delay of 0 the callback runs on every tick; returning true keeps it and false removes
    // it. It captures a weak pointer and the end time but not this subsystem, so it can outlive
    // both the component and the subsystem, and it removes itself once the component is gone.
    FTSTicker::GetCoreTicker().AddTicker("BwSoundStop", 0.0f,
                                         [Weak, StopAt](float)
                                         {
                                             UAudioComponent* const Playing = Weak.Get();
                                             if (Playing && FPlatformTime::Seconds() < StopAt)
                                             {
                                                 return true;
                                             }
                                             if (Playing)
                                             {
                                                 Playing->Stop();
                                             }
                                             return false;
                                         });
}

// Skips the mute tests and the limiter, so a sound that is switched off can still be heard as a
// preview.
void UBwAudioSubsystem::PreviewSound(const FBwSwitchableSound& SwitchableSound)
{
    using namespace BwAudioSubsystemPrivate;
    // Only one preview plays at a time. The previous one stops even when the new slot turns out to
    // have no sound.
    if (UAudioComponent* const Previous = PreviewComponent.Get())
    {
        Previous->Stop();
    }
    const FSoftObjectPtr* const Reference =
        FBwSoundSources::GetActiveTheme() ? FBwSoundSources::GetSoundSlot(SwitchableSound.SlotPath) : nullptr;
    USoundBase* const Sound = Reference && !Reference->IsNull() ? BwResolveSoundAsset(*Reference) : nullptr;
    if (!Sound || !GetSoundWorld())
    {
        return;
    }
    UBwRuntimeSoundWave* const Decoded = Cast<UBwRuntimeSoundWave>(Sound);
    // Decoded sounds are played as a copy here too, while other assets are played directly.
    USoundBase* const Played = Decoded ? Decoded->CopyForPlay() : Sound;
    UAudioComponent* const Component = UAudioStatics::SpawnSound2D(
        this, Played, FBwSoundSources::GetPlayerSettings().EffectsVolume, 1.0f, 0.0f, false, true);
    PreviewComponent = Component;
    UE_LOG(LogBwAudio, Log, "Preview of %s: %s.", *SwitchableSound.Key.ToString(), *Sound->GetName());
    if (!Component)
    {
        return;
    }
    // A loop would never end by itself, so it is cut off. A decoded clip is stopped after its
    // length, undivided because previews play at pitch 1. Any other sound that does not loop gets
    // no scheduled stop.
    const bool bLoops = Decoded ? Decoded->bLoop : Sound->IsLooping();
    if (bLoops)
    {
        ScheduleSoundStop(Component, LoopingPreviewSeconds);
    }
    else if (Decoded)
    {
        ScheduleSoundStop(Component, BwSoundDuration(*Decoded) + StopMargin);
    }
}

void UBwAudioSubsystem::ApplySoundSwitches()
{
    // Cleared before the early return, so that with nothing muted or no theme the old entries do
    // not linger.
    SwitchedOffSounds.clear();
    const TSet<FName>& Muted = FBwSoundSources::GetPlayerSettings().MutedSounds;
    const UObject* const Theme = FBwSoundSources::GetActiveTheme();
    if (Muted.empty() || !Theme)
    {
        return;
    }
    for (const FBwSwitchableSound& Switchable : FBwSoundSources::GetSwitchableSounds())
    {
        // Keyed sounds need no entry: PlaySound looks at their keys.
        if (Switchable.SlotPath.StartsWith("Sounds[", ESearchCase::CaseSensitive) || !Muted.contains(Switchable.Key))
        {
            continue;
        }
        const FSoftObjectPtr* const Reference = FBwSoundSources::GetSoundSlot(Switchable.SlotPath);
        if (USoundBase* const Sound = Reference ? BwResolveSoundAsset(*Reference) : nullptr)
        {
            // Held weakly, so this set does not keep a theme's assets loaded.
            SwitchedOffSounds.insert(TWeakObjectPtr<USoundBase>(Sound));
        }
    }
    UE_LOG(LogBwAudio, Log, "Switched off: %s (%d of them towers', enemies' or the summons' sounds in %s).",
           *BwSortedNameList(Muted), static_cast<int32>(SwitchedOffSounds.size()),
           *BwAudioSubsystemPrivate::NameOf(Theme));
}

UBwAudioSubsystem* BwFindRunningAudioSubsystem()
{
    if (!GEngine)
    {
        return nullptr;
    }
    for (const TUniquePtr<FWorldContext>& Context : GEngine->GetWorldContexts())
    {
        // Editor and preview worlds are passed over; only a running game or a play-in-editor
        // session counts.
        const bool bGameWorld = Context->WorldType == EWorldType::Game || Context->WorldType == EWorldType::PIE;
        if (bGameWorld && Context->World())
        {
            // Get returns null for a dedicated server's world, so the search moves on to the next
            // one, such as a client's in the same editor process.
            if (UBwAudioSubsystem* const Audio = UBwAudioSubsystem::Get(Context->World()))
            {
                return Audio;
            }
        }
    }
    return nullptr;
}

void BwPlayInterfaceSound(const FName Key)
{
    if (UBwAudioSubsystem* const Audio = BwFindRunningAudioSubsystem())
    {
        // Without a location the sound plays on screen, and the default volume ties it to no
        // tower.
        Audio->PlaySound(Key, TOptional<FVector>(), FBwTowerVolume());
    }
}
