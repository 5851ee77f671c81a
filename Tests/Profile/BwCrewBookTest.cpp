/*
 * Follows the book of AI crews, which keeps one page for each crew and theme with the number of
 * games and the best one. RecordGame works on a list of pages and a list of seen match ids that
 * the caller owns, so most tests pass the fixture's empty lists and need no file. RecordAndSave
 * does the same for the saved slot and logs the game. Both return whether the game is now its
 * crew's best, not whether it was counted. The last test covers the texts made from a page.
 */
#include "Profile/BwCrewBook.h"

#include "BwProfileTestFolder.h"
#include "BwRecordTestHooks.h"
#include "LogCapture.h"
#include "Profile/BwProfileStore.h"
#include "UObject/ObjectGlobals.h"

#include <gtest/gtest.h>

namespace BwCrewBookTestPrivate
{
FBwScoreRecord Game(const int64 Score, const char* MatchId, const char* Theme = "Meadow")
{
    FBwScoreRecord Record;
    Record.Score = Score;
    Record.MatchId = MatchId;
    Record.Theme = Theme;
    return Record;
}

class BwCrewBookTest : public FBwProfileTest
{
protected:
    // Built before each test and taken down after it, as a member of the fixture, so it is in
    // place for the whole test body.
    FBwRecordTestHooks Hooks;
    TArray<FBwCrewPage> Pages;
    TArray<FString> Seen;
};
} // namespace BwCrewBookTestPrivate

using BwCrewBookTestPrivate::BwCrewBookTest;

TEST_F(BwCrewBookTest, AGameWithoutAITeammatesLeavesTheBookAlone)
{
    EXPECT_FALSE(UBwCrewBook::RecordAndSave({}, BwCrewBookTestPrivate::Game(100, "M1")));
    // With no crew there is nothing to save, so the slot's file must not even be created.
    EXPECT_FALSE(IFileManager::Get().FileExists(FBwProfileStore::SavePath("BwCrewBook")));
    EXPECT_FALSE(UBwCrewBook::RecordGame(Pages, Seen, {}, BwCrewBookTestPrivate::Game(100, "M1")));
    EXPECT_TRUE(Pages.empty());
}

TEST_F(BwCrewBookTest, AMatchCountsOnceAndOnlyAHigherScoreIsTheBest)
{
    // The crew is sorted before its page is looked up. The next call names the same two in the
    // other order and case and has to land on this page.
    EXPECT_TRUE(UBwCrewBook::RecordGame(Pages, Seen, {"Scout", "merger"}, BwCrewBookTestPrivate::Game(500, "M1")));
    EXPECT_TRUE(UBwCrewBook::RecordGame(Pages, Seen, {"Merger", "Scout"}, BwCrewBookTestPrivate::Game(900, "m1")))
        << "the same match again: not another game, but its higher score is the best";
    ASSERT_EQ(Pages.size(), 1u);
    EXPECT_EQ(Pages[0].Crew, (TArray<FString>{"merger", "Scout"})) << "sorted ignoring case";
    EXPECT_EQ(Pages[0].Games, 1);
    EXPECT_FALSE(UBwCrewBook::RecordGame(Pages, Seen, {"Merger", "Scout"}, BwCrewBookTestPrivate::Game(300, "M2")));
    EXPECT_FALSE(UBwCrewBook::RecordGame(Pages, Seen, {"Merger", "Scout"}, BwCrewBookTestPrivate::Game(900, "M3")))
        << "a tie keeps the best";
    // The games are M1, M2 and M3; the second call for M1 raised the best without adding to the
    // count.
    EXPECT_EQ(Pages[0].Games, 3);
    // The best game is replaced whole, so its id is spelled as in the later call, "m1".
    EXPECT_STREQ(*Pages[0].Best.MatchId, "m1");
    EXPECT_EQ(Pages[0].Best.Score, 900);
    EXPECT_FALSE(UBwCrewBook::RecordGame(Pages, Seen, {"Merger", "Scout"}, BwCrewBookTestPrivate::Game(10, "")));
    EXPECT_FALSE(UBwCrewBook::RecordGame(Pages, Seen, {"Merger", "Scout"}, BwCrewBookTestPrivate::Game(10, "")));
    EXPECT_EQ(Pages[0].Games, 5) << "a game without a match id counts every time";
    EXPECT_TRUE(
        UBwCrewBook::RecordGame(Pages, Seen, {"Merger", "Scout"}, BwCrewBookTestPrivate::Game(10, "M4", "Frost")));
    EXPECT_EQ(Pages.size(), 2u) << "the same crew in another theme has a page of its own";
}

