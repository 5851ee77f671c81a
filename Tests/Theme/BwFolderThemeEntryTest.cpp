/*
 * Pins down how theme.json text turns into an FBwThemeEntry, and which texts and folders are
 * refused with which reason. Most tests build a small JSON text with Format1, pass it through
 * Read, and compare the entry's fields; the last one writes real folders to disk and goes through
 * BwValidateFolderTheme instead. A value that can't be used is mostly dropped while the rest of
 * the theme is still read, so an unset optional, which leaves the base theme's value in place, is
 * as much a result here as a set one. Out-of-range numbers are mostly clamped, and the expected
 * values spell out those limits.
 */
#include "Theme/Folder/BwFolderThemeEntry.h"

#include "Files/FileHelper.h"
#include "LogCapture.h"
#include "Math/Color.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace BwFolderThemeEntryTestPrivate
{
// The entry of a folder named "Moss" whose theme.json is the text.
struct FRead
{
    bool bRead = false;
    FString Reason;
    FBwThemeEntry Entry;
};

// Stands in for the folder step: the text is parsed directly, with no file or folder name check
// involved. A refusal comes back as bRead false with its Reason.
FRead Read(const FString& Json)
{
    FRead Result;
    // The name has to be there before the parse, because the reader falls back to it for
    // DisplayName and puts it in its warnings ("Folder theme Moss: ...").
    Result.Entry.Name = "Moss";
    Result.bRead = BwReadFolderThemeJson(Json, Result.Entry, Result.Reason);
    return Result;
}

// theme.json of format 1 with these top-level members ("\"Name\": \"X\"" and so on).
FString Format1(const FString& Members)
{
    // The comma is added just when members follow, since a trailing comma would make the JSON
    // invalid. Format1("") gives { "Format": 1 } and Format1("\"Lighting\": 3") gives { "Format":
    // 1, "Lighting": 3 }.
    return "{ \"Format\": 1" + (Members.IsEmpty() ? FString() : ", " + Members) + " }";
}

// A missing key gives -12345, far outside the ranges tested here, so a dropped value fails the
// comparison with a telling number instead of ending the test through an exception.
float Value(const TMap<FName, float>& Values, const char* const Key)
{
    const auto Found = Values.find(FName(Key));
    return Found != Values.end() ? Found->second : -12345.0f;
}
} // namespace BwFolderThemeEntryTestPrivate

using namespace BwFolderThemeEntryTestPrivate;

TEST(BwFolderThemeEntry, TheRefusalsEachHaveTheirReason)
{
    struct FCase
    {
        const char* Json;
        const char* Reason;
    };
    // The first three texts fail as JSON or for not being an object: an array that parses is
    // refused like a cut-off text. Format must be a JSON number, so the text "1" counts as having
    // none. Anything above 1 is newer, fractions included, and the message shows the number as
    // written, 1.5 or 2.
    const FCase Cases[] = {
        {"[1, 2]", "its theme.json isn't valid JSON"},
        {"{ \"Format\": 1", "its theme.json isn't valid JSON"},
        {"", "its theme.json isn't valid JSON"},
        {"{ \"Name\": \"Moss\" }", "its theme.json has no Format"},
        {"{ \"Format\": \"1\" }", "its theme.json has no Format"},
        {"{ \"Format\": 1.5 }", "it's made for a newer version of the game (format 1.5; this one reads 1)"},
        {"{ \"Format\": 2 }", "it's made for a newer version of the game (format 2; this one reads 1)"},
    };
    for (const FCase& Case : Cases)
    {
        const FRead Result = Read(Case.Json);
        EXPECT_FALSE(Result.bRead) << Case.Json;
        EXPECT_EQ(Result.Reason, Case.Reason) << Case.Json;
    }
    // Format 0 passes because the comparison refuses just what is above 1, and "format" passes
    // because JSON keys are matched without regard to case.
    for (const char* const Json : {"{ \"Format\": 1 }", "{ \"Format\": 0 }", "{ \"format\": 1 }"})
    {
        EXPECT_TRUE(Read(Json).bRead) << Json;
    }
}

