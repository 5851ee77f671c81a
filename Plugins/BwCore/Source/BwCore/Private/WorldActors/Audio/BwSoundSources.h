#pragma once

#include "Containers/Containers.h"
#include "Text/Name.h"
#include "Text/String.h"

class FSoftObjectPtr;
class UObject;
struct FBwPlayerSettings;

// One sound a player can switch off or preview: the key stored in the settings' MutedSounds, the theme slot
// path of its sound ("Sounds[Combat.Crit]", "TowerVisuals[SingleTarget].FireSound"), and the group and name the
// settings screen lists it under ("Towers", "Marksman: firing").
struct FBwSwitchableSound
{
    FName Key;
    FString SlotPath;
    FString Category;
    FString Label;
};

// What the audio subsystem reads of the rest of the game: the active theme's sounds, the list of sounds a
// player can switch off and the player's settings. Their owners (the theme subsystem, the settings store)
// install these at start-up; until one does, no theme is active (so no keyed sound or music plays), nothing
// can be switched off and the settings are their defaults. Game thread only.
struct FBwSoundSources
{
    // The active theme asset (its name goes into log lines); null when none is active.
    TFunction<const UObject*()> ActiveTheme;
    // The active theme's Sounds entry for a key; null when the theme lacks it.
    TFunction<const FSoftObjectPtr*(FName Key)> FindThemeSound;
    // The active theme's sound for a slot path (the theme's FindSoundSlot); null when it names nothing.
    TFunction<const FSoftObjectPtr*(const FString& SlotPath)> FindSoundSlot;
    // Every sound a player can switch off (BwSwitchableSounds), in the registry's order.
    TFunction<const TArray<FBwSwitchableSound>&()> SwitchableSounds;
    // The process-wide player settings (FBwPlayerSettings::Get).
    TFunction<const FBwPlayerSettings&()> PlayerSettings;

    // The sources installed now.
    static FBwSoundSources& Get();

    // Each answer, or what it is while nothing is installed.
    static const UObject* GetActiveTheme();
    static const FSoftObjectPtr* GetThemeSound(FName Key);
    static const FSoftObjectPtr* GetSoundSlot(const FString& SlotPath);
    static const TArray<FBwSwitchableSound>& GetSwitchableSounds();
    static const FBwPlayerSettings& GetPlayerSettings();
};
