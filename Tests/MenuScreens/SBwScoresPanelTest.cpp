/*
 * Checks the scores screen and the texts it is made of: the line of a game record, the label of a
 * best, the rows of an online board and the cleaning of a board name. The plain tests call the
 * text and row functions directly, with no screen open. The fixture tests write known records to
 * the saved folder, open the screen through a shared holder, paint it and look for the expected
 * texts among the painted elements. Saved records, config, command line and the player profile
 * outlive a single test, so whatever a test changes is put back by the fixture's TearDown or by
 * the test's own last lines.
 */
#include "MenuScreens/SBwScoresPanel.h"
#include "Config/ConfigCacheIni.h"
#include "Engine/GameInstance.h"

#include "Match/BwRecordHooksSetup.h"
#include "MenuScreens/BwViewportWidget.h"
#include "Misc/CommandLine.h"
#include "Online/BwEpicOnlineSubsystem.h"
#include "Online/BwOnlineBoards.h"
#include "Profile/BwBestScoreSave.h"
#include "Profile/BwCrewBook.h"
#include "Profile/BwPlayerProfile.h"
#include "Profile/BwScoreRecord.h"
#include "Text/Utf8.h"
#include "UIGoldenSupport.h"
#include "UITestSupport.h"
#include "UObject/StrongObjectPtr.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Layout/SBoxPanel.h"
#include "Widgets/Layout/SScrollBox.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// Fixes the difficulty, the player count and the date, which is why the expected lines can spell
// out "Medium", "1 player" and "Mar 10, 2026". Callers overwrite fields on the returned record
// where a case needs something else.
FBwScoreRecord MakeRecord(const int64 Score, const char* Map, const int32 Wave, const bool bEndless, const bool bWon)
{
    FBwScoreRecord Record;
    Record.Score = Score;
    Record.Map = Map;
    Record.Wave = Wave;
    Record.bEndless = bEndless;
    Record.bWon = bWon;
    Record.Difficulty = "Medium";
    Record.Players = 1;
    Record.When = FDateTime(2026, 3, 10, 18, 30);
    return Record;
}

TEST(BwScoreRecordLine, NamesTheMapResultDifficultyPlayersThemeAndDate)
{
    BwInstallRecordHooks();
    FBwScoreRecord Won = MakeRecord(900, "Valley", 10, false, true);
    FBwScoreRecord Left = MakeRecord(100, "Spiral", 12, true, false);
    // Each addition shows in its own place in the line: two players as "2 players", bPure as ",
    // pure" behind the difficulty, and the theme as a part of its own before the date. The other
    // two records set no theme, and their lines have no such part.
    Left.bLeft = true;
    Left.Players = 2;
    Left.bPure = true;
    Left.Theme = "Misty Moor";
    FBwScoreRecord Lost = MakeRecord(50, "NoSuchMap", 7, false, false);
    Lost.bWithAI = true;
    const struct
    {
        // The rows refer to the records instead of copying them, so the records have to outlive
        // the table.
        const FBwScoreRecord& Record;
        const char* Line;
    } Cases[] = {
        {Won, "Valley  |  Quick game, won  |  Medium  |  1 player  |  Mar 10, 2026"},
        // The map shows as its map type.
        {Left, "Valley  |  Endless, left on wave 12  |  Medium, pure  |  2 players  |  Misty Moor  |  Mar 10, 2026"},
        {Lost, "Valley  |  Quick game, lost on wave 7  |  Medium, with AI  |  1 player  |  Mar 10, 2026"},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_STREQ(*BwScoreRecordLine(Case.Record), Case.Line);
    }
}

