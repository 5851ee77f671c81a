/*
 * Checks what a game's report gathers and the lines it is told in. Moments go in through Note; the
 * report adds up leaks by kind, keeps the biggest merge and lists signature towers, and
 * BwDescribeRunReport turns that into text. W is built up step by step through RunTest and then
 * described in CheckLostGame, whose exact lines depend on the moments noted before it, so a moment
 * added to W can change them.
 */
#include "AutomationTest.h"
#include "Diagnostics/BwRunReportLines.h"
#include "Players/BwMoment.h"
#include "Players/BwRunReport.h"

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwRunReportTest, "Brambleward.Game.RunReport",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwRunReportTestsPrivate
{
// Count is read by kind: for a lost life it is the number of lives, for a merge the number of
// towers that went into it.
void Note(FBwRunReport& Report, const EBwMoment Kind, const int32 Wave, const char* const What, const int32 Count)
{
    FBwMoment Moment(Kind, Wave);
    Moment.What = What;
    Moment.Count = Count;
    Report.RecordMoment(Moment);
}

bool IsLeak(const FBwRunLeak* const Leak, const char* const Kind)
{
    // Null counts as no match, so the result of FindKiller can be passed in directly even when
    // nothing got through.
    return Leak && Leak->Kind == Kind;
}

// The checks pass -1 as Before for a note made during the game, and an earlier share, such as 25,
// for one that tells what was learned.
FBwApprenticeNote MakeNote(const int32 Wave, const char* const Word, const int32 Percent, const int32 Before)
{
    FBwApprenticeNote Note;
    Note.Who = "Will";
    Note.Wave = Wave;
    Note.Word = Word;
    Note.Percent = Percent;
    Note.Before = Before;
    return Note;
}

TArray<FString> NamesOf(const TArray<FBwDamageLine>& Rows)
{
    TArray<FString> Names;
    for (const FBwDamageLine& Row : Rows)
    {
        Names.push_back(Row.Name);
    }
    return Names;
}

void CheckLostGame(FAutomationTestBase& Test, const FBwRunReport& W, const TArray<FBwDamageLine>& Top)
{
    // The 1000 is the damage that shares are taken of: 500 gives 50%, 300 gives 30%, 100 gives
    // 10%. The 12 is the lives lost over the five leaks, 1 + 3 + 3 + 2 + 3, of which the Brutes
    // took 9.
    const TArray<FString> Lines = BwDescribeRunReport(W, Top, 1000.0f, true, 12);
    // Stops when the number is off, because the checks below read Lines[0] to Lines[3].
    if (!Test.TestEqual("a lost game: four lines", static_cast<int32>(Lines.size()), 4))
    {
        return;
    }
    Test.TestEqual("a lost game: what beat the team", Lines[0],
                   FString("What beat you: Brute. 3 got through for 9 of 12 lives, the last in wave 9."));
    Test.TestEqual("a lost game: the towers that did the most, with their share and builder", Lines[1],
                   FString("Did the most damage: Poison L5, 50% (Builder)  |  Explosive Giga Marksman L3, 30% "
                           "(Economist)  |  Frost L2, 10% (Ana)"));
    Test.TestEqual("a lost game: the biggest merge", Lines[2],
                   FString("Biggest merge: Explosive Giga Marksman, 4 towers in one"));
    Test.TestEqual("a lost game: the signature towers", Lines[3],
                   FString("Signature towers made: Chain Nova, Gold Rush"));
}

void CheckNotes(FAutomationTestBase& Test)
{
    const FBwApprenticeNote N1 = MakeNote(100, "slowing", 52, -1);
    const FBwApprenticeNote N4 = MakeNote(0, "slowing", 38, 25);
    // N5 has the same wave, word and percent as N1 and differs only in Text, so it shows that a
    // note's own text wins over the sentence built from its numbers.
    FBwApprenticeNote N5 = N1;
    N5.Text = "Wave 100! You love slowing towers: 52% of yours. Noted!";
    Test.TestEqual("a note in the middle of the game", BwApprenticeNoteText(N1),
                   FString("Will, wave 100: your towers are 52% slowing."));
    Test.TestEqual("a note at the end says what it learned", BwApprenticeNoteText(N4),
                   FString("Will learned slowing: 25% -> 38% of its taste."));
    FBwRunReport R4;
    // Four notes meet room for three. The one from wave 100 falls out, so the first line left is
    // wave 200's and the last is N4's.
    R4.Apprentices = {N1, MakeNote(200, "slowing", 61, -1), MakeNote(300, "hard-hitting", 40, -1), N4};
    const TArray<FString> Lines = BwDescribeRunReport(R4, {}, 0.0f, true, 0);
    Test.TestTrue("the latest three notes, the oldest dropped",
                  Lines.size() == 3 && Lines[0].Contains("wave 200") && Lines[2].Contains("learned"));
    Test.TestEqual("a note in its own words", BwApprenticeNoteText(N5), N5.Text);
    R4.Signatures.push_back("Chain Nova");
    const TArray<FString> WithSignature = BwDescribeRunReport(R4, {}, 0.0f, true, 0);
    Test.TestTrue("the notes come after the signature towers",
                  !WithSignature.empty() && WithSignature[0] == "Signature towers made: Chain Nova");
}
} // namespace BwRunReportTestsPrivate

