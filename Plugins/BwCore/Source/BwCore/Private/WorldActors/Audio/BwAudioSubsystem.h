#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/RandomStream.h"
#include "Math/Vector.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "Text/Name.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"
#include "UObject/WeakObjectPtr.h"
#include "WorldActors/Audio/BwSoundFocus.h"
#include "WorldActors/Audio/BwTowerVolume.h"

#include "BwAudioSubsystem.generated.h"

class UAudioComponent;
class UBwThemeDataAsset;
class UBwRuntimeSoundWave;
class USoundBase;
class UWorld;
struct FBwSwitchableSound;

// The game's one way to sound, for the whole process: interface and game-event sounds by key ("Interface.Click",
// "Combat.Crit"), the towers', enemies' and summons' own sounds, the game's decoded sounds, previews and the
// music. It looks the sound up in the active theme, honours what the player switched off and each tower's
// volume, asks the hold-back rules whether the sound may start at all, picks volume and pitch and hands it to
// the engine. Game thread only.
UCLASS()
class UBwAudioSubsystem : public UGameInstanceSubsystem
{
    GENERATED_BODY()
public:
    // The audio subsystem of the object's game instance; null for a null object, one without a world or
    // game instance, a dedicated server, or while a batch run has cosmetics off. Callers do nothing on null.
    static UBwAudioSubsystem* Get(const UObject* WorldContextObject);
    // The game instance's own audio subsystem, null for none: a plain lookup, without Get's tests.
    static UBwAudioSubsystem* GetForGameInstance(const UGameInstance* GameInstance);

    // Builds the switched-off sounds.
    void Initialize(FSubsystemCollectionBase& Collection) override;
    // Stops the music.
    void Deinitialize() override;
    // The theme changed: the switched-off sounds are found again, every remembered music position is
    // forgotten, and the music asked for restarts from its beginning in the new theme.
    UFUNCTION() void HandleThemeChanged(UBwThemeDataAsset* NewTheme);

    // Plays the active theme's sound for the key; keys of interface and game events ("Interface.", "Game.")
    // play at any game speed.
    void PlaySound(FName Key, const TOptional<FVector>& Location, const FBwTowerVolume& TowerVolume);
    // Plays a tower's, enemy's or summon's own sound.
    void PlaySlotSound(USoundBase* Sound, const TOptional<FVector>& Location, const FBwTowerVolume& TowerVolume);
    // As PlaySlotSound at a location, giving the component for the caller to stop (a tower's charge sound); null
    // when nothing started, and always for the game's decoded sounds.
    UAudioComponent* SpawnSlotSound(USoundBase* Sound, const FVector& Location, const FBwTowerVolume& TowerVolume);
    // The last step of PlaySound and PlaySlotSound: the hold-back rules, then the start at the focus factor
    // times the effects volume times the source's volume, at a pitch drawn from 0.95 to 1.05.
    void StartSound(USoundBase* Sound, const TOptional<FVector>& Location, const FBwTowerVolume& TowerVolume,
                    bool bFollowsGameSpeed);
    // Plays a copy of a decoded sound, and stops it once its clip has played (it never ends by itself).
    void PlaySoundAsset(UBwRuntimeSoundWave* Sound, const TOptional<FVector>& Location, float Volume, float Pitch);
    // Plays one switchable sound once, for the settings and skills screens (also when it is switched off).
    void PreviewSound(const FBwSwitchableSound& SwitchableSound);
    // Finds again the assets of the towers', enemies' and summons' sounds the player switched off.
    void ApplySoundSwitches();

    // The hold-back rules: true when the sound may start now, and then the start is recorded. Share is the
    // game-speed share in (0, 1], 1 meaning no thinning.
    static bool FocusSounds(FBwSoundFocus& Gate, const USoundBase* Sound, double Now, EBwSoundFocus Focus, float Share);
    // The share of sounds heard at the current game speed under the player's sound speed cap.
    float SoundSpeedShare() const;

    // Plays the music of the key, switching over only when it isn't playing already.
    void SetMusic(FName Key);
    // Switches the music to RequestedMusic: the old track fades out over 1.5 s (its place remembered), the new
    // one fades in over 1.5 s from where it was last left.
    void PlayMusic();
    // The playing music follows the player's music volume.
    void ApplyMusicVolume();

    // Stops the component after that many seconds of wall-clock time (also while paused), if it still exists.
    static void ScheduleSoundStop(UAudioComponent* Component, float Seconds);

    // The music playing now, or null.
    UPROPERTY(Transient) TObjectPtr<UAudioComponent> Music;

    // The hold-back rules' record.
    FBwSoundFocus SoundFocus;
    // The assets of the switched-off towers', enemies' and summons' sounds.
    TSet<TWeakObjectPtr<USoundBase>> SwitchedOffSounds;
    TWeakObjectPtr<UAudioComponent> PreviewComponent;
    // The music key asked for, and the one Music plays (none when nothing plays).
    FName RequestedMusic;
    FName CurrentMusic;
    // Where each music key was left, in seconds into its track.
    TMap<FName, float> MusicPositions;
    // Where in its track Music started, when (high-resolution clock), and the track's length (0 when it is
    // no plain sound wave, whose position is then not kept).
    float MusicStartOffset = 0.0f;
    double MusicStartTime = 0.0;
    float MusicDuration = 0.0f;
    // Pitch variation, seeded from the clock when the subsystem is made.
    FRandomStream PitchStream{MakePitchSeed()};

private:
    static int32 MakePitchSeed();
    // The world sounds play in now; null without one.
    UWorld* GetSoundWorld() const;
    // An effect sound's volume: the focus factor times the player's effects volume times the source's.
    float GetEffectVolume(const FBwTowerVolume& TowerVolume) const;
    // The next pitch from the stream, in [0.95, 1.05).
    float DrawPitch();
};

// The audio subsystem of the first game world that has one; null without such a world (the menus' way in).
UBwAudioSubsystem* BwFindRunningAudioSubsystem();
// The menus' way in: the interface sound of the key through the running game world's audio subsystem, without
// a location, at full volume; nothing without such a world.
void BwPlayInterfaceSound(FName Key);