// Sets the baseline the other tests lean on: the optionals stay empty, while the plain fields hold
// their defaults (yaw -90, upright home base) and the display name comes from the folder.
TEST(BwFolderThemeEntry, OnlyAFormatGivesTheFolderNameAndTheBaseThemesValues)
{
    const FRead Result = Read(Format1(""));
    ASSERT_TRUE(Result.bRead);
    EXPECT_EQ(Result.Entry.DisplayName, "Moss");
    EXPECT_FLOAT_EQ(Result.Entry.ModelYaw, -90.0f);
    EXPECT_FALSE(Result.Entry.AccentColor.has_value());
    EXPECT_FALSE(Result.Entry.Twist.has_value());
    EXPECT_FALSE(Result.Entry.bLighting.has_value());
    EXPECT_FALSE(Result.Entry.bWaterGiven);
    EXPECT_TRUE(Result.Entry.bHomeBaseUpright);
}

TEST(BwFolderThemeEntry, TextsAreCleanedAndCut)
{
    struct FCase
    {
        const char* Text;
        int32 Max;
        const char* Expected;
    };
    // Each control character becomes one space and runs aren't merged, so "\r\n" leaves two spaces
    // in "a b  c". Max counts UTF-16 units, and the end is trimmed after the cut: "abc defgh" cut
    // to 4 is "abc ", which becomes "abc". In the tree case "a" takes one unit and the tree two,
    // so a Max of 2 drops the whole tree and 3 keeps it.
    const FCase Cases[] = {
        {"   ", 64, ""},
        {"Gold\tCoins  ", 24, "Gold Coins"},
        {"a\nb\r\nc", 32, "a b  c"},
        {"abcdefghij", 4, "abcd"},
        {"abc defgh", 4, "abc"},
        // Two-byte and four-byte characters count as one and two units and are never split.
        {"\xC3\xA9\xC3\xA9\xC3\xA9", 2, "\xC3\xA9\xC3\xA9"},
        {"a\xF0\x9F\x8C\xB2", 2, "a"},
        {"a\xF0\x9F\x8C\xB2", 3, "a\xF0\x9F\x8C\xB2"},
        // A no-break space is white space too.
        {"x\xC2\xA0y", 8, "x y"},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(BwCleanThemeText(Case.Text, Case.Max), Case.Expected) << Case.Text;
    }
    // A name that is blank after cleaning counts as not given, so the folder's name stays.
    EXPECT_EQ(Read(Format1("\"Name\": \"   \"")).Entry.DisplayName, "Moss");
    const FString Seventy = FString::ChrN(70, 'n');
    EXPECT_EQ(Read(Format1("\"Name\": \"" + Seventy + "\"")).Entry.DisplayName, FString::ChrN(64, 'n'));
    // The doubled backslash puts the escape \t into the JSON itself; the parser turns it into a
    // real tab, and the cleaning then turns that into a space.
    EXPECT_EQ(Read(Format1("\"Resource\": \"Acorn\\tCaps  \"")).Entry.ResourceName, "Acorn Caps");
}