TEST(BwScoreRecordLine, ABestKeyNamesItsMapAndTheDefaultDifficulty)
{
    // A key is a map name with optional parts in round and square brackets. Those parts pass
    // through as they are, and " [Medium]" is added when the key has no part in square brackets:
    // "L_Meadow (Endless) [Hard]" keeps Hard, while "L_Spiral (Endless)" gains Medium.
    const struct
    {
        const char* Key;
        const char* Label;
    } Cases[] = {
        {"L_Meadow", "Valley [Medium]"},
        {"L_Meadow (Endless) [Hard]", "Valley (Endless) [Hard]"},
        {"L_Spiral (Endless)", "Spiral (Endless) [Medium]"},
        // An unknown map reads as the first of the list, with the rest of the key.
        {"L_Nowhere (Pure)", "Valley (Pure) [Medium]"},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_STREQ(*BwBestKeyLabel(Case.Key), Case.Label) << Case.Key;
    }
}

// The scores screen over records written to this run's saved folder: a profile, three best games, two bests,
// a crew page and a rival. Every record is emptied again afterwards.
class SBwScoresPanelTest : public BwUITest::FUITest
{
protected:
    void SetUp() override
    {
        FUITest::SetUp();
        BwInstallRecordHooks();
        UBwBestScoreSave* const Bests = UBwBestScoreSave::Load();
        // The lower best is written first, while the screen is expected to show the 900 above the
        // 500.
        Bests->Bests = {{"L_Meadow", 500}, {"L_Spiral (Endless) [Hard]", 900}};
        Bests->TopGames = {MakeRecord(12345, "Valley", 10, false, true), MakeRecord(9000, "Spiral", 31, true, false),
                           MakeRecord(400, "Valley", 4, false, false)};
        // A failed assertion here ends SetUp, and GoogleTest then skips the test body, so no test
        // runs over half-written records.
        ASSERT_TRUE(UBwBestScoreSave::Save(Bests));
        // The profile is changed in place, unlike the bests and the crew book, which TearDown
        // replaces with new objects. A field set here therefore needs its own reset there.
        UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
        Profile->LifetimeScore = 1234567;
        FBwRival Rival;
        Rival.Name = "Bryn";
        Rival.Games = 3;
        Rival.LastPlayed = FDateTime(2026, 3, 9);
        Rival.Bests = {FBwMapBest{"Valley", 800}};
        Profile->Rivals = {Rival};
        ASSERT_TRUE(UBwPlayerProfile::Save(Profile));
        UBwCrewBook* const Book = UBwCrewBook::Load();
        FBwCrewPage Page;
        // The repeated name makes the screen fold equal crew members together: the page reads
        // "Merger x2, Scout in Misty Moor".
        Page.Crew = {"Merger", "Merger", "Scout"};
        Page.Theme = "Misty Moor";
        Page.Best = MakeRecord(7777, "Valley", 10, false, true);
        // MakeRecord leaves one player, so the count is overwritten for this four-player game.
        Page.Best.Players = 4;
        Page.Games = 2;
        Book->Pages = {Page};
        ASSERT_TRUE(UBwCrewBook::Save(Book));
    }
    // Also called from inside EmptyRecordsSayNoneYet, so it has to work twice for one test. Holder
    // may still be null here, as some tests show a panel without it. The screen is closed before
    // its records are emptied, and the base class goes last.
    void TearDown() override
    {
        SBwScoresPanel::Close(Holder);
        UBwBestScoreSave::Save(NewObject<UBwBestScoreSave>());
        UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
        Profile->LifetimeScore = 0;
        Profile->Rivals.clear();
        UBwPlayerProfile::Save(Profile);
        UBwCrewBook::Save(NewObject<UBwCrewBook>());
        FUITest::TearDown();
    }
    // Painting is what fills Elements, so the screen is painted before a test looks for texts or
    // positions. The cast is unchecked and relies on the holder containing a scores panel; the
    // reference is good only while the holder keeps that widget.
    SBwScoresPanel& Open()
    {
        BwGetHolder(Holder);
        SBwScoresPanel::Show(Holder, Viewport, FLinearColor(1.0f, 0.8f, 0.3f, 1.0f), nullptr);
        Paint();
        Paint();
        return static_cast<SBwScoresPanel&>(*Holder->Widget);
    }
    // Searches the elements of the last paint, so a change on the screen shows here only after
    // another Paint.
    bool Painted(const std::string_view Text) const { return BwUITest::FindTextElement(Elements, Text) != nullptr; }

