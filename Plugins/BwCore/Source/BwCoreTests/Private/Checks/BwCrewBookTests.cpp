/*
 * Checks the crew book, which keeps a page with the best game for each crew and theme. One FBook
 * goes through CheckOnePage and then CheckLimits, and the second counts on the page and the seen
 * matches the first leaves behind, so their order matters. Scores and match ids are chosen to show
 * when a game becomes the best, when it merely counts, and which pages go once the book is full.
 * The label and the share line are checked last, on a page built by hand.
 */
#include "AutomationTest.h"
#include "Profile/BwCrewBook.h"
#include "Profile/BwScoreRecord.h"

#include <algorithm>

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwCrewBookTest, "Brambleward.CrewBook.Pages",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwCrewBookTestsPrivate
{
// An endless Hard game of four on Chaos.
FBwScoreRecord MakeRecord(const FString& MatchId, const int64 Score, const int32 Wave, const FString& Theme = "Kaiju")
{
    FBwScoreRecord Record;
    Record.MatchId = MatchId;
    Record.Score = Score;
    Record.Wave = Wave;
    Record.bEndless = true;
    Record.Difficulty = "Hard";
    Record.Players = 4;
    Record.Theme = Theme;
    Record.Map = "Chaos";
    return Record;
}

// The two lists RecordGame works on, kept together so that one call's result is the next call's
// input.
struct FBook
{
    TArray<FBwCrewPage> Pages;
    TArray<FString> Seen;

    // True when the game became its page's best, false when it didn't or when nothing was
    // recorded.
    bool Record(const TArray<FString>& Crew, const FBwScoreRecord& Game)
    {
        return UBwCrewBook::RecordGame(Pages, Seen, Crew, Game);
    }
    int32 PageCount() const { return static_cast<int32>(Pages.size()); }
};

void CheckOnePage(FAutomationTestBase& Test, FBook& Book, const TArray<FString>& Crew)
{
    Test.TestFalse("no crew: nothing", Book.Record({}, MakeRecord("M0", 500, 9)));
    Test.TestEqual("no crew: no page", Book.PageCount(), 0);
    Test.TestTrue("a crew's first game is its best", Book.Record(Crew, MakeRecord("M1", 1000, 20)));
    Test.TestEqual("one page", Book.PageCount(), 1);
    if (Book.Pages.empty())
    {
        return;
    }
    // Used only until the next Record, which may add or reorder pages; the checks after that fetch
    // the front page again.
    const FBwCrewPage& Page = Book.Pages.front();
    Test.TestEqual("its crew sorted", Page.Crew, TArray<FString>{"Merger", "Merger", "Support"});
    Test.TestEqual("one game", Page.Games, 1);
    // M1 is already among the seen matches, so its higher score replaces the best but the game
    // isn't counted twice.
    Test.TestTrue("the same match further on is the best", Book.Record(Crew, MakeRecord("M1", 1500, 25)));
    Test.TestEqual("still one game", Book.Pages.front().Games, 1);
    Test.TestEqual("its best score", Book.Pages.front().Best.Score, int64{1500});
    // The same crew in another order must find the same page, which is why the crew is kept
    // sorted.
    Test.TestFalse("a lower game isn't the best",
                   Book.Record({"Merger", "Support", "Merger"}, MakeRecord("M2", 800, 18)));
    Test.TestEqual("same page", Book.PageCount(), 1);
    Test.TestEqual("two games", Book.Pages.front().Games, 2);
    Test.TestEqual("best kept", Book.Pages.front().Best.Score, int64{1500});
    // M3 reached wave 30 but only equals the 1500 points, so the wave of M1, 25, must stay.
    Test.TestFalse("an equal score keeps the older game", Book.Record(Crew, MakeRecord("M3", 1500, 30)));
    Test.TestEqual("the older game's wave", Book.Pages.front().Best.Wave, 25);
}

void CheckLimits(FAutomationTestBase& Test, FBook& Book, const TArray<FString>& Crew)
{
    // The same crew in another theme gets its own page, and the Builder's makes three with the one
    // from CheckOnePage.
    Book.Record(Crew, MakeRecord("M4", 3000, 40, "Ocean"));
    Book.Record({"Builder"}, MakeRecord("M5", 200, 6));
    Test.TestEqual("three pages", Book.PageCount(), 3);
    if (Book.PageCount() == 3)
    {
        Test.TestEqual("best first: the Ocean page", Book.Pages.front().Theme, FString("Ocean"));
        Test.TestEqual("lowest last: the Builder", Book.Pages.back().Crew, TArray<FString>{"Builder"});
    }
    // Each game has a crew of its own and scores 10000 to 10099, above the 3000 of the best page
    // so far. The new pages therefore push out the old ones, as long as MaxPages is no more than
    // 100.
    for (int32 Index = 0; Index < 100; ++Index)
    {
        Book.Record({FString::Printf("Persona %d", Index)},
                    MakeRecord(FString::Printf("F%d", Index), 10000 + Index, 50));
    }
    Test.TestEqual("kept to MaxPages", Book.PageCount(), UBwCrewBook::MaxPages);
    Test.TestFalse("the old pages went", std::any_of(Book.Pages.begin(), Book.Pages.end(),
                                                     [](const FBwCrewPage& Page) { return Page.Theme == "Ocean"; }));
    // One point is below every page kept, so the new page is the one to go and the game is no
    // best.
    Test.TestFalse("a new lowest page isn't kept", Book.Record({"Tutor"}, MakeRecord("L1", 1, 1)));
    // M1 to M5, F0 to F99 and L1 are 106 different matches, so a MaxSeenMatches above that would
    // need more games here.
    Test.TestEqual("seen matches kept to MaxSeenMatches", static_cast<int32>(Book.Seen.size()),
                   UBwCrewBook::MaxSeenMatches);
}
} // namespace BwCrewBookTestsPrivate

bool FBwCrewBookTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwCrewBookTestsPrivate;
    const TArray<FString> Crew{"Support", "Merger", "Merger"};
    FBook Book;
    CheckOnePage(*this, Book, Crew);
    CheckLimits(*this, Book, Crew);

    TestEqual("crew words", BwCrewLabel({"Builder", "Merger", "Merger", "Support"}),
              FString("Builder, Merger x2, Support"));
    FBwCrewPage Page;
    // Set by hand in sorted order, as RecordGame would store it.
    Page.Crew = {"Builder", "Merger", "Merger", "Support"};
    Page.Theme = "Kaiju";
    Page.Best = MakeRecord("S1", 1234567, 61);
    Page.Games = 3;
    TestEqual("how it went", BwCrewBookOutcomeText(Page.Best), FString("Endless, wave 61"));
    const FString Share = BwCrewBookShareLine(Page);
    // Unlike the label, the share line puts "and" before the last name and writes the outcome with
    // a small letter.
    TestTrue("the share line names the crew and theme",
             Share.StartsWith("My crew book: Builder, Merger x2 and Support in Kaiju: endless, wave 61, "));
    TestTrue("the share line ends with the setup", Share.EndsWith(" points (Hard, Chaos)."));
    // Puts the whole line in the test's output, with the score that stands between the two ends
    // checked.
    AddInfo(Share);
    return true;
}