TEST(BwFolderThemeEntry, ColourTextsAreSixHexDigits)
{
    // The expected colour goes through FLinearColor's own conversion from bytes, so the parser is
    // held to the same conversion instead of to hand-written decimals.
    const FLinearColor Expected(FColor(0x33, 0x66, 0xCC, 255));
    for (const char* const Text : {"3366cc", "#3366CC", "  #3366cC "})
    {
        FLinearColor Color;
        ASSERT_TRUE(BwParseThemeColor(Text, Color)) << Text;
        EXPECT_FLOAT_EQ(Color.R, Expected.R) << Text;
        EXPECT_FLOAT_EQ(Color.G, Expected.G) << Text;
        EXPECT_FLOAT_EQ(Color.B, Expected.B) << Text;
        EXPECT_FLOAT_EQ(Color.A, 1.0f) << Text;
    }
    // Surrounding spaces and one leading # are dropped, then exactly six hex digits must remain.
    // Short (36c) and eight-digit forms are refused, "##3366cc" keeps a # after the first is
    // taken, "3366cg" has the right length but a wrong digit, and a space inside isn't skipped.
    for (const char* const Text : {"36c", "#3366cc80", "red", "3366cg", "##3366cc", "3366 cc", ""})
    {
        FLinearColor Color;
        EXPECT_FALSE(BwParseThemeColor(Text, Color)) << Text;
    }
    EXPECT_FALSE(Read(Format1("\"AccentColor\": \"36c\"")).Entry.AccentColor.has_value());
    EXPECT_TRUE(Read(Format1("\"AccentColor\": \"#3366cc\"")).Entry.AccentColor.has_value());
}

TEST(BwFolderThemeEntry, NumbersAreClampedAndTurnsTakenModulo360)
{
    struct FCase
    {
        const char* Members;
        float Expected;
    };
    // Opacity is clamped to 0..1, so a number out of range still sets the optional, unlike the
    // text "0.5" below, which leaves it empty.
    const FCase Opacities[] = {
        {"\"BeamOpacity\": 2", 1.0f}, {"\"BeamOpacity\": -1", 0.0f}, {"\"BeamOpacity\": 0.4", 0.4f}};
    for (const FCase& Case : Opacities)
    {
        const FRead Result = Read(Format1(Case.Members));
        ASSERT_TRUE(Result.Entry.BeamOpacity.has_value()) << Case.Members;
        EXPECT_FLOAT_EQ(*Result.Entry.BeamOpacity, Case.Expected) << Case.Members;
    }
    EXPECT_FALSE(Read(Format1("\"BeamOpacity\": \"0.5\"")).Entry.BeamOpacity.has_value()) << "text isn't a number";
    // The remainder keeps the sign of the input: 450 - 360 is 90, and -450 + 360 is -90, not 270.
    // Code that uses the yaw can therefore meet negative angles.
    const FCase Yaws[] = {{"\"ModelYaw\": 450", 90.0f}, {"\"ModelYaw\": -450", -90.0f}, {"\"ModelYaw\": 30", 30.0f}};
    for (const FCase& Case : Yaws)
    {
        EXPECT_FLOAT_EQ(Read(Format1(Case.Members)).Entry.ModelYaw, Case.Expected) << Case.Members;
    }
    struct FSizeCase
    {
        const char* Members;
        bool bSet;
        float Expected;
    };
    // Zero isn't clamped but counts as no size, so the optional stays empty. A size of 10 is
    // raised to the lower limit of 50, and 5000 is lowered to 2000.
    const FSizeCase Sizes[] = {{"\"HomeBase\": { \"Size\": 0 }", false, 0.0f},
                               {"\"HomeBase\": { \"Size\": 10 }", true, 50.0f},
                               {"\"HomeBase\": { \"Size\": 5000 }", true, 2000.0f}};
    for (const FSizeCase& Case : Sizes)
    {
        const FRead Result = Read(Format1(Case.Members));
        ASSERT_EQ(Result.Entry.HomeBaseSize.has_value(), Case.bSet) << Case.Members;
        // An empty optional must not be dereferenced, so the value is compared just for the cases
        // that set one.
        if (Case.bSet)
        {
            EXPECT_FLOAT_EQ(*Result.Entry.HomeBaseSize, Case.Expected) << Case.Members;
        }
    }
    const FRead Base = Read(Format1("\"HomeBase\": { \"Upright\": false, \"Yaw\": -390 }"));
    EXPECT_FALSE(Base.Entry.bHomeBaseUpright);
    EXPECT_FLOAT_EQ(Base.Entry.HomeBaseYaw, -30.0f);
}

