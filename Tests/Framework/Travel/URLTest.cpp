/*
 * Checks how an address is split into host, port, map and options, how options are looked up and
 * edited, and how an address is read against a current one. Two of the tests run a table of cases
 * and add the case's text to each failure, so a broken row can be told from its neighbours. Parsed
 * strings are turned into standard strings before they are compared, which makes the comparison
 * exact in case as well.
 */
#include "Engine/URL.h"

#include <gtest/gtest.h>

namespace BwURLTest
{
// One address and the parts it must split into. For an address that must be refused, the fields
// after bValid are fillers that nothing compares.
struct FParseCase
{
    const char* Text;
    bool bValid;
    const char* Host;
    int32 Port;
    const char* Map;
    const char* Options;
};

TEST(URLTest, ReadsMapsHostsAndOptions)
{
    const FParseCase Cases[] = {
        {"L_Meadow?listen?Mode=Endless", true, "", 7777, "L_Meadow", "?listen?Mode=Endless"},
        {"/Game/Maps/L_Meadow?Seed=42", true, "", 7777, "/Game/Maps/L_Meadow", "?Seed=42"},
        {"  L_Meadow  ", true, "", 7777, "L_Meadow", ""},
        {"?listen", true, "", 7777, "", "?listen"},
        {"L_Meadow??Gold=Split?", true, "", 7777, "L_Meadow", "?Gold=Split"},
        {"L_Meadow?Mode=Quick?mode=Endless", true, "", 7777, "L_Meadow", "?mode=Endless"},
        {"L_Meadow?DifficultyValues=Health=2~Speed=1", true, "", 7777, "L_Meadow",
         "?DifficultyValues=Health=2~Speed=1"},
        {"192.168.1.5", true, "192.168.1.5", 7777, "", ""},
        {"192.168.1.5:7778?Name=Ann", true, "192.168.1.5", 7778, "", "?Name=Ann"},
        {"localhost:7777/L_Meadow", true, "localhost", 7777, "L_Meadow", ""},
        {"[EOS:0123456789abcdef0123456789abcdef:GameNetDriver:26]:7777", true,
         "EOS:0123456789abcdef0123456789abcdef:GameNetDriver:26", 7777, "", ""},
        {"unreal://host.example/L_Meadow", true, "host.example", 7777, "L_Meadow", ""},
        {"L_Meadow?=x", false, "", 0, "", ""},
        {"L Meadow", false, "", 0, "", ""},
        {"../../etc/passwd", false, "", 0, "", ""},
        {"/Game/../Secret", false, "", 0, "", ""},
        {"host:0", false, "", 0, "", ""},
        {"host:99999", false, "", 0, "", ""},
        {"host:77a", false, "", 0, "", ""},
        {"[EOS:abc", false, "", 0, "", ""},
        {"[EOS:abc]x", false, "", 0, "", ""},
        {"[/]", false, "", 0, "", ""},
        {"[a?b]:7777", false, "", 0, "", ""},
        {"[[]", false, "", 0, "", ""},
        {"L_Meadow?Name=\tAnn", false, "", 0, "", ""},
        // Every option loses the blanks around it, the last one as the others, so a written address reads back.
        {"L_Test?Name=Ann ?x", true, "", 7777, "L_Test", "?Name=Ann?x"},
        {"L_Test?x?Name=Ann ", true, "", 7777, "L_Test", "?x?Name=Ann"},
        {"L_Test ? Name=Ann ? x ", true, "", 7777, "L_Test", "?Name=Ann?x"},
        {"L_Test? =x", false, "", 0, "", ""},
    };
    for (const FParseCase& Case : Cases)
    {
        // Fresh for each case, so neither parts nor a message from the row before can make this
        // one pass.
        FURL URL;
        FString Error;
        EXPECT_EQ(FURL::Parse(Case.Text, URL, Error), Case.bValid) << Case.Text << ": " << *Error;
        // A message must be there exactly when the address is refused, so callers can show it
        // without a further test.
        EXPECT_EQ(Error.IsEmpty(), Case.bValid) << Case.Text;
        if (!Case.bValid)
        {
            continue;
        }
        EXPECT_EQ(URL.Host.ToStdString(), Case.Host) << Case.Text;
        EXPECT_EQ(URL.Port, Case.Port) << Case.Text;
        EXPECT_EQ(URL.Map.ToStdString(), Case.Map) << Case.Text;
        EXPECT_EQ(URL.GetOptionsString().ToStdString(), Case.Options) << Case.Text;
    }
}

TEST(URLTest, RefusesAddressesTooLongToBeReal)
{
    FURL URL;
    FString Error;
    // "L_Meadow?" is 9 characters, so MaxLength - 9 more make exactly the limit of 4096, which is
    // accepted; one more makes 4097 and is refused. The expected message spells the number out, so
    // a new MaxLength needs a new text here.
    EXPECT_TRUE(FURL::Parse("L_Meadow?" + FString::ChrN(FURL::MaxLength - 9, 'a'), URL, Error));
    EXPECT_FALSE(FURL::Parse("L_Meadow?" + FString::ChrN(FURL::MaxLength - 8, 'a'), URL, Error));
    EXPECT_EQ(Error.ToStdString(), "The address is longer than 4096 characters.");
}

TEST(URLTest, LooksOptionsUpWithoutRegardToCase)
{
    FURL URL;
    FString Error;
    ASSERT_TRUE(FURL::Parse("L_Meadow?listen?Mode=Endless?Seed=?Continue", URL, Error));
    EXPECT_TRUE(URL.HasOption("LISTEN"));
    EXPECT_TRUE(URL.HasOption("mode"));
    // A key may be given with or without its "=". It has to match whole, so "Mod" doesn't find
    // "Mode", and an empty key finds nothing.
    EXPECT_TRUE(URL.HasOption("Mode="));
    EXPECT_FALSE(URL.HasOption("Mod"));
    EXPECT_FALSE(URL.HasOption(""));
    EXPECT_EQ(URL.GetOption("mode=").ToStdString(), "Endless");
    EXPECT_EQ(URL.GetOption("Mode").ToStdString(), "Endless");
    // The default stands in for a missing option, not for an empty value: "Seed=" and "listen" are
    // both there and give an empty string, while "Gold=" is absent and gives "Shared".
    EXPECT_EQ(URL.GetOption("Seed=", "none").ToStdString(), "");
    EXPECT_EQ(URL.GetOption("listen", "none").ToStdString(), "");
    EXPECT_EQ(URL.GetOption("Gold=", "Shared").ToStdString(), "Shared");
}

TEST(URLTest, AddsReplacesAndRemovesOptions)
{
    FURL URL;
    FString Error;
    ASSERT_TRUE(FURL::Parse("/Game/Maps/L_Meadow?listen?Seed=7?Continue?Replay=1", URL, Error));
    // Adding replaces an option of the same key whatever its case or value: "seed=42" takes over
    // from "Seed=7", and "Replay" from "Replay=1".
    URL.AddOption("seed=42");
    URL.AddOption("Replay");
    URL.AddOption("Mode=Endless");
    URL.RemoveOption("Continue");
    // Finds "Replay" although that has no value by now, so the "=" in the key asks for no value to
    // be present.
    URL.RemoveOption("replay=");
    EXPECT_EQ(URL.ToString().ToStdString(), "/Game/Maps/L_Meadow?listen?seed=42?Mode=Endless");

    // What is left after a removal parses back to the same options, blanks and all.
    ASSERT_TRUE(FURL::Parse("L_Test?Name=Ann ?x", URL, Error));
    URL.RemoveOption("x");
    // The blanks around an added option are dropped as they are in parsing; if they were kept, the
    // lists compared below would differ after the second parse.
    URL.AddOption(" Gold=Split ");
    FURL Again;
    ASSERT_TRUE(FURL::Parse(URL.ToString(), Again, Error));
    EXPECT_EQ(Again.Op, URL.Op);
    EXPECT_EQ(URL.ToString().ToStdString(), "L_Test?Name=Ann?Gold=Split");
}

TEST(URLTest, PrintsNeitherProtocolNorHost)
{
    FURL URL;
    FString Error;
    ASSERT_TRUE(FURL::Parse("unreal://10.0.0.2:7790/L_Meadow?Name=Ann", URL, Error));
    // The printed form can be opened as a local map but has lost where it came from; the host and
    // port have to be asked for separately.
    EXPECT_EQ(URL.ToString().ToStdString(), "L_Meadow?Name=Ann");
    EXPECT_EQ(URL.GetHostPortString().ToStdString(), "10.0.0.2:7790");
    EXPECT_FALSE(URL.IsLocalInternal());
}

struct FTravelCase
{
    ETravelType TravelType;
    const char* Text;
    const char* Expected;
};

TEST(URLTest, ReadsAnAddressAgainstTheCurrentOne)
{
    FURL Base;
    FString Error;
    ASSERT_TRUE(FURL::Parse("/Game/Maps/L_Meadow?listen?Mode=Endless", Base, Error));
    // Absolute drops the current options, while Partial and Relative keep them and lay the new
    // ones over them. A replaced option keeps its place: "?Seed=3?mode=Quick" over
    // "?listen?Mode=Endless" gives "?listen?mode=Quick?Seed=3". The two differ when the address
    // names no map: Relative keeps the current one, Partial leaves it empty. A new map replaces
    // the whole path, so "L_Valley" doesn't inherit "/Game/Maps/".
    const FTravelCase Cases[] = {
        {TRAVEL_Absolute, "L_Valley?Seed=3", "L_Valley?Seed=3"},
        {TRAVEL_Partial, "L_Valley?Seed=3", "L_Valley?listen?Mode=Endless?Seed=3"},
        {TRAVEL_Relative, "?Seed=3?mode=Quick", "/Game/Maps/L_Meadow?listen?mode=Quick?Seed=3"},
        {TRAVEL_Relative, "L_Valley", "L_Valley?listen?Mode=Endless"},
        {TRAVEL_Partial, "?Seed=3", "?listen?Mode=Endless?Seed=3"},
    };
    for (const FTravelCase& Case : Cases)
    {
        FURL URL;
        ASSERT_TRUE(FURL::Parse(Base, Case.Text, Case.TravelType, URL, Error)) << Case.Text;
        EXPECT_EQ(URL.ToString().ToStdString(), Case.Expected) << Case.Text;
    }
}
} // namespace BwURLTest
