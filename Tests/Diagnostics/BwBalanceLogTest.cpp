/*
 * Follows a balance log from its file name to its last line: naming, pruning old files, failed
 * writes, resuming, and the start, wave, memory and end lines. Most tests open a log in a test
 * world, drive it through its write calls or Tick, and read the file back as JSON lines. Lines
 * wait in a pending text until a flush puts them in the file, and the tests set fields such as
 * LogPath or LastWave directly to reach rare states. Waves passed to a wave event count from 0 and
 * are written from 1, while an end event writes the number it is given.
 */
#include "BwBalanceLogTestWorld.h"
#include "BwLog.h"
#include "Diagnostics/BwLogCounter.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "HAL/PlatformMemory.h"
#include "HAL/PlatformTime.h"
#include "Misc/App.h"
#include "Profile/BwBuildVersion.h"
#include "Rules/BwGameRules.h"
#include "TestFolder.h"
#include "Time/DateTime.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <memory>

namespace BwBalanceLogTestPrivate
{
using FWorld = FBwBalanceLogTestWorld;

// Parts of the two warnings, enough to count them in the captured log whatever path they name.
constexpr const char* WriteWarning = "Balance log: couldn't write to";
constexpr const char* GiveUpWarning = "hasn't opened for";

// One ASCII character is one byte, so Count is also the file's size, which the resume test depends
// on. Several tests also use it to put a plain file where a folder is needed.
bool WriteBytes(const FString& Path, const int32 Count)
{
    return FFileHelper::SaveStringToFile(FString::ChrN(Count, 'x'), Path);
}

// A line of the log: the common head and one key of its own.
TSharedRef<FJsonObject> Line(const UBwBalanceLog& Log, const char* Event)
{
    const TSharedRef<FJsonObject> Made = Log.BeginEvent(Event, 1);
    Made->SetStringField("what", Event);
    return Made;
}
} // namespace BwBalanceLogTestPrivate

TEST(BwBalanceLog, FileNamesCarryTheTimeMapDifficultyAndSeedAndCountOnWhenTaken)
{
    using namespace BwBalanceLogTestPrivate;
    // Each character that isn't a plain letter or digit becomes one dash, so ë and the space in
    // "Zoë 2" give two. Slashes can't open a subfolder, and an empty part still leaves a word in
    // the name.
    const std::pair<const char*, const char*> Parts[] = {
        {"Hard", "Hard"}, {"Very Hard!", "Very-Hard-"}, {"", "none"}, {"Zoë 2", "Zo--2"}, {"a/b\\c", "a-b-c"},
    };
    for (const auto& [Text, Part] : Parts)
    {
        EXPECT_EQ(BwFileNamePart(Text), Part) << Text;
    }

    FWorld World;
    EXPECT_EQ(World.Log->GetLogDir(), FPaths::ConvertRelativePathToFull(World.Folder.Get()));
    // Three starts in the same second on the same map, difficulty and seed.
    for (int32 Try = 0; Try < 5; ++Try)
    {
        const FString Stamp = FDateTime::UtcNow().ToString("%Y%m%d-%H%M%S");
        // The map L_BalanceTest appears as L-BalanceTest, since underscores are kept for
        // separating the parts of the name.
        const FString Stem = World.Folder / (Stamp + "_L-BalanceTest_Hard_42");
        TArray<FString> Paths;
        for (int32 Start = 0; Start < 3; ++Start)
        {
            World.Start();
            Paths.push_back(World.Path);
        }
        // The names can be compared with one stem only if the clock showed the same second before
        // and after the three starts; otherwise the try is dropped and another is made.
        if (FDateTime::UtcNow().ToString("%Y%m%d-%H%M%S") != Stamp)
        {
            continue;
        }
        EXPECT_EQ(Paths[0], Stem + ".jsonl");
        // The first file has no number, so the second start gets _2.
        EXPECT_EQ(Paths[1], Stem + "_2.jsonl");
        EXPECT_EQ(Paths[2], Stem + "_3.jsonl");
        EXPECT_EQ(World.Capture.Count(ELogVerbosity::Log, "Balance log: " + Paths[2] + "."), 1);
        return;
    }
    ADD_FAILURE() << "Every try straddled a second.";
}

