#include "Checks/BwCheckRunGuard.h"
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
    EXPECT_EQ(FBwCheckRunGuard::Differences(Before, After),
              (TArray<FString>{"the player settings", "the status-curve override", "the saved folder's files"}));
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
    Changed.Curve.Bend = 0.125f;
    BwSetStatusCurveOverride(Changed);
    EXPECT_EQ(FBwCheckRunGuard::Differences(Before, FBwCheckRunGuard::TakeSnapshot()),
              TArray<FString>{"the status-curve override"});
    BwSetStatusCurveOverride(Was);
}
} // namespace BwCheckRunGuardTest
