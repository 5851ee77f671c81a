/*
 * Feeds balance-log text to the lag report reader and checks which lines become samples. Hand-made
 * lines go straight to BwParseLagReport, single perf objects to BwReadPerfSample, and whole files
 * to LoadLatest, which looks in the folder the command line names. The tests that load files
 * change the process-wide command line and put the saved one back at their end. The expected
 * counts matter as much as the values, since a line that can't be used must leave no sample
 * behind.
 */
#include "Diagnostics/BwLagReport.h"
#include "Diagnostics/BwBalanceLog.h"
#include "Files/FileHelper.h"
#include "Misc/CommandLine.h"
#include "TestFolder.h"
#include "Json/JsonObject.h"
#include "Json/JsonSerializer.h"

#include <gtest/gtest.h>

namespace BwLagReportTest
{
// The three braces at the end close frames, perf and the line itself, so a caller can take off the
// last one with LeftChop(1) and append a field of its own at the top level.
FString WaveLine(const int32 Wave, const int32 Frames, const char* const Event = "wave")
{
    return FString::Printf("{\"event\":\"%s\",\"wave\":%d,\"perf\":{\"frames\":{\"count\":%d,\"avgMs\":16.5}}}", Event,
                           Wave, Frames);
}

// The caller has to hold the returned pointer for as long as it uses the raw one from get().
TSharedPtr<FJsonObject> Parse(const FString& Text)
{
    TSharedPtr<FJsonObject> Object;
    FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object);
    return Object;
}
} // namespace BwLagReportTest

TEST(BwLagReport, WaveAndEndLinesMakeTheSamplesAndTheStartLineTheMatch)
{
    using namespace BwLagReportTest;
    // Eight lines give three samples, for waves 1, 2 and 4. The start line is found although its
    // key and value are in capitals, the broken line holds the very text of a wave event yet gives
    // nothing, wave 3 has no frames, and the closing end line for wave 2 adds no second sample for
    // that wave.
    const TArray<FString> Lines = {
        "{\"EVENT\":\"START\",\"map\":\"L_Meadow\",\"difficulty\":\"Hard\",\"theme\":\"Bramble\"}",
        WaveLine(1, 60),
        "{\"event\":\"build\",\"wave\":1}",
        "not json but \"event\":\"wave\" all the same",
        WaveLine(2, 60),
        WaveLine(3, 0),
        WaveLine(4, 30, "end"),
        WaveLine(2, 30, "end"),
    };
    FBwLagReport Report;
    // A leftover name shows that parsing starts the report over instead of adding to it.
    Report.FileName = "old";
    ASSERT_TRUE(BwParseLagReport(Lines, Report));
    EXPECT_EQ(Report.Map, "L_Meadow");
    EXPECT_EQ(Report.Difficulty, "Hard");
    EXPECT_EQ(Report.Theme, "Bramble");
    EXPECT_EQ(Report.FileName, "");
    ASSERT_EQ(Report.Samples.size(), 3u);
    EXPECT_EQ(Report.Samples[0].Wave, 1);
    EXPECT_EQ(Report.Samples[1].Wave, 2);
    EXPECT_EQ(Report.Samples[2].Wave, 4);
    EXPECT_TRUE(Report.Samples[2].bEnd);
    EXPECT_DOUBLE_EQ(Report.Samples[0].AvgMs, 16.5);
    // The lines carry no speed, so the sample falls back to 1.
    EXPECT_DOUBLE_EQ(Report.Samples[0].Speed, 1.0);

    FBwLagReport Empty;
    // A wave line without a perf object makes no sample, and without a sample parsing returns
    // false.
    EXPECT_FALSE(BwParseLagReport({"{\"event\":\"wave\",\"wave\":1}"}, Empty));
    EXPECT_EQ(Empty.Map, "");
}