TEST(BwBalanceLog, TheDefaultFolderKeepsThe300NewestLogsAndAGivenFolderKeepsAll)
{
    using namespace BwBalanceLogTestPrivate;
    // The false leaves out a folder of the test's own, so the log falls back to the one under the
    // project's saved files.
    FWorld Default(NM_Standalone, false);
    const FString Folder = Default.Log->GetLogDir();
    EXPECT_EQ(Folder, FPaths::ConvertRelativePathToFull(FPaths::Combine(FPaths::ProjectSavedDir(), "BalanceLogs")));
    // This folder outlives a test run, and a log left in it would upset the exact count below, so
    // it is emptied before and after.
    IFileManager::Get().DeleteDirectory(Folder, false, true);
    // The numbered names sort in the order they are written, so by name as well as by time 000 is
    // the oldest.
    for (int32 Old = 0; Old < 301; ++Old)
    {
        ASSERT_TRUE(
            WriteBytes(FPaths::Combine(Folder, FString::Printf("20000101-000000_Old_Hard_%03d.jsonl", Old)), 1));
    }
    Default.Start();
    TArray<FString> Names;
    IFileManager::Get().FindFiles(Names, FPaths::Combine(Folder, "*.jsonl"), true, false);
    // 301 old logs and the new one make 302, so the two oldest go and 002 is the first that stays.
    EXPECT_EQ(Names.size(), 300u);
    EXPECT_FALSE(IFileManager::Get().FileExists(FPaths::Combine(Folder, "20000101-000000_Old_Hard_000.jsonl")));
    EXPECT_FALSE(IFileManager::Get().FileExists(FPaths::Combine(Folder, "20000101-000000_Old_Hard_001.jsonl")));
    EXPECT_TRUE(IFileManager::Get().FileExists(FPaths::Combine(Folder, "20000101-000000_Old_Hard_002.jsonl")));
    EXPECT_TRUE(IFileManager::Get().FileExists(Default.Path));
    IFileManager::Get().DeleteDirectory(Folder, false, true);

    FWorld Given;
    for (int32 Old = 0; Old < 301; ++Old)
    {
        ASSERT_TRUE(WriteBytes(Given.Folder / FString::Printf("20000101-000000_Old_Hard_%03d.jsonl", Old), 1));
    }
    Given.Start();
    IFileManager::Get().FindFiles(Names, Given.Folder / "*.jsonl", true, false);
    // A folder that was given isn't pruned: 301 and the new log are all there. FindFiles starts
    // the array afresh; added to the 300 names from before, the count would be 602.
    EXPECT_EQ(Names.size(), 302u);
}

TEST(BwBalanceLog, AFailedWriteIsLoggedOnceKeepsItsLinesAndRecovers)
{
    using namespace BwBalanceLogTestPrivate;
    FWorld World;
    World.AddGameState();
    World.Start();
    // A file where the log's folder should be: nothing can be written under it.
    const FString Blocker = World.Folder / "blocked";
    ASSERT_TRUE(WriteBytes(Blocker, 1));
    // The path is swapped after a normal start, so the log believes it is open while each write to
    // it fails.
    World.Log->LogPath = FPaths::Combine(Blocker, "log.jsonl");
    World.Log->WriteLine(Line(*World.Log, "one"));
    World.Log->WriteLine(Line(*World.Log, "two"));
    // Tick tries the pending lines again. That makes another failure, yet the warning count must
    // stay at one and both lines must be kept.
    World.Log->Tick(0.0f);
    EXPECT_EQ(World.Capture.Count(ELogVerbosity::Warning, WriteWarning), 1);
    EXPECT_TRUE(World.Log->bWriteFailed);
    TArray<FString> Pending;
    World.Log->PendingLines.ParseIntoArrayLines(Pending);
    EXPECT_EQ(Pending.size(), 2u);

    // The way clears: both lines go with the next flush, in order, and a later failure warns again.
    ASSERT_TRUE(IFileManager::Get().Delete(Blocker));
    // The blocking file gives way to a real folder of the same name, so the log's path needs no
    // change for the next flush to succeed.
    ASSERT_TRUE(IFileManager::Get().MakeDirectory(Blocker));
    // ReadLines reads the file World.Path names, which is still the one from the start.
    World.Path = World.Log->LogPath;
    EXPECT_TRUE(World.Log->FlushLines());
    EXPECT_FALSE(World.Log->bWriteFailed);
    EXPECT_TRUE(World.Log->PendingLines.IsEmpty());
    const TArray<TSharedPtr<FJsonObject>> Lines = World.ReadLines();
    ASSERT_EQ(Lines.size(), 2u);
    EXPECT_EQ(Lines[0]->GetStringField("what"), "one");
    EXPECT_EQ(Lines[1]->GetStringField("what"), "two");
    ASSERT_TRUE(IFileManager::Get().DeleteDirectory(Blocker, false, true));
    ASSERT_TRUE(WriteBytes(Blocker, 1));
    World.Log->WriteLine(Line(*World.Log, "three"));
    // The flush that succeeded cleared bWriteFailed, so this failure is a new one and is warned
    // about again.
    EXPECT_EQ(World.Capture.Count(ELogVerbosity::Warning, WriteWarning), 2);
    ASSERT_TRUE(IFileManager::Get().Delete(Blocker));
}