bool FBwRunReportTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwRunReportTestsPrivate;
    using enum EBwMoment;
    FBwRunReport W;
    TestNull("nothing got through: no killer", W.FindKiller());
    TestEqual("nothing to say: no lines", static_cast<int32>(BwDescribeRunReport(W, {}, 0.0f, false, 0).size()), 0);
    // The Brutes' leaks are parted by a Glutton's, so they have to be added up by kind and not
    // only when they follow each other: 3 leaks, 9 lives. Kinds keep the order in which they first
    // leaked, which puts Brute at index 1.
    Note(W, LifeLost, 3, "Grunt", 1);
    Note(W, LifeLost, 9, "Brute", 3);
    Note(W, LifeLost, 9, "Brute", 3);
    Note(W, LifeLost, 9, "Glutton", 2);
    Note(W, LifeLost, 9, "Brute", 3);
    TestEqual("leaks: a kind each", static_cast<int32>(W.Leaks.size()), 3);
    TestTrue("leaks: the Brutes' count, lives and last wave", W.Leaks.size() >= 2 && W.Leaks[1].Kind == "Brute" &&
                                                                  W.Leaks[1].Count == 3 && W.Leaks[1].Lives == 9 &&
                                                                  W.Leaks[1].LastWave == 9);
    TestTrue("the killer: the kind that cost the most lives", IsLeak(W.FindKiller(), "Brute"));

    FBwRunReport R2;
    // Both kinds cost 2 lives, so the tie goes to the Paladin, seen in wave 6 against 4. The next
    // leak brings the Runner to 3 lives against 2.
    Note(R2, LifeLost, 4, "Runner", 2);
    Note(R2, LifeLost, 6, "Paladin", 2);
    TestTrue("the killer of two that cost alike: the later", IsLeak(R2.FindKiller(), "Paladin"));
    Note(R2, LifeLost, 8, "Runner", 1);
    TestTrue("the killer: more lives beats later", IsLeak(R2.FindKiller(), "Runner"));

    // The count of 4 replaces 2, but a second merge of 4 does not replace the first: only a larger
    // one takes over.
    Note(W, MergeMade, 7, "Mega Marksman", 2);
    Note(W, MergeMade, 7, "Explosive Giga Marksman", 4);
    Note(W, MergeMade, 7, "Frozen Giga Poison", 4);
    TestTrue("the biggest merge: the most towers, the first of two as big",
             W.BiggestMerge == "Explosive Giga Marksman" && W.BiggestMergeTowers == 4);
    TestTrue("the biggest merge: nobody's name when nobody made it", W.BiggestMergeBy.IsEmpty());
    for (const char* const Signature : {"Chain Nova", "Gold Rush", "Chain Nova"})
    {
        Note(W, SignatureMade, 7, Signature, 2);
    }
    TestEqual("signatures: each once, in order", W.Signatures, TArray<FString>{"Chain Nova", "Gold Rush"});

    const TArray<FBwDamageLine> T = {
        {"Frost", 2, 100.0f, "Ana"},
        {"Poison", 5, 500.0f, "Builder"},
        {"Beacon", 3, 0.0f, "Ana"},
        {"Marksman", 1, 100.0f, "Ana"},
        {"Explosive Giga Marksman", 3, 300.0f, "Economist"},
    };
    // By damage the order is 500, 300, then Frost and Marksman level at 100. Frost comes first by
    // name and takes the last of the three places.
    const TArray<FBwDamageLine> Top = BwKeepTopRunReports(T, 3);
    TestEqual("top towers: the three that did the most, most first, ties by name", NamesOf(Top),
              TArray<FString>{"Poison", "Explosive Giga Marksman", "Frost"});
    // A row without damage is left out even when there is room, so two rows with three places give
    // one.
    const TArray<FBwDamageLine> T2 = {{"Beacon", 1, 0.0f, ""}, {"Frost", 1, 5.0f, ""}};
    TestEqual("top towers: fewer when fewer dealt damage", static_cast<int32>(BwKeepTopRunReports(T2, 3).size()), 1);
    CheckLostGame(*this, W, Top);

    FBwRunReport R3;
    Note(R3, LifeLost, 10, "Boss Ogre", 5);
    // The false says the game was not lost, which changes the opening of the line. A single leak
    // also reads "in wave 10", without "the last".
    const TArray<FString> NotLost = BwDescribeRunReport(R3, {}, 0.0f, false, 5);
    TestTrue("a game not lost: what cost the most lives",
             NotLost.size() == 1 &&
                 NotLost[0] == "Cost the most lives: Boss Ogre. 1 got through for 5 of 5 lives, in wave 10.");
    CheckNotes(*this);
    return true;
}
