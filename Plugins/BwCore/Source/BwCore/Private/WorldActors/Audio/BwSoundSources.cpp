/*
 * Keeps one record of hooks for the whole process and answers through it. Each accessor tests just
 * its own hook, so the hooks can be installed singly and in any order.
 */
#include "WorldActors/Audio/BwSoundSources.h"

#include "Profile/BwPlayerSettings.h"
#include "UObject/SoftObjectPtr.h"

FBwSoundSources& FBwSoundSources::Get()
{
    static FBwSoundSources Sources;
    return Sources;
}

const UObject* FBwSoundSources::GetActiveTheme()
{
    return Get().ActiveTheme ? Get().ActiveTheme() : nullptr;
}

const FSoftObjectPtr* FBwSoundSources::GetThemeSound(const FName Key)
{
    return Get().FindThemeSound ? Get().FindThemeSound(Key) : nullptr;
}

const FSoftObjectPtr* FBwSoundSources::GetSoundSlot(const FString& SlotPath)
{
    return Get().FindSoundSlot ? Get().FindSoundSlot(SlotPath) : nullptr;
}

const TArray<FBwSwitchableSound>& FBwSoundSources::GetSwitchableSounds()
{
    // Handed out by reference, so the empty list has to outlive the call; a plain local would
    // dangle.
    static const TArray<FBwSwitchableSound> None;
    return Get().SwitchableSounds ? Get().SwitchableSounds() : None;
}

const FBwPlayerSettings& FBwSoundSources::GetPlayerSettings()
{
    static const FBwPlayerSettings Defaults;
    return Get().PlayerSettings ? Get().PlayerSettings() : Defaults;
}