TEST(BwBalanceLog, ALogThatNeverOpensIsGivenUpPastItsLimit)
{
    using namespace BwBalanceLogTestPrivate;
    FWorld World;
    World.Start();
    const FString Blocker = World.Folder / "blocked";
    ASSERT_TRUE(WriteBytes(Blocker, 1));
    const FString Blocked = FPaths::Combine(Blocker, "log.jsonl");
    World.Log->LogPath = Blocked;
    const TSharedRef<FJsonObject> Big = World.Log->BeginEvent("big", 1);
    // The text is 4,194,304 characters. Three lines hold about 12.6 million, below the limit; four
    // texts alone come to exactly 16,777,216, and the keys around them take the pending lines past
    // it.
    Big->SetStringField("text", FString::ChrN(4 * 1024 * 1024, 'b'));
    // Four lines pass the limit of 16,777,216 characters.
    for (int32 Copy = 0; Copy < 3; ++Copy)
    {
        World.Log->WriteLine(Big);
    }
    EXPECT_EQ(World.Capture.Count(ELogVerbosity::Warning, GiveUpWarning), 0);
    World.Log->WriteLine(Big);
    // The four failed writes gave one ordinary warning between them; giving up has a warning of
    // its own, which names the path.
    EXPECT_EQ(World.Capture.Count(ELogVerbosity::Warning, WriteWarning), 1);
    EXPECT_EQ(World.Capture.Count(ELogVerbosity::Warning, "Balance log: " + Blocked + " hasn't opened for "), 1);
    // An empty path is what marks the log as closed. A later line is then dropped instead of
    // piling up in memory, and the committed length is -1, as there is no file to resume.
    EXPECT_TRUE(World.Log->LogPath.IsEmpty());
    EXPECT_TRUE(World.Log->PendingLines.IsEmpty());
    World.Log->WriteLine(Line(*World.Log, "after"));
    EXPECT_TRUE(World.Log->PendingLines.IsEmpty());
    EXPECT_EQ(World.Log->GetCommittedLength(), -1);
}

TEST(BwBalanceLog, ResumingCutsLaterLinesOffAndRefusesWhatItCant)
{
    using namespace BwBalanceLogTestPrivate;
    FWorld World;
    World.AddGameState();
    const FString Path = World.Folder / "resumed.jsonl";
    ASSERT_TRUE(WriteBytes(Path, 100));
    FString Reason;
    // Bytes 61 to 100 stand for lines written after the game was saved. They are cut off so that
    // the resumed match doesn't follow lines from a future it has left.
    ASSERT_TRUE(World.Log->Resume(Path, 60, Reason)) << *Reason;
    EXPECT_EQ(IFileManager::Get().FileSize(Path), 60);
    EXPECT_FALSE(IFileManager::Get().FileExists(Path + ".part"));
    EXPECT_EQ(World.Log->LogPath, Path);
    EXPECT_FALSE(World.Log->bEnded);
    EXPECT_EQ(World.GameState->HostLogName, "resumed");
    EXPECT_EQ(World.Capture.Count(ELogVerbosity::Log, "Balance log: " + Path + ", taken up again at 60 bytes."), 1);
    EXPECT_EQ(World.Log->GetCommittedLength(), 60);
    // Resuming at the file's exact length is allowed and cuts nothing, so the same save can be
    // loaded twice.
    EXPECT_TRUE(World.Log->Resume(Path, 60, Reason));
    EXPECT_EQ(IFileManager::Get().FileSize(Path), 60);

    struct FCase
    {
        FString Path;
        int64 Saved;
        FString Reason;
    };
    // The saved length is 0 here, yet a missing file is refused and not taken for an empty one.
    const FString Gone = World.Folder / "gone.jsonl";
    const FCase Cases[] = {
        {Path, 61, "the balance log " + Path + " is 60 bytes, shorter than the 61 it was when the game was saved"},
        {Gone, 0, "the balance log " + Gone + " is gone"},
        // A crafted resume point's length: cutting to it would abort the game.
        {Path, -1, "the balance log's saved length -1 is below 0"},
    };
    for (const FCase& Case : Cases)
    {
        // Emptied so that the text of the case before can't pass for this one's.
        Reason.Empty();
        EXPECT_FALSE(World.Log->Resume(Case.Path, Case.Saved, Reason));
        EXPECT_EQ(Reason, Case.Reason);
    }
    // A refusal must leave the file as it was.
    EXPECT_EQ(IFileManager::Get().FileSize(Path), 60);

    // The path and length are the ones that worked above, so being a client is the sole ground for
    // the refusal.
    FWorld Client(NM_Client);
    EXPECT_FALSE(Client.Log->Resume(Path, 60, Reason));
    EXPECT_EQ(Reason, "this is not the game's host");
}

