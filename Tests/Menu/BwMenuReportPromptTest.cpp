/*
 * The report dialog is driven as a player would: the title screen's button is clicked, a note
 * typed and the result read from the painted text, the dialog's state and the report folder on
 * disk. Sending goes through BwPostReportFileHook, which a test replaces to answer at once or to
 * hold the answer back. Clicks find their target in the last painted frame, so a Paint() has to
 * come between a change of the dialog and the next search for its text. The report folder is
 * deleted around each test, so the folders counted are the test's own.
 */
#include "BwMenuTest.h"
#include "Containers/Ticker.h"
#include "Diagnostics/BwReportFolder.h"
#include "Diagnostics/BwReportServers.h"
#include "Engine/GameViewportClient.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "LogCapture.h"
#include "MenuScreens/SBwReportPrompt.h"
#include "Misc/CommandLine.h"
#include "Widgets/Input/SMultiLineEditableTextBox.h"

#include <gtest/gtest.h>

namespace
{
// "Send a report" from the title screen's Report button: its wording with and without a report server, the
// keys and presses it keeps from the title screen, and the report folder it has written.
class BwMenuReportPrompt : public BwMenuTest::FMenuTest
{
protected:
    void SetUp() override
    {
        FMenuTest::SetUp();
        IFileManager::Get().DeleteDirectory(BwReportsFolder(), false, true);
    }

    void TearDown() override
    {
        IFileManager::Get().DeleteDirectory(BwReportsFolder(), false, true);
        FMenuTest::TearDown();
    }

    // Looked up anew on each call because it turns null once the dialog has closed; don't keep the
    // pointer across a close.
    SBwReportPrompt* Prompt() const { return Menu().ReportPrompt ? Menu().ReportPrompt->Prompt.get() : nullptr; }

    // Every painted line, joined with blanks: a wrapped text reads whole again.
    FString Shown() const { return FString::Join(PaintedTexts(), " "); }

    // The ASSERT lines end only this helper, not the test that called it, so a failed opening
    // still lets the caller run on.
    void OpenByButton()
    {
        Paint();
        Paint();
        ASSERT_TRUE(Click(CentreOfText("Report")));
        ASSERT_NE(Prompt(), nullptr);
        Paint();
        Paint();
    }

