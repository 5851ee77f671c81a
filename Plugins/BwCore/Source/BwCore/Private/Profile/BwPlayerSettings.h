#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"
#include "Text/Name.h"
#include "UObject/ObjectMacros.h"

#include "BwPlayerSettings.generated.h"

// The player's own choices: damage numbers, volumes, effects at high game speed, AI chatter, lessons,
// interface and text size, colours and contrast, key bindings, muted sounds and benched towers. A speed cap
// of 0 means no cap.
//
// One value lives for the whole process: Get() reads it from the player's settings file (section
// "BwCore.Settings", each field under its name without a leading "b", plus "SettingsVersion" and one
// "Key.<action>" per bindable action) the first time it is called once the config system exists, clamps what it
// reads into the ranges below, then lets the command line's one-run switches adjust it ("BwMute",
// "BwTextScale=" and the like). Callers change fields directly and then call Save. Game thread only.
USTRUCT()
struct FBwPlayerSettings
{
    GENERATED_BODY()

    // The format of the section that Save writes.
    static constexpr int32 SettingsVersion = 2;

    // The process-wide settings; cheap after the first call.
    static FBwPlayerSettings& Get();
    // Tutor lessons are on and the AI teammates aren't kept quiet.
    bool WantsTutorLessons() const { return bTutorLessons && AIChatter != EBwAIChatter::Quiet; }
    bool ShowsTutorLessons() const { return WantsTutorLessons(); }
    // Field notes follow the lessons switch alone: a quiet crew still lets the tutor's own notes show.
    bool ShowsFieldNotes() const { return bTutorLessons; }
    // Writes every field to the section and flushes the file, then applies. A value that a one-run switch set
    // is written as the file had it, unless it was changed since: a switch lasts for its run only.
    void Save();
    // Pushes what takes effect at once (interface scale, volumes, muted sounds, tower bases) to the running
    // game, through the appliers the parts that own them install (FBwSettingsHooks).
    void Apply() const;
    // Forgets what was read, so that the next Get reads the file and the command line again (for tests).
    static void Unload();

    UPROPERTY(EditAnywhere, BlueprintReadWrite, meta = (ClampMin = "0", ClampMax = "2"))
    EBwDamageNumbersMode DamageNumbers = EBwDamageNumbersMode::On;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bOnlyMyDamageNumbers = false;
    UPROPERTY(EditAnywhere, BlueprintReadWrite, meta = (ClampMin = "0", ClampMax = "1")) float MasterVolume = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadWrite, meta = (ClampMin = "0", ClampMax = "1")) float MusicVolume = 0.5f;
    UPROPERTY(EditAnywhere, BlueprintReadWrite, meta = (ClampMin = "0", ClampMax = "1")) float EffectsVolume = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadWrite, meta = (ClampMin = "0", ClampMax = "1")) float AIVoiceVolume = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadWrite, meta = (ClampMin = "0", ClampMax = "2"))
    EBwEffectsDetail EffectsDetail = EBwEffectsDetail::Full;
    // A cap of 0 or less reads as 0: no cap.
    UPROPERTY(EditAnywhere, BlueprintReadWrite, meta = (ClampMin = "0.1", ClampMax = "100", ZeroIsNoCap = "true"))
    float EffectsSpeedCap = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadWrite, meta = (ClampMin = "0", ClampMax = "2"))
    EBwAIChatter AIChatter = EBwAIChatter::Normal;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bTutorLessons = true;
    // Details on the upgrade and merge card.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bChangeDetails = false;
    UPROPERTY(EditAnywhere, BlueprintReadWrite, meta = (ClampMin = "0", ClampMax = "2")) int32 TowerView = 0;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bExtraInfo = false;
    UPROPERTY(EditAnywhere, BlueprintReadWrite, meta = (ClampMin = "0.1", ClampMax = "100", ZeroIsNoCap = "true"))
    float SoundSpeedCap = 0.0f;
    UPROPERTY(EditAnywhere, BlueprintReadWrite, meta = (ClampMin = "0.75", ClampMax = "1.5"))
    float InterfaceScale = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bColourBlindColours = false;
    UPROPERTY(EditAnywhere, BlueprintReadWrite, meta = (ClampMin = "1", ClampMax = "2")) float TextScale = 1.0f;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bCalmFlashes = false;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bHighContrast = false;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bStatusSymbols = true;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bTowerPads = true;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bBossCrowns = true;
    // Action name to the name of the key bound to it.
    UPROPERTY(EditAnywhere, BlueprintReadWrite) TMap<FName, FName> KeyBindings;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) TSet<FName> MutedSounds;
    UPROPERTY(EditAnywhere, BlueprintReadWrite) TSet<FName> BenchedTowers;
};

// What the settings store reads and pushes outside itself: the parts that own these install them at start-up.
struct FBwSettingsHooks
{
    // The bindable actions, in the key-binding list's order; none are read or written without it.
    TFunction<TArray<FName>()> BindableActions;
    // Whether a key, by its name, may be bound to an action; without it every binding read is dropped.
    TFunction<bool(FName)> IsBindableKey;
    // Each pushes the settings that take effect at once to its part of the running game.
    TArray<TFunction<void(const FBwPlayerSettings&)>> Appliers;
};

FBwSettingsHooks& BwSettingsHooks();

// The set of names a stored text names: split at ",", each piece trimmed, empty pieces dropped; equal names
// (ignoring case) are one. The stored form is BwSortedNameList's.
TSet<FName> BwReadNameList(const FString& Text);
