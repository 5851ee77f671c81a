#include "BwCoreModule.h"

#include "AI/BwAIHooksSetup.h"
#include "Diagnostics/BwBalanceLog.h"
#include "Engine/World.h"
#include "Hud/BwHudHooks.h"
#include "Match/BwRecordHooksSetup.h"
#include "Match/BwTakeOutPlanner.h"
#include "Menu/BwMenuHooks.h"
#include "Menu/SBwMutatorWarning.h"
#include "MenuScreens/BwMatchScreenOpeners.h"
#include "MenuScreens/SBwCardSearch.h"
#include "MenuScreens/SBwTowerBookPanel.h"
#include "Online/BwConnectionSubsystem.h"
#include "Online/BwOnlineHooks.h"
#include "Online/BwPlayerIds.h"
#include "Players/BwAIHooks.h"
#include "Players/BwHostTravelHooks.h"
#include "Players/BwKeyBindings.h"
#include "Players/BwMatchRecorder.h"
#include "Players/BwMatchScreens.h"
#include "Players/BwPlayerNotice.h"
#include "Profile/BwAchievementTracker.h"
#include "Profile/BwPlayerSettings.h"
#include "Profile/BwProfileStore.h"
#include "Profile/BwRecordHooks.h"
#include "Theme/BwThemePromptHooks.h"
#include "TowerNumbers/BwCascadeDps.h"
#include "WorldActors/Audio/BwSoundSources.h"
#include "WorldActors/Audio/BwThemeSoundSources.h"
#include "WorldActors/BwCameraPawn.h"
#include "WorldActors/BwLevelArea.h"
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
    // The camera keeps over the map's terrain, or over the level's ground and paths on a map without one.
    ABwCameraPawn::SetMapBoundsFinder(&BwFindTerrainBounds);
    BwInstallKeyBindingHooks();
    BwInstallHudHooks();
    BwInstallMenuHooks();
    BwInstallLoadingScreenHooks();
    BwInstallThemePromptHooks();
    BwInstallMatchScreenHooks();
    BwInstallCardSearchHooks();
    // The tower book's mutator lines are worded as the title screen words them.
    BwTowerBookMutatorTexts().Tip = [](const FName Mutator) { return BwMutatorTip(Mutator); };
    BwTowerBookMutatorTexts().ScoreNote = [](const std::span<const FName> Mutators)
    { return BwMutatorScoreNote(Mutators); };
    // The host's own reason for the end waits for the menu, over the broken connection that follows.
    BwOnHostLeavingHook() = [](const UObject& Context)
    {
        if (UBwConnectionSubsystem* const Connection = UBwConnectionSubsystem::Get(&Context))
        {
            Connection->OnHostLeaving();
        }
    };
    BwOnQuietHostLeaveHook() = [](const UObject& Context)
    {
        if (UBwConnectionSubsystem* const Connection = UBwConnectionSubsystem::Get(&Context))
        {
            Connection->NoteQuietHostLeave();
        }
    };
    // The local controller's travel notice and arrival drive the follow of the host into its new game.
    BwHostTravelHooks().OnHostStartingNewGame = [](const UWorld& World, const bool bFollow)
    {
        if (UBwConnectionSubsystem* const Connection = UBwConnectionSubsystem::Get(&World))
        {
            Connection->OnHostStartingNewGame(bFollow, bFollow ? BwConnectionHostAddress(&World) : FString());
        }
    };
    BwHostTravelHooks().OnArrivedInHostGame = [](const UWorld& World)
    {
        if (UBwConnectionSubsystem* const Connection = UBwConnectionSubsystem::Get(&World))
        {
            Connection->OnArrivedInHostGame();
        }
    };
    BwHostTravelHooks().EpicCode = [](const UObject& Context) { return BwGetEpicCode(&Context); };
    BwInstallAIHooks();
    BwInstallThinkTraceWriter();
    // A save's flushes to the disk can take a busy disk's time; the game's frames don't wait for them.
    FBwProfileStore::SetWritesInBackground(true);
}

void FBwCoreModule::ShutdownModule()
{
    FBwProfileStore::SetWritesInBackground(false);
    BwSetTowerTrialRunner(nullptr);
    ABwCameraPawn::SetMapBoundsFinder(nullptr);
    BwRecordHooks() = FBwRecordHooks();
    BwMatchRecorder() = FBwMatchRecorder();
    BwAchievementHooks() = FBwAchievementHooks();
    BwSettingsHooks() = FBwSettingsHooks();
    BwOnlineHooks() = FBwOnlineHooks();
    BwOnHostLeavingHook() = nullptr;
    BwOnQuietHostLeaveHook() = nullptr;
    BwHostTravelHooks() = FBwHostTravelHooks();
    BwThemePromptHooks() = FBwThemePromptHooks();
    BwMatchScreenHooks() = FBwMatchScreenHooks();
    BwAIHooks() = FBwAIHooks();
    FBwSoundSources::Get() = FBwSoundSources();
}
