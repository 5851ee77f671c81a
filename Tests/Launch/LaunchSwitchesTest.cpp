#include "LaunchSwitches.h"

#include <gtest/gtest.h>

namespace BwLaunchSwitchesTest
{
struct FSwitchCase
{
    const char* CommandLine;
    bool bValid;
    bool bRunChecks;
    const char* Prefix;
    bool bListChecks;
    bool bAllowNoChecks;
};

TEST(LaunchSwitchesTest, ReadsTheLauncherSwitchesAndPassesOverOthers)
{
    const FSwitchCase Cases[] = {
        {"", true, false, "", false, false},
        {"-nullrhi -unattended -RunChecks=Brambleward -saveddir=/tmp/x", true, true, "Brambleward", false, false},
        {"-runchecks=Brambleward.AI", true, true, "Brambleward.AI", false, false},
        {"-RunChecks=\"Brambleward.Sim\"", true, true, "Brambleward.Sim", false, false},
        {"-RunChecks=Brambleward.AI,Brambleward.Sim", true, true, "Brambleward.AI,Brambleward.Sim", false, false},
        {"-RunChecks=Brambleward.AI -RunChecks=Brambleward.Sim", true, true, "Brambleward.AI", false, false},
        {"-ListChecks", true, false, "", true, false},
        {"-RunChecks=Brambleward -AllowNoChecks -ListChecks", true, true, "Brambleward", true, true},
        {"-BwSimSelfTest -Foo= -RunChecksSoon=1 -BwListChecks", true, false, "", false, false},
        {"-RunChecks=", false, false, "", false, false},
        {"-RunChecks= -nullrhi", false, false, "", false, false},
        {"-RunChecks", false, false, "", false, false},
        {"-ListChecks=yes", false, false, "", false, false},
        {"-AllowNoChecks=1", false, false, "", false, false},
    };
    for (const FSwitchCase& Case : Cases)
    {
        FLaunchSwitches Switches;
        FString Error;
        EXPECT_EQ(ParseLaunchSwitches(Case.CommandLine, Switches, Error), Case.bValid) << Case.CommandLine;
        EXPECT_EQ(Error.IsEmpty(), Case.bValid) << Case.CommandLine;
        if (!Case.bValid)
        {
            continue;
        }
        EXPECT_EQ(Switches.bRunChecks, Case.bRunChecks) << Case.CommandLine;
        EXPECT_EQ(Switches.RunChecksPrefix.ToStdString(), Case.Prefix) << Case.CommandLine;
        EXPECT_EQ(Switches.bListChecks, Case.bListChecks) << Case.CommandLine;
        EXPECT_EQ(Switches.bAllowNoChecks, Case.bAllowNoChecks) << Case.CommandLine;
    }
}

TEST(LaunchSwitchesTest, RefusalsSayWhatIsWrong)
{
    FLaunchSwitches Switches;
    FString Error;
    EXPECT_FALSE(ParseLaunchSwitches("-RunChecks", Switches, Error));
    EXPECT_EQ(Error.ToStdString(),
              "-RunChecks needs the name or prefix of the checks to run, as in -RunChecks=Brambleward.");
    EXPECT_FALSE(ParseLaunchSwitches("-listchecks=yes", Switches, Error));
    EXPECT_EQ(Error.ToStdString(), "-ListChecks takes no value (it was given \"yes\").");
}
} // namespace BwLaunchSwitchesTest
