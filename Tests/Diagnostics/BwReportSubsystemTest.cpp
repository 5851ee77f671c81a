/*
 * Writes player reports into folders, sends them through the report subsystem and checks the
 * files, the addresses posted to and the text shown at the end. A fixture starts a game instance
 * for its subsystem and replaces the network post with a hook that answers at once, so a send is
 * normally over when SendReport returns. The tests share process-wide state: the reports folder,
 * the command line, the config's server list, the hook, the core ticker and the screenshot
 * request. Whatever a test changes there has to be put back before the next.
 */
#include "Diagnostics/BwReportSubsystem.h"
#include "Config/ConfigCacheIni.h"
#include "Containers/Ticker.h"
#include "Diagnostics/BwReportFolder.h"
#include "Diagnostics/BwReportServers.h"
#include "Engine/GameInstance.h"
#include "Engine/ScreenshotRequest.h"
#include "Engine/TestWorld.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "GameFramework/HUD.h"
#include "GameFramework/PlayerController.h"
#include "LogCapture.h"
#include "Misc/CommandLine.h"
#include "UObject/StrongObjectPtr.h"
#include "Json/JsonObject.h"
#include "Json/JsonReader.h"
#include "Json/JsonSerializer.h"

#include <gtest/gtest.h>

namespace
{
// Report folders in the test's own Saved/Reports, sent through a held post.
class BwReports : public testing::Test
{
protected:
    void SetUp() override
    {
        SavedCommandLine = FCommandLine::Get();
        // The flags let a missing folder pass without an error and delete a present one with all
        // it holds, so leftovers of an earlier run can't count among the reports.
        IFileManager::Get().DeleteDirectory(BwReportsFolder(), false, true);
        GameInstance.Reset(NewObject<UGameInstance>());
        // Init creates the game instance's subsystems, so it has to come before GetSubsystem.
        GameInstance->Init();
        Subsystem = GameInstance->GetSubsystem<UBwReportSubsystem>();
        BwPostReportFileHook() = [this](const FString& Address, const FString& File, FBwReportPostDone Done)
        {
            // A file that isn't there is refused with false, without calling Done and without
            // being recorded in Posted.
            if (!IFileManager::Get().FileExists(File))
            {
                return false;
            }
            Posted.push_back(Address);
            FBwReportPostResult Result;
            // Addresses under down.example keep the default result, which stands for a server that
            // can't be reached; every other address completes with 200.
            if (!Address.StartsWith("https://down.example"))
            {
                Result.bCompleted = true;
                Result.ResponseCode = 200;
            }
            // Done runs before the hook returns, so sending goes on to the next file or server
            // inside this very call.
            Done(Result);
            return true;
        };
    }

    void TearDown() override
    {
        // The hook captured this fixture, so it is removed before anything it refers to goes away.
        BwPostReportFileHook() = nullptr;
        GameInstance->Shutdown();
        GameInstance.Reset();
        FCommandLine::Set(SavedCommandLine);
        IFileManager::Get().DeleteDirectory(BwReportsFolder(), false, true);
    }

    // The folder with files of those names.
    static FString MakeFolder(const FString& Name, const TArray<FString>& Files)
    {
        const FString Folder = FPaths::Combine(BwReportsFolder(), Name);
        IFileManager::Get().MakeDirectory(Folder, true);
        for (const FString& File : Files)
        {
            FFileHelper::SaveStringToFile("x", FPaths::Combine(Folder, File));
        }
        return Folder;
    }

    // SendReport's answers.
    TArray<std::pair<bool, FString>> Send(const FString& Folder)
    {
        // Done is a local the callback writes to, so this helper suits only sends that finish, or
        // are refused, before SendReport returns. A send left waiting would later write to an
        // array that no longer exists.
        TArray<std::pair<bool, FString>> Done;
        Subsystem->SendReport(Folder,
                              [&Done](bool bSuccess, const FString& Text) { Done.emplace_back(bSuccess, Text); });
        return Done;
    }