    TSharedPtr<FBwViewportWidget> Holder;
};

TEST_F(SBwScoresPanelTest, ShowsTheLifetimeScoreTheBestGamesInOrderAndTheBestsHighestFirst)
{
    Open();
    EXPECT_TRUE(Painted("Lifetime score 1,234,567"));
    EXPECT_TRUE(Painted("#1"));
    EXPECT_TRUE(Painted("12,345"));
    EXPECT_TRUE(Painted("Valley  |  Quick game, won  |  Medium  |  1 player  |  Mar 10, 2026"));
    // The bests lie at the end of the list.
    Wheel(FVector2D(960.0, 540.0), -80.0f);
    Paint();
    Paint();
    const TArray<FString> Texts = PaintedTexts();
    // Gives a text's position in the painted list, which stands for its place on the screen. A
    // text that isn't there gives Texts.size(), and the assertion below relies on this to tell
    // that the first label was painted at all.
    const auto Where = [&Texts](const char* Text)
    { return std::find(Texts.begin(), Texts.end(), Text) - Texts.begin(); };
    ASSERT_LT(Where("Spiral (Endless) [Hard]"), static_cast<ptrdiff_t>(Texts.size()));
    EXPECT_LT(Where("Spiral (Endless) [Hard]"), Where("Valley [Medium]"));
    EXPECT_TRUE(Painted("Bryn"));
    EXPECT_TRUE(Painted("3 games together, the last Mar 9, 2026"));
    EXPECT_TRUE(Painted("Merger x2, Scout in Misty Moor"));
}

TEST_F(SBwScoresPanelTest, EmptyRecordsSayNoneYet)
{
    // SetUp has already written the records, so the fixture's own TearDown empties them. Only the
    // base SetUp follows, because the fixture's would write them all again.
    TearDown();
    FUITest::SetUp();
    Open();
    Wheel(FVector2D(960.0, 540.0), -80.0f);
    Paint();
    Paint();
    EXPECT_TRUE(Painted("None yet: finish a game and it lands here."));
    EXPECT_TRUE(Painted("None yet."));
    EXPECT_TRUE(Painted("No crews yet: host a game with AI teammates and it lands here."));
}

TEST_F(SBwScoresPanelTest, EscapeAndDoneCloseTheScreenAndNothingBehindIsReached)
{
    Open();
    // The corner lies outside the controls: the click is taken by the screen but doesn't close it.
    EXPECT_TRUE(Click(FVector2D(10.0, 10.0)));
    EXPECT_TRUE(Holder->IsOpen());
    EXPECT_TRUE(TapKey(EKeys::Escape));
    EXPECT_FALSE(Holder->IsOpen());
    Open();
    const FSlateDrawElement* const Done = BwUITest::FindTextElement(Elements, "Done");
    ASSERT_NE(Done, nullptr);
    // Done points into Elements, so its position is read before another Paint replaces them. The
    // text's centre lies on the button that carries it.
    Click(Done->Position + Done->Size * 0.5);
    EXPECT_FALSE(Holder->IsOpen());
}

