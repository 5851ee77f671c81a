/*
 * Runs the command-line parser over tables of sample streams and checks both its answer and what
 * it leaves in the output argument. Switches go through Param, which only says yes or no; text,
 * numbers, booleans and names go through the overloads of Value, which also fill a variable. In
 * the tables that variable is preset, so a value left alone can be told from one written. The
 * tests share no state, so a new rule mostly needs only a new row.
 */
#include "Misc/Parse.h"

#include "Text/Name.h"

#include <gtest/gtest.h>

TEST(ParseTest, FindsWholeSwitches)
{
    struct FCase
    {
        const char* Stream;
        const char* Name;
        bool bFound;
    };
    // Matching ignores case and takes only a whole word, ended by a blank, a tab or the end of the
    // stream. An empty name matches nothing, even in a stream that has switches.
    const FCase Cases[] = {
        {"-BwAutoPlay", "BwAutoPlay", true},
        {"Map -nullrhi -bwautoplay -unattended", "BwAutoPlay", true},
        {"-BwAutoPlay\t-x", "BwAutoPlay", true},
        // Not a prefix of a longer switch, nor a switch with a value.
        {"-BwAutoPlayAll", "BwAutoPlay", false},
        {"-BwAutoPlay=1", "BwAutoPlay", false},
        // Only with its dash, at the start of a word.
        {"BwAutoPlay", "BwAutoPlay", false},
        {"x-BwAutoPlay", "BwAutoPlay", false},
        {"--BwAutoPlay", "BwAutoPlay", false},
        // Never inside a quoted value.
        {"-Note=\"try -BwMute\"", "BwMute", false},
        {"-Note=\"a b\" -BwMute", "BwMute", true},
        {"", "BwMute", false},
        {"-BwMute", "", false},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(FParse::Param(Case.Stream, Case.Name), Case.bFound) << Case.Stream << " / " << Case.Name;
    }
}

TEST(ParseTest, ReadsTextValues)
{
    struct FCase
    {
        const char* Stream;
        const char* Match;
        bool bStopOnSeparator;
        bool bFound;
        const char* Expected;
    };
    // With bStopOnSeparator a comma or closing parenthesis ends an unquoted value, so a,b)c gives
    // a; without it both are kept. Quotes keep commas and blanks even with the flag set. A match
    // with nothing after it is still found, as an empty text.
    const FCase Cases[] = {
        {"-BwProfileSlot=Ana -nullrhi", "BwProfileSlot=", true, true, "Ana"},
        {"-bwprofileslot=Ana", "BwProfileSlot=", true, true, "Ana"},
        {"-BwProfileSlot=", "BwProfileSlot=", true, true, ""},
        {"-BwProfileSlot=a,b)c", "BwProfileSlot=", true, true, "a"},
        {"-BwProfileSlot=a)b", "BwProfileSlot=", true, true, "a"},
        // A list "to the next blank" keeps its commas and parentheses.
        {"-BwCascadeStrengths=Arcs:1.5,Shells:2 -x", "BwCascadeStrengths=", false, true, "Arcs:1.5,Shells:2"},
        {"-BwResumeSave=/tmp/r(1),2.bin -BwResumeStopAt=3", "BwResumeSave=", false, true, "/tmp/r(1),2.bin"},
        // A quoted value runs to its closing quote, or to the end when there is none.
        {"-BwResumeSave=\"/tmp/my saves/a,b.bin\" -x", "BwResumeSave=", true, true, "/tmp/my saves/a,b.bin"},
        {"-BwResumeSave=\"/tmp/open end", "BwResumeSave=", true, true, "/tmp/open end"},
        // Only where a value starts, and never inside quotes.
        {"-MyBwEndAtWave=3", "BwEndAtWave=", true, false, ""},
        {"-Note=\"-BwEndAtWave=3\"", "BwEndAtWave=", true, false, ""},
        {"-Note=\"x\" -BwEndAtWave=4", "BwEndAtWave=", true, true, "4"},
        {"-BwEndAtWave", "BwEndAtWave=", true, false, ""},
        {"", "BwEndAtWave=", true, false, ""},
        // The first of a repeated switch counts.
        {"-Seed=1 -Seed=2", "Seed=", true, true, "1"},
    };
    for (const FCase& Case : Cases)
    {
        // No row expects this text, so a miss that clears or changes the output fails below.
        FString Value = "untouched";
        EXPECT_EQ(FParse::Value(Case.Stream, Case.Match, Value, Case.bStopOnSeparator), Case.bFound) << Case.Stream;
        EXPECT_STREQ(*Value, Case.bFound ? Case.Expected : "untouched") << Case.Stream;
    }
}

