#include "Theme/BwThemeLoadLog.h"

#include "BwLog.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "LogCapture.h"
#include "Json/JsonSerializer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

// Each theme load's report: its fields in order, the lines it keeps and counts, the folder's last 30 reports and
// a file name that stays inside the folder.
namespace BwThemeLoadLogTestPrivate
{
class BwThemeLoadLogTest : public ::testing::Test
{
protected:
    void SetUp() override { IFileManager::Get().DeleteDirectory(*BwThemeLoadReportFolder(), false, true); }
    void TearDown() override { IFileManager::Get().DeleteDirectory(*BwThemeLoadReportFolder(), false, true); }

    static TSharedPtr<FJsonObject> Read(const FString& Path, FString* OutText = nullptr)
    {
        FString Text;
        EXPECT_TRUE(FFileHelper::LoadFileToString(Text, *Path)) << *Path;
        TSharedPtr<FJsonObject> Report;
        EXPECT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Report)) << *Text;
        if (OutText)
        {
            *OutText = Text;
        }
        return Report;
    }
    static TArray<FString> ReportFiles()
    {
        TArray<FString> Names;
        IFileManager::Get().FindFiles(Names, FPaths::Combine(BwThemeLoadReportFolder(), "*"), true, false);
        return Names;
    }
};
} // namespace BwThemeLoadLogTestPrivate

using BwThemeLoadLogTestPrivate::BwThemeLoadLogTest;

TEST_F(BwThemeLoadLogTest, AReportHoldsItsFieldsInOrderAndTheFolderThemesPart)
{
    FBwThemeLoadLog Log;
    UE_LOG(LogBwCore, Warning, "A sound is missing.");
    Log.AddMissing("/Lake/Sounds/S_Splash.S_Splash");
    {
        const std::lock_guard<std::mutex> Guard(Log.Lock);
        Log.bFolderTheme = true;
        Log.FolderId = "Marsh";
        Log.FolderBase = "Hedgerow";
        Log.bDownloaded = true;
        Log.Used = {"theme.json", "Towers/Arrow.glb"};
        Log.Skipped = {{"Towers/Bad.glb", "it isn't a glTF file"}};
        Log.NotSupplied = {"Towers/Slow.glb", "Enemies/Runner.glb", "Sounds/Shot.wav"};
    }
    FLogCapture Captured;
    const FString Path = BwWriteThemeLoadReport(Log, "/Temp/BwFolderThemes/Downloaded/Marsh.Marsh", 12, true, true);
    ASSERT_FALSE(Path.IsEmpty());
    EXPECT_TRUE(FPaths::GetCleanFilename(Path).EndsWith("_Marsh.json")) << *Path;
    EXPECT_FALSE(Log.bAttached);

    FString Text;
    const TSharedPtr<FJsonObject> Report = Read(Path, &Text);
    ASSERT_TRUE(Report);
    size_t Previous = 0;
    for (const char* const Field : {"\"written\"", "\"theme\"", "\"loaded\"", "\"hostChoice\"", "\"seconds\"",
                                    "\"assets\"", "\"missing\"", "\"log\"", "\"logDropped\"", "\"folder\""})
    {
        const size_t At = Text.ToStdString().find(Field);
        ASSERT_NE(At, std::string::npos) << Field;
        EXPECT_GT(At, Previous) << Field << " is out of order";
        Previous = At;
    }
    EXPECT_TRUE(Report->GetStringField("written").EndsWith("Z"));
    EXPECT_EQ(Report->GetStringField("theme").ToStdString(), "/Temp/BwFolderThemes/Downloaded/Marsh.Marsh");
    EXPECT_TRUE(Report->GetBoolField("loaded"));
    EXPECT_TRUE(Report->GetBoolField("hostChoice"));
    EXPECT_EQ(Report->GetNumberField("assets"), 12);
    ASSERT_EQ(Report->GetArrayField("missing").size(), 1u);
    ASSERT_EQ(Report->GetArrayField("log").size(), 1u);
    EXPECT_EQ(Report->GetArrayField("log")[0]->AsString().ToStdString(), "LogBwCore warning: A sound is missing.");
    const TSharedPtr<FJsonObject> Folder = Report->GetObjectField("folder");
    ASSERT_TRUE(Folder);
    EXPECT_EQ(Folder->GetStringField("id").ToStdString(), "Marsh");
    EXPECT_EQ(Folder->GetStringField("base").ToStdString(), "Hedgerow");
    EXPECT_TRUE(Folder->GetBoolField("downloaded"));
    EXPECT_EQ(Folder->GetArrayField("used").size(), 2u);
    ASSERT_EQ(Folder->GetArrayField("skipped").size(), 1u);
    EXPECT_EQ(Folder->GetArrayField("skipped")[0]->AsObject()->GetStringField("why").ToStdString(),
              "it isn't a glTF file");
    EXPECT_EQ(Folder->GetNumberField("notSuppliedCount"), 3);
    EXPECT_EQ(
        Captured.Count(ELogVerbosity::Log, "Theme load report: /Temp/BwFolderThemes/Downloaded/Marsh.Marsh loaded in "),
        1);
    EXPECT_EQ(Captured.Count(ELogVerbosity::Log, ", 12 assets, 1 missing, 1 warnings, folder theme: 2 files used, 1 "
                                                 "skipped, 3 not supplied: " +
                                                     Path + "."),
              1);
}