TEST_F(BwCrewBookTest, TheSeenListKeepsTheLast64Matches)
{
    // One match more than the seen list holds, so the last one pushes out M1.
    for (int32 Match = 1; Match <= 65; ++Match)
    {
        UBwCrewBook::RecordGame(Pages, Seen, {"Scout"},
                                BwCrewBookTestPrivate::Game(Match, *FString::Printf("M%d", Match)));
    }
    ASSERT_EQ(Seen.size(), 64u);
    EXPECT_STREQ(*Seen.front(), "M2");
    // The count belongs to the page and keeps all 65, although the seen list is down to 64.
    EXPECT_EQ(Pages[0].Games, 65);
    UBwCrewBook::RecordGame(Pages, Seen, {"Scout"}, BwCrewBookTestPrivate::Game(1, "M1"));
    EXPECT_EQ(Pages[0].Games, 66) << "the forgotten match counts again";
}

TEST_F(BwCrewBookTest, AFullBookCutsANewCrewBelowEveryPage)
{
    for (int32 Crew = 0; Crew < 100; ++Crew)
    {
        // The empty match id keeps the seen list out of play. Scores run from 1000 to 1099, so the
        // lowest page holds 1000.
        UBwCrewBook::RecordGame(Pages, Seen, {FString::Printf("Crew%d", Crew)},
                                BwCrewBookTestPrivate::Game(1000 + Crew, ""));
    }
    ASSERT_EQ(Pages.size(), 100u);
    EXPECT_EQ(Pages.front().Best.Score, 1099) << "best first";
    // A new crew with 5 points would rank below all hundred pages, so it finds no room and the
    // call returns false, even though this is the crew's first game.
    EXPECT_FALSE(UBwCrewBook::RecordGame(Pages, Seen, {"Newcomer"}, BwCrewBookTestPrivate::Game(5, "")));
    EXPECT_EQ(Pages.size(), 100u);
    EXPECT_TRUE(UBwCrewBook::RecordGame(Pages, Seen, {"Champion"}, BwCrewBookTestPrivate::Game(5000, "")));
    EXPECT_STREQ(*Pages.front().Crew[0], "Champion");
    FBwCrewPage Key;
    // FindPage needs only Crew and Theme from the key. Both match ignoring case, and a difference
    // in either one means another page.
    Key.Crew = {"champion"};
    Key.Theme = "MEADOW";
    UBwCrewBook* const Book = NewObject<UBwCrewBook>();
    Book->Pages = Pages;
    ASSERT_NE(Book->FindPage(Key), nullptr);
    Key.Theme = "Frost";
    EXPECT_EQ(Book->FindPage(Key), nullptr);
}

