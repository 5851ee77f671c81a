/*
 * Runs the crash report subsystem over real folders: a test writes crash folders under the saved
 * directory, has the subsystem find the waiting ones, declines or sends them, and reads back the
 * mark left in a folder. The fixture puts its own function in the posting hook, which notes the
 * address and answers at once, so a send is over when SendWaiting returns. Two tests swap that
 * hook for the real client or for one that holds its answer back. Servers and answers have to be
 * set before SendWaiting, and FindWaitingCrashes has to run first, because sending works on the
 * Waiting list it fills.
 */
#include "Diagnostics/BwCrashReportSubsystem.h"
#include "Config/ConfigCacheIni.h"
#include "Diagnostics/BwReportServers.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "HAL/PlatformProcess.h"
#include "HttpClient.h"
#include "LogCapture.h"
#include "Misc/CommandLine.h"
#include "Time/Timespan.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace
{
// Crash folders as the engine's crash reporter leaves them, in a Crashes folder of the test's own.
class BwCrashReports : public testing::Test
{
protected:
    void SetUp() override
    {
        // Kept because UseServers changes the process-wide command line; TearDown puts it back for
        // the tests that follow.
        SavedCommandLine = FCommandLine::Get();
        Crashes = FPaths::Combine(FPaths::ProjectSavedDir(), "Crashes");
        // Crashes left by an earlier run would be scanned as well and upset the counts.
        IFileManager::Get().DeleteDirectory(Crashes, false, true);
        Subsystem.Reset(NewObject<UBwCrashReportSubsystem>());
        // Done is called before the hook returns, so tests can check results straight after
        // SendWaiting without ticking anything.
        BwPostReportFileHook() = [this](const FString& Address, const FString& File, FBwReportPostDone Done)
        {
            // False without calling Done means the file couldn't be read. The address isn't noted
            // either, so Posted holds only files that existed.
            if (!IFileManager::Get().FileExists(File))
            {
                return false;
            }
            // Noted before the answer is chosen, so refused posts are in the list too.
            Posted.push_back(Address);
            FBwReportPostResult Result;
            Result.bCompleted = true;
            Result.ResponseCode = Answer ? Answer(Address) : 200;
            // The body of a refusal ends up in the text for the player and in the mark, as in "the
            // server answered 503: busy".
            Result.Body = Result.ResponseCode == 200 ? FString() : FString("busy");
            Done(Result);
            return true;
        };
    }

    void TearDown() override
    {
        // The hook holds a pointer to this fixture, so it mustn't outlive the test.
        BwPostReportFileHook() = nullptr;
        FCommandLine::Set(SavedCommandLine);
        IFileManager::Get().DeleteDirectory(Crashes, false, true);
    }

    // A crash folder with its context file written at the given time and the other files named.
    FString MakeCrash(const FString& Name, const FDateTime& Time, const FString& Message,
                      const TArray<FString>& OtherFiles = {}, const FString& Type = "Crash") const
    {
        const FString Folder = FPaths::Combine(Crashes, Name);
        const FString Context = FPaths::Combine(Folder, "CrashContext.runtime-xml");
        // Type and message go into the XML as they are, so a test that wants entities such as
        // &amp; has to write them itself.
        FFileHelper::SaveStringToFile(
            FString::Printf("<?xml version=\"1.0\"?><FGenericCrashContext><RuntimeProperties><CrashType>%s"
                            "</CrashType><ErrorMessage>%s</ErrorMessage></RuntimeProperties></FGenericCrashContext>",
                            *Type, *Message),
            Context);
        // Set after the write, which would otherwise leave the current time. The scan reports this
        // stamp as the crash's time, and order and age follow from it.
        IFileManager::Get().SetTimeStamp(Context, Time);
        for (const FString& File : OtherFiles)
        {
            // One byte each, which the test of TotalBytes counts on.
            FFileHelper::SaveStringToFile("x", FPaths::Combine(Folder, File));
        }
        return Folder;
    }

    // Gives an empty text when the folder has no mark, since the load's result is ignored. Tests
    // use that to tell a crash still waiting from one dealt with.
    static FString Mark(const FString& Folder)
    {
        FString Text;
        FFileHelper::LoadFileToString(Text, FPaths::Combine(Folder, "BwCrashReport.txt"));
        return Text;
    }

    void UseServers(const FString& Servers) const
    {
        // Built from the saved line, not the current one, so a second call replaces the switch
        // instead of adding another.
        FCommandLine::Set(SavedCommandLine + " -BwCrashServer=" + Servers);
    }

    FString SavedCommandLine;
    FString Crashes;
    // A strong pointer, as nothing else here keeps the object from garbage collection.
    TStrongObjectPtr<UBwCrashReportSubsystem> Subsystem;
    TArray<FString> Posted;
    // Picks the status code for an address; left unset, each post gets 200.
    TFunction<int32(const FString&)> Answer;
    // A fixed time, so the gaps between crashes and logs are exact and don't depend on when the
    // tests run.
    const FDateTime Noon{2026, 3, 10, 12, 0, 0};
};

TEST_F(BwCrashReports, OnlyPlainNamesOfKnownKindsAreSent)
{
    // The ending counts whatever its case, but a leading dot, two dots in a row, a space or an
    // unlisted ending each rule a name out.
    const struct
    {
        const char* Name;
        bool bSent;
    } Cases[] = {
        {"CrashContext.runtime-xml", true},
        {"Brambleward.log", true},
        {"a.dmp", true},
        {"Z.LOG", true},
        {"state_1-2.jsonl", true},
        {"notes.md", false},
        {".hidden.log", false},
        {"a..log", false},
        {"my report.txt", false},
        {"", false},
        {"dump.exe", false},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(BwIsCrashFileToSend(Case.Name), Case.bSent) << Case.Name;
    }
    // The limit is on the whole name: 76 letters and ".log" make 80 characters and pass, 81 don't.
    EXPECT_TRUE(BwIsCrashFileToSend(FString::ChrN(76, 'a') + ".log"));
    EXPECT_FALSE(BwIsCrashFileToSend(FString::ChrN(77, 'a') + ".log"));
}

TEST_F(BwCrashReports, TagsAreReadIgnoringCaseAndMissingOnesAreEmpty)
{
    // The opening and closing tags differ in case from the name asked for and from each other. A
    // tag that is never closed counts as missing.
    EXPECT_EQ(BwReadXmlTag("<a><CRASHTYPE>Ensure</crashtype></a>", "CrashType"), "Ensure");
    EXPECT_EQ(BwReadXmlTag("<CrashType>open", "CrashType"), "");
    EXPECT_EQ(BwReadXmlTag("nothing", "CrashType"), "");
}

TEST_F(BwCrashReports, AScanTakesTheContextFileFirstAndLeavesOddFilesOut)
{
    // Z.log is named before a.dmp, yet is expected after it. By character code "Z" would come
    // before "a", so the order has to ignore case.
    const FString Folder = MakeCrash("Crash-A", Noon, "Boom", {"Z.log", "a.dmp", "notes.md", ".hidden.log"});
    const TArray<FBwCrashRecord> Records = BwScanCrashFolders(Crashes);
    ASSERT_EQ(Records.size(), 1u);
    const TArray<FString> Expected = {FPaths::Combine(Folder, "CrashContext.runtime-xml"),
                                      FPaths::Combine(Folder, "a.dmp"), FPaths::Combine(Folder, "Z.log")};
    EXPECT_EQ(Records[0].Files, Expected);
    EXPECT_EQ(Records[0].Name, "Crash-A");
    EXPECT_EQ(Records[0].Message, "Boom");
    EXPECT_EQ(Records[0].Time, Noon);
    // The context file's size plus one byte for each of the two other files kept; the two left out
    // add nothing.
    EXPECT_EQ(Records[0].TotalBytes, IFileManager::Get().FileSize(Expected[0]) + 2);
}

TEST_F(BwCrashReports, TheMessageIsItsFirstLineDecodedOnceAndCutAt200)
{
    // Decoding once turns &amp;lt; into &lt; and stops there; a second pass would make it "<". The
    // leading spaces and the second line go.
    MakeCrash("Crash-A", Noon, "  Bad &amp;lt;index&amp;gt; &quot;3&quot;\nsecond line");
    // 199 letters, two spaces and 99 letters make 300 characters. The cut at 200 leaves the 199
    // letters and one space, and that space is trimmed too.
    MakeCrash("Crash-B", Noon - FTimespan::FromHours(1), FString::ChrN(199, 'x') + "  " + FString::ChrN(99, 'y'));
    MakeCrash("Crash-C", Noon - FTimespan::FromHours(2), "");
    // Records come newest first, so the hours between the crashes fix the indexes checked below.
    const TArray<FBwCrashRecord> Records = BwScanCrashFolders(Crashes);
    ASSERT_EQ(Records.size(), 3u);
    EXPECT_EQ(Records[0].Message, "Bad &lt;index&gt; \"3\"");
    EXPECT_EQ(Records[1].Message, FString::ChrN(199, 'x'));
    EXPECT_EQ(Records[2].Message, "");
}

TEST_F(BwCrashReports, EnsuresAndUnreadableFoldersAreNoCrashes)
{
    // The type is in lower case here, so it has to be recognised as an ensure whatever its case.
    const FString Ensure = MakeCrash("Ensure-A", Noon, "Only an ensure", {}, "ensure");
    IFileManager::Get().MakeDirectory(FPaths::Combine(Crashes, "Empty"), true);
    // A context past 1 MiB is no crash reporter's.
    MakeCrash("Crash-Huge", Noon, FString::ChrN(1024 * 1024, 'x'));
    EXPECT_TRUE(BwScanCrashFolders(Crashes).empty());
    Subsystem->FindWaitingCrashes(Crashes);
    EXPECT_TRUE(Subsystem->Waiting.empty());
    // An ensure is passed over without a mark, unlike a crash that is too old to offer.
    EXPECT_FALSE(FPaths::FileExists(FPaths::Combine(Ensure, "BwCrashReport.txt")));
}

TEST_F(BwCrashReports, TheThreeNewestWaitAndOlderOnesAreMarkedNotOffered)
{
    TArray<FString> Folders;
    for (int32 Index = 0; Index < 5; ++Index)
    {
        // A higher index is a later crash: Crash-4 is the newest, and Crash-0 and Crash-1 fall
        // outside the three.
        Folders.push_back(MakeCrash(FString::Printf("Crash-%d", Index), Noon + FTimespan::FromMinutes(Index), "Boom"));
    }
    FLogCapture Log;
    Subsystem->FindWaitingCrashes(Crashes);
    ASSERT_EQ(Subsystem->Waiting.size(), 3u);
    EXPECT_EQ(Subsystem->Waiting[0].Name, "Crash-4");
    EXPECT_EQ(Subsystem->Waiting[2].Name, "Crash-2");
    EXPECT_TRUE(Mark(Folders[0]).StartsWith("not offered (older than the newest crashes) on "));
    EXPECT_TRUE(Mark(Folders[1]).StartsWith("not offered (older than the newest crashes) on "));
    // A crash that is only waiting has no mark yet; it gets one when it is declined or a send has
    // dealt with it.
    EXPECT_EQ(Mark(Folders[4]), "");
    EXPECT_EQ(
        Log.Count(ELogVerbosity::Log, "CrashReports: 3 crashes from earlier runs to offer (newest Crash-4: Boom)."), 1);
    // A crash dealt with is never offered again.
    Subsystem->FindWaitingCrashes(Crashes);
    // Finding again while three still wait gives the same three, not six.
    EXPECT_EQ(Subsystem->Waiting.size(), 3u);
    Subsystem->DeclineAll();
    Subsystem->FindWaitingCrashes(Crashes);
    // All five folders are marked by now, two as too old and three as declined, so the older ones
    // don't move up into the free places.
    EXPECT_TRUE(Subsystem->Waiting.empty());
}

TEST_F(BwCrashReports, DecliningMarksEveryWaitingCrash)
{
    // A crash with an empty message is offered like the others.
    const FString Folder = MakeCrash("Crash-A", Noon, "");
    Subsystem->FindWaitingCrashes(Crashes);
    FLogCapture Log;
    Subsystem->DeclineAll();
    EXPECT_TRUE(Subsystem->Waiting.empty());
    EXPECT_TRUE(Mark(Folder).StartsWith("not sent (the player said no) on "));
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "CrashReports: 1 crash not sent, as the player chose."), 1);
}