TEST(BwFolderThemeEntry, ATwistNeedsANameAndASliderThatIsnt1)
{
    {
        // The slider 0.1 is raised to its lower limit of 0.5, which still differs from 1, so the
        // twist holds. Sliders the JSON leaves out stay at 1.
        const FRead Result = Read(Format1("\"Twist\": { \"Name\": \"Bog Walk\", \"EnemySpeed\": 0.1 }"));
        ASSERT_TRUE(Result.Entry.Twist.has_value());
        EXPECT_EQ(Result.Entry.Twist->Name, "Bog Walk");
        EXPECT_FLOAT_EQ(Result.Entry.Twist->Difficulty.EnemySpeed, 0.5f);
        EXPECT_FLOAT_EQ(Result.Entry.Twist->Difficulty.EnemyHealth, 1.0f);
        EXPECT_FLOAT_EQ(Result.Entry.Twist->Difficulty.GroupSize, 1.0f);
    }
    struct FCase
    {
        const char* Members;
        const char* Named;
    };
    // The first case has a working slider but the name "Custom", which isn't allowed; the second
    // has a usable name, trimmed to "Plain", but no slider. Both end as a twist that is present
    // with an empty name, meaning the theme has none. That differs from an unset optional, where
    // the base theme's twist stays.
    for (const FCase& Case : {FCase{"\"Twist\": { \"Name\": \"Custom\", \"EnemyHealth\": 2 }", "Custom"},
                              FCase{"\"Twist\": { \"Name\": \" Plain \" }", "Plain"}})
    {
        // The capture must exist before Read runs, or the warning would be missed. It is made anew
        // for each case, so the count of 1 belongs to that case alone.
        const FLogCapture Log;
        const FRead Result = Read(Format1(Case.Members));
        ASSERT_TRUE(Result.Entry.Twist.has_value()) << Case.Members;
        EXPECT_TRUE(Result.Entry.Twist->Name.IsEmpty());
        EXPECT_FLOAT_EQ(Result.Entry.Twist->Difficulty.EnemyHealth, 1.0f);
        EXPECT_EQ(Log.Count(ELogVerbosity::Warning,
                            FString::Printf("Folder theme Moss: its Twist needs a Name (not \"%s\") and a slider "
                                            "that isn't 1, so it has none.",
                                            Case.Named)),
                  1)
            << Case.Members;
    }
    // false switches the twist off through the same present-but-nameless value, while true names
    // no twist and is ignored.
    const FRead False = Read(Format1("\"Twist\": false"));
    ASSERT_TRUE(False.Entry.Twist.has_value());
    EXPECT_TRUE(False.Entry.Twist->Name.IsEmpty());
    EXPECT_FALSE(Read(Format1("\"Twist\": true")).Entry.Twist.has_value()) << "the base theme's stays";
}

// The switch and the colours are separate: false sets bBossCrowns, while an object leaves it unset
// and fills in colours one by one. The unusable "nope" loses its own colour without costing the
// boss its ffcc00.
TEST(BwFolderThemeEntry, BossCrownsAreSwitchedOrColoured)
{
    const FRead Off = Read(Format1("\"BossCrown\": false"));
    ASSERT_TRUE(Off.Entry.bBossCrowns.has_value());
    EXPECT_FALSE(*Off.Entry.bBossCrowns);
    const FRead Coloured = Read(Format1("\"BossCrown\": { \"Color\": \"ffcc00\", \"MinibossColor\": \"nope\" }"));
    EXPECT_FALSE(Coloured.Entry.bBossCrowns.has_value());
    EXPECT_TRUE(Coloured.Entry.BossCrownColor.has_value());
    EXPECT_FALSE(Coloured.Entry.MinibossCrownColor.has_value());
}