TEST(BwBalanceLog, AResumedLogIsTakenOnlyFromTheBalanceLogFolder)
{
    using namespace BwBalanceLogTestPrivate;
    const FTestFolder Root("ResumedLogPath");
    const FString Folder = Root / "BalanceLogs";
    const auto In = [](const FString& Where, const char* Name) { return FPaths::Combine(Where, FString(Name)); };
    const FString Notes = Root / "notes.txt";
    ASSERT_TRUE(WriteBytes(In(Folder, "kept.jsonl"), 10));
    ASSERT_TRUE(WriteBytes(Notes, 10));
    // This file really exists, so the case that climbs out of the folder is refused for where it
    // leads and not because nothing is there.
    ASSERT_TRUE(WriteBytes(Root / "elsewhere.jsonl", 10));
    const FString Full = FPaths::ConvertRelativePathToFull(Folder);

    struct FCase
    {
        FString Saved;
        FString Path;
        FString Reason;
    };
    // The text starts with the folder's own path, so comparing beginnings wouldn't catch it; the
    // path has to be resolved first.
    const FString Climbing = Folder + "/../elsewhere.jsonl";
    const FString Up = Folder + "/..";
    const FCase Cases[] = {
        {In(Folder, "kept.jsonl"), In(Full, "kept.jsonl"), ""},
        // A log of the folder not yet written is still the folder's (the resume then says it is gone).
        {In(Folder, "new.jsonl"), In(Full, "new.jsonl"), ""},
        // Saved in a folder that has since moved: the same name in this one.
        {"/moved/away/kept.jsonl", In(Full, "kept.jsonl"), ""},
        {Climbing, "", "its balance log " + Climbing + " is outside the balance-log folder " + Full},
        {Notes, "", "its balance log " + Notes + " is not a balance log (a .jsonl file)"},
        {Up, "", "its balance log " + Up + " is not a balance log (a .jsonl file)"},
        {"", "", "its balance log  is not a balance log (a .jsonl file)"},
    };
    // An empty reason means the log was accepted, and the path is then absolute. On refusal the
    // path stays empty. The notes file is both outside the folder and of the wrong type, and the
    // type is what gets reported.
    for (const FCase& Case : Cases)
    {
        FString Path;
        EXPECT_EQ(BwFindResumedBalanceLog(Folder, Case.Saved, Path), Case.Reason) << *Case.Saved;
        EXPECT_EQ(Path, Case.Path) << *Case.Saved;
    }
}