TEST_F(BwCrashReports, ABalanceLogWrittenAroundTheCrashGoesWithIt)
{
    const FString Logs = FPaths::Combine(FPaths::ProjectSavedDir(), "BalanceLogs");
    // This folder lies outside Crashes, so TearDown doesn't clear it; the test empties it before
    // and after.
    IFileManager::Get().DeleteDirectory(Logs, false, true);
    const auto WriteLog = [&Logs](const FString& Name, const FString& Text, const FDateTime& Time)
    {
        const FString Path = FPaths::Combine(Logs, Name);
        FFileHelper::SaveStringToFile(Text, Path);
        IFileManager::Get().SetTimeStamp(Path, Time);
    };
    WriteLog("an-hour-before.jsonl", "{\"an\":1}\n", Noon - FTimespan::FromHours(1));
    WriteLog("three-hours-before.jsonl", "{\"three\":3}\n", Noon - FTimespan::FromHours(3));
    // Its nearest log is one hour older and goes along; the one three hours older stays behind.
    const FString Attached = MakeCrash("Crash-A", Noon, "Boom");
    // Three hours after the newest log: nothing goes with it.
    const FString Alone = MakeCrash("Crash-B", Noon + FTimespan::FromHours(2), "Boom");
    Subsystem->FindWaitingCrashes(Crashes);
    ASSERT_EQ(Subsystem->Waiting.size(), 2u);
    FString Copied;
    // The log is copied into the crash's own folder while crashes are being found, before anything
    // is sent.
    ASSERT_TRUE(FFileHelper::LoadFileToString(Copied, FPaths::Combine(Attached, "BalanceLog.jsonl")));
    EXPECT_EQ(Copied, "{\"an\":1}\n");
    // Crash-A is second because Crash-B is two hours newer. The copied log comes last in its list
    // of files.
    EXPECT_EQ(Subsystem->Waiting[1].Files.back(), FPaths::Combine(Attached, "BalanceLog.jsonl"));
    EXPECT_FALSE(FPaths::FileExists(FPaths::Combine(Alone, "BalanceLog.jsonl")));
    EXPECT_EQ(Subsystem->Waiting[0].Files.size(), 1u);
    IFileManager::Get().DeleteDirectory(Logs, false, true);
}