TEST(BwLagReport, ASampleReadsTheDetailedBreakdownOrTheTowerTimes)
{
    using namespace BwLagReportTest;
    // Two entries have the wrong type on purpose: the kind "Bad" is a number and the second AI is
    // a bare 3. Each is skipped while its neighbour is still read, hence the sizes of 1 below.
    const TSharedPtr<FJsonObject> Detailed = Parse(
        "{\"frames\":{\"count\":5},\"speed\":3,\"lag\":{\"summonSampleEvery\":0,\"kinds\":{\"Marksman\":{\"stepMs\":2,"
        "\"towers\":4},\"Bad\":7},\"enemySampleEvery\":5,\"units\":{\"Grunt\":{\"syncMs\":1.5}},"
        "\"ais\":[{\"number\":2,\"name\":\"Pip\",\"thinks\":9},3],\"towers\":[{\"id\":11,\"level\":3}]}}");
    FBwLagReport Report;
    ASSERT_TRUE(BwReadPerfSample(Detailed.get(), 7, false, Report));
    const FBwPerfSample& Sample = Report.Samples.back();
    EXPECT_TRUE(Report.bDetailed);
    // The 0 in the text is raised to 1, while the 5 for enemies is taken as it stands.
    EXPECT_EQ(Report.SummonSampleEvery, 1);
    EXPECT_EQ(Report.EnemySampleEvery, 5);
    EXPECT_DOUBLE_EQ(Sample.Speed, 3.0);
    ASSERT_EQ(Sample.Kinds.size(), 1u);
    EXPECT_EQ(Sample.Kinds[0].Kind, "Marksman");
    EXPECT_EQ(Sample.Kinds[0].Towers, 4);
    ASSERT_EQ(Sample.Units.size(), 1u);
    EXPECT_DOUBLE_EQ(Sample.Units[0].SyncMs, 1.5);
    ASSERT_EQ(Sample.Ais.size(), 1u);
    EXPECT_EQ(Sample.Ais[0].Thinks, 9);
    ASSERT_EQ(Sample.Towers.size(), 1u);
    EXPECT_EQ(Sample.Towers[0].Level, 3);

    // Without a lag object the times in towersMs stand in: each name becomes a kind and its number
    // that kind's StepMs, here 1.25 for Frost.
    const TSharedPtr<FJsonObject> Plain = Parse("{\"frames\":{\"count\":5},\"towersMs\":{\"Frost\":1.25}}");
    FBwLagReport PlainReport;
    ASSERT_TRUE(BwReadPerfSample(Plain.get(), 1, false, PlainReport));
    EXPECT_FALSE(PlainReport.bDetailed);
    ASSERT_EQ(PlainReport.Samples.back().Kinds.size(), 1u);
    EXPECT_DOUBLE_EQ(PlainReport.Samples.back().Kinds[0].StepMs, 1.25);
    EXPECT_FALSE(BwReadPerfSample(nullptr, 1, false, PlainReport));
    // The temporary from Parse lives until the end of the whole expression, so the raw pointer
    // holds during the call. Neither refused call may append, which the size of 1 confirms.
    EXPECT_FALSE(BwReadPerfSample(Parse("{\"frames\":{\"count\":0}}").get(), 1, false, PlainReport));
    EXPECT_EQ(PlainReport.Samples.size(), 1u);
}

// The newest balance log of the folder the -BwBalanceLogDir= switch names is the last "*.jsonl" by name; other
// files and a folder without logs don't count.
TEST(BwLagReport, LoadLatestReadsTheNewestLogOfTheFolderAfresh)
{
    using namespace BwLagReportTest;
    const FTestFolder Folder("LagReport");
    const FString SavedCommandLine = FCommandLine::Get();
    // The quotes keep a folder path with spaces together as one switch value.
    FCommandLine::Set(SavedCommandLine + " -BwBalanceLogDir=\"" + Folder.Get() + "\"");

    FBwLagReport Report;
    // Stale contents go in first, because a load that finds no log must still clear them.
    Report.Map = "stale";
    Report.Samples.emplace_back();
    EXPECT_EQ(BwNewestBalanceLog(), "");
    EXPECT_FALSE(Report.LoadLatest());
    EXPECT_TRUE(Report.Samples.empty());
    EXPECT_EQ(Report.Map, "");

    const FString Start = "{\"event\":\"start\",\"map\":\"L_Spiral\",\"difficulty\":\"Easy\",\"theme\":\"\"}\n";
    ASSERT_TRUE(FFileHelper::SaveStringToFile(Start + WaveLine(1, 60) + "\n", Folder / "2026.12.19-10.00.00_a.jsonl"));
    ASSERT_TRUE(FFileHelper::SaveStringToFile(Start + WaveLine(1, 60) + "\n" + WaveLine(2, 60) + "\n",
                                              Folder / "2026.12.19-11.00.00_b.jsonl"));
    // By name this file comes last, so it would be picked if the extension weren't checked.
    ASSERT_TRUE(FFileHelper::SaveStringToFile("not a log", Folder / "2026.12.19-12.00.00_c.txt"));
    EXPECT_EQ(BwNewestBalanceLog(), Folder / "2026.12.19-11.00.00_b.jsonl");
    ASSERT_TRUE(Report.LoadLatest());
    EXPECT_EQ(Report.FileName, "2026.12.19-11.00.00_b.jsonl");
    EXPECT_EQ(Report.Map, "L_Spiral");
    // Two samples, not three: the older log isn't merged in.
    EXPECT_EQ(Report.Samples.size(), 2u);

    // A newest log without a wave gives no report, but says which file it read.
    ASSERT_TRUE(FFileHelper::SaveStringToFile(Start, Folder / "2026.12.19-13.00.00_d.jsonl"));
    EXPECT_FALSE(Report.LoadLatest());
    EXPECT_EQ(Report.FileName, "2026.12.19-13.00.00_d.jsonl");
    EXPECT_TRUE(Report.Samples.empty());
    FCommandLine::Set(SavedCommandLine);
}