TEST_F(BwThemeLoadLogTest, ALongLoadKeepsItsFirst200LinesAndCountsTheRestWhateverThreadLogsThem)
{
    FBwThemeLoadLog Log;
    // 250 warnings and errors from four threads, with lines the report never keeps among them.
    TArray<std::thread> Threads;
    for (int32 Thread = 0; Thread < 4; ++Thread)
    {
        Threads.emplace_back(
            [Thread]
            {
                for (int32 Line = 0; Line < 60; ++Line)
                {
                    UE_LOG(LogBwCore, Warning, "Warning %d.%d", Thread, Line);
                    UE_LOG(LogBwCore, Display, "Shown %d", Line);
                    UE_LOG(LogBwCore, Log, "Logged %d", Line);
                }
            });
    }
    for (std::thread& Thread : Threads)
    {
        Thread.join();
    }
    for (int32 Line = 0; Line < 10; ++Line)
    {
        UE_LOG(LogBwCore, Error, "Error %d", Line);
    }
    FLogCapture Captured;
    const FString Path = BwWriteThemeLoadReport(Log, "/Lake/DA_Theme_Lake.DA_Theme_Lake", 30, true, false);
    ASSERT_FALSE(Path.IsEmpty());
    const TSharedPtr<FJsonObject> Report = Read(Path);
    ASSERT_TRUE(Report);
    const auto& Lines = Report->GetArrayField("log");
    ASSERT_EQ(Lines.size(), 200u);
    EXPECT_EQ(Report->GetNumberField("logDropped"), 50);
    for (const TSharedPtr<FJsonValue>& Line : Lines)
    {
        EXPECT_TRUE(Line->AsString().StartsWith("LogBwCore warning: Warning ")) << *Line->AsString();
    }
    EXPECT_EQ(Captured.Count(ELogVerbosity::Log, ", 30 assets, 0 missing, 250 warnings: " + Path + "."), 1);
    EXPECT_FALSE(Report->HasField("folder"));
    EXPECT_TRUE(FPaths::GetCleanFilename(Path).EndsWith("_DA_Theme_Lake.json")) << *Path;
}