TEST(ParseTest, ReadsNumbersAsTheEngineDoes)
{
    struct FCase
    {
        const char* Stream;
        int32 Int;
        int64 Int64;
        float Float;
        double Double;
    };
    // Whole numbers drop the fraction toward zero, so -3.75 gives -3, and reading stops at the
    // first character that isn't part of the number. A value without digits is found and gives 0.
    // 99999999999 doesn't fit in 32 bits and stops at 2147483647.
    const FCase Cases[] = {
        {"-N=12", 12, 12, 12.0f, 12.0},
        {"-N=-3.75 -M=1", -3, -3, -3.75f, -3.75},
        {"-N=1.13@1000", 1, 1, 1.13f, 1.13},
        {"-N=abc", 0, 0, 0.0f, 0.0},
        {"-N=", 0, 0, 0.0f, 0.0},
        {"-N=\"42\"", 42, 42, 42.0f, 42.0},
        {"-N=7,8", 7, 7, 7.0f, 7.0},
        {"-N=99999999999", 2147483647, 99999999999ll, 99999999999.0f, 99999999999.0},
    };
    for (const FCase& Case : Cases)
    {
        // No row expects -1, so an output that was never written shows up.
        int32 Int = -1;
        int64 Int64 = -1;
        float Float = -1.0f;
        double Double = -1.0;
        EXPECT_TRUE(FParse::Value(Case.Stream, "N=", Int));
        EXPECT_TRUE(FParse::Value(Case.Stream, "N=", Int64));
        EXPECT_TRUE(FParse::Value(Case.Stream, "N=", Float));
        EXPECT_TRUE(FParse::Value(Case.Stream, "N=", Double));
        EXPECT_EQ(Int, Case.Int) << Case.Stream;
        EXPECT_EQ(Int64, Case.Int64) << Case.Stream;
        EXPECT_EQ(Float, Case.Float) << Case.Stream;
        EXPECT_EQ(Double, Case.Double) << Case.Stream;
    }
    int32 Missing = 5;
    EXPECT_FALSE(FParse::Value("-M=1", "N=", Missing));
    EXPECT_EQ(Missing, 5);
}

TEST(ParseTest, ReadsBooleansAndNames)
{
    struct FCase
    {
        const char* Stream;
        bool bExpected;
    };
    const FCase Cases[] = {{"-B=true", true}, {"-B=Yes", true}, {"-B=1", true},  {"-B=off", false},
                           {"-B=0", false},   {"-B=", false},   {"-B=x", false}, {"-B=\"on\"", true}};
    for (const FCase& Case : Cases)
    {
        // Starts as the opposite of the answer, so a call that returns true without writing fails.
        bool bValue = !Case.bExpected;
        EXPECT_TRUE(FParse::Value(Case.Stream, "B=", bValue)) << Case.Stream;
        EXPECT_EQ(bValue, Case.bExpected) << Case.Stream;
    }

    FName Name;
    EXPECT_TRUE(FParse::Value("-Puzzle=ParseTestPuzzle,x", "Puzzle=", Name));
    EXPECT_EQ(Name, FName("parsetestpuzzle"));
    // A miss leaves the name from the call before in place; names compare without regard to case.
    EXPECT_FALSE(FParse::Value("-Other=1", "Puzzle=", Name));
    EXPECT_EQ(Name, FName("ParseTestPuzzle"));
}