    FString SavedCommandLine;
    // The strong pointer keeps garbage collection from taking the instance; the subsystem below is
    // a raw pointer and is valid only as long as the instance is.
    TStrongObjectPtr<UGameInstance> GameInstance;
    UBwReportSubsystem* Subsystem = nullptr;
    // The addresses in the order they were posted, failed ones included.
    TArray<FString> Posted;
};

TEST_F(BwReports, FileNamesAreMadeSafeToPost)
{
    // The folder part is dropped, spaces and inner dots become dashes, and the extension is
    // lower-cased. An extension that isn't accepted, or none at all, becomes txt, and an empty
    // name becomes "file". Letters, digits, dashes and underscores stay as they are.
    const struct
    {
        const char* Name;
        const char* Safe;
    } Cases[] = {
        {"my report.final.LOG", "my-report-final.log"},
        {"x.exe", "x.txt"},
        {".png", "file.png"},
        {"Logs/online.jsonl", "online.jsonl"},
        {"noextension", "noextension.txt"},
        {"Client-state_1.json", "Client-state_1.json"},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(BwSafeReportFileName(Case.Name), Case.Safe) << Case.Name;
    }
    // The name is cut, not the extension: 75 characters and the 5 of ".json" make 80.
    EXPECT_EQ(BwSafeReportFileName(FString::ChrN(100, 'a') + ".json"), FString::ChrN(75, 'a') + ".json");
}

TEST_F(BwReports, AReportKeepsTheFirst4000CharactersOfTheNoteAndTheMachine)
{
    // Two bytes a character: the cut counts characters, never splits one.
    const FString Note = FString::ChrN(3998, 'a') + "éééé";
    // The note has 3998 + 4 = 4002 characters, so the cut at 4000 keeps two of the four accented
    // ones.
    const FString Folder = Subsystem->WriteReport(Note);
    ASSERT_FALSE(Folder.IsEmpty());
    EXPECT_TRUE(FPaths::GetCleanFilename(Folder).MatchesWildcard("2???????"
                                                                 "-??????"
                                                                 "-????"));
    FString Kept;
    ASSERT_TRUE(FFileHelper::LoadFileToString(Kept, FPaths::Combine(Folder, "note.txt")));
    EXPECT_EQ(Kept, FString::ChrN(3998, 'a') + "éé");
    FString Machine;
    ASSERT_TRUE(FFileHelper::LoadFileToString(Machine, FPaths::Combine(Folder, "machine.json")));
    TSharedPtr<FJsonObject> Object;
    ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Machine), Object));
    // Without a world: no map, no net mode.
    EXPECT_EQ(Object->GetStringField("map"), "");
    EXPECT_EQ(Object->GetStringField("netMode"), "none");
    EXPECT_TRUE(Object->HasField("memory"));
    EXPECT_TRUE(Object->HasField("written"));
}

TEST_F(BwReports, TheNewestBalanceLogGoesAsItsLast4MiB)
{
    const FString Logs = FPaths::Combine(FPaths::ProjectSavedDir(), "BalanceLogs");
    // Any other log in this folder could be the newest and be copied instead of the one written
    // below.
    IFileManager::Get().DeleteDirectory(Logs, false, true);
    // The text is exactly 10 MiB with its last three characters marked, so a copy that ends in END
    // must have come from the tail and not the head.
    FString Big = FString::ChrN(10 * 1024 * 1024 - 3, 'b') + "END";
    FFileHelper::SaveStringToFile(Big, FPaths::Combine(Logs, "big.jsonl"));
    const FString Folder = Subsystem->WriteReport("");
    const FString Copied = FPaths::Combine(Folder, "balance.jsonl");
    // 4 * 1024 * 1024 bytes.
    EXPECT_EQ(IFileManager::Get().FileSize(Copied), 4194304);
    FString Text;
    FFileHelper::LoadFileToString(Text, Copied);
    EXPECT_TRUE(Text.EndsWith("END"));
    IFileManager::Get().DeleteDirectory(Logs, false, true);
}

