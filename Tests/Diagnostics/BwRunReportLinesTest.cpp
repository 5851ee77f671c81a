/*
 * Checks how an end-of-run report becomes text: which towers lead the damage list, how an
 * apprentice's note reads, and which lines a report yields and in what order. Small builders fill
 * in leaks and notes, and the expected strings are written out in full, so any change of wording
 * or punctuation in the formatter has to be made here too. Trimming the tower list and describing
 * the report are separate calls, and the describing call takes towers that are already ordered and
 * cut.
 */
#include "Diagnostics/BwRunReportLines.h"

#include "Players/BwRunReport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace BwRunReportLinesTest
{
// The three numbers are all int32, so swapped arguments still compile: Leak("Brute", 3, 9, 9)
// means 3 got through, costing 9 lives, the last of them in wave 9.
FBwRunLeak Leak(const char* Kind, const int32 Count, const int32 Lives, const int32 LastWave)
{
    FBwRunLeak Leak;
    Leak.Kind = Kind;
    Leak.Count = Count;
    Leak.Lives = Lives;
    Leak.LastWave = LastWave;
    return Leak;
}

// All notes share one Who, so the generated sentences open with the same name. Before is the
// earlier percentage, which only the "learned" sentence prints.
FBwApprenticeNote Note(const int32 Wave, const char* Word, const int32 Percent, const int32 Before,
                       const char* Text = "")
{
    FBwApprenticeNote Note;
    Note.Who = "Will";
    Note.Wave = Wave;
    Note.Word = Word;
    Note.Percent = Percent;
    Note.Before = Before;
    Note.Text = Text;
    return Note;
}

// Reduces the lines to their names, so that one comparison checks both which towers were kept and
// their order.
TArray<FString> Names(const TArray<FBwDamageLine>& Lines)
{
    TArray<FString> Result;
    for (const FBwDamageLine& Line : Lines)
    {
        Result.push_back(Line.Name);
    }
    return Result;
}

void ExpectLines(const TArray<FString>& Lines, const TArray<FString>& Expected)
{
    // The sizes must match before the loop indexes Expected. A failed assertion leaves only this
    // helper, so the calling test carries on with its next case.
    ASSERT_EQ(Lines.size(), Expected.size()) << (Lines.empty() ? "" : *Lines.front());
    for (size_t Index = 0; Index < Lines.size(); ++Index)
    {
        // Case counts here, so a wrong capital in a line fails the test.
        EXPECT_TRUE(Lines[Index].Equals(Expected[Index], ESearchCase::CaseSensitive)) << Index << ": " << *Lines[Index];
    }
}

// The five towers of a match: two that dealt no damage, two with equal damage.
const TArray<FBwDamageLine> FiveTowers = {{"Frost", 2, 100.0f, "Ana"},
                                          {"Poison", 5, 500.0f, "Builder"},
                                          {"Beacon", 3, 0.0f, "Ana"},
                                          {"Marksman", 1, 100.0f, "Ana"},
                                          {"Explosive Giga Marksman", 3, 300.0f, "Economist"}};
} // namespace BwRunReportLinesTest

TEST(BwKeepTopRunReports, DamageDealersMostFirstTiesByNameIgnoringCaseAtMostKeep)
{
    using namespace BwRunReportLinesTest;
    // Poison leads with 500, then 300; Frost and Marksman tie at 100, and the name puts Frost in
    // the third and last place.
    EXPECT_EQ(Names(BwKeepTopRunReports(FiveTowers, 3)),
              (TArray<FString>{"Poison", "Explosive Giga Marksman", "Frost"}));
    // Room for ten still gives four, since Beacon dealt 0 and is left out.
    EXPECT_EQ(Names(BwKeepTopRunReports(FiveTowers, 10)),
              (TArray<FString>{"Poison", "Explosive Giga Marksman", "Frost", "Marksman"}));
    EXPECT_TRUE(BwKeepTopRunReports(FiveTowers, 0).empty());
    EXPECT_TRUE(BwKeepTopRunReports(FiveTowers, -2).empty());
    // A small a comes before a capital B; negative and NaN damage never lead.
    const TArray<FBwDamageLine> Mixed = {{"Beacon", 1, 5.0f, ""},
                                         {"arrow", 1, 5.0f, ""},
                                         {"Minus", 1, -4.0f, ""},
                                         {"Broken", 1, std::nanf(""), ""},
                                         {"Zero", 1, 0.0f, ""}};
    // Three places but two names: only positive damage qualifies. Beacon is listed first in the
    // input, so arrow can lead only through the tie rule.
    EXPECT_EQ(Names(BwKeepTopRunReports(Mixed, 3)), (TArray<FString>{"arrow", "Beacon"}));
}

TEST(BwApprenticeNoteText, ItsOwnTextElseAWaveSentenceElseWhatItLearned)
{
    using namespace BwRunReportLinesTest;
    struct FCase
    {
        FBwApprenticeNote Note;
        const char* Expected;
    };
    // A wave above zero picks the wave sentence, and zero or less the learned one. In the third
    // case the earlier share of -3 is printed as 0%.
    const FCase Cases[] = {
        {Note(100, "slowing", 52, -1), "Will, wave 100: your towers are 52% slowing."},
        {Note(0, "slowing", 38, 25), "Will learned slowing: 25% -> 38% of its taste."},
        {Note(-4, "hard-hitting", 40, -3), "Will learned hard-hitting: 0% -> 40% of its taste."},
        {Note(100, "slowing", 52, -1, "Wave 100! You love slowing towers: 52% of yours. Noted!"),
         "Wave 100! You love slowing towers: 52% of yours. Noted!"},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_STREQ(*BwApprenticeNoteText(Case.Note), Case.Expected);
    }
}