TEST(SBwScoresPanelBoards, RowsForTheBoardsWithTheYouRowWherePlacesRunOut)
{
    const FLinearColor Accent(1.0f, 0.8f, 0.3f, 1.0f);
    // MakeBoardRows is static and fills any vertical box, so the rows can be counted as slots
    // without a panel or a viewport. The title takes one slot of the count.
    const auto RowsOf = [&Accent](const FBwBoardView& Board, const bool bLoading)
    {
        const TSharedRef<SVerticalBox> Box = SNew(SVerticalBox);
        SBwScoresPanel::MakeBoardRows(*Box, Accent, Board.Title, Board, bLoading);
        return Box->NumSlots();
    };
    FBwBoardView Three;
    Three.bOk = true;
    Three.Rows = {{1, "Ash", 900, false}, {2, "Me", 800, true}, {3, "Bryn", 700, false}};
    Three.YourRank = 2;
    // The title and three rows; the player's place is among them.
    EXPECT_EQ(RowsOf(Three, false), 4);
    FBwBoardView Ten;
    Ten.bOk = true;
    for (int32 Rank = 1; Rank <= 10; ++Rank)
    {
        Ten.Rows.push_back({Rank, "P", 1000 - Rank, false});
    }
    Ten.YourRank = 57;
    Ten.YourScore = 12;
    // One title, ten places and one extra row for the player: 1 + 10 + 1 = 12. Rank 57 isn't among
    // the ten, so the player's row is added after them.
    EXPECT_EQ(RowsOf(Ten, false), 12);
    FBwBoardView Empty;
    Empty.bOk = true;
    // A board that was read but holds no rows still gets one line under its title, so the section
    // isn't left blank.
    EXPECT_EQ(RowsOf(Empty, false), 2);
    FBwBoardView Unread;
    // bOk stays false here. With a message present and loading under way there is still a single
    // line below the title, not one for each.
    Unread.Message = "Not set up yet.";
    EXPECT_EQ(RowsOf(Unread, true), 2);
}

TEST(SBwScoresPanelBoards, ABoardNameIsTrimmedCleanedAndBounded)
{
    EXPECT_STREQ(*BwCleanBoardName("  Ash  "), "Ash");
    // Control characters are dropped, not turned into spaces, wherever they stand in the name.
    EXPECT_STREQ(*BwCleanBoardName("A\tsh\n"), "Ash");
    EXPECT_STREQ(*BwCleanBoardName(FString::ChrN(40, 'x')), *FString::ChrN(32, 'x'));
    // A character is never cut in two: 11 three-byte characters are 33 bytes, so ten stay.
    FString Wide;
    for (int32 Index = 0; Index < 11; ++Index)
    {
        Wide += "\xe2\x98\x85";
    }
    // Len() counts bytes, not characters: ten of them at three bytes each give 30, and an eleventh
    // would pass the limit of 32.
    EXPECT_EQ(BwCleanBoardName(Wide).Len(), 30);
}

// The online section says when this copy only reads the boards, whatever its sign-in, and says nothing of it on a
// copy that sends its scores.
TEST_F(SBwScoresPanelTest, TheOnlineSectionSaysWhenThisCopyOnlyReadsTheBoards)
{
    constexpr const char* Section = "EOSSDK.Platform.Brambleward";
    const FString ReadOnly =
        "This copy of the game doesn't send its scores to them: only the one the launcher installed does.";
    // The strong pointer keeps the garbage collector from taking the game instance during the
    // test. Init has to come before the subsystem is fetched, since it is what creates the
    // instance's subsystems.
    const TStrongObjectPtr<UGameInstance> GameInstance{NewObject<UGameInstance>()};
    GameInstance->Init();
    UBwEpicOnlineSubsystem* const Online = UBwEpicOnlineSubsystem::Get(GameInstance.Get());
    ASSERT_NE(Online, nullptr);
    // Signed in appears with both values of the switch, and reading only appears with two
    // statuses, so the line has to follow SendsScores and not the sign-in.
    const struct
    {
        const char* Name;
        EBwOnlineStatus Status;
        bool bSendsScores;
        bool bSaysReadOnly;
    } Cases[] = {
        {"signed in, only reads", EBwOnlineStatus::SignedIn, false, true},
        {"sign-in failed, only reads", EBwOnlineStatus::Failed, false, true},
        {"signed in, sends scores", EBwOnlineStatus::SignedIn, true, false},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // The config and the status are set before the panel is built, so that it sees this case's
        // values from its first frame.
        GConfig->SetBool(Section, "SendsScores", Case.bSendsScores, GEngineIni);
        Online->Status = Case.Status;
        const TSharedRef<SBwScoresPanel> Panel = SNew(SBwScoresPanel).Online(Online);
        Show(Panel);
        Paint();
        Paint();
        const TArray<FString> Texts = PaintedTexts();
        // This panel was shown without the holder, so closing the holder wouldn't remove it. The
        // texts were copied beforehand; left in place, the panel would be painted along with the
        // next case's.
        Viewport->RemoveViewportWidgetContent(Panel);
        EXPECT_EQ(std::any_of(Texts.begin(), Texts.end(), [&](const FString& Text) { return Text == ReadOnly; }),
                  Case.bSaysReadOnly);
    }
    // The config outlives the test, so the key is removed and not merely set to some value.
    GConfig->RemoveKey(Section, "SendsScores", GEngineIni);
    Online->Status = EBwOnlineStatus::Off;
    GameInstance->Shutdown();
}