TEST_F(BwReports, OnlyTheTwentyNewestFoldersAreKept)
{
    for (int32 Index = 0; Index < 20; ++Index)
    {
        // Names start with the date, so sorting them by name sorts them by age, and these from
        // 2020 are all older than the report written next.
        MakeFolder(FString::Printf("20200101-0000%02d-AAAA", Index), {"note.txt"});
    }
    // The new report makes 21 folders, so writing it has to remove one: the oldest, ending in
    // 000000-AAAA.
    const FString Newest = Subsystem->WriteReport("note");
    TArray<FString> Names;
    // The flags ask for folders only, not files.
    IFileManager::Get().FindFiles(Names, FPaths::Combine(BwReportsFolder(), "*"), false, true);
    EXPECT_EQ(Names.size(), 20u);
    EXPECT_FALSE(FPaths::DirectoryExists(FPaths::Combine(BwReportsFolder(), "20200101-000000-AAAA")));
    EXPECT_TRUE(FPaths::DirectoryExists(Newest));
}

TEST_F(BwReports, WithoutAServerTheReportIsKeptAndNothingPosted)
{
    const FString Folder = MakeFolder("R1", {"note.txt", "game.log"});
    // No server has been set in the config or added to the command line, so the send ends with the
    // folder's path for the player and the files stay where they are.
    const TArray<std::pair<bool, FString>> Done = Send(Folder);
    ASSERT_EQ(Done.size(), 1u);
    EXPECT_FALSE(Done[0].first);
    EXPECT_EQ(Done[0].second,
              FString::Printf("Saved. There's no build server to send it to, so it's kept in %s.", *Folder));
    EXPECT_TRUE(Posted.empty());
    EXPECT_TRUE(FPaths::FileExists(FPaths::Combine(Folder, "note.txt")));
}

TEST_F(BwReports, TheNoteGoesFirstUnsafeFilesStayAndAnUnreachableServerPassesToTheNext)
{
    // Two of the seven files must stay behind: "by hand.txt", whose name has a space, and
    // report-sent.txt, the marker a finished send writes itself.
    const FString Folder = MakeFolder("R1", {"note.txt", "machine.json", "game.log", "screenshot.png", "clicks.json",
                                             "by hand.txt", "report-sent.txt"});
    FCommandLine::Set(SavedCommandLine);
    // This time the servers come from the config, and their order is the order they are tried in.
    GConfig->SetArray("BwCore.CrashReports", "Servers", {"https://down.example", "https://up.example"}, GGameIni);
    FLogCapture Log;
    const TArray<std::pair<bool, FString>> Done = Send(Folder);
    // Emptied right after the send and before the first ASSERT, so a failed check can't leave
    // these servers to later tests.
    GConfig->SetArray("BwCore.CrashReports", "Servers", {}, GGameIni);
    ASSERT_EQ(Done.size(), 1u);
    EXPECT_TRUE(Done[0].first);
    EXPECT_EQ(Done[0].second, "Report sent. Thank you.");
    // The note leads and the rest follow by name.
    const TArray<FString> Names = {"note.txt", "clicks.json", "game.log", "machine.json", "screenshot.png"};
    // The first server fails at the first file; the second gets them all.
    ASSERT_EQ(Posted.size(), 6u);
    // One failed post and five good ones make the six. A server that fails is left at once, and
    // the next one starts again from the note instead of from where the first stopped.
    EXPECT_EQ(Posted[0], "https://down.example/reports/R1/note.txt");
    for (size_t Index = 0; Index < Names.size(); ++Index)
    {
        EXPECT_EQ(Posted[Index + 1], "https://up.example/reports/R1/" + Names[Index]);
    }
    FString Sent;
    FFileHelper::LoadFileToString(Sent, FPaths::Combine(Folder, "report-sent.txt"));
    // Only the start is compared, since a time follows it.
    EXPECT_TRUE(Sent.StartsWith("sent to https://up.example on "));
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Reports: sent R1 to https://up.example."), 1);
}

