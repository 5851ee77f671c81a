/*
 * Checks the guard that compares two snapshots of process-wide state and saved files and names
 * what differs. The first test edits copies of a snapshot, while the others change the live
 * override or write real files. Those put things back as their last step, because the state they
 * touch outlives the test.
 */
#include "Checks/BwCheckRunGuard.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "Theme/BwThemeLoadLog.h"
#include "TowerNumbers/BwStatusCurve.h"

#include <gtest/gtest.h>

namespace BwCheckRunGuardTest
{
TEST(BwCheckRunGuardTest, NamesWhatARunLeftChanged)
{
    const FBwCheckRunGuard::FSnapshot Before = FBwCheckRunGuard::TakeSnapshot();
    EXPECT_TRUE(FBwCheckRunGuard::Differences(Before, FBwCheckRunGuard::TakeSnapshot()).empty());

    FBwCheckRunGuard::FSnapshot After = Before;
    After.StatusCurve.bSet = !After.StatusCurve.bSet;
    After.PlayerSettings += "MasterVolume=0.5\n";
    After.SavedFiles["Saved/SaveGames/Profile.sav"] = "12:ab";
    // The arrays compare in order, and that order is the guard's own: the curve was edited first
    // here, yet the player settings are named first.
    EXPECT_EQ(FBwCheckRunGuard::Differences(Before, After),
              (TArray<FString>{"the player settings", "the status-curve override", "the saved folder's files"}));
    // Starting again from Before drops the three edits above, so the rules alone differ.
    After = Before;
    After.Rules = "Towers=()";
    EXPECT_EQ(FBwCheckRunGuard::Differences(Before, After), TArray<FString>{"the loaded rules"});
}

TEST(BwCheckRunGuardTest, AProcessWideChangeIsSeen)
{
    const FBwStatusCurveOverride Was = BwGetStatusCurveOverride();
    const FBwCheckRunGuard::FSnapshot Before = FBwCheckRunGuard::TakeSnapshot();
    FBwStatusCurveOverride Changed = Was;
    Changed.bSet = true;
    // If an override was already set, bSet changes nothing, so the bend is changed too.
    Changed.Curve.Bend = 0.125f;
    BwSetStatusCurveOverride(Changed);
    EXPECT_EQ(FBwCheckRunGuard::Differences(Before, FBwCheckRunGuard::TakeSnapshot()),
              TArray<FString>{"the status-curve override"});
    BwSetStatusCurveOverride(Was);
}
TEST(BwCheckRunGuardTest, AThemeLoadReportWrittenDuringARunIsNoChangeOfItsOwn)
{
    // The game's theme load may end while a check runs; its report is the game's, not the check's doing. A save
    // beside it is still seen.
    const FString Report = FPaths::Combine(BwThemeLoadReportFolder(), "20261231-000000_DA_Theme_Guard.json");
    const FString Save = FPaths::Combine(FPaths::ProjectSavedDir(), "SaveGames", "GuardTest.sav");
    const FBwCheckRunGuard::FSnapshot Before = FBwCheckRunGuard::TakeSnapshot();
    ASSERT_TRUE(FFileHelper::SaveStringToFile("{}", *Report));
    EXPECT_TRUE(FBwCheckRunGuard::Differences(Before, FBwCheckRunGuard::TakeSnapshot()).empty());
    ASSERT_TRUE(FFileHelper::SaveStringToFile("saved", *Save));
    // Before is still the snapshot from ahead of both files, so the report is on disk here too and
    // must stay unnamed.
    EXPECT_EQ(FBwCheckRunGuard::Differences(Before, FBwCheckRunGuard::TakeSnapshot()),
              TArray<FString>{"the saved folder's files"});
    IFileManager::Get().Delete(*Report);
    IFileManager::Get().Delete(*Save);
}
} // namespace BwCheckRunGuardTest