TEST(BwFolderThemeEntry, TheSceneSectionsKeepTheirKeysSpellingAndRanges)
{
    // Three numbers are out of range on purpose: SunPitch 10 comes down to -1, FogFalloff 0 goes
    // up to 0.001 and Exposure 9 comes down to 5. Nonsense is an unknown key and is dropped, which
    // leaves three values and one colour.
    const FRead Lit = Read(Format1("\"Lighting\": { \"sunpitch\": 10, \"FogFalloff\": 0, \"Exposure\": 9, "
                                   "\"SunColor\": \"ff8800\", \"Nonsense\": 3 }"));
    ASSERT_TRUE(Lit.Entry.bLighting.has_value());
    EXPECT_TRUE(*Lit.Entry.bLighting);
    EXPECT_FLOAT_EQ(Value(Lit.Entry.LightingValues, "SunPitch"), -1.0f);
    // FName lookups ignore case, so finding the key doesn't show how it is spelled. The stored
    // text must be the reader's own "SunPitch", not the "sunpitch" of the JSON.
    EXPECT_EQ(Lit.Entry.LightingValues.find(FName("SunPitch"))->first.ToString(), "SunPitch");
    EXPECT_FLOAT_EQ(Value(Lit.Entry.LightingValues, "FogFalloff"), 0.001f);
    EXPECT_FLOAT_EQ(Value(Lit.Entry.LightingValues, "Exposure"), 5.0f);
    EXPECT_EQ(Lit.Entry.LightingValues.size(), 3u);
    EXPECT_EQ(Lit.Entry.LightingColors.size(), 1u);

    const FRead Dark = Read(Format1("\"Lighting\": false"));
    ASSERT_TRUE(Dark.Entry.bLighting.has_value());
    EXPECT_FALSE(*Dark.Entry.bLighting);
    // An empty object still switches the lighting on; a number is neither switch nor section and
    // leaves it unset.
    EXPECT_TRUE(Read(Format1("\"Lighting\": {}")).Entry.bLighting.value_or(false));
    EXPECT_FALSE(Read(Format1("\"Lighting\": 3")).Entry.bLighting.has_value());

    EXPECT_TRUE(Read(Format1("\"Interface\": false")).Entry.InterfaceValues.empty());
    // One section feeds three places: numbers go to InterfaceValues (FaceScale 5 is clamped to 2),
    // colours to InterfaceColors, and HeavyTopEdge to a flag of its own.
    const FRead Styled =
        Read(Format1("\"Interface\": { \"FaceScale\": 5, \"Panel\": \"101010\", \"HeavyTopEdge\": true }"));
    EXPECT_FLOAT_EQ(Value(Styled.Entry.InterfaceValues, "FaceScale"), 2.0f);
    EXPECT_EQ(Styled.Entry.InterfaceColors.size(), 1u);
    EXPECT_TRUE(Styled.Entry.bHeavyTopEdge.value_or(false));

    const FString LongKey = FString::ChrN(65, 'k');
    // Five keys leave two surfaces: Path and path are one, the 65-character key is over the limit
    // of 64, and Pad is a number instead of an object. Moon is kept although unknown, so surface
    // names aren't checked against a list here, unlike the lighting keys.
    const FRead Surfaced = Read(Format1("\"Surfaces\": { \"Path\": { \"PatchSize\": 1, \"Turn\": false }, \"path\": { "
                                        "\"DetailSize\": 1 }, \"" +
                                        LongKey + "\": {}, \"Pad\": 3, \"Moon\": { \"Bump\": 200 } }"));
    EXPECT_EQ(Surfaced.Entry.Surfaces.size(), 2u) << "Path (once, in either case) and the unknown Moon";
    // JSON keys are one key in any case: the later spelling's object is the one read.
    const FBwFolderThemeSurface& Path = Surfaced.Entry.Surfaces.at(FName("Path"));
    // DetailSize 1 is raised to 5. PatchSize and Turn are unset because the later object replaces
    // the earlier one; the two aren't merged.
    EXPECT_FLOAT_EQ(Path.DetailSize.value_or(0.0f), 5.0f);
    EXPECT_FALSE(Path.PatchSize.has_value());
    EXPECT_FALSE(Path.bTurn.has_value());
    // A copy: the read it comes from is a temporary.
    const FBwFolderThemeSurface Patched =
        Read(Format1("\"Surfaces\": { \"Path\": { \"PatchSize\": 1, \"Turn\": false } }"))
            .Entry.Surfaces.at(FName("Path"));
    // PatchSize lies between 0.1 and 0.45: the 1 here comes down to 0.45, and the 0 given for Pad
    // further down goes up to 0.1 instead of counting as unset.
    EXPECT_FLOAT_EQ(Patched.PatchSize.value_or(0.0f), 0.45f);
    EXPECT_FALSE(Patched.bTurn.value_or(true));
    EXPECT_FALSE(Patched.TileSize.has_value());
    EXPECT_FLOAT_EQ(Surfaced.Entry.Surfaces.at(FName("Moon")).Bump.value_or(0.0f), 100.0f);
    EXPECT_FLOAT_EQ(Read(Format1("\"Surfaces\": { \"Pad\": { \"PatchSize\": 0 } }"))
                        .Entry.Surfaces.at(FName("Pad"))
                        .PatchSize.value_or(0.0f),
                    0.1f);

    // No water is stored as a given section with Depth 0. The fallback of -1 makes an unset depth
    // fail here, since unset would mean the base theme's depth. An object with just a colour
    // leaves Depth unset, and true gives nothing.
    const FRead NoWater = Read(Format1("\"Water\": false"));
    EXPECT_TRUE(NoWater.Entry.bWaterGiven);
    EXPECT_FLOAT_EQ(NoWater.Entry.Water.Depth.value_or(-1.0f), 0.0f);
    EXPECT_FALSE(NoWater.Entry.Water.Color.has_value());
    EXPECT_FALSE(NoWater.Entry.Water.Foam.has_value());
    const FRead Tinted = Read(Format1("\"Water\": { \"Color\": \"2266aa\" }"));
    EXPECT_TRUE(Tinted.Entry.bWaterGiven);
    EXPECT_TRUE(Tinted.Entry.Water.Color.has_value());
    EXPECT_FALSE(Tinted.Entry.Water.Depth.has_value());
    EXPECT_FALSE(Read(Format1("\"Water\": true")).Entry.bWaterGiven);
}

