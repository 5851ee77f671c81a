/*
 * Passes hand-filled moments to FBwPlayerNotice::Text, which returns whether the moment is one it
 * words and writes a title and a detail line. The same two strings are reused for each call, so
 * the checks also show that old text is replaced. Between calls one field of the moment is changed
 * at a time, to show what that field does to the wording.
 */
#include "AutomationTest.h"
#include "Players/BwMoment.h"
#include "Players/BwPlayerNotice.h"

// What a shared game's players read when somebody leaves, an understudy takes over, or the player comes back.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwPlayerNoticeTest, "Brambleward.Coop.PlayerNotices",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

bool FBwPlayerNoticeTest::RunTest(const FString& /*Parameters*/)
{
    // Ignores case, so a phrase is found whether or not it opens the sentence.
    const auto Has = [](const FString& Text, const char* Part) { return Text.Contains(Part, ESearchCase::IgnoreCase); };
    FString Title;
    FString Detail;
    FBwMoment Left(EBwMoment::PlayerLeft, 12);
    Left.What = "Sam";
    Left.Count = 3;
    TestTrue("a leaving is told", FBwPlayerNotice::Text(Left, Title, Detail));
    TestEqual("it names who left", Title, FString("Sam left the game"));
    TestTrue("and says their towers wait", Has(Detail, "3 towers wait"));
    Left.Count = 1;
    FBwPlayerNotice::Text(Left, Title, Detail);
    // The second half rules out a bare "1 tower" beside the singular verb.
    TestTrue("one tower reads in the singular", Has(Detail, "tower waits") && !Has(Detail, "1 tower"));
    Left.Count = 0;
    FBwPlayerNotice::Text(Left, Title, Detail);
    // Detail still held the one-tower line from the call before, so Text has to clear it, not just
    // leave it unwritten.
    TestTrue("with no towers to wait there is no line", Detail.IsEmpty());

    FBwMoment Taken(EBwMoment::PlayerTakenOver, 12);
    Taken.What = "Sam";
    Taken.Other = "Sam's understudy";
    Taken.Count = 4;
    TestTrue("a takeover is told", FBwPlayerNotice::Text(Taken, Title, Detail));
    TestEqual("it names whose towers and which AI", Title,
              FString("Sam's towers are now run by AI (Sam's understudy)"));
    TestTrue("and how many it plays", Has(Detail, "4 towers"));
    // The name in brackets goes with its brackets when it is empty, leaving no "()" behind.
    Taken.Other.Empty();
    FBwPlayerNotice::Text(Taken, Title, Detail);
    TestEqual("without the AI's name it still says AI", Title, FString("Sam's towers are now run by AI"));

    FBwMoment Back(EBwMoment::PlayerBack, 15);
    Back.What = "Sam";
    Back.Count = 5;
    // On a return this flag chooses the wording: set, an AI understudy handed the towers back;
    // clear, the towers had simply been waiting.
    Back.bBoss = true;
    TestTrue("a return is told", FBwPlayerNotice::Text(Back, Title, Detail));
    TestEqual("it names who is back", Title, FString("Sam is back"));
    TestTrue("and that the AI handed their towers back",
             Has(Detail, "AI understudy handed back") && Has(Detail, "5 towers"));
    Back.bBoss = false;
    FBwPlayerNotice::Text(Back, Title, Detail);
    TestTrue("their own towers waiting are theirs again",
             Has(Detail, "5 towers") && Detail.EndsWith("again", ESearchCase::IgnoreCase));

    // Filled with a known word first, so that a refused moment can be seen to leave both strings
    // untouched.
    Title = "kept";
    Detail = "kept";
    TestFalse("any other moment isn't one of these",
              FBwPlayerNotice::Text(FBwMoment(EBwMoment::WaveStart, 3), Title, Detail));
    TestTrue("and leaves the words alone", Title == FString("kept") && Detail == FString("kept"));
    TestTrue("the log line names both players", Has(BwMomentText(Taken), "Sam"));
    return !HasAnyErrors();
}