TEST(BwBalanceLog, TheStartLineDescribesTheMatchKeyByKey)
{
    using namespace BwBalanceLogTestPrivate;
    const TStrongObjectPtr<UBwGameRules> Rules(NewObject<UBwGameRules>());
    FBwSkillNode Node;
    Node.Id = "Marksman";
    Node.PriceTier = 2;
    // Three scales give the node three ranks. With a cost growth of 1 each paid rank costs the
    // same 2 points, so Ann's rank 3 comes to 4 points with the first rank free.
    Node.RankScales = {1.0f, 1.0f, 1.0f};
    Rules->SkillNodes = {Node};
    Rules->SkillRankCostGrowth = 1.0f;

    FWorld World;
    World.AddGameState()->Lives = 20;
    ABwPlayerState* const Ann = World.AddPlayer("Ann");
    Ann->SkillRanks = {FBwSkillRank{"Marksman", 3}};
    World.AddPlayer("Builder")->AIKind = "Builder";
    FBwBalanceLogStart Start = FWorld::MakeStart();
    Start.SkillLevel = 40;
    Start.Wave = 0;
    Start.bContinued = true;
    Start.Mutators = "EnemySkillTree";
    Start.RulesPatch = "patch 1a2b3c4d, 2 changes";
    Start.Tag = "sweep";
    World.Start(Start, Rules.Get());

    const TArray<TSharedPtr<FJsonObject>> Lines = World.ReadLines();
    ASSERT_EQ(Lines.size(), 1u);
    const FJsonObject& Line = *Lines[0];
    // The keys are compared in the order they were written, so moving one in the start line fails
    // here even if its value is right.
    EXPECT_EQ(FWorld::Keys(Line),
              (TArray<FString>{"event",      "wave",       "t",         "v",          "build",
                               "started",    "map",        "mode",      "difficulty", "difficultyValues",
                               "skillLevel", "seed",       "continued", "mutators",   "goldMode",
                               "lives",      "rulesPatch", "tag",       "theme",      "players",
                               "machine"}));
    EXPECT_EQ(Line.GetStringField("event"), "start");
    EXPECT_EQ(Line.GetNumberField("wave"), 1);
    EXPECT_EQ(Line.GetNumberField("v"), 1);
    EXPECT_EQ(Line.GetStringField("build"), BwBuildVersion());
    EXPECT_TRUE(Line.GetStringField("started").EndsWith("Z"));
    // 24 characters are a date of 10, a T, a time with milliseconds of 12 and the closing Z.
    EXPECT_EQ(Line.GetStringField("started").Len(), 24);
    EXPECT_EQ(Line.GetStringField("map"), "L_BalanceTest");
    EXPECT_EQ(Line.GetStringField("difficultyValues"), "HealthGrowth:1.05,BossGrowth:1.3");
    EXPECT_EQ(Line.GetNumberField("skillLevel"), 40);
    EXPECT_TRUE(Line.GetBoolField("continued"));
    EXPECT_EQ(Line.GetNumberField("lives"), 20);
    // An empty theme is still written, unlike an absent tag or rules patch, whose keys are left
    // out.
    EXPECT_EQ(Line.GetStringField("theme"), "");
    const TArray<TSharedPtr<FJsonValue>>& Players = Line.GetArrayField("players");
    ASSERT_EQ(Players.size(), 2u);
    const FJsonObject& First = *Players[0]->AsObject();
    EXPECT_EQ(FWorld::Keys(First), (TArray<FString>{"name", "ai", "skillPoints"}));
    EXPECT_EQ(First.GetStringField("name"), "Ann");
    EXPECT_EQ(First.GetStringField("ai"), "");
    // Ranks 2 and 3 of a node priced 2.
    EXPECT_EQ(First.GetNumberField("skillPoints"), 4);
    EXPECT_EQ(Players[1]->AsObject()->GetStringField("ai"), "Builder");
    EXPECT_EQ(FWorld::Keys(*Line.GetObjectField("machine")).front(), "build");
    EXPECT_EQ(World.GameState->HostLogName, FPaths::GetBaseFilename(World.Path));
    // LastWave keeps the wave as passed in, counted from 0, while the line shows 1.
    EXPECT_EQ(World.Log->LastWave, 0);
}

TEST(BwBalanceLog, AStartWithoutOptionsOrGameStateLeavesTheirKeysOutAndAClientKeepsNoLog)
{
    using namespace BwBalanceLogTestPrivate;
    FWorld World;
    World.Start();
    const TSharedPtr<FJsonObject> Line = World.LastLine();
    ASSERT_NE(Line, nullptr);
    // Compared with the full start line, skillLevel, rulesPatch and tag are missing because no
    // option set them, and lives because there is no game state to read it from.
    EXPECT_EQ(FWorld::Keys(*Line), (TArray<FString>{"event", "wave", "t", "v", "build", "started", "map", "mode",
                                                    "difficulty", "difficultyValues", "seed", "continued", "mutators",
                                                    "goldMode", "theme", "players", "machine"}));
    EXPECT_TRUE(Line->GetArrayField("players").empty());

    FWorld Client(NM_Client);
    Client.Start();
    // On a client the start is ignored without an error: no path is set and no file is made.
    EXPECT_TRUE(Client.Path.IsEmpty());
    TArray<FString> Names;
    IFileManager::Get().FindFiles(Names, Client.Folder / "*.jsonl", true, false);
    EXPECT_TRUE(Names.empty());
}

