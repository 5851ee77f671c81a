/*
 * Pins the JSON a curve table is written as: the exact text, its validity with awkward names and
 * numbers, and the file it is saved to. MakeTable supplies one table for all three tests, with
 * rows that take different paths through the writer. The text is compared as a whole and also
 * parsed back, since matching text alone wouldn't show that a reader accepts it.
 */
#include "TowerNumbers/BwCurvesFile.h"

#include "Files/FileHelper.h"
#include "Files/Paths.h"
#include "TowerNumbers/BwCurveTable.h"
#include "Json/JsonObject.h"
#include "Json/JsonReader.h"
#include "Json/JsonSerializer.h"
#include "Json/JsonValue.h"

#include <gtest/gtest.h>

#include <limits>

namespace BwCurvesFileTestPrivate
{
// Count must not be negative, because the cast to size_t would turn it into a huge size.
// Repeat("0", 3) gives 0,0,0.
FString Repeat(const FString& Text, const int32 Count, const FString& Separator = ",")
{
    TArray<FString> Parts(static_cast<size_t>(Count), Text);
    return FString::Join(Parts, Separator);
}

// These constants build on each other and are initialised in the order they are written, so Zero
// must stay first. Four measures make a cell and six columns a scenario.
const FString Zero = "[0,0,0,0]";
const FString ZeroColumns = "[" + Repeat(Zero, 6) + "]";
const FString AllScenarios =
    "{\"card\":" + ZeroColumns + ",\"half\":" + ZeroColumns + ",\"detonated\":" + ZeroColumns + "}";

// The first row has no damage over time and is written with the card scenario alone. The second
// has it and is lifted, so it gets three scenarios and the lift fields.
FBwCurveTable MakeTable()
{
    FBwCurveTable Table;
    Table.WebsPlayed = 1;
    Table.WebsTotal = 2;
    Table.Seconds = 1.5;
    Table.bComplete = true;
    // This reference is finished with before the next emplace_back, which may move the rows.
    FBwCurveRow& Single = Table.Rows.emplace_back();
    Single.Name = "Marksman";
    Single.Level = 3;
    Single.Gold = 350;
    Single.Figures.Values[0][0].Single = 12.5f;
    FBwCurveRow& Pair = Table.Rows.emplace_back();
    Pair.Group = BwCurveRowGroup::Pair;
    Pair.Name = "Blaze+Mortar";
    Pair.Base = "Blaze";
    Pair.Merged = "Mortar";
    Pair.Level = 6;
    Pair.Gold = 1200;
    Pair.bDot = true;
    Pair.bLifted = true;
    Pair.Lift = {1.5f, 1.0f};
    Pair.LiftedOverApartMix = 0.75f;
    Pair.LiftedMix[0].Single = 3.0f;
    FBwPowerCurve& Power = Table.Power.emplace_back();
    Power.Kind = "Blaze";
    FBwPowerPoint& Point = Power.Points.emplace_back();
    Point.Gold = 1000.0;
    Point.LevelsPast = 0.5f;
    Table.Benchmark = "Blaze";
    Table.Lifts.push_back({"Mortar", 3, 470, 1.177f});
    // Left at its defaults, this row shows up in the text as 0 points with three ratios of 1.
    Table.Skills.emplace_back();
    Table.StandardKinds = {"Blaze"};
    Table.Standard.emplace_back().Gold = 100.0;
    Table.Mix.push_back({"Grunt", 20.77, 80.0f, 0.0f, 0.2f});
    return Table;
}

// Gives null when the text can't be read, so callers need one check before using the document.
TSharedPtr<FJsonObject> Parse(const FString& Text)
{
    TSharedPtr<FJsonObject> Document;
    return FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Document) ? Document : nullptr;
}