TEST_F(BwCrashReports, SendingWithNothingOrNowhereSaysSo)
{
    // Nothing waiting counts as success even with a usable server. A crash with no usable server
    // is a failure, and the ftp address is dropped from the list, which leaves it empty.
    const struct
    {
        bool bCrash;
        const char* Servers;
        bool bSuccess;
        const char* Text;
    } Cases[] = {
        {false, "https://reports.example", true, "Nothing to send."},
        {true, "ftp://reports.example", false, "There's no build server to send it to."},
    };
    for (const auto& Case : Cases)
    {
        // Each case starts without the crash of the one before.
        IFileManager::Get().DeleteDirectory(Crashes, false, true);
        if (Case.bCrash)
        {
            MakeCrash("Crash-A", Noon, "Boom");
        }
        UseServers(Case.Servers);
        Subsystem->FindWaitingCrashes(Crashes);
        TArray<std::pair<bool, FString>> Done;
        Subsystem->SendWaiting([&Done](bool bSuccess, const FString& Text) { Done.emplace_back(bSuccess, Text); });
        ASSERT_EQ(Done.size(), 1u) << Case.Text;
        EXPECT_EQ(Done[0].first, Case.bSuccess);
        EXPECT_EQ(Done[0].second, Case.Text);
        EXPECT_TRUE(Posted.empty());
        // Both early ways out have to leave the flag clear, or the next send would be ignored as a
        // second one.
        EXPECT_FALSE(Subsystem->bSending);
    }
}