TEST(BwBalanceLog, AWaveLineCountsTheWaveAndTheWarningsSinceTheLast)
{
    using namespace BwBalanceLogTestPrivate;
    FWorld World;
    ABwGameState* const State = World.AddGameState();
    World.AddPlayer("Ann");
    World.Start();
    State->Lives = 17;
    State->Score = 1234;
    // Logged before the wave line, so it belongs to that line's count; the text of a category's
    // first warning is kept with it.
    UE_LOG(LogBwCore, Warning, "A warning of wave 1.");
    World.Log->WriteWaveEvent(0, 1.5f);

    const TSharedPtr<FJsonObject> Line = World.LastLine();
    ASSERT_NE(Line, nullptr);
    EXPECT_EQ(FWorld::Keys(*Line), (TArray<FString>{"event", "wave", "t", "lives", "score", "health", "gold", "damage",
                                                    "towers", "perf", "depth", "log"}));
    EXPECT_EQ(Line->GetStringField("event"), "wave");
    EXPECT_EQ(Line->GetNumberField("wave"), 1);
    EXPECT_EQ(Line->GetNumberField("lives"), 17);
    EXPECT_EQ(Line->GetNumberField("score"), 1234);
    EXPECT_EQ(Line->GetNumberField("health"), 1.5);
    EXPECT_EQ(FWorld::Keys(*Line->GetObjectField("gold")), (TArray<FString>{"Ann"}));
    EXPECT_EQ(Line->GetNumberField("damage"), 0);
    EXPECT_TRUE(Line->GetArrayField("towers").empty());
    const FJsonObject& Counted = *Line->GetObjectField("log");
    EXPECT_EQ(Counted.GetNumberField("warnings"), 1);
    EXPECT_EQ(Counted.GetObjectField("categories")->GetObjectField("LogBwCore")->GetStringField("first"),
              "A warning of wave 1.");
    EXPECT_EQ(World.Log->LastWave, 0);

    World.Log->WriteWaveEvent(2, 1.0f);
    // Writing a line starts the count again, so the warning of wave 1 isn't reported twice.
    EXPECT_EQ(World.LastLine()->GetObjectField("log")->GetNumberField("warnings"), 0);
    EXPECT_EQ(World.Log->LastWave, 2);
}

TEST(BwBalanceLog, WithoutTheGamesOwnGameStateNoWaveOrEndLineIsWritten)
{
    FBwBalanceLogTestWorld World;
    World.Start();
    World.Log->WriteWaveEvent(3, 1.0f);
    World.Log->WriteEndEvent(true, 3);
    EXPECT_EQ(World.ReadLines().size(), 1u);
    // The dropped event mustn't move LastWave to 3 either; it keeps the value it had from the
    // start. The log also stays open, since no end line was written.
    EXPECT_EQ(World.Log->LastWave, 1);
    EXPECT_FALSE(World.Log->bEnded);
}