TEST(BwFolderThemeEntry, LooksAreReadPerKeyWithTheirRules)
{
    const FLogCapture Log;
    const FString LongKey = FString::ChrN(65, 'k');
    // Size 0 means not given, yet 0.5 is raised to 1 and 20000 lowered to 10000. HatHeight has no
    // such zero rule: 0 becomes 0.05 and 3 becomes 1. FrontYaw 390 turns into 30.
    const FRead Result = Read(Format1(
        "\"Towers\": { \"Railgun\": { \"Size\": 0, \"HatHeight\": 0, \"FrontYaw\": 390, \"Tether\": \"vine\", "
        "\"Name\": \"Long\\nThorn Thrower With A Name Too Long\" }, \"Splash\": { \"Size\": 20000, \"HatHeight\": 3, "
        "\"Upright\": false, \"Tether\": \"Lasso\" }, \"Slow\": { \"Size\": 0.5, \"FrontYaw\": -30 }, \"" +
        LongKey + "\": {} }, \"Enemies\": { \"Summon\": { \"Color\": \"00ff00\" } }, \"Foliage\": { \"Tree\": {} }"));
    ASSERT_TRUE(Result.bRead);
    EXPECT_EQ(Result.Entry.Towers.size(), 3u) << "the 65-character key is skipped";
    // The lower-case name finds the "Railgun" entry because FName ignores case; the tether's
    // "vine" is matched to its look in the same loose way.
    const FBwFolderThemeLook& Railgun = Result.Entry.Towers.at(FName("railgun"));
    EXPECT_FALSE(Railgun.Size.has_value());
    EXPECT_FLOAT_EQ(Railgun.HatHeight.value_or(0.0f), 0.05f);
    EXPECT_FLOAT_EQ(Railgun.FrontYaw.value_or(0.0f), 30.0f);
    ASSERT_TRUE(Railgun.TetherLook.has_value());
    EXPECT_EQ(*Railgun.TetherLook, EBwTetherLook::Vine);
    // The line break becomes a space first, then the name is cut at 32 units, which falls after
    // the T of "Too".
    EXPECT_EQ(Railgun.Name, "Long Thorn Thrower With A Name T");
    EXPECT_LE(Railgun.Name.Len(), 32);
    EXPECT_TRUE(Railgun.bUpright);
    const FBwFolderThemeLook& Splash = Result.Entry.Towers.at(FName("Splash"));
    EXPECT_FLOAT_EQ(Splash.Size.value_or(0.0f), 10000.0f);
    EXPECT_FLOAT_EQ(Splash.HatHeight.value_or(0.0f), 1.0f);
    EXPECT_FALSE(Splash.bUpright);
    EXPECT_FALSE(Splash.TetherLook.has_value());
    // An unknown tether leaves just that field unset, and the warning gives the look's key, the
    // field and the allowed names so a theme's maker can find it.
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "Folder theme Moss: theme.json's Splash.Tether names Lasso, which "
                                                "isn't a tether look (Rope, Tongue, Vine, Chain)."),
              1);
    const FBwFolderThemeLook& Slow = Result.Entry.Towers.at(FName("Slow"));
    EXPECT_FLOAT_EQ(Slow.Size.value_or(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(Slow.FrontYaw.value_or(0.0f), -30.0f);
    EXPECT_TRUE(Result.Entry.Enemies.at(FName("Summon")).Color.has_value());
    EXPECT_EQ(Result.Entry.Foliage.size(), 1u) << "a look that sets nothing still counts";
}

TEST(BwFolderThemeEntry, NamesLoreAndLinesAreCutAndCounted)
{
    FString MegaWords;
    for (int32 Word = 0; Word < 25; ++Word)
    {
        MegaWords += FString::Printf("%s\"W%d\"", Word > 0 ? ", " : "", Word);
    }
    FString Lines;
    for (int32 Line = 0; Line < 25; ++Line)
    {
        Lines += FString::Printf("%s\"Line %d\"", Line > 0 ? ", " : "", Line);
    }
    // A thousand letters without a space make the cut lengths exact: there is no blank at the cut
    // for the trimming to take away.
    const FString Thousand = FString::ChrN(1000, 'l');
    // Blank and non-text mega words are skipped before the limit of 20 is counted, so W0 to W19
    // remain. A caption follows another rule: an empty one is kept as a value. GoodMove isn't an
    // array and gets no entry in AILines.
    const FRead Result = Read(Format1(
        "\"Lore\": \"" + Thousand + "\", \"Towers\": { \"Burn\": { \"Lore\": \"" + Thousand +
        "\" } }, \"Names\": { \"Boss\": \"The Bog King\", \"Captions\": { \"Victory\": \"\", \"Defeat\": \"Sunk\" }, "
        "\"MegaWords\": [ \"  \", {}, " +
        MegaWords + " ], \"MaxWords\": 3.5, \"Words\": { \"FrostNova\": \"Iced\" } }, \"AILines\": { \"Idle\": [ " +
        Lines + " ], \"GoodMove\": \"not an array\" }"));
    ASSERT_TRUE(Result.bRead);
    EXPECT_EQ(Result.Entry.Lore.value_or(FString()).Len(), 800);
    EXPECT_EQ(Result.Entry.TowerLore.at(FName("Burn")).Len(), 160);
    EXPECT_EQ(Result.Entry.Boss.value_or(FString()), "The Bog King");
    EXPECT_EQ(Result.Entry.Captions.size(), 2u);
    EXPECT_TRUE(Result.Entry.Captions.at(FName("Victory")).IsEmpty()) << "an empty caption is kept";
    ASSERT_EQ(Result.Entry.MegaWords.size(), 20u);
    EXPECT_EQ(Result.Entry.MegaWords.front(), "W0");
    EXPECT_EQ(Result.Entry.MegaWords.back(), "W19");
    EXPECT_EQ(Result.Entry.MaxWords.value_or(0), 4);
    EXPECT_EQ(Result.Entry.AILines.size(), 1u);
    EXPECT_EQ(Result.Entry.AILines.at(FName("Idle")).size(), 20u) << "the first 20 lines";
    EXPECT_EQ(Result.Entry.AILines.at(FName("Idle")).back(), "Line 19");
    struct FCase
    {
        const char* MaxWords;
        int32 Expected;
    };
    // MaxWords is rounded to the nearest whole number, halves upward, and kept within 1..8: 2.5
    // gives 3, 3.4 gives 3, 0 gives 1 and 9 gives 8.
    for (const FCase& Case : {FCase{"0", 1}, FCase{"9", 8}, FCase{"3.4", 3}, FCase{"2.5", 3}})
    {
        EXPECT_EQ(
            Read(Format1(FString("\"Names\": { \"MaxWords\": ") + Case.MaxWords + " }")).Entry.MaxWords.value_or(0),
            Case.Expected)
            << Case.MaxWords;
    }
    EXPECT_FALSE(Read(Format1("\"Names\": [ \"Boss\" ]")).Entry.Boss.has_value());
}

TEST(BwFolderThemeEntry, AFolderIsReadFromItsThemeJsonWithinItsSize)
{
    const FTestFolder Folder("FolderThemeEntry");
    struct FCase
    {
        const char* Name;
        int64 JsonBytes;
        const char* Reason;
    };
    // JsonBytes is the exact file size, and -1 writes no file. The size limit itself is still
    // accepted and one byte more is refused. The last two folders hold a good theme.json, so their
    // names alone cause the refusal; "downloaded" is refused with the same reason although its
    // letters fit the rule.
    const FCase Cases[] = {
        {"Good_Theme-2", 100, ""},
        {"Exact", BwMaxThemeJsonBytes, ""},
        {"OneOver", BwMaxThemeJsonBytes + 1, "its theme.json can't be read"},
        {"NoJson", -1, "it has no theme.json"},
        {"Has Space", 100, "its name may only have letters, digits, _ and -, at most 64 of them"},
        {"downloaded", 100, "its name may only have letters, digits, _ and -, at most 64 of them"},
    };
    for (const FCase& Case : Cases)
    {
        const FString Theme = Folder / Case.Name;
        IFileManager::Get().MakeDirectory(Theme, true);
        if (Case.JsonBytes >= 0)
        {
            FString Json = "{ \"Format\": 1 }";
            // White space after the object is valid JSON, so padding changes the size and nothing
            // else: the text has 15 characters, and 85 spaces bring it to 100. Plain ASCII without
            // a byte order mark keeps characters and bytes equal.
            Json += FString::ChrN(static_cast<int32>(Case.JsonBytes - Json.Len()), ' ');
            ASSERT_TRUE(FFileHelper::SaveStringToFile(Json, Theme + "/theme.json",
                                                      FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM));
        }
        FBwThemeEntry Entry;
        FString Reason;
        const bool bRead = BwValidateFolderTheme(Theme, true, Entry, Reason);
        EXPECT_EQ(bRead, FString(Case.Reason).IsEmpty()) << Case.Name;
        EXPECT_EQ(Reason, Case.Reason) << Case.Name;
        // Name, Folder and bDownloaded are filled in for refused folders too, so a caller can
        // still tell which theme the reason belongs to.
        EXPECT_EQ(Entry.Name, Case.Name);
        EXPECT_EQ(Entry.Folder, Theme);
        EXPECT_TRUE(Entry.bDownloaded);
    }
}