TEST_F(BwThemeLoadLogTest, LongListsOfPathsAndFilesKeepTheirFirst200AndSayHowManyMoreTheSummaryCountingAll)
{
    FBwThemeLoadLog Log;
    const auto Names = [](const char* const Stem, const int32 Count)
    {
        TArray<FString> Texts;
        for (int32 Index = 0; Index < Count; ++Index)
        {
            Texts.push_back(FString::Printf("%s%d", Stem, Index));
        }
        return Texts;
    };
    for (const FString& Path : Names("/Marsh/Missing/M", 250))
    {
        Log.AddMissing(Path);
    }
    {
        const std::lock_guard<std::mutex> Guard(Log.Lock);
        Log.bFolderTheme = true;
        Log.FolderId = "Marsh";
        Log.Used = Names("Used/U", 201);
        for (const FString& File : Names("Skipped/S", 230))
        {
            Log.Skipped.push_back({File, "it isn't a glTF file"});
        }
        Log.NotSupplied = Names("Slots/N", 200);
    }
    EXPECT_EQ(Log.Missing.size(), 200u) << "the paths past the first 200 are only counted";
    FLogCapture Captured;
    const FString Path = BwWriteThemeLoadReport(Log, "/Temp/BwFolderThemes/Marsh.Marsh", 5, true, false);
    ASSERT_FALSE(Path.IsEmpty());
    const TSharedPtr<FJsonObject> Report = Read(Path);
    ASSERT_TRUE(Report);
    const TSharedPtr<FJsonObject> Folder = Report->GetObjectField("folder");
    ASSERT_TRUE(Folder);
    const auto StringAt = [](const TArray<TSharedPtr<FJsonValue>>& Values, const size_t Index)
    { return Index < Values.size() ? Values[Index]->AsString().ToStdString() : std::string("(none)"); };
    struct FCase
    {
        const char* Name;
        TArray<TSharedPtr<FJsonValue>> Values;
        size_t Size;
        std::string Last200th;
        std::string Last;
    };
    const FCase Cases[] = {
        {"missing", Report->GetArrayField("missing"), 201, "/Marsh/Missing/M199", "... and 50 more"},
        {"used", Folder->GetArrayField("used"), 201, "Used/U199", "... and 1 more"},
        {"notSupplied (exactly 200)", Folder->GetArrayField("notSupplied"), 200, "Slots/N199", "Slots/N199"},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(Case.Values.size(), Case.Size) << Case.Name;
        EXPECT_EQ(StringAt(Case.Values, 199), Case.Last200th) << Case.Name;
        EXPECT_EQ(StringAt(Case.Values, Case.Size - 1), Case.Last) << Case.Name;
    }
    const auto& Skipped = Folder->GetArrayField("skipped");
    ASSERT_EQ(Skipped.size(), 201u);
    EXPECT_EQ(Skipped[199]->AsObject()->GetStringField("file").ToStdString(), "Skipped/S199");
    EXPECT_EQ(Skipped[200]->AsObject()->GetStringField("file").ToStdString(), "... and 30 more");
    EXPECT_EQ(Folder->GetNumberField("notSuppliedCount"), 200);
    EXPECT_EQ(Captured.Count(ELogVerbosity::Log, ", 5 assets, 250 missing, 0 warnings, folder theme: 201 files used, "
                                                 "230 skipped, 200 not supplied: " +
                                                     Path + "."),
              1);
}

TEST_F(BwThemeLoadLogTest, AStartWithNoThemeIsReportedAsNone)
{
    FBwThemeLoadLog Log;
    FLogCapture Captured;
    const FString Path = BwWriteThemeLoadReport(Log, FString(), 0, false, false);
    ASSERT_FALSE(Path.IsEmpty());
    EXPECT_TRUE(FPaths::GetCleanFilename(Path).EndsWith("_none.json")) << *Path;
    const TSharedPtr<FJsonObject> Report = Read(Path);
    ASSERT_TRUE(Report);
    EXPECT_FALSE(Report->GetBoolField("loaded"));
    EXPECT_EQ(Report->GetNumberField("assets"), 0);
    EXPECT_EQ(Captured.Count(ELogVerbosity::Log, "Theme load report: no theme not loaded in "), 1);
}

TEST_F(BwThemeLoadLogTest, TheFileNameKeepsOnlyLettersDigitsDashesAndUnderscores)
{
    struct FCase
    {
        const char* Theme;
        const char* Ends;
    };
    const FCase Cases[] = {
        {"/Game/My Theme v2.My Theme v2", "_My-Theme-v2.json"},
        {"/Game/Sea.Shore.Sea.Shore", "_Sea-Shore-Sea.json"},
        {"/Game/../../etc/passwd", "_passwd.json"},
        {"Théâtre", "_Th--tre.json"},
    };
    for (const FCase& Case : Cases)
    {
        FBwThemeLoadLog Log;
        const FString Path = BwWriteThemeLoadReport(Log, Case.Theme, 0, true, false);
        EXPECT_TRUE(FPaths::GetCleanFilename(Path).EndsWith(Case.Ends)) << Case.Theme << " gave " << *Path;
        EXPECT_EQ(FPaths::GetPath(Path), BwThemeLoadReportFolder()) << Case.Theme;
    }
}

TEST_F(BwThemeLoadLogTest, ReportsOfOneSecondEachGetTheirOwnFileTheFirstUnderThePlainName)
{
    // Three loads in a few milliseconds: at least two of them fall in one second.
    TArray<FString> Paths;
    for (const int32 Assets : {1, 2, 3})
    {
        FBwThemeLoadLog Log;
        Paths.push_back(BwWriteThemeLoadReport(Log, "/Lake/DA_Theme_Lake.DA_Theme_Lake", Assets, true, false));
        ASSERT_FALSE(Paths.back().IsEmpty());
    }
    ASSERT_EQ(ReportFiles().size(), 3u) << "none replaced another";
    TMap<FString, int32> BySecond;
    for (size_t Index = 0; Index < Paths.size(); ++Index)
    {
        const FString Name = FPaths::GetCleanFilename(Paths[Index]);
        const FString Second = Name.Left(15);
        const int32 Number = ++BySecond[Second];
        const FString Expected =
            Number == 1 ? Second + "_DA_Theme_Lake.json" : FString::Printf("%s_DA_Theme_Lake_%d.json", *Second, Number);
        EXPECT_EQ(Name, Expected);
        const TSharedPtr<FJsonObject> Report = Read(Paths[Index]);
        ASSERT_TRUE(Report);
        EXPECT_EQ(Report->GetNumberField("assets"), static_cast<double>(Index + 1)) << *Name << " is its own load's";
    }
    EXPECT_LT(BySecond.size(), 3u) << "no two reports shared a second; the case tested nothing";
    // Name order is still age order within the second.
    TArray<FString> Sorted = Paths;
    std::sort(Sorted.begin(), Sorted.end(),
              [](const FString& A, const FString& B) { return A.Compare(B, ESearchCase::CaseSensitive) < 0; });
    EXPECT_EQ(Sorted, Paths);
}

