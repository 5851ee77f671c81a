/*
 * Compares the game's shared state around an automation check and reports each part the check left
 * changed. BeforeRun takes one snapshot, AfterRun takes a second, and Differences turns the two
 * into names that become errors on the check itself. The shipped rules are loaded once, ahead of
 * the first snapshot, so that a later check loading them doesn't count as a change.
 */
#include "Checks/BwCheckRunGuard.h"

#include "AutomationTestBase.h"
#include "BwFieldsText.h"
#include "BwFileDigests.h"
#include "Checks/BwCheckRules.h"
#include "Config/ConfigCacheIni.h"
#include "Files/Paths.h"
#include "Profile/BwPlayerSettings.h"
#include "Rules/BwGameRules.h"
#include "Theme/BwThemeLoadLog.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/ScriptStruct.h"

namespace BwCheckRunGuardPrivate
{
// Where the project's default game mode names its rules asset.
constexpr const char* GameModeSection = "/Script/Brambleward.BramblewardGameMode";

FString ShippedRulesPath()
{
    FString Path;
    // A missing config or key gives an empty path, which LoadedRulesText turns into an empty text.
    return GConfig && GConfig->GetString(GameModeSection, "Rules", Path, GGameIni) ? Path : FString();
}

// The shipped rules as text when they are loaded.
FString LoadedRulesText()
{
    const FString Path = ShippedRulesPath();
    // Finds the rules only if they are already in memory. Loading them here would make taking a
    // snapshot change what it measures.
    const UBwGameRules* const Rules = Path.IsEmpty() ? nullptr : FindObject<UBwGameRules>(nullptr, Path);
    return Rules ? BwObjectFieldsText(*Rules) : FString();
}
} // namespace BwCheckRunGuardPrivate

FBwCheckRunGuard::FSnapshot FBwCheckRunGuard::TakeSnapshot()
{
    using namespace BwCheckRunGuardPrivate;
    FSnapshot Snapshot;
    Snapshot.PlayerSettings = BwFieldsText(*FBwPlayerSettings::StaticStruct(), &FBwPlayerSettings::Get());
    Snapshot.StatusCurve = BwGetStatusCurveOverride();
    Snapshot.Rules = LoadedRulesText();
    // The logs, and the theme load reports, written when a theme's load ends: a load the game began before the run
    // may end during it.
    Snapshot.SavedFiles =
        BwDigestFilesBelow(FPaths::ProjectSavedDir(), {FPaths::ProjectLogDir(), BwThemeLoadReportFolder() + "/"});
    return Snapshot;
}

TArray<FString> FBwCheckRunGuard::Differences(const FSnapshot& Before, const FSnapshot& After)
{
    TArray<FString> Changed;
    if (Before.PlayerSettings != After.PlayerSettings)
    {
        Changed.push_back("the player settings");
    }
    const FBwStatusCurveOverride& A = Before.StatusCurve;
    const FBwStatusCurveOverride& B = After.StatusCurve;
    // The floats are compared exactly, so a check must put back the very values it found, not
    // recomputed ones.
    if (A.bSet != B.bSet || A.Curve.Knee != B.Curve.Knee || A.Curve.Bend != B.Curve.Bend)
    {
        Changed.push_back("the status-curve override");
    }
    if (Before.Rules != After.Rules)
    {
        Changed.push_back("the loaded rules");
    }
    if (Before.SavedFiles != After.SavedFiles)
    {
        Changed.push_back("the saved folder's files");
    }
    return Changed;
}

FBwCheckRunGuard::FBwCheckRunGuard() = default;
FBwCheckRunGuard::~FBwCheckRunGuard() = default;

void FBwCheckRunGuard::BeforeRun(const FString& /*RunName*/)
{
    if (!bTriedRules)
    {
        // Set before the load, so that a failed load isn't tried again at the next run.
        bTriedRules = true;
        FString Error;
        ShippedRules.Reset(BwLoadShippedRules(Error));
    }
    Before = TakeSnapshot();
}

void FBwCheckRunGuard::AfterRun(const FString& RunName, FAutomationTestBase& Test)
{
    // The second snapshot is taken once, before the first error is added.
    for (const FString& What : Differences(Before, TakeSnapshot()))
    {
        Test.AddError(FString::Printf("%s left %s changed", *RunName, *What));
    }
}