TEST(BwCurvesFile, TheDocumentCharacterByCharacter)
{
    // Key order and line breaks are part of the expectation, so a change to the writer's layout
    // must be made here too. The over_apart values that MakeTable leaves unset are written as -1,
    // and floats come out short, as 1.177.
    const FString Expected =
        "{\"meta\":{\"mix_wave\":30,\"columns\":[\"0\",\"6\",\"12\",\"20\",\"30\",\"mix\"],\"measures\":[\"single\","
        "\"group\",\"crowd\",\"start\"],\"scenarios\":[\"card\",\"half\",\"detonated\"],\"dot_half\":0.5,"
        "\"dot_detonate_at\":0.25,\"web_armours\":[0,20],\"webs_played\":1,\"webs_total\":2,\"seconds\":1.5,"
        "\"complete\":true,\"figures\":\"[single,group,crowd,start] damage a second, a signature's web in them once "
        "played; a tower with no damage over time has only the card\"},\"rows\":[\n"
        "{\"group\":\"single\",\"name\":\"Marksman\",\"base\":\"\",\"merged\":\"\",\"level\":3,\"gold\":350,"
        "\"dot\":false,\"web\":false,\"over_apart_mix\":-1,\"over_apart_single\":-1,\"over_apart_group\":-1,"
        "\"figures\":{\"card\":[[12.5,0,0,0]," +
        Repeat(Zero, 5) +
        "]}},\n"
        "{\"group\":\"pair\",\"name\":\"Blaze+Mortar\",\"base\":\"Blaze\",\"merged\":\"Mortar\",\"level\":6,"
        "\"gold\":1200,\"dot\":true,\"web\":false,\"over_apart_mix\":-1,\"over_apart_single\":-1,"
        "\"over_apart_group\":-1,\"figures\":" +
        AllScenarios +
        ",\"lift\":[1.5,1],\"lifted_over_apart_mix\":0.75,"
        "\"lifted_mix\":{\"card\":[3,0,0,0],\"half\":[0,0,0,0],\"detonated\":[0,0,0,0]}}],\"power\":[\n"
        "{\"kind\":\"Blaze\",\"dot\":false,\"points\":[{\"gold\":1000,\"levels_past\":0.5,\"figures\":{\"card\":" +
        ZeroColumns +
        "}}]}],\"benchmark\":\"Blaze\",\"lifts\":[{\"kind\":\"Mortar\",\"level\":3,\"gold\":470,"
        "\"factor\":1.177}],\"skills\":[{\"points\":0,\"ratio\":[1,1,1]}],\"standard_kinds\":[\"Blaze\"],"
        "\"standard\":[\n{\"gold\":100,\"figures\":" +
        AllScenarios +
        "}],\"mix\":[{\"name\":\"Grunt\","
        "\"units\":20.77,\"health\":80,\"armor\":0,\"min_fraction\":0.2}]}\n";
    const FString Text = BwTowerCurvesToJson(MakeTable());
    EXPECT_TRUE(Text.Equals(Expected)) << *Text;
    ASSERT_NE(Parse(Text), nullptr);
}

TEST(BwCurvesFile, AnyNameAndNumberStaysValidJson)
{
    FBwCurveTable Table = MakeTable();
    // Tab and newline become spaces, while the carriage return and the 0x01 character are escaped.
    // The accented letter passes through as its UTF-8 bytes.
    Table.Rows[0].Name = "Quote\" back\\slash\ttab\nline\rreturn\x01 Flamb\xc3\xa9";
    // JSON has no form for infinity or NaN, so each is written as 0.
    Table.Rows[0].Figures.Values[0][0].Group = std::numeric_limits<float>::infinity();
    Table.Rows[0].Figures.Values[0][0].Crowd = std::numeric_limits<float>::quiet_NaN();
    Table.Seconds = std::numeric_limits<double>::infinity();
    const FString Text = BwTowerCurvesToJson(Table);
    EXPECT_TRUE(Text.Contains("\"Quote\\\" back\\\\slash tab line\\u000Dreturn\\u0001 Flamb\xc3\xa9\""));
    EXPECT_TRUE(Text.Contains("[[12.5,0,0,0],"));
    EXPECT_TRUE(Text.Contains("\"seconds\":0,"));
    const TSharedPtr<FJsonObject> Document = Parse(Text);
    ASSERT_NE(Document, nullptr);
    const TArray<TSharedPtr<FJsonValue>>& Rows = Document->GetArrayField("rows");
    ASSERT_EQ(Rows.size(), 2u);
    // Parsing restores the quote, backslash, carriage return and 0x01, but the tab and newline
    // stay spaces: that replacement can't be undone.
    EXPECT_EQ(Rows[0]->AsObject()->GetStringField("name"),
              FString("Quote\" back\\slash tab line\rreturn\x01 Flamb\xc3\xa9"));
}

TEST(BwCurvesFile, SavesToTheSavedFolderOrWhereItIsTold)
{
    const FBwCurveTable Table = MakeTable();
    // Without a path the file goes to the Curves folder under the saved directory, and the full
    // path is returned. This writes a real file there.
    const FString Written = BwSaveTowerCurvesJson(Table);
    EXPECT_TRUE(Written.Equals(FPaths::ConvertRelativePathToFull(
        FPaths::Combine(FPaths::ProjectSavedDir(), "Curves", "tower_curves_game.json"))));
    FString Read;
    // Reading the file back shows that the returned path is where the text went and that it was
    // stored unchanged.
    ASSERT_TRUE(FFileHelper::LoadFileToString(Read, Written));
    EXPECT_TRUE(Read.Equals(BwTowerCurvesToJson(Table)));
    // No folder can be created under /proc, so the save fails, which the caller sees as an empty
    // path.
    EXPECT_TRUE(BwSaveTowerCurvesJson(Table, "/proc/no-such-folder/curves.json").IsEmpty());
}
} // namespace BwCurvesFileTestPrivate