TEST_F(BwCrashReports, AServerThatRefusesAFileHandsEveryFileToTheNext)
{
    const FString Folder = MakeCrash("Crash-A", Noon, "Boom", {"a.dmp", "b.log"});
    // No server switch here, since a switch would take the place of the servers set in the ini.
    FCommandLine::Set(SavedCommandLine);
    GConfig->SetArray("BwCore.CrashReports", "Servers", {"https://one.example", "https://two.example/"}, GGameIni);
    // Only one file on the first server is refused. The others get 204, so success isn't limited
    // to 200.
    Answer = [](const FString& Address) { return Address == "https://one.example/crashes/Crash-A/a.dmp" ? 500 : 204; };
    Subsystem->FindWaitingCrashes(Crashes);
    TArray<std::pair<bool, FString>> Done;
    Subsystem->SendWaiting([&Done](bool bSuccess, const FString& Text) { Done.emplace_back(bSuccess, Text); });
    // The config is shared by the whole process and TearDown doesn't reset it, so the test clears
    // its own servers.
    GConfig->SetArray("BwCore.CrashReports", "Servers", {}, GGameIni);
    // After the refusal of a.dmp the first server isn't asked to take b.log, and the second gets
    // the whole crash from the context file on. The slash at the end of its address isn't doubled.
    const TArray<FString> Expected = {
        "https://one.example/crashes/Crash-A/CrashContext.runtime-xml", "https://one.example/crashes/Crash-A/a.dmp",
        "https://two.example/crashes/Crash-A/CrashContext.runtime-xml", "https://two.example/crashes/Crash-A/a.dmp",
        "https://two.example/crashes/Crash-A/b.log"};
    EXPECT_EQ(Posted, Expected);
    ASSERT_EQ(Done.size(), 1u);
    EXPECT_TRUE(Done[0].first);
    EXPECT_EQ(Done[0].second, "Crash report sent. Thank you.");
    EXPECT_TRUE(Mark(Folder).StartsWith("sent to https://two.example on "));
    EXPECT_TRUE(Subsystem->Waiting.empty());
}