TEST(BwBalanceLog, TheEndLineIsWrittenOnceAndClosesTheLog)
{
    using namespace BwBalanceLogTestPrivate;
    struct FCase
    {
        bool bWon;
        const char* Result;
        const char* Written;
    };
    // Without a result of its own the line takes won or lost from the flag. A given result
    // replaces it, as "held" does in a match that counts as won.
    const FCase Cases[] = {{true, "", "won"}, {false, "", "lost"}, {true, "held", "held"}};
    for (const FCase& Case : Cases)
    {
        FWorld World;
        ABwGameState* const State = World.AddGameState();
        State->Lives = 3;
        FBwRunLeak Leak;
        Leak.Kind = "Wolf";
        Leak.Count = 2;
        Leak.Lives = 4;
        Leak.LastWave = 7;
        State->RunReport.Leaks = {Leak};
        World.Start();
        World.Log->WriteEndEvent(Case.bWon, 9, Case.Result);
        // None of these may reach the file: a second end with the opposite outcome, a later line,
        // and the end that closing the world writes for a match still open. The file stays at the
        // start line and one end line.
        World.Log->WriteEndEvent(!Case.bWon, 10);
        World.Log->WriteLine(Line(*World.Log, "late"));
        World.Close();

        const TArray<TSharedPtr<FJsonObject>> Lines = World.ReadLines();
        ASSERT_EQ(Lines.size(), 2u) << Case.Written;
        const FJsonObject& End = *Lines[1];
        // Fewer than 60 frames were sampled: no performance summary.
        EXPECT_EQ(FWorld::Keys(End),
                  (TArray<FString>{"event", "wave", "t", "result", "lives", "score", "leaks", "towers"}));
        EXPECT_EQ(End.GetStringField("result"), Case.Written);
        EXPECT_EQ(End.GetNumberField("wave"), 9);
        const FJsonObject& Leaked = *End.GetArrayField("leaks")[0]->AsObject();
        EXPECT_EQ(FWorld::Keys(Leaked), (TArray<FString>{"kind", "count", "lives", "last_wave"}));
        EXPECT_EQ(Leaked.GetNumberField("last_wave"), 7);
        EXPECT_TRUE(End.GetArrayField("towers").empty());
    }
}

TEST(BwBalanceLog, AnEndLineAfterSixtyFramesCarriesItsSummary)
{
    FBwBalanceLogTestWorld World;
    World.AddGameState();
    World.Start();
    FApp::SetDeltaTime(1.0 / 60.0);
    // Sixty frames are the fewest that bring a summary, so this sits exactly on the limit.
    for (int32 Frame = 0; Frame < 60; ++Frame)
    {
        World.Log->Tick(1.0f / 60.0f);
    }
    World.Log->WriteEndEvent(true, 10);
    EXPECT_EQ(FBwBalanceLogTestWorld::Keys(*World.LastLine()).back(), "perf");
    EXPECT_EQ(World.LastLine()->GetObjectField("perf")->GetObjectField("frames")->GetNumberField("count"), 60);
}

TEST(BwBalanceLog, AWorldClosedInTheMiddleOfAMatchEndsItsLogAsLeft)
{
    FBwBalanceLogTestWorld World;
    World.AddGameState()->Lives = 5;
    World.Start();
    World.Log->WriteWaveEvent(4, 1.0f);
    World.Close();
    const TSharedPtr<FJsonObject> End = World.LastLine();
    ASSERT_NE(End, nullptr);
    // Closing writes a short end line without lives, score or towers, although a game state is
    // there. Its wave is LastWave as it stands, 4.
    EXPECT_EQ(FBwBalanceLogTestWorld::Keys(*End), (TArray<FString>{"event", "wave", "t", "result"}));
    EXPECT_EQ(End->GetStringField("event"), "end");
    EXPECT_EQ(End->GetNumberField("wave"), 4);
    EXPECT_EQ(End->GetStringField("result"), "left");
    EXPECT_EQ(World.ReadLines().size(), 3u);
}