TEST(BwDescribeRunReport, ALostGameNamesTheKillerTheLeadersTheMergeAndTheSignatures)
{
    using namespace BwRunReportLinesTest;
    FBwRunReport Report;
    // The lives add up to the 12 passed below. Brute and Glutton both last leaked in wave 9, so
    // Brute's 9 lives against 2 decide.
    Report.Leaks = {Leak("Grunt", 1, 1, 3), Leak("Brute", 3, 9, 9), Leak("Glutton", 1, 2, 9)};
    Report.BiggestMerge = "Explosive Giga Marksman";
    Report.BiggestMergeTowers = 4;
    Report.Signatures = {"Chain Nova", "Gold Rush"};
    // The total of 1000 turns 500, 300 and 100 damage into 50%, 30% and 10%. The two adjacent
    // literals join into one string, so four lines are expected, not five.
    ExpectLines(BwDescribeRunReport(Report, BwKeepTopRunReports(FiveTowers, 3), 1000.0f, true, 12),
                {"What beat you: Brute. 3 got through for 9 of 12 lives, the last in wave 9.",
                 "Did the most damage: Poison L5, 50% (Builder)  |  Explosive Giga Marksman L3, 30% (Economist)  |  "
                 "Frost L2, 10% (Ana)",
                 "Biggest merge: Explosive Giga Marksman, 4 towers in one",
                 "Signature towers made: Chain Nova, Gold Rush"});
}

TEST(BwDescribeRunReport, EachLineInItsWordsAndOnlyWhenItHasFacts)
{
    using namespace BwRunReportLinesTest;
    struct FCase
    {
        const char* Name;
        FBwRunReport Report;
        TArray<FBwDamageLine> Towers;
        // The damage that shares are taken of: 1234 of 5000 is 24.68%, shown as 25%. At 0 the
        // percentage is left out.
        float Total;
        // Chooses the opening words of the leak line: "What beat you" when true, "Cost the most
        // lives" when false.
        bool bLost;
        // The whole that the leak's lives are compared with; at 0 the line gives the leak's own
        // lives without the "of" part.
        int32 LivesLost;
        TArray<FString> Expected;
    };
    FBwRunReport TwoEqual;
    TwoEqual.Leaks = {Leak("Runner", 2, 4, 9), Leak("Paladin", 2, 4, 7)};
    FBwRunReport OneLife;
    // A single leak drops "the last" before the wave, and a total of one life takes the singular.
    OneLife.Leaks = {Leak("Grunt", 1, 1, 6)};
    FBwRunReport Ogre;
    Ogre.Leaks = {Leak("Boss Ogre", 1, 5, 10)};
    FBwRunReport SingleMerge;
    SingleMerge.BiggestMerge = "Frost";
    SingleMerge.BiggestMergeTowers = 1;
    FBwRunReport MergeBy;
    MergeBy.BiggestMerge = "Mega Marksman";
    MergeBy.BiggestMergeTowers = 2;
    MergeBy.BiggestMergeBy = "Ana";
    FBwRunReport Notes;
    Notes.Signatures = {"Chain Nova"};
    // Latest means last in the list, not highest wave: of these five the final three are kept in
    // their order, including the one with wave 0.
    Notes.Apprentices = {Note(100, "slowing", 52, -1), Note(200, "slowing", 61, -1), Note(300, "hard-hitting", 40, -1),
                         Note(0, "slowing", 38, 25), Note(400, "slowing", 1, 1, "Ready words.")};
    const FCase Cases[] = {
        {"an empty report", {}, {}, 0.0f, false, 0, {}},
        {"equal lives: the later wave",
         TwoEqual,
         {},
         0.0f,
         false,
         8,
         {"Cost the most lives: Runner. 2 got through for 4 of 8 lives, the last in wave 9."}},
        {"one life of one",
         OneLife,
         {},
         0.0f,
         false,
         1,
         {"Cost the most lives: Grunt. 1 got through for 1 of 1 life, in wave 6."}},
        {"no lives counted: no share of them",
         OneLife,
         {},
         0.0f,
         true,
         0,
         {"What beat you: Grunt. 1 got through for 1 life, in wave 6."}},
        {"a game not lost",
         Ogre,
         {},
         0.0f,
         false,
         5,
         {"Cost the most lives: Boss Ogre. 1 got through for 5 of 5 lives, in wave 10."}},
        {"a share rounded half up, no builder",
         {},
         {{"Frost", 2, 1234.0f, ""}},
         5000.0f,
         false,
         0,
         {"Did the most damage: Frost L2, 25%"}},
        {"no total: no share",
         {},
         {{"Frost", 2, 1234.0f, "Ana"}},
         0.0f,
         false,
         0,
         {"Did the most damage: Frost L2 (Ana)"}},
        {"a merge of one tower says nothing", SingleMerge, {}, 0.0f, false, 0, {}},
        {"a merge with its maker",
         MergeBy,
         {},
         0.0f,
         false,
         0,
         {"Biggest merge: Mega Marksman, 2 towers in one (Ana)"}},
        {"the latest three notes after the signatures",
         Notes,
         {},
         0.0f,
         true,
         0,
         {"Signature towers made: Chain Nova", "Will, wave 300: your towers are 40% hard-hitting.",
          "Will learned slowing: 25% -> 38% of its taste.", "Ready words."}},
    };
    for (const FCase& Case : Cases)
    {
        // Mismatches are reported from inside ExpectLines, at the same place for every case, so
        // the trace is what tells which case failed.
        SCOPED_TRACE(Case.Name);
        ExpectLines(BwDescribeRunReport(Case.Report, Case.Towers, Case.Total, Case.bLost, Case.LivesLost),
                    Case.Expected);
    }
}
