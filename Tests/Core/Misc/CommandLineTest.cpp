/*
 * Checks that FCommandLine keeps the text it is given and builds that text from an argument array
 * so that FParse can read it back. The command line is shared by the whole process, so a fixture
 * saves it before each test and restores it afterwards.
 */
#include "Misc/CommandLine.h"

#include "Misc/Parse.h"

#include <gtest/gtest.h>

// Puts the command line back as it was, so later tests see the process's own.
class CommandLineTest : public testing::Test
{
protected:
    // GoogleTest calls this even after a fatal assertion in the test body, so a failing test does
    // not leak its command line.
    void TearDown() override { FCommandLine::Set(Saved); }

    // Read while the fixture is constructed, before the test body can call Set.
    FString Saved = FCommandLine::Get();
};

TEST_F(CommandLineTest, KeepsWhatIsSet)
{
    FCommandLine::Set("-BwAutoPlay -BwEndAtWave=3");
    EXPECT_STREQ(*FCommandLine::Get(), "-BwAutoPlay -BwEndAtWave=3");
    EXPECT_TRUE(FParse::Param(FCommandLine::Get(), "BwAutoPlay"));
    int32 Wave = 0;
    // The equals sign is part of the name passed to Value, while Param takes the bare switch.
    EXPECT_TRUE(FParse::Value(FCommandLine::Get(), "BwEndAtWave=", Wave));
    EXPECT_EQ(Wave, 3);
    FCommandLine::Set("");
    EXPECT_TRUE(FCommandLine::Get().IsEmpty());
}

TEST_F(CommandLineTest, BuildsFromArgumentsThatReadBack)
{
    struct FCase
    {
        TArray<const char*> Arguments;
        const char* Expected;
    };
    // The first argument, the program name, is dropped. Arguments with spaces are quoted, and for
    // Name=value only the value is, so the name can still be found. Text already in quotes is not
    // quoted twice, and empty or null entries leave no stray space.
    const FCase Cases[] = {
        {{"Brambleward"}, ""},
        {{"Brambleward", "-nullrhi", "-BwAutoPlay"}, "-nullrhi -BwAutoPlay"},
        {{"Brambleward", "-BwResumeSave=/tmp/my saves/r.bin", "-x"}, "-BwResumeSave=\"/tmp/my saves/r.bin\" -x"},
        {{"Brambleward", "Valley map", "-y"}, "\"Valley map\" -y"},
        {{"Brambleward", "-Note=\"already quoted\""}, "-Note=\"already quoted\""},
        {{"Brambleward", "", "-z", nullptr}, "-z"},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_STREQ(*FCommandLine::BuildFromArgV(static_cast<int32>(Case.Arguments.size()), Case.Arguments.data()),
                     Case.Expected);
    }
    // A null array gives an empty line even when the count says 3.
    EXPECT_STREQ(*FCommandLine::BuildFromArgV(3, nullptr), "");

    // The path holds both a space and a comma; the quotes added by BuildFromArgV let Value read
    // past them to the end.
    const char* const Arguments[] = {"Brambleward", "-BwResumeFrom=/tmp/a b/c,d.bin", "-BwResumeStopAt=2"};
    FCommandLine::Set(FCommandLine::BuildFromArgV(3, Arguments));
    FString Path;
    EXPECT_TRUE(FParse::Value(FCommandLine::Get(), "BwResumeFrom=", Path));
    EXPECT_STREQ(*Path, "/tmp/a b/c,d.bin");
}