TEST_F(BwCrashReports, WhenOnlySomeCrashesAreTakenTheTextCountsThem)
{
    const FString Taken = MakeCrash("Crash-A", Noon, "Boom");
    const FString Refused = MakeCrash("Crash-B", Noon - FTimespan::FromHours(1), "Boom");
    UseServers("https://one.example");
    // Refuses by crash, not by file, so the newer Crash-A goes through before Crash-B fails.
    Answer = [](const FString& Address) { return Address.Contains("Crash-B") ? 503 : 200; };
    Subsystem->FindWaitingCrashes(Crashes);
    FLogCapture Log;
    TArray<std::pair<bool, FString>> Done;
    Subsystem->SendWaiting([&Done](bool bSuccess, const FString& Text) { Done.emplace_back(bSuccess, Text); });
    ASSERT_EQ(Done.size(), 1u);
    // One crash taken is enough for success; the text tells the player about the rest.
    EXPECT_TRUE(Done[0].first);
    EXPECT_EQ(Done[0].second,
              "Sent 1 of 2 crash reports; the build server didn't take the rest (the server answered 503: busy).");
    EXPECT_TRUE(Mark(Taken).StartsWith("sent to https://one.example on "));
    EXPECT_TRUE(Mark(Refused).StartsWith("not sent (no server took it: the server answered 503: busy) on "));
    EXPECT_EQ(
        Log.Count(ELogVerbosity::Warning, "CrashReports: no server took Crash-B (the server answered 503: busy)."), 1);
}

TEST_F(BwCrashReports, WithNothingListeningNothingPretendsToBeSent)
{
    // The game's own client, posting to a port of this machine where nothing listens.
    BwPostReportFileHook() = nullptr;
    const FString Folder = MakeCrash("Crash-A", Noon, "Boom");
    UseServers("http://127.0.0.1:9");
    Subsystem->FindWaitingCrashes(Crashes);
    TArray<std::pair<bool, FString>> Done;
    Subsystem->SendWaiting([&Done](bool bSuccess, const FString& Text) { Done.emplace_back(bSuccess, Text); });
    // The real client only moves on when ticked. The loop ends with the first result, or after
    // 2000 sleeps of 5 ms, about 10 seconds, so a lost callback fails the test instead of hanging
    // it.
    for (int32 Tick = 0; Tick < 2000 && Done.empty(); ++Tick)
    {
        FHttpClient::Get().Tick();
        FPlatformProcess::Sleep(0.005f);
    }
    ASSERT_EQ(Done.size(), 1u);
    EXPECT_FALSE(Done[0].first);
    EXPECT_EQ(Done[0].second, "The crash report couldn't be sent (couldn't reach the server). Its files are in the "
                              "game's Saved/Crashes folder.");
    // A failed send leaves the crash's files in place, as the text promises the player.
    EXPECT_TRUE(FPaths::FileExists(FPaths::Combine(Folder, "CrashContext.runtime-xml")));
    EXPECT_TRUE(Mark(Folder).StartsWith("not sent (no server took it: couldn't reach the server) on "));
}