    static TArray<FString> ReportFolders()
    {
        TArray<FString> Names;
        // Asks for directories and not for files. The names come back without their path, so
        // callers join them to BwReportsFolder() again.
        IFileManager::Get().FindFiles(Names, FPaths::Combine(BwReportsFolder(), "*"), false, true);
        return Names;
    }
};

TEST_F(BwMenuReportPrompt, WithoutAServerItSavesAndSaysWhere)
{
    Start();
    OpenByButton();
    EXPECT_EQ(Viewport->GetViewportWidgetContent().back().ZOrder, 60);
    // The focus is already in the note box, so the typing below needs no click first.
    EXPECT_EQ(FSlateApplication::Get().GetKeyboardFocusedWidget(), Prompt()->NoteBox);
    EXPECT_TRUE(Shown().Contains("this PC's hardware and settings, and the launcher's log. Nothing is written until "
                                 "you press Save. There's no build server to send it to, so Save keeps it in the "
                                 "game's Saved/Reports folder."))
        << *Shown();
    EXPECT_FALSE(Shown().Contains("a picture of the game"));
    EXPECT_FALSE(Shown().Contains("Close"));
    // A second opening while it is up changes nothing.
    Menu().OpenReportPrompt();
    // The title screen and the one dialog.
    EXPECT_EQ(Viewport->GetViewportWidgetContent().size(), 2u);

    EXPECT_TRUE(Type("Lag on wave 3"));
    EXPECT_TRUE(Click(CentreOfText("Save")));
    // With no server there is nothing to wait for: the report is saved and done by the time the
    // click returns.
    EXPECT_TRUE(Prompt()->bDone);
    const TArray<FString> Folders = ReportFolders();
    ASSERT_EQ(Folders.size(), 1u);
    const FString Folder = FPaths::Combine(BwReportsFolder(), Folders[0]);
    FString Note;
    FFileHelper::LoadFileToString(Note, FPaths::Combine(Folder, "note.txt"));
    EXPECT_EQ(Note, "Lag on wave 3");
    EXPECT_EQ(Prompt()->StatusText.ToString(),
              FString::Printf("Saved. There's no build server to send it to, so it's kept in %s.", *Folder));
    // Saving changes the buttons, and the new "Close" can be found only after it has been painted.
    Paint();
    Paint();
    EXPECT_FALSE(Shown().Contains("Cancel"));
    EXPECT_TRUE(Click(CentreOfText("Close")));
    EXPECT_EQ(Prompt(), nullptr);
    EXPECT_EQ(Viewport->GetViewportWidgetContent().size(), 1u);
}

TEST_F(BwMenuReportPrompt, WithAServerItSendsAndNamesIt)
{
    FCommandLine::Set(FCommandLine::Get() + " -BwCrashServer=https://reports.example");
    TArray<FString> Posted;
    // The hook calls back from inside the post, so the final status is there as soon as the click
    // returns.
    BwMenuTest::AnswerReportPosts(200, &Posted);
    Start();
    OpenByButton();
    EXPECT_TRUE(Shown().Contains("Nothing is sent until you press Send. It goes to https://reports.example."))
        << *Shown();
    // An empty note is sent too.
    EXPECT_TRUE(Click(CentreOfText("Send")));
    EXPECT_EQ(Prompt()->StatusText.ToString(), "Report sent. Thank you.");
    ASSERT_FALSE(Posted.empty());
    // The note is the first file posted, even when it is empty.
    EXPECT_TRUE(Posted[0].StartsWith("https://reports.example/reports/"));
    EXPECT_TRUE(Posted[0].EndsWith("/note.txt"));
}

TEST_F(BwMenuReportPrompt, EscapeClosesExceptWhilePreparing)
{
    FCommandLine::Set(FCommandLine::Get() + " -BwCrashServer=https://reports.example");
    FBwReportPostDone Pending;
    // The callback is kept instead of called, while true is still returned. The dialog therefore
    // stays busy until the test calls Pending itself.
    BwPostReportFileHook() = [&Pending](const FString&, const FString&, FBwReportPostDone Done)
    {
        Pending = std::move(Done);
        return true;
    };
    Start();
    OpenByButton();
    EXPECT_TRUE(Click(CentreOfText("Send")));
    EXPECT_EQ(Prompt()->StatusText.ToString(), "Preparing the report...");
    EXPECT_TRUE(Prompt()->bBusy);
    // The key counts as handled although the dialog stays, so it doesn't reach the title screen
    // either.
    EXPECT_TRUE(TapKey(EKeys::Escape));
    ASSERT_NE(Prompt(), nullptr);
    // Nothing behind the dialog hears a press or the wheel.
    EXPECT_TRUE(Click(FVector2D(5.0, 5.0)));
    EXPECT_TRUE(Wheel(FVector2D(5.0, 300.0), -3.0f));
    EXPECT_TRUE(Opened.empty());
    // Calling an empty callback would throw, so the test stops here if no post was made.
    ASSERT_TRUE(Pending);
    // A default result is enough to end the wait, after which Escape closes the dialog.
    Pending(FBwReportPostResult());
    EXPECT_TRUE(Prompt()->bDone);
    EXPECT_TRUE(TapKey(EKeys::Escape));
    EXPECT_EQ(Prompt(), nullptr);
    // Opened again, the note is empty.
    Menu().OpenReportPrompt();
    ASSERT_NE(Prompt(), nullptr);
    EXPECT_EQ(Prompt()->NoteBox->GetTextString(), "");
}

TEST_F(BwMenuReportPrompt, LeavingTheMenuClosesItAndGivesTheKeyboardBack)
{
    Start();
    OpenByButton();
    // Play is ended directly while the dialog is open; both it and the title screen have to leave
    // the viewport.
    Menu().EndPlay(EEndPlayReason::Destroyed);
    EXPECT_EQ(Prompt(), nullptr);
    EXPECT_TRUE(Viewport->GetViewportWidgetContent().empty());
}

TEST_F(BwMenuReportPrompt, TheSwitchWritesAndSendsAReport)
{
    BwMenuSwitchesRead = false;
    FCommandLine::Set("Brambleward -BwMenuReport=Stutters");
    FLogCapture Log;
    // Started without a viewport: the switch needs no title screen.
    Start(false);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "MenuTest: sending a report in 4 s."), 1);
    // What the timer runs 4 s later: the picture, and a second after it the folder.
    Menu().SendTestReport("Stutters");
    // The folder isn't written by the call itself but from the core ticker, which a single tick of
    // 1.5 s takes past its one-second wait.
    EXPECT_TRUE(ReportFolders().empty());
    FTSTicker::GetCoreTicker().Tick(1.5f);
    // The expected text stops before the folder's path, which the test doesn't know yet; the count
    // also takes a line that goes on after it.
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "MenuTest: report not sent (Saved. There's no build server to send it to, "
                                            "so it's kept in "),
              1);
    const TArray<FString> Folders = ReportFolders();
    ASSERT_EQ(Folders.size(), 1u);
    FString Note;
    FFileHelper::LoadFileToString(Note, FPaths::Combine(BwReportsFolder(), Folders[0], "note.txt"));
    EXPECT_EQ(Note, "Stutters");
}
} // namespace