TEST(BwBalanceLog, MemoryLinesFollowTheLowestUseAndGrowthOf750MiB)
{
    // 3 GiB must be free before the test takes 800 MiB, so that it doesn't press a small machine
    // into swapping.
    if (FPlatformMemory::GetStats().AvailablePhysical < (3ull << 30))
    {
        GTEST_SKIP() << "Growing by 800 MiB needs more free memory than this machine has now.";
    }
    FBwBalanceLogTestWorld World;
    World.AddGameState()->GameSpeed = 2.0f;
    World.Start();
    UBwBalanceLog& Log = *World.Log;
    const auto UsedMB = [] { return static_cast<double>(FPlatformMemory::GetStats().UsedPhysical) / 1048576.0; };

    // A baseline of 0 means that nothing has been measured yet. The first check only sets it;
    // taking it as real would make the whole process look like growth.
    Log.MemBaselineMB = 0.0;
    Log.CheckMemory();
    const double First = Log.MemBaselineMB;
    EXPECT_GT(First, 0.0);
    // Use fell below the baseline: it follows down, with no line.
    Log.MemBaselineMB = UsedMB() + 100.0;
    Log.CheckMemory();
    // The baseline was set 100 MiB too high. The margin of 50 allows for use that shifts between
    // two readings and still shows that it came down.
    EXPECT_LT(Log.MemBaselineMB, UsedMB() + 50.0);
    EXPECT_EQ(World.ReadLines().size(), 1u);

    // 800 MiB touched page by page: used memory stands 750 MiB over the lowest level seen.
    Log.MemBaselineMB = UsedMB();
    constexpr size_t Grown = 800u << 20;
    // new char[] leaves the bytes unset, and untouched pages may not count as used memory. Hence
    // one write in every 4096 bytes.
    const std::unique_ptr<char[]> Block(new char[Grown]);
    for (size_t Byte = 0; Byte < Grown; Byte += 4096)
    {
        Block[Byte] = 1;
    }
    // The memory line names the wave being played, one more than LastWave: 7.
    Log.LastWave = 6;
    Log.CheckMemory();
    const TSharedPtr<FJsonObject> Line = World.LastLine();
    ASSERT_EQ(World.ReadLines().size(), 2u);
    EXPECT_EQ(FBwBalanceLogTestWorld::Keys(*Line),
              (TArray<FString>{"event", "wave", "t", "usedMB", "peakMB", "virtualMB", "frameMs", "actors", "enemies",
                               "towers", "summons", "hitches", "speed"}));
    EXPECT_EQ(Line->GetStringField("event"), "mem");
    EXPECT_EQ(Line->GetNumberField("wave"), 7);
    EXPECT_EQ(Line->GetNumberField("speed"), 2);
    EXPECT_GE(Line->GetNumberField("peakMB"), Line->GetNumberField("usedMB"));
    // After a line the baseline rises to the present use, so the next line needs another 750 MiB
    // and not merely another check.
    EXPECT_NEAR(Log.MemBaselineMB, UsedMB(), 50.0);
    // Reads a touched byte back, so the block is still in use after the check.
    EXPECT_EQ(Block[Grown - 4096], 1);
}

TEST(BwBalanceLog, TheTickFlushesWhatWasLeftPendingAndChecksMemoryFirstThing)
{
    using namespace BwBalanceLogTestPrivate;
    FWorld World;
    World.Start();
    // The true leaves the line pending instead of flushing it, so the file still holds only the
    // start line until Tick runs.
    World.Log->WriteLine(Line(*World.Log, "upgrade"), true);
    EXPECT_EQ(World.ReadLines().size(), 1u);
    // Starting a log doesn't measure memory; the first Tick does, and puts the next check at least
    // five seconds off.
    EXPECT_EQ(World.Log->MemBaselineMB, 0.0);
    const double Before = FPlatformTime::Seconds();
    World.Log->Tick(0.0f);
    EXPECT_EQ(World.ReadLines().size(), 2u);
    EXPECT_GT(World.Log->MemBaselineMB, 0.0);
    EXPECT_GE(World.Log->NextMemCheckSeconds, Before + 5.0);
    EXPECT_NE(World.Log->LogCounter, nullptr);
    // The counter has to be among the log's output devices to see warnings at all, which is how
    // the wave line gets its numbers.
    EXPECT_TRUE(BwLog::IsOutputDeviceAdded(World.Log->LogCounter.get()));
    // The line can be read from the file as soon as this call returns, with no Tick in between.
    World.Log->WriteLineAndWait(Line(*World.Log, "waited"));
    EXPECT_EQ(World.LastLine()->GetStringField("what"), "waited");
}

// A self test writes a log of its own beside the match's: made outside the world's subsystems, it is never
// deinitialised, and once it is collected the next line logged must not reach the counter it had.
TEST(BwBalanceLog, ALogOfItsOwnLeavesNoCounterAmongTheLogsDevicesOnceCollected)
{
    using namespace BwBalanceLogTestPrivate;
    FWorld World;
    World.AddGameState();
    {
        // Only a raw pointer holds this log, so nothing keeps it alive once garbage is collected.
        // The check of its path makes sure that it really started.
        UBwBalanceLog* const Own = NewObject<UBwBalanceLog>(World.Get());
        Own->StartGame(FWorld::MakeStart(), nullptr);
        ASSERT_FALSE(Own->LogPath.IsEmpty());
    }
    CollectGarbage();
    // Made after the collection, so it hears just the next line. Logging that line goes through
    // all devices still registered, and a counter left behind by the collected log would be called
    // here.
    const FLogCapture Log;
    UE_LOG(LogBwCore, Warning, "A line after the log of its own is gone.");
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "A line after the log of its own is gone."), 1);
}