TEST_F(BwReports, NoServerTakingItKeepsItWithTheLastFailure)
{
    const FString Folder = MakeFolder("R1", {"note.txt"});
    // The switch names a single server, so once that fails there is no other to turn to, and its
    // failure ends up in the message.
    FCommandLine::Set(SavedCommandLine + " -BwCrashServer=https://down.example");
    const TArray<std::pair<bool, FString>> Done = Send(Folder);
    ASSERT_EQ(Done.size(), 1u);
    EXPECT_FALSE(Done[0].first);
    EXPECT_EQ(Done[0].second,
              FString::Printf("The report couldn't be sent (couldn't reach the server). It's kept in %s.", *Folder));
}

TEST_F(BwReports, AReportNoneOfWhoseFilesCouldBeReadIsNotCalledSent)
{
    const FString Folder = MakeFolder("R1", {"note.txt", "game.log"});
    FCommandLine::Set(SavedCommandLine + " -BwCrashServer=https://up.example");
    // Refuses every file without calling back, as a post does when its file can't be opened. The
    // server would have taken them, so the outcome hangs on the files alone.
    BwPostReportFileHook() = [](const FString&, const FString&, FBwReportPostDone) { return false; };
    FLogCapture Log;
    const TArray<std::pair<bool, FString>> Done = Send(Folder);
    ASSERT_EQ(Done.size(), 1u);
    EXPECT_FALSE(Done[0].first);
    EXPECT_EQ(
        Done[0].second,
        FString::Printf("The report couldn't be sent (none of its files could be read). It's kept in %s.", *Folder));
    // The marker would claim the report had gone out, so it may be written only after a file was
    // really taken.
    EXPECT_FALSE(FPaths::FileExists(FPaths::Combine(Folder, "report-sent.txt")));
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "Reports: none of R1's files could be read, so it isn't sent."), 1);
}

TEST_F(BwReports, ASecondSendWhileOneRunsIsRefusedAtOnce)
{
    const FString Folder = MakeFolder("R1", {"note.txt"});
    FCommandLine::Set(SavedCommandLine + " -BwCrashServer=https://up.example");
    FBwReportPostDone Pending;
    // Keeps the callback instead of calling it, which leaves the first send unfinished for as long
    // as the test needs.
    BwPostReportFileHook() = [&Pending](const FString&, const FString&, FBwReportPostDone Done)
    {
        Pending = std::move(Done);
        return true;
    };
    int32 FirstCalls = 0;
    // Called directly and not through Send, because this callback runs only later and its counter
    // has to be alive then.
    Subsystem->SendReport(Folder, [&FirstCalls](bool, const FString&) { ++FirstCalls; });
    // The refusal comes back within the call, and the waiting send isn't disturbed.
    EXPECT_EQ(Send(Folder), (TArray<std::pair<bool, FString>>{{false, "A report is already being sent."}}));
    ASSERT_TRUE(Pending);
    FBwReportPostResult Ok;
    Ok.bCompleted = true;
    Ok.ResponseCode = 204;
    // Answering the only file finishes the first send. Its callback has then run once: the refused
    // send neither ended it early nor called it again.
    Pending(Ok);
    EXPECT_EQ(FirstCalls, 1);
}

TEST_F(BwReports, NothingToSendIsSaidSo)
{
    // An empty path is what a failed write hands on, and a folder without files is treated the
    // same way.
    EXPECT_EQ(Send(FString()), (TArray<std::pair<bool, FString>>{{false, "The report couldn't be written."}}));
    EXPECT_EQ(Send(MakeFolder("Empty", {})),
              (TArray<std::pair<bool, FString>>{{false, "The report couldn't be written."}}));
}
} // namespace