TEST_F(BwCrewBookTest, RecordAndSaveLogsTheCrewAndKeepsTheBook)
{
    FLogCapture Log;
    // "Ash" and "ash" are two teammates of one kind: they stay two entries in the crew, and only
    // the text groups them as "Ash x2".
    EXPECT_TRUE(UBwCrewBook::RecordAndSave({"Bryn", "Ash", "ash"}, BwCrewBookTestPrivate::Game(700, "M1")));
    EXPECT_FALSE(UBwCrewBook::RecordAndSave({"Bryn", "Ash", "ash"}, BwCrewBookTestPrivate::Game(200, "M2")));
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Crew book: Ash x2, Bryn in Meadow, score 700 (the crew's best)."), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Crew book: Ash x2, Bryn in Meadow, score 200."), 1);
    const TArray<FBwCrewPage> Kept = UBwCrewBook::GetPages();
    ASSERT_EQ(Kept.size(), 1u);
    EXPECT_EQ(Kept[0].Games, 2);
    EXPECT_EQ(UBwCrewBook::Load()->SeenMatches, (TArray<FString>{"M1", "M2"}));
    // The switch adds its value to the slot name, so the same calls now reach another book, which
    // is still empty.
    UseSwitches("-BwProfileSlot=Bot");
    EXPECT_STREQ(*UBwCrewBook::SlotName(), "BwCrewBook_Bot");
    EXPECT_TRUE(UBwCrewBook::GetPages().empty());
}

TEST_F(BwCrewBookTest, LinesOfAPage)
{
    EXPECT_EQ(BwGroupCrewNames({"Ash", "ash", "Bryn"}), (TArray<FString>{"Ash x2", "Bryn"}));
    EXPECT_STREQ(*BwCrewLabel({"Ash", "Ash", "Bryn"}), "Ash x2, Bryn");

    FBwCrewPage Page;
    Page.Crew = {"Merger", "Merger", "Scout"};
    Page.Theme = "Meadow";
    Page.Games = 3;
    Page.Best.Score = 12345;
    Page.Best.bWon = true;
    Page.Best.Difficulty = "Hard";
    Page.Best.bPure = true;
    Page.Best.Map = "Valley";
    // Players counts the AI teammates too. The text shows the difference: 4 players less a crew of
    // 3 is one person, which is not mentioned, and with the crew of 2 further down it becomes "2
    // people".
    Page.Best.Players = 4;
    Page.Best.Wave = 10;
    Page.Best.When = FDateTime(2026, 3, 14);
    EXPECT_STREQ(*BwCrewBookShareLine(Page),
                 "My crew book: Merger x2 and Scout in Meadow: quick game, won, 12,345 points (Hard, pure, Valley).");
    EXPECT_STREQ(*BwCrewPageDetails(Page), "Quick game, won  |  Hard, pure  |  Valley  |  3 games  |  Mar 14, 2026")
        << "one human with three AI teammates: no people part";
    Page.Crew = {"Merger", "Scout"};
    Page.Games = 1;
    // Without a theme the share line leaves out its "in Meadow" part.
    Page.Theme.Empty();
    Page.Best.Map = "ChaosPit";
    Page.Best.bPure = false;
    EXPECT_STREQ(*BwCrewPageDetails(Page),
                 "Quick game, won  |  Hard  |  Valley  |  2 people  |  1 game  |  Mar 14, 2026")
        << "a key outside the type table reads as Valley";
    EXPECT_STREQ(*BwCrewBookShareLine(Page),
                 "My crew book: Merger and Scout: quick game, won, 12,345 points (Hard, Valley).");
    Page.Crew = {"A", "B", "C"};
    // Only the beginning is compared, since it is the joining that counts: commas between the
    // names, and "and" before the last.
    EXPECT_TRUE(BwCrewBookShareLine(Page).StartsWith("My crew book: A, B and C: "));

    struct FCase
    {
        bool bLeft;
        bool bEndless;
        bool bWon;
        const char* Text;
    };
    // Leaving comes before the rest: a game that was left names its wave even when bWon is set.
    // After that an endless game names its wave, and only a quick game is called won or lost.
    const FCase Outcomes[] = {{true, true, false, "Endless, left on wave 10"},
                              {true, false, true, "Quick game, left on wave 10"},
                              {false, true, false, "Endless, wave 10"},
                              {false, false, true, "Quick game, won"},
                              {false, false, false, "Quick game, lost on wave 10"}};
    for (const FCase& Case : Outcomes)
    {
        Page.Best.bLeft = Case.bLeft;
        Page.Best.bEndless = Case.bEndless;
        Page.Best.bWon = Case.bWon;
        EXPECT_STREQ(*BwCrewBookOutcomeText(Page.Best), Case.Text);
    }
}
