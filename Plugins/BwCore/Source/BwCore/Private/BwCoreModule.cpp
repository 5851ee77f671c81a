#include "BwCoreModule.h"

#include "AI/BwAIHooksSetup.h"
#include "Hud/BwHudHooks.h"
#include "Match/BwRecordHooksSetup.h"
#include "Match/BwTakeOutPlanner.h"
#include "Menu/BwMenuHooks.h"
#include "MenuScreens/BwMatchScreenOpeners.h"
#include "Online/BwConnectionSubsystem.h"
#include "Online/BwOnlineHooks.h"
#include "Players/BwAIHooks.h"
#include "Players/BwKeyBindings.h"
#include "Players/BwMatchScreens.h"
#include "Players/BwPlayerNotice.h"
#include "Profile/BwAchievementTracker.h"
#include "Profile/BwPlayerSettings.h"
#include "Profile/BwRecordHooks.h"
#include "Theme/BwTerrain.h"
#include "Theme/BwThemeSoundSources.h"
#include "TowerNumbers/BwCascadeDps.h"
#include "WorldActors/Audio/BwSoundSources.h"
#include "WorldActors/BwBatchRun.h"
#include "WorldActors/BwCameraPawn.h"
#include "WorldActors/BwSettingsAppliers.h"
#include "WorldActors/BwTowerTrial.h"

IMPLEMENT_MODULE(FBwCoreModule, BwCore)

void FBwCoreModule::StartupModule()
{
    BwInstallTowerTrial();
    BwInstallRecordHooks();
    BwInstallTakeOutPlanner();
    BwInstallSettingsAppliers();
    BwInstallThemeSoundSources();
    BwInstallSettingsSoundSource();
    BwInstallBatchRunSoundSource();
    // The camera keeps over the map's terrain, or over the level's ground and paths on a map without one.
    ABwCameraPawn::SetMapBoundsFinder(&BwFindTerrainBounds);
    BwInstallKeyBindingHooks();
    BwInstallHudHooks();
    BwInstallMenuHooks();
    BwInstallMatchScreenHooks();
    // The host's own reason for the end waits for the menu, over the broken connection that follows.
    BwOnHostLeavingHook() = [](const UObject& Context)
    {
        if (UBwConnectionSubsystem* const Connection = UBwConnectionSubsystem::Get(&Context))
        {
            Connection->OnHostLeaving();
        }
    };
    BwInstallAIHooks();
}

void FBwCoreModule::ShutdownModule()
{
    BwSetTowerTrialRunner(nullptr);
    ABwCameraPawn::SetMapBoundsFinder(nullptr);
    BwRecordHooks() = FBwRecordHooks();
    BwAchievementHooks() = FBwAchievementHooks();
    BwSettingsHooks() = FBwSettingsHooks();
    BwOnlineHooks() = FBwOnlineHooks();
    BwOnHostLeavingHook() = nullptr;
    BwMatchScreenHooks() = FBwMatchScreenHooks();
    BwAIHooks() = FBwAIHooks();
    FBwSoundSources::Get() = FBwSoundSources();
}
