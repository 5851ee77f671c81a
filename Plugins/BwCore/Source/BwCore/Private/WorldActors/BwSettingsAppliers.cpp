#include "WorldActors/BwSettingsAppliers.h"

#include "AudioDevice.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "Profile/BwPlayerSettings.h"
#include "WorldActors/Audio/BwAudioSubsystem.h"
#include "WorldActors/Audio/BwSoundSources.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerRegistry.h"

namespace BwSettingsAppliersPrivate
{
// The device as a whole: every sound the game makes, music and effects alike.
void ApplyMasterVolume(const FBwPlayerSettings& Settings)
{
    if (FAudioDevice* const Device = FAudioDevice::GetMainAudioDevice())
    {
        Device->SetTransientMasterVolume(Settings.MasterVolume);
    }
}

// The towers read bTowerPads, the audio subsystem the settings store, so the value passed is not read here.
void ApplyToWorlds(const FBwPlayerSettings& /*Settings*/)
{
    if (!GEngine)
    {
        return;
    }
    for (const TUniquePtr<FWorldContext>& Context : GEngine->GetWorldContexts())
    {
        UWorld* const World = Context->World();
        if (!World)
        {
            continue;
        }
        for (ABwTowerBase* const Tower : UBwTowerRegistry::GetTowers(World))
        {
            Tower->ApplyTowerPadsSetting();
        }
        if (UBwAudioSubsystem* const Audio = UBwAudioSubsystem::Get(World))
        {
            Audio->ApplyMusicVolume();
            Audio->ApplySoundSwitches();
        }
    }
}
} // namespace BwSettingsAppliersPrivate

void BwInstallSettingsAppliers()
{
    TArray<TFunction<void(const FBwPlayerSettings&)>>& Appliers = BwSettingsHooks().Appliers;
    Appliers.push_back(&BwSettingsAppliersPrivate::ApplyMasterVolume);
    Appliers.push_back(&BwSettingsAppliersPrivate::ApplyToWorlds);
}

void BwInstallSettingsSoundSource()
{
    FBwSoundSources::Get().PlayerSettings = []() -> const FBwPlayerSettings& { return FBwPlayerSettings::Get(); };
}