// An endless run's log past the read bound is read from its end: the waves there make the report, and the piece
// of a line the read began in is dropped.
TEST(BwLagReport, ALogPastTheBoundIsReadFromItsEndWithoutTheCutLine)
{
    using namespace BwLagReportTest;
    const FTestFolder Folder("LagReportLong");
    const FString SavedCommandLine = FCommandLine::Get();
    FCommandLine::Set(SavedCommandLine + " -BwBalanceLogDir=\"" + Folder.Get() + "\"");
    FString Text = "{\"event\":\"start\",\"map\":\"L_Spiral\",\"difficulty\":\"Easy\",\"theme\":\"\"}\n";
    // About 70 MB of waves: more than the 64 MB read.
    const FString Padding = FString::ChrN(100000, 'x');
    int32 Wave = 0;
    // Each line is a little over 100,000 bytes, so reaching 70 << 20 (73,400,320) bytes takes
    // somewhat more than 730 waves.
    while (Text.Len() < (70 << 20))
    {
        ++Wave;
        Text += WaveLine(Wave, 60).LeftChop(1) + ",\"pad\":\"" + Padding + "\"}\n";
    }
    ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, Folder / "2026.12.19-10.00.00_long.jsonl"));
    FBwLagReport Report;
    ASSERT_TRUE(Report.LoadLatest());
    ASSERT_FALSE(Report.Samples.empty());
    // The last wave written must be the last one read, which holds only if the read covers the end
    // of the file. The two bounds below then say that some early waves are missing, but fewer than
    // half.
    EXPECT_EQ(Report.Samples.back().Wave, Wave);
    EXPECT_LT(static_cast<int32>(Report.Samples.size()), Wave) << "the first waves lay before the read";
    EXPECT_GT(static_cast<int32>(Report.Samples.size()), Wave / 2);
    FCommandLine::Set(SavedCommandLine);
}

// A log cut by a crash, holding a line past the bound or lines that aren't JSON gives the waves it can read.
TEST(BwLagReport, LinesThatDontParseOrRunPastTheBoundAreSkipped)
{
    using namespace BwLagReportTest;
    // The padding alone is as long as the bound, so the line exceeds it whatever the bound's
    // value. It is otherwise valid JSON, so its length is the only reason to skip wave 3.
    const FString Long =
        WaveLine(3, 60).LeftChop(1) + ",\"pad\":\"" + FString::ChrN(BwLagReportMaxLineBytes, 'x') + "\"}";
    // Waves 2 and 5 break off in the middle, as a crash would leave them, and the line with
    // control bytes again holds the text of a wave event. Only waves 1 and 4 remain, and wave 4
    // shows that reading goes on after bad lines.
    const TArray<FString> Lines = {
        "{\"event\":\"start\",\"map\":\"L_Meadow\",\"difficulty\":\"Hard\",\"theme\":\"\"}",
        WaveLine(1, 60),
        "{\"event\":\"wave\",\"wave\":2,\"perf\":{\"frames\":{\"count\":",
        Long,
        "\x01\x02 \"event\":\"wave\"",
        WaveLine(4, 60),
        WaveLine(5, 60).Left(30),
    };
    FBwLagReport Report;
    ASSERT_TRUE(BwParseLagReport(Lines, Report));
    ASSERT_EQ(Report.Samples.size(), 2u);
    EXPECT_EQ(Report.Samples[0].Wave, 1);
    EXPECT_EQ(Report.Samples[1].Wave, 4);
    // Just under the bound still counts.
    const FString Under = WaveLine(6, 60).LeftChop(1) + ",\"pad\":\"" +
                          FString::ChrN(BwLagReportMaxLineBytes - WaveLine(6, 60).Len() - 9, 'x') + "\"}";
    // The padding makes the line exactly as long as the bound. For a wave line of n bytes that is
    // n - 1 after the chop, 8 for the pad key and its opening quote, bound - n - 9 of padding and
    // 2 to close, which adds up to the bound.
    ASSERT_LE(Under.Len(), BwLagReportMaxLineBytes);
    ASSERT_TRUE(BwParseLagReport({Under}, Report));
    // Wave 6 is at index 0 because the second parse dropped the samples of the first.
    EXPECT_EQ(Report.Samples[0].Wave, 6);
}