namespace
{
// The report's picture hides the HUD only for a while: the HUD comes back when the engine has processed the shot
// (written or failed, both end the request), or, when no shot is ever taken (nothing draws), 2 s later, and a HUD
// gone meanwhile is left alone.
TEST_F(BwReports, AReportsPictureHidesTheHudUntilTheShotIsDoneOrTwoSecondsPass)
{
    // What happens between the request for the picture and the check of the HUD.
    enum class EAfter
    {
        ShotProcessed,
        NothingFor1900Ms,
        NothingFor2100Ms,
        HudGone,
    };
    const struct
    {
        const char* Name;
        EAfter After;
        bool bShown;
    } Cases[] = {
        {"the engine processed the shot", EAfter::ShotProcessed, true},
        {"no shot yet, 1.9 s on", EAfter::NothingFor1900Ms, false},
        {"no shot ever, 2.1 s on", EAfter::NothingFor2100Ms, true},
        {"the HUD went before the 2 s", EAfter::HudGone, false},
    };
    for (const auto& Case : Cases)
    {
        FWorldCreationParams Params;
        Params.Map = "L_ReportPicture";
        // The world has to belong to the fixture's game instance, and be set as its current one,
        // for the subsystem to find the player and the HUD through it.
        Params.OwningGameInstance = GameInstance.Get();
        FTestWorld World(Params);
        GameInstance->SetCurrentWorld(World.Get());
        FTestPlayer Player(*World.Get());
        if (!Player.Controller->GetHUD())
        {
            // The picture needs a HUD to hide, so a player that came without one is given the
            // plain class.
            Player.Controller->ClientSetHUD(AHUD::StaticClass());
        }
        AHUD* const Hud = Player.Controller->GetHUD();
        ASSERT_NE(Hud, nullptr) << Case.Name;
        ASSERT_TRUE(Hud->bShowHUD) << Case.Name;

        BwTakeReportScreenshot(Subsystem);
        EXPECT_FALSE(Hud->bShowHUD) << Case.Name << ": the picture is taken without the HUD";
        switch (Case.After)
        {
        case EAfter::ShotProcessed:
            // Resetting the request is how it ends in the engine as well, so this stands in for a
            // processed shot without drawing anything.
            FScreenshotRequest::Reset();
            break;
        case EAfter::NothingFor1900Ms:
            // Ticking the core ticker by hand moves its time on without waiting; 1.9 s is just
            // short of the 2 s limit.
            FTSTicker::GetCoreTicker().Tick(1.9f);
            break;
        case EAfter::NothingFor2100Ms:
            // The two ticks add up to 2.1 s, just past the limit.
            FTSTicker::GetCoreTicker().Tick(1.9f);
            FTSTicker::GetCoreTicker().Tick(0.2f);
            break;
        case EAfter::HudGone:
            // The HUD goes first, and the limit passes afterwards, so the delayed step runs with
            // its HUD already gone and must cope with that.
            Hud->Destroy();
            World.TickFrames(1);
            FTSTicker::GetCoreTicker().Tick(2.1f);
            break;
        }
        // After that case Hud points to a destroyed actor, so it isn't read and the bShown in its
        // row goes unused.
        if (Case.After != EAfter::HudGone)
        {
            EXPECT_EQ(Hud->bShowHUD, Case.bShown) << Case.Name;
        }
        // Whatever is still waiting ends here, so the next case starts clean.
        FScreenshotRequest::Reset();
        FTSTicker::GetCoreTicker().Tick(2.1f);
        if (Case.After != EAfter::HudGone)
        {
            // This also finishes the 1.9 s case: the HUD hidden a moment ago has to be back once
            // the request has ended and the time has passed.
            EXPECT_TRUE(Hud->bShowHUD) << Case.Name;
        }
        // Each case builds its own world, so this one is taken down before the next is made.
        World.Destroy(EEndPlayReason::LevelTransition);
    }
}
} // namespace