// Walks the UTF-8 bytes one character at a time; DecodeNext moves Index on and ends the loop when
// it returns false. Thirty plain letters and two two-byte ones are 34 bytes but count as 32.
int32 CountCharacters(const FString& Text)
{
    const std::string_view Bytes(*Text, static_cast<size_t>(Text.Len()));
    size_t Index = 0;
    uint32 Codepoint = 0;
    int32 Count = 0;
    while (FUtf8::DecodeNext(Bytes, Index, Codepoint))
    {
        ++Count;
    }
    return Count;
}

// A name typed on the screen is held to 32 characters by its box, whatever their bytes, before the services clean
// it; Enter saves it as "Save name" does, and the box then shows the name as it was kept.
TEST_F(SBwScoresPanelTest, ATypedBoardNameIsBoundedBeforeItIsSaved)
{
    const TStrongObjectPtr<UGameInstance> GameInstance{NewObject<UGameInstance>()};
    GameInstance->Init();
    UBwEpicOnlineSubsystem* const Online = UBwEpicOnlineSubsystem::Get(GameInstance.Get());
    ASSERT_NE(Online, nullptr);
    // The name box has to be there even when the sign-in has failed.
    Online->Status = EBwOnlineStatus::Failed;
    const struct
    {
        const char* Name;
        FString Typed;
        FString Kept;
    } Cases[] = {
        {"plain letters", FString::ChrN(40, 'x'), FString::ChrN(32, 'x')},
        // 36 typed, 32 kept by the box (34 bytes), cut to 32 bytes on a character boundary by the services.
        {"two-byte letters", FString::ChrN(30, 'a') + "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
         FString::ChrN(30, 'a') + "\xc3\xa9"},
        {"spaces around", FString("  Ash  "), FString("Ash")},
    };
    // The two-byte case in numbers: 30 + 6 characters are typed and the box keeps 30 + 2, which is
    // 30 + 4 = 34 bytes. Cleaning to 32 bytes leaves room for one two-byte letter, so 30 + 1
    // characters are kept.
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const TSharedRef<SBwScoresPanel> Panel = SNew(SBwScoresPanel).Online(Online);
        Show(Panel);
        Paint();
        ASSERT_TRUE(Panel->GetNameBox());
        // Typed characters go to the widget with the keyboard focus, so the box has to have it
        // first.
        FSlateApplication::Get().SetKeyboardFocus(Panel->GetNameBox(), EFocusCause::SetDirectly);
        Type(std::string_view(*Case.Typed, static_cast<size_t>(Case.Typed.Len())));
        // Checked before Enter, because afterwards the box shows the cleaned name and would no
        // longer tell what its own limit let through.
        EXPECT_LE(CountCharacters(Panel->GetNameBox()->GetText().ToString()), 32);
        TapKey(EKeys::Enter);
        EXPECT_STREQ(*UBwPlayerProfile::Get()->BoardName, *Case.Kept);
        EXPECT_STREQ(*Panel->GetNameBox()->GetText().ToString(), *Case.Kept);
        Viewport->RemoveViewportWidgetContent(Panel);
    }
    // TearDown doesn't touch BoardName, so the name is cleared and saved here, or later tests
    // would find it in the profile.
    UBwPlayerProfile::Get()->BoardName.Reset();
    UBwPlayerProfile::Save(UBwPlayerProfile::Get());
    Online->Status = EBwOnlineStatus::Off;
    GameInstance->Shutdown();
}

