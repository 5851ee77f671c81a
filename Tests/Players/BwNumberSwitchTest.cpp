/*
 * Checks how a number is read from a switch on the command line. A good value is stored, a switch
 * that isn't there is passed over in silence, and a bad value leaves the output alone and logs one
 * warning that quotes it. Each row has its own log capture, so warnings are counted for that row
 * only.
 */
#include "Players/BwNumberSwitch.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

TEST(BwNumberSwitch, OnlyANumberIsReadAndAnythingElseIsRefusedAloud)
{
    struct FCase
    {
        const char* CommandLine;
        bool bRead;
        double Value;
        const char* Refusal;
    };
    // Without its equals sign the switch counts as not given, so nothing is logged; with the sign
    // and no value it is refused. Both nan and 1e3 are refused too, though strtod would take them.
    const FCase Cases[] = {
        {"-BwLeaveAt=5", true, 5.0, nullptr},
        {"-BwLeaveAt=1.5 -BwOther=x", true, 1.5, nullptr},
        {"-BwLeaveAt=-2", true, -2.0, nullptr},
        {"-BwLeaveAt=+3", true, 3.0, nullptr},
        {"-BwQuitAt=5", false, -1.0, nullptr},
        {"-BwLeaveAt", false, -1.0, nullptr},
        {"-BwLeaveAt=abc", false, -1.0, "-BwLeaveAt=abc isn't a number: the switch is left off."},
        {"-BwLeaveAt=12s", false, -1.0, "-BwLeaveAt=12s isn't a number: the switch is left off."},
        {"-BwLeaveAt=nan", false, -1.0, "-BwLeaveAt=nan isn't a number: the switch is left off."},
        {"-BwLeaveAt=1e3", false, -1.0, "-BwLeaveAt=1e3 isn't a number: the switch is left off."},
        {"-BwLeaveAt= -BwQuitAt=1", false, -1.0, "-BwLeaveAt= isn't a number: the switch is left off."},
    };
    for (const FCase& Case : Cases)
    {
        const FLogCapture Log;
        // No row that is read expects -1, so finding it afterwards shows that the output was left
        // untouched.
        double Value = -1.0;
        EXPECT_EQ(BwReadNumberSwitch(Case.CommandLine, "BwLeaveAt=", Value), Case.bRead) << Case.CommandLine;
        EXPECT_EQ(Value, Case.Value) << Case.CommandLine;
        EXPECT_EQ(Log.Count(ELogVerbosity::Warning), Case.Refusal ? 1 : 0) << Case.CommandLine;
        if (Case.Refusal)
        {
            // With the total above also 1, this shows that the one warning is the expected one.
            EXPECT_EQ(Log.Count(ELogVerbosity::Warning, Case.Refusal), 1) << Case.CommandLine;
        }
    }
}

// The switches that count (skill ranks, favourite combos, the enemies' skill points) read their value alike: a
// value that isn't a whole number is refused in one line and the switch does nothing.
TEST(BwNumberSwitch, ACountingSwitchTakesOnlyAWholeNumber)
{
    struct FCase
    {
        const char* Value;
        bool bRead;
        int32 Read;
        const char* Refusal;
    };
    // The last value is above the int32 limit of 2147483647: it is refused as not whole, neither
    // clamped nor wrapped.
    const FCase Cases[] = {
        {"3", true, 3, nullptr},
        {"0", true, 0, nullptr},
        {"-2", true, -2, nullptr},
        {"abc", false, -1, "isn't a number"},
        {"", false, -1, "isn't a number"},
        {"1.5", false, -1, "isn't a whole number"},
        {"99999999999", false, -1, "isn't a whole number"},
    };
    for (const char* const Switch : {"BwTrainAll=", "BwFavouriteCombos=", "BwEnemySkillPoints="})
    {
        for (const FCase& Case : Cases)
        {
            // The switch that follows matters for the empty value: reading must stop at the space
            // and not take -BwOther=1 as the value.
            const FString CommandLine = FString("-") + Switch + Case.Value + " -BwOther=1";
            const FLogCapture Log;
            int32 Value = -1;
            EXPECT_EQ(BwReadWholeNumberSwitch(*CommandLine, Switch, Value), Case.bRead) << *CommandLine;
            EXPECT_EQ(Value, Case.Read) << *CommandLine;
            EXPECT_EQ(Log.Count(ELogVerbosity::Warning), Case.Refusal ? 1 : 0) << *CommandLine;
            if (Case.Refusal)
            {
                const FString Line =
                    FString("-") + Switch + Case.Value + " " + Case.Refusal + ": the switch is left off.";
                EXPECT_EQ(Log.Count(ELogVerbosity::Warning, *Line), 1) << *CommandLine;
            }
        }
    }
}
