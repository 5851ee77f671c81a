/*
 * Connects the audio code's hooks to the theme of the running game. The three theme hooks look the
 * theme up anew on each call, so a theme change needs no second install, while the switchable list
 * is built once; PlayerSettings is not set here. The slot test at the end goes by the caller's own
 * game instance instead of the engine's.
 */
#include "WorldActors/Audio/BwThemeSoundSources.h"

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "Theme/BwSwitchableSounds.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSubsystem.h"
#include "UObject/SoftObjectPtr.h"
#include "WorldActors/Audio/BwSoundSources.h"

namespace BwThemeSoundSourcesPrivate
{
// The theme of the game the process plays: the audio subsystem has no world to ask through.
const UBwThemeDataAsset* GetGameTheme()
{
    const UGameInstance* const Game = GEngine ? GEngine->GetGameInstance() : nullptr;
    const UBwThemeSubsystem* const Themes = Game ? Game->GetSubsystem<UBwThemeSubsystem>() : nullptr;
    return Themes ? Themes->ActiveTheme.Get() : nullptr;
}
} // namespace BwThemeSoundSourcesPrivate

void BwInstallThemeSoundSources()
{
    using namespace BwThemeSoundSourcesPrivate;
    FBwSoundSources& Sources = FBwSoundSources::Get();
    Sources.ActiveTheme = []() -> const UObject* { return GetGameTheme(); };
    Sources.FindThemeSound = [](const FName Key) -> const FSoftObjectPtr*
    {
        const UBwThemeDataAsset* const Theme = GetGameTheme();
        if (!Theme)
        {
            return nullptr;
        }
        const auto Found = Theme->Sounds.find(Key);
        // Points into the theme's own map, so the result holds only as long as that entry does.
        return Found != Theme->Sounds.end() ? &Found->second : nullptr;
    };
    Sources.FindSoundSlot = [](const FString& SlotPath) -> const FSoftObjectPtr*
    {
        const UBwThemeDataAsset* const Theme = GetGameTheme();
        return Theme ? Theme->FindSoundSlot(SlotPath) : nullptr;
    };
    Sources.SwitchableSounds = []() -> const TArray<FBwSwitchableSound>&
    {
        // Filled on the first call and kept, because the hook returns a reference; later calls
        // don't read the registry again.
        static const TArray<FBwSwitchableSound> Switchable = []
        {
            TArray<FBwSwitchableSound> Made;
            for (const FBwThemeSlot& Slot : BwSwitchableSounds())
            {
                Made.push_back(FBwSwitchableSound{FName(Slot.Id), Slot.Target, Slot.Category, Slot.Name});
            }
            return Made;
        }();
        return Switchable;
    };
}

bool BwThemeHasSlotSound(const UObject* const WorldContextObject, const FBwSwitchableSound& Sound)
{
    const UGameInstanceSubsystem* const Subsystem = Cast<UGameInstanceSubsystem>(WorldContextObject);
    // A game instance subsystem names its game instance directly; any other object, or null, goes
    // through the context lookup.
    const UGameInstance* const Game =
        Subsystem ? Subsystem->GetGameInstance() : GetGameInstanceFromContextObject(WorldContextObject);
    const UBwThemeSubsystem* const Themes = Game ? Game->GetSubsystem<UBwThemeSubsystem>() : nullptr;
    const UBwThemeDataAsset* const Theme = Themes ? Themes->ActiveTheme.Get() : nullptr;
    const FSoftObjectPtr* const Slot = Theme ? Theme->FindSoundSlot(Sound.SlotPath) : nullptr;
    // A slot can be found and still name no asset, which counts as having no sound.
    return Slot && !Slot->IsNull();
}
