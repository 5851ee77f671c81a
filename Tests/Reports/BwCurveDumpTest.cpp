#include "BwReportGolden.h"
#include "TestFolder.h"
#include "Json/JsonObject.h"
#include "Json/JsonReader.h"
#include "Json/JsonSerializer.h"
#include "Json/JsonValue.h"

#include <gtest/gtest.h>

using namespace BwReportGolden;

namespace BwCurveDumpTest
{
// The dump on the four-kind fixture written where the test says, with its log.
struct FBwDumpRun
{
    bool bMeasured = false;
    int32 Lines = 0;
    TSharedPtr<FJsonObject> Document;
};

FBwDumpRun RunDump(const FString& Path)
{
    FBwMatchSetUp SetUp;
    SetUp.EditRules = &KeepFourKinds;
    SetUp.CommandLine = "-BwCurveDumpFile=" + Path;
    FBwMatchTestWorld Match(SetUp);
    FLogCapture Log;
    FBwDumpRun Run;
    {
        FBwReportContext Context(*Match.GameMode);
        Run.bMeasured = Context.CurveDump();
    }
    Run.Lines = Log.Count(ELogVerbosity::Log, "CurveDump: ");
    FString Text;
    if (FFileHelper::LoadFileToString(Text, Path))
    {
        FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Run.Document);
    }
    return Run;
}
} // namespace BwCurveDumpTest

// The four kinds at 22 levels each (the Bank shoots too); every ordered pair of the four at four levels; the signatures
// whose towers the fixture has, at five levels each; ten targets in their order, four figures against each.
TEST(BwCurveDump, TheFileHoldsEveryEntryInItsOrder)
{
    const FTestFolder Folder("CurveDump");
    const BwCurveDumpTest::FBwDumpRun Run = BwCurveDumpTest::RunDump(Folder / "dump.json");
    EXPECT_TRUE(Run.bMeasured);
    ASSERT_NE(Run.Document, nullptr);
    const FJsonObject& Root = *Run.Document;
    TArray<FString> Targets;
    for (const TSharedPtr<FJsonValue>& Key : Root.GetArrayField("targets"))
    {
        Targets.push_back(Key->AsString());
    }
    EXPECT_EQ(FString::Join(Targets, " ").ToStdString(),
              "0/0.2 4/0.2 6/0.2 8/0.2 12/0.2 20/0.2 30/0.2 6/0.25 16/0.25 20/0.25");
    const TArray<TSharedPtr<FJsonValue>>& Singles = Root.GetArrayField("singles");
    ASSERT_EQ(Singles.size(), 4u * 22u);
    EXPECT_EQ(Singles[0]->AsObject()->GetStringField("name").ToStdString(), "Marksman");
    EXPECT_EQ(Singles[21]->AsObject()->GetNumberField("level"), 100.0);
    const TArray<TSharedPtr<FJsonValue>> Dps = Singles[0]->AsObject()->GetObjectField("dps")->GetArrayField("0/0.2");
    ASSERT_EQ(Dps.size(), 4u);
    EXPECT_GT(Dps[0]->AsNumber(), 0.0);
    const TArray<TSharedPtr<FJsonValue>>& Pairs = Root.GetArrayField("pairs");
    ASSERT_EQ(Pairs.size(), 4u * 4u * 3u);
    const FJsonObject& FirstPair = *Pairs[0]->AsObject();
    EXPECT_EQ(FirstPair.GetStringField("name").ToStdString(), "Marksman+Frost");
    EXPECT_EQ(FirstPair.GetStringField("base").ToStdString(), "Marksman");
    EXPECT_EQ(FirstPair.GetStringField("merged").ToStdString(), "Frost");
    EXPECT_EQ(FirstPair.GetNumberField("level"), 3.0);
    EXPECT_EQ(Root.GetArrayField("signatures").size() % 5u, 0u);
    EXPECT_EQ(Run.Lines, 1);
}

// A file that can't be written is said so, and the report measured nothing it can hand over.
TEST(BwCurveDump, AFileThatCantBeWrittenFailsTheReport)
{
    const FTestFolder Folder("CurveDump");
    FFileHelper::SaveStringToFile("in the way", Folder / "file");
    FBwMatchSetUp SetUp;
    SetUp.EditRules = &KeepFourKinds;
    SetUp.CommandLine = "-BwCurveDumpFile=" + (Folder / "file/dump.json");
    FBwMatchTestWorld Match(SetUp);
    FLogCapture Log;
    FBwReportContext Context(*Match.GameMode);
    EXPECT_FALSE(Context.CurveDump());
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "COULD NOT WRITE " + (Folder / "file/dump.json")), 1);
}
