/*
 * Hooks the self tests and the reports' health curve into the core module while this module is
 * loaded. StartupModule fills the core's function slots and subscribes to match, join and map
 * events, keeping the handles; ShutdownModule takes all of it back.
 */
#include "BwCoreTestsModule.h"

#include "AutomationTestFramework.h"
#include "Checks/BwCheckRunGuard.h"
#include "Engine/CoreUObjectDelegates.h"
#include "Match/BwGameMode.h"
#include "MenuScreens/SBwReportsPanel.h"
#include "Reports/BwHealthCurve.h"
#include "Reports/BwReportsHealthTab.h"
#include "SelfTests/BwSelfTestHub.h"
#include "SelfTests/BwTrialOverrides.h"

IMPLEMENT_MODULE(FBwCoreTestsModule, BwCoreTests)

FBwCoreTestsModule::FBwCoreTestsModule() = default;
// Defined here, where FBwCheckRunGuard is a complete type, as destroying the unique pointer to it
// requires.
FBwCoreTestsModule::~FBwCoreTestsModule() = default;

void FBwCoreTestsModule::StartupModule()
{
    CheckRunGuard = MakeUnique<FBwCheckRunGuard>();
    // The reports screen's "Save file" writes the health curve these reports work out.
    BwReportsHealthCurveWriter() = [](const UBwGameRules* const Rules, const FBwCurveTable& Curves)
    { return BwWriteHealthCurveFile(Rules, Curves, FString()); };
    BwReportsHealthTabMaker() = &BwMakeReportsHealthTab;
    // The framework gets a plain pointer while the module keeps ownership.
    FAutomationTestFramework::Get().AddRunGuard(CheckRunGuard.get());
    MatchStartedHandle = BwMatchStartedEvent().AddStatic(&BwRunMatchStartTests);
    PlayerJoinedHandle = BwPlayerJoinedEvent().AddStatic(&BwRunJoinTests);
    // A trial's rules are its match's alone: what it changed goes back before the next map is set up.
    PreLoadMapHandle = FCoreUObjectDelegates::PreLoadMap.AddLambda([](const FString&) { BwUndoTrialOverrides(); });
}

void FBwCoreTestsModule::ShutdownModule()
{
    // Cleared so the core can't call into this module's code once it is unloaded.
    BwReportsHealthCurveWriter() = nullptr;
    BwReportsHealthTabMaker() = nullptr;
    FCoreUObjectDelegates::PreLoadMap.Remove(PreLoadMapHandle);
    BwPlayerJoinedEvent().Remove(PlayerJoinedHandle);
    BwMatchStartedEvent().Remove(MatchStartedHandle);
    // The map hook is gone by now, so changes a trial left behind are undone here.
    BwUndoTrialOverrides();
    BwForgetSelfTestRuns();
    // Must come before the reset, while the pointer still names a living guard.
    FAutomationTestFramework::Get().RemoveRunGuard(CheckRunGuard.get());
    CheckRunGuard.reset();
}
