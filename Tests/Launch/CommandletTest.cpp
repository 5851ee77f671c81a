/*
 * Checks how a commandlet is found by name, run with its parameters, and refused when the name is
 * unknown. The echo commandlet keeps the last parameters it got in a static, which is how the test
 * sees what reached it.
 */
#include "Commandlets/Commandlet.h"
#include "LaunchTestCommandlets.h"

#include <gtest/gtest.h>

namespace BwCommandletTest
{
TEST(CommandletTest, FindsTheClassByTheNamesTheRunSwitchTakes)
{
    // Letter case, the Commandlet ending, the U in front and the script path may each vary.
    for (const char* const Name : {"LaunchTestEcho", "launchtestecho", "LaunchTestEchoCommandlet",
                                   "ULaunchTestEchoCommandlet", "/Script/BwTestLaunch.LaunchTestEchoCommandlet"})
    {
        EXPECT_EQ(FindCommandletClass(Name), ULaunchTestEchoCommandlet::StaticClass()) << Name;
    }
    // Existing classes such as Object are refused too, as are near misses like a cut-off ending.
    for (const char* const Name : {"", "LaunchTestAbstract", "Commandlet", "Object", "Actor", "LaunchTestEchoCommand",
                                   "../LaunchTestEcho", "LaunchTestEcho Commandlet"})
    {
        EXPECT_EQ(FindCommandletClass(Name), nullptr) << Name;
    }
}

TEST(CommandletTest, RunsMainWithTheParametersAndReturnsItsCode)
{
    // Starts at -1 so that the 7 must have come from the run.
    int32 ExitCode = -1;
    FString Error;
    ASSERT_TRUE(RunCommandlet("LaunchTestEcho", "-Code=7 -Theme=Meadow", ExitCode, Error)) << *Error;
    EXPECT_EQ(ExitCode, 7);
    EXPECT_EQ(ULaunchTestEchoCommandlet::LastParams().ToStdString(), "-Code=7 -Theme=Meadow");
    ASSERT_TRUE(RunCommandlet("LaunchTestEchoCommandlet", "", ExitCode, Error)) << *Error;
    EXPECT_EQ(ExitCode, 0);
}

TEST(CommandletTest, AnUnknownNameIsRefusedWithAMessage)
{
    int32 ExitCode = -1;
    FString Error;
    EXPECT_FALSE(RunCommandlet("NoSuchTool", "", ExitCode, Error));
    // A refused run leaves the code untouched, so callers must look at the returned bool first.
    EXPECT_EQ(ExitCode, -1);
    EXPECT_EQ(Error.ToStdString(),
              "-run=NoSuchTool names no commandlet (a class derived from UCommandlet named NoSuchTool or "
              "NoSuchToolCommandlet).");
}
} // namespace BwCommandletTest
