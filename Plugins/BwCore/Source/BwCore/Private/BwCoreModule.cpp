#include "BwCoreModule.h"

#include "Hud/BwKeyBindings.h"
#include "Match/BwGameMode.h"
#include "Match/BwRecordHooksSetup.h"
#include "Menu/BwMenuHooks.h"
#include "Profile/BwAchievementTracker.h"
#include "Profile/BwPlayerSettings.h"
#include "Profile/BwRecordHooks.h"
#include "Theme/BwThemeSoundSources.h"
#include "TowerNumbers/BwCascadeDps.h"
#include "WorldActors/Audio/BwSoundSources.h"
#include "WorldActors/BwCameraPawn.h"
#include "WorldActors/BwLevelArea.h"
#include "WorldActors/BwSettingsAppliers.h"
#include "WorldActors/BwTowerTrial.h"

IMPLEMENT_MODULE(FBwCoreModule, BwCore)

void FBwCoreModule::StartupModule()
{
    BwInstallTowerTrial();
    BwInstallRecordHooks();
    BwInstallSettingsAppliers();
    BwInstallThemeSoundSources();
    BwInstallSettingsSoundSource();
    BwInstallBatchRunSoundSource();
    // The camera keeps over the level's ground and paths; the terrain's bounds take their place once it exists.
    ABwCameraPawn::SetMapBoundsFinder(&BwFindLevelBounds);
    BwInstallKeyBindingHooks();
    BwInstallMenuHooks();
}

void FBwCoreModule::ShutdownModule()
{
    BwSetTowerTrialRunner(nullptr);
    ABwCameraPawn::SetMapBoundsFinder(nullptr);
    BwRecordHooks() = FBwRecordHooks();
    BwAchievementHooks() = FBwAchievementHooks();
    BwSettingsHooks() = FBwSettingsHooks();
    FBwSoundSources::Get() = FBwSoundSources();
}