TEST_F(BwThemeLoadLogTest, ALongLineOrMissingPathIsCutAtOneKibibyteOnACharacter)
{
    struct FCase
    {
        const char* Name;
        std::string Text;
        std::string Kept;
    };
    const std::string Kib(1024, 'a');
    // "é" is two bytes: one that would straddle the limit is left out whole.
    const std::string Straddling = std::string(1023, 'a') + "\xC3\xA9";
    const FCase Cases[] = {
        {"short", "/Marsh/Towers/Arrow.glb", "/Marsh/Towers/Arrow.glb"},
        {"exactly 1 KiB", Kib, Kib},
        {"a byte more", Kib + "b", Kib + " [cut]"},
        {"a megabyte", std::string(1 << 20, 'c'), std::string(1024, 'c') + " [cut]"},
        {"a character across the limit", Straddling, std::string(1023, 'a') + " [cut]"},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FBwThemeLoadLog Log;
        // Straight to the report's log, so the test's own output stays short.
        Log.Serialize(Case.Text.c_str(), ELogVerbosity::Warning, "LogBwCore");
        Log.AddMissing(FString(Case.Text));
        const FString Path = BwWriteThemeLoadReport(Log, "/Marsh/DA_Theme_Marsh.DA_Theme_Marsh", 0, true, false);
        const TSharedPtr<FJsonObject> Report = Read(Path);
        ASSERT_TRUE(Report);
        ASSERT_EQ(Report->GetArrayField("log").size(), 1u);
        ASSERT_EQ(Report->GetArrayField("missing").size(), 1u);
        // Compared whole but not printed: a megabyte of text tells a reader nothing.
        const std::string Line = Report->GetArrayField("log")[0]->AsString().ToStdString();
        const std::string Missing = Report->GetArrayField("missing")[0]->AsString().ToStdString();
        EXPECT_TRUE(Line == "LogBwCore warning: " + Case.Kept)
            << Line.size() << " bytes, ends " << Line.substr(Line.size() - 10);
        EXPECT_TRUE(Missing == Case.Kept) << Missing.size() << " bytes, ends " << Missing.substr(Missing.size() - 10);
    }
}

TEST_F(BwThemeLoadLogTest, TheFolderKeepsTheNewest30ReportsAndLeavesOtherFilesAlone)
{
    const FString Folder = BwThemeLoadReportFolder();
    IFileManager::Get().MakeDirectory(*Folder, true);
    // Thirty older reports, named as reports are (by time), and a note that isn't one.
    for (int32 Index = 0; Index < 30; ++Index)
    {
        FFileHelper::SaveStringToFile("{}",
                                      FPaths::Combine(Folder, FString::Printf("20200101-0000%02d_Old.json", Index)));
    }
    FFileHelper::SaveStringToFile("keep me", FPaths::Combine(Folder, "notes.txt"));
    FBwThemeLoadLog Log;
    const FString Path = BwWriteThemeLoadReport(Log, "/Lake/DA_Theme_Lake.DA_Theme_Lake", 1, true, false);
    const TArray<FString> Names = ReportFiles();
    EXPECT_EQ(Names.size(), 31u);
    EXPECT_FALSE(IFileManager::Get().FileExists(*FPaths::Combine(Folder, "20200101-000000_Old.json")))
        << "the oldest goes";
    EXPECT_TRUE(IFileManager::Get().FileExists(*FPaths::Combine(Folder, "20200101-000001_Old.json")));
    EXPECT_TRUE(IFileManager::Get().FileExists(*Path));
    EXPECT_TRUE(IFileManager::Get().FileExists(*FPaths::Combine(Folder, "notes.txt")));
}