// "-BwMenuScores=" opens the screen at the section it names, in any case, without extra room above it; anything
// else leaves the list at its start.
TEST_F(SBwScoresPanelTest, TheMenuScoresSwitchScrollsToItsSection)
{
    // A null heading marks the case where the list is expected to stay at offset 0.
    const struct
    {
        const char* Switch;
        const char* Heading;
    } Cases[] = {{"-BwMenuScores=rivals", "PLAYED WITH"},
                 {"-BwMenuScores=CREWBOOK", "CREW BOOK"},
                 {"-BwMenuScores=Bests", nullptr}};
    // Twenty rivals make a list taller than the screen, the crew book and the rivals both above its last view.
    UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
    for (int32 Index = 0; Index < 19; ++Index)
    {
        FBwRival Rival = Profile->Rivals[0];
        Rival.Name = FString::Printf("Rival %d", Index);
        Profile->Rivals.push_back(Rival);
    }
    ASSERT_TRUE(UBwPlayerProfile::Save(Profile));
    // Kept as a copy so that each case adds its switch to the line as it was, not to the one the
    // previous case left.
    const FString Before = FCommandLine::Get();
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Switch);
        FCommandLine::Set(Before + " " + Case.Switch);
        SBwScoresPanel& Panel = Open();
        // The wrapping lines above the section settle in the first frames.
        Paint();
        Paint();
        const TSharedPtr<SScrollBox>& Scroll = Panel.GetScrollBox();
        ASSERT_TRUE(Scroll);
        // If the list fitted the view there would be nothing to scroll, and an offset of 0 would
        // prove nothing.
        ASSERT_GT(Scroll->GetMaxScrollOffset(), 0.0f);
        if (!Case.Heading)
        {
            EXPECT_EQ(Scroll->GetScrollOffset(), 0.0f);
        }
        else
        {
            const FSlateDrawElement* const Heading = BwUITest::FindTextElement(Elements, Case.Heading);
            ASSERT_NE(Heading, nullptr);
            EXPECT_GT(Scroll->GetScrollOffset(), 0.0f);
            // The heading's top has to meet the top edge of the scroll box within one unit, which
            // is how "without extra room above it" is measured.
            EXPECT_NEAR(Heading->Position.Y, Scroll->GetCachedGeometry().GetAbsolutePosition().Y, 1.0);
        }
        // Closed inside the loop so that the next case opens a new panel under its own switch.
        SBwScoresPanel::Close(Holder);
    }
    FCommandLine::Set(Before);
}

// Adds nothing to the fixture but gives the picture test a suite name of its own, by which it can
// be run or left out.
class SBwScoresPanelPictures : public SBwScoresPanelTest
{
};

// The best games, the crew book, the rivals and the bests of the fixture records at 1280 x 720.
TEST_F(SBwScoresPanelPictures, TheRecordsOfAFixtureProfile)
{
    // The size is set before the screen opens, so its first layout is already the one compared.
    // The records' fixed dates keep the picture the same from day to day.
    SetViewportSize(BwUITest::PictureSize.X, BwUITest::PictureSize.Y);
    Open();
    Paint();
    Paint();
    EXPECT_TRUE(BwUITest::MatchesUIGolden("Scores", Elements, "Tests/MenuScreens/Fixtures"));
}
} // namespace