TEST_F(BwCrashReports, ACrashNoneOfWhoseFilesCouldBeReadIsNotSent)
{
    const FString Folder = MakeCrash("Crash-A", Noon, "Boom", {"a.dmp"});
    UseServers("https://one.example");
    Subsystem->FindWaitingCrashes(Crashes);
    // Gone between the scan and the send.
    IFileManager::Get().Delete(FPaths::Combine(Folder, "CrashContext.runtime-xml"));
    IFileManager::Get().Delete(FPaths::Combine(Folder, "a.dmp"));
    FLogCapture Log;
    TArray<std::pair<bool, FString>> Done;
    Subsystem->SendWaiting([&Done](bool bSuccess, const FString& Text) { Done.emplace_back(bSuccess, Text); });
    // The hook turned both files down as missing, so no address was noted. The text and the mark
    // therefore blame the files, not a server.
    EXPECT_TRUE(Posted.empty());
    ASSERT_EQ(Done.size(), 1u);
    EXPECT_FALSE(Done[0].first);
    EXPECT_EQ(Done[0].second, "The crash report couldn't be sent (none of its files could be read). Its files are in "
                              "the game's Saved/Crashes folder.");
    EXPECT_TRUE(Mark(Folder).StartsWith("not sent (none of its files could be read) on "));
    EXPECT_EQ(
        Log.Count(ELogVerbosity::Warning, "CrashReports: none of Crash-A's files could be read, so it isn't sent."), 1);
}

TEST_F(BwCrashReports, AFolderWhoseNameAnAddressCantCarryIsNotOffered)
{
    // The space, "?" and "=" are what the name check objects to; the folder is otherwise an
    // ordinary crash.
    MakeCrash("Crash A?b=c", Noon, "Boom");
    MakeCrash("Crash-B", Noon, "Boom");
    FLogCapture Log;
    Subsystem->FindWaitingCrashes(Crashes);
    ASSERT_EQ(Subsystem->Waiting.size(), 1u);
    EXPECT_EQ(Subsystem->Waiting[0].Name, "Crash-B");
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "CrashReports: the crash folder \"Crash A?b=c\" has a name a report "
                                                "can't carry, so it isn't offered."),
              1);
}

TEST_F(BwCrashReports, ASecondSendWhileOneRunsIsIgnored)
{
    MakeCrash("Crash-A", Noon, "Boom");
    UseServers("https://one.example");
    FBwReportPostDone Pending;
    // Keeps the callback instead of calling it, so the first send is still running when the second
    // is asked for.
    BwPostReportFileHook() = [&Pending](const FString&, const FString&, FBwReportPostDone Done)
    {
        Pending = std::move(Done);
        return true;
    };
    Subsystem->FindWaitingCrashes(Crashes);
    int32 FirstCalls = 0;
    int32 SecondCalls = 0;
    Subsystem->SendWaiting([&FirstCalls](bool, const FString&) { ++FirstCalls; });
    // The second callback is dropped, not queued: it is still at zero after the first send ends.
    Subsystem->SendWaiting([&SecondCalls](bool, const FString&) { ++SecondCalls; });
    ASSERT_TRUE(Pending);
    FBwReportPostResult Ok;
    Ok.bCompleted = true;
    Ok.ResponseCode = 200;
    // The crash has a single file, so this one answer finishes the whole send.
    Pending(Ok);
    EXPECT_EQ(FirstCalls, 1);
    EXPECT_EQ(SecondCalls, 0);
}

