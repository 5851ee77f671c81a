// The numbers window as the start-up switches open it: on the tab the value names, in any case, or on the shown
// tower's tab for the plain switch or a name it doesn't know.
#include "Hud/BwHudSwitches.h"
#include "BwHudRecordingMatch.h"
#include "Hud/BwHUD.h"
#include "Misc/CommandLine.h"

#include <gtest/gtest.h>

namespace BwHudSwitchesTestPrivate
{
using BwHudSwitchesTest = FBwHudRecordingMatch;
} // namespace BwHudSwitchesTestPrivate

using BwHudSwitchesTestPrivate::BwHudSwitchesTest;

TEST_F(BwHudSwitchesTest, TheStatsSwitchOpensTheNumbersWindowOnTheTabItNames)
{
    const FString Kept = FCommandLine::Get();
    const struct
    {
        const char* CommandLine;
        bool bShown;
        int32 Scope;
    } Cases[] = {
        {"L_Meadow", false, 0},
        {"L_Meadow -BwShowStats", true, 0},
        {"L_Meadow -BwShowStats=team", true, 2},
        {"L_Meadow -BwShowStats=Yours", true, 1},
        {"L_Meadow -BwShowStats=BESTIARY", true, 3},
        {"L_Meadow -BwShowStats=All,-BwShowGold", true, 4},
        {"L_Meadow -BwShowStats=Everything", true, 0},
    };
    for (const auto& Case : Cases)
    {
        FCommandLine::Set(Case.CommandLine);
        Hud->bShowStats = false;
        Hud->StatsScope = 0;
        BwReadHudSwitches(*Hud);
        EXPECT_EQ(Hud->bShowStats, Case.bShown) << Case.CommandLine;
        EXPECT_EQ(Hud->StatsScope, Case.Scope) << Case.CommandLine;
    }
    FCommandLine::Set(Kept);
}

TEST_F(BwHudSwitchesTest, TheMilestoneSwitchTakesAWholeNumberAboveNought)
{
    const FString Kept = FCommandLine::Get();
    const struct
    {
        const char* CommandLine;
        int32 Seed;
    } Cases[] = {
        {"L_Meadow", 0},
        {"L_Meadow -BwShowMilestone=3", 3},
        {"L_Meadow -BwShowMilestone=0", 0},
        {"L_Meadow -BwShowMilestone=-4", 0},
        {"L_Meadow -BwShowMilestone=2.5", 0},
        {"L_Meadow -BwShowMilestone=two", 0},
        {"L_Meadow -BwShowMilestone=4294967296", 0},
    };
    for (const auto& Case : Cases)
    {
        FCommandLine::Set(Case.CommandLine);
        Hud->CelebrationSeed = 0;
        BwReadHudSwitches(*Hud);
        EXPECT_EQ(Hud->CelebrationSeed, Case.Seed) << Case.CommandLine;
    }
    FCommandLine::Set(Kept);
}