TEST_F(BwCrashReports, TheServerListIsTrimmedCheckedAndEachServerOnce)
{
    const FString Launcher = FPaths::Combine(BwLauncherFolder(), "launcher.ini");
    // Only the [launcher] section counts, and the later of its two Servers lines wins. That line
    // is split at semicolons, with spaces and empty entries dropped, and the second b server is a
    // repeat once its last slash is gone.
    FFileHelper::SaveStringToFile("Servers=https://before.example\n[Other]\nServers=https://other.example\n[launcher]\n"
                                  "Servers=https://old.example\nServers= https://a.example ;;https://b.example;"
                                  "https://b.example/\n",
                                  Launcher);
    // The first entry differs from a launcher server only in case, so it isn't added again. The
    // launcher's servers come before the ini's.
    GConfig->SetArray("BwCore.CrashReports", "Servers", {"HTTPS://A.EXAMPLE", "https://c.example/"}, GGameIni);
    const TArray<FString> FromFiles = {"https://a.example", "https://b.example", "https://c.example"};
    EXPECT_EQ(BwGetReportServers(Subsystem.Get()), FromFiles);
    // Without a subsystem the list is empty, even though both files name servers at this point.
    EXPECT_TRUE(BwGetReportServers(nullptr).empty());
    // The switch replaces the servers from both files. Its quotes and last slash go, but the path
    // stays.
    UseServers("\"https://reports.example/game/\"");
    EXPECT_EQ(BwGetReportServers(Subsystem.Get()), TArray<FString>{"https://reports.example/game"});
    // A switch that is no web address leaves no server, whatever the files say.
    UseServers("reports.example");
    EXPECT_TRUE(BwGetReportServers(Subsystem.Get()).empty());
    // The ini entries and the launcher file would both outlast this test and give later ones
    // servers they didn't ask for.
    GConfig->SetArray("BwCore.CrashReports", "Servers", {}, GGameIni);
    IFileManager::Get().Delete(Launcher);
}

TEST_F(BwCrashReports, ReportsGoEncryptedOrOnlyToThisMachine)
{
    // Plain http passes only for localhost, the 127 range and the IPv6 loopback. The host has to
    // match as a whole: a name that merely starts with "localhost" is refused, and so is a machine
    // on the local network.
    const struct
    {
        const char* Server;
        bool bKept;
    } Cases[] = {
        {"https://reports.example", true},
        {"HTTPS://203.0.113.7:8443/in", true},
        {"http://127.0.0.1:8080", true},
        {"http://127.9.9.9", true},
        {"http://[::1]:80/reports", true},
        {"http://localhost:8080", true},
        {"http://reports.example", false},
        {"http://192.168.1.20", false},
        {"http://localhost.reports.example", false},
        {"http://[::2]:80", false},
    };
    for (const auto& Case : Cases)
    {
        UseServers(FString("\"") + Case.Server + "\"");
        // A new capture for each server, so the count covers this case's warning alone.
        FLogCapture Log;
        const TArray<FString> Servers = BwGetReportServers(Subsystem.Get());
        EXPECT_EQ(Servers.size(), Case.bKept ? 1u : 0u) << Case.Server;
        const FString Warning = FString::Printf("Reports: the report server %s is left out: only https:// servers, or "
                                                "http:// on this machine, are sent to.",
                                                Case.Server);
        EXPECT_EQ(Log.Count(ELogVerbosity::Warning, Warning), Case.bKept ? 0 : 1) << Case.Server;
    }
}

TEST_F(BwCrashReports, NamesInAnAddressCanAddNoPartToIt)
{
    // Only the last part of the file's path goes into the address, not the folder it lies in.
    EXPECT_EQ(BwReportFileAddress("https://r.example", "crashes", "Crash-2026_1.x", "/tmp/a.dmp"),
              "https://r.example/crashes/Crash-2026_1.x/a.dmp");
    // Slashes in the crash name become %2F, so "a/../b" stays one part of the path and can't step
    // up a level. A percent sign becomes %25, so a name can't bring in an escape of its own.
    EXPECT_EQ(BwReportFileAddress("https://r.example", "crashes", "a/../b?c=d#e f", "/tmp/x%y.log"),
              "https://r.example/crashes/a%2F..%2Fb%3Fc%3Dd%23e%20f/x%25y.log");
}
} // namespace
