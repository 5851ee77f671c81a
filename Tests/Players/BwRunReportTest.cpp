/*
 * Checks how a run report folds recorded moments into one leak entry per kind and picks the killer
 * from those entries. The first test fills Leaks by hand, so its outcome rests on GetKiller alone;
 * the other two go through RecordMoment and so test folding and ranking together. The order of the
 * records matters there, because it sets the order of the entries and decides which of two equal
 * merges is kept.
 */
#include "Players/BwRunReport.h"

#include "Players/BwMoment.h"

#include <gtest/gtest.h>

namespace BwRunReportTestPrivate
{
FBwRunLeak Leak(const char* Kind, const int32 Lives, const int32 LastWave)
{
    // Count stays at its default here, since the expected killers follow from Lives, LastWave and
    // the place in the list.
    FBwRunLeak Result;
    Result.Kind = Kind;
    Result.Lives = Lives;
    Result.LastWave = LastWave;
    return Result;
}
} // namespace BwRunReportTestPrivate

TEST(BwRunReportTest, TheKillerCostTheMostLivesThenLeakedLastThenStandsLater)
{
    using namespace BwRunReportTestPrivate;
    struct FCase
    {
        const char* Name;
        TArray<FBwRunLeak> Leaks;
        const char* Killer;
    };
    // Lives are compared first, then LastWave, then the place in the list. With 3 lives each, wave
    // 9 beats wave 7 in either order, while 5 lives at wave 2 beat 3 lives at wave 9. On a full
    // tie the later entry wins, so an equal entry has to replace the one held so far.
    const TArray<FCase> Cases = {
        {"no leaks", {}, nullptr},
        {"equal lives, the later wave", {Leak("Runner", 3, 7), Leak("Brute", 3, 9)}, "Brute"},
        {"equal lives, the earlier wave stays", {Leak("Brute", 3, 9), Leak("Runner", 3, 7)}, "Brute"},
        {"more lives beat a later wave", {Leak("Runner", 5, 2), Leak("Brute", 3, 9)}, "Runner"},
        {"a full tie, the later entry", {Leak("Runner", 2, 4), Leak("Brute", 2, 4)}, "Brute"},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FBwRunReport Report;
        Report.Leaks = Case.Leaks;
        const FBwRunLeak* const Killer = Report.GetKiller();
        if (!Case.Killer)
        {
            EXPECT_EQ(Killer, nullptr);
            continue;
        }
        ASSERT_NE(Killer, nullptr);
        EXPECT_EQ(Killer->Kind, Case.Killer);
    }
}

namespace BwRunReportTestPrivate
{
// What holds the leaking kind, or the name of the merge or signature tower. Count is the lives
// lost for a leak and the number of towers for a merge.
FBwMoment Moment(const EBwMoment Kind, const int32 Wave, const char* What, const int32 Count)
{
    FBwMoment Result(Kind, Wave);
    Result.What = What;
    Result.Count = Count;
    return Result;
}
} // namespace BwRunReportTestPrivate

TEST(BwRunReportTest, MomentsFoldIntoLeaksByKindTheBiggestMergeAndTheSignatures)
{
    using namespace BwRunReportTestPrivate;
    FBwRunReport Report;
    for (const FBwMoment& Noted :
         {Moment(EBwMoment::LifeLost, 3, "Grunt", 1), Moment(EBwMoment::LifeLost, 9, "Brute", 3),
          Moment(EBwMoment::LifeLost, 9, "brute", 3), Moment(EBwMoment::LifeLost, 9, "Glutton", 2),
          Moment(EBwMoment::LifeLost, 9, "Brute", 3), Moment(EBwMoment::BossDown, 9, "Brute", 5),
          Moment(EBwMoment::MergeMade, 7, "Mega Marksman", 2),
          Moment(EBwMoment::MergeMade, 7, "Explosive Giga Marksman", 4),
          Moment(EBwMoment::MergeMade, 7, "Frozen Giga Poison", 4),
          Moment(EBwMoment::SignatureMade, 7, "Chain Nova", 2), Moment(EBwMoment::SignatureMade, 7, "Gold Rush", 2),
          Moment(EBwMoment::SignatureMade, 7, "Chain Nova", 2)})
    {
        Report.RecordMoment(Noted);
    }
    // Grunt, Brute and Glutton, in the order they first leaked. The lower-case "brute" joins
    // Brute's entry instead of opening a fourth.
    ASSERT_EQ(Report.Leaks.size(), 3u);
    const FBwRunLeak& Brute = Report.Leaks[1];
    EXPECT_TRUE(Brute.Kind.Equals("Brute", ESearchCase::CaseSensitive));
    // Count is the number of leak records and Lives their sum: three records of 3 lives make 9.
    // The BossDown moment also names Brute, but its 5 must not be added.
    EXPECT_EQ(Brute.Count, 3);
    EXPECT_EQ(Brute.Lives, 9);
    EXPECT_EQ(Brute.LastWave, 9);
    // The addresses are compared because GetKiller points into Leaks itself. A later record that
    // grows the array can leave such a pointer dangling.
    EXPECT_EQ(Report.GetKiller(), &Brute);
    // The first of two merges as big stays; nobody made it.
    EXPECT_EQ(Report.BiggestMerge, "Explosive Giga Marksman");
    EXPECT_EQ(Report.BiggestMergeTowers, 4);
    EXPECT_TRUE(Report.BiggestMergeBy.IsEmpty());
    // The second Chain Nova adds nothing, and the names keep the order in which they were first
    // made.
    EXPECT_EQ(Report.Signatures, (TArray<FString>{"Chain Nova", "Gold Rush"}));
}

TEST(BwRunReportTest, AKindThatLeaksAgainLaterTakesTheKillersPlaceOnATie)
{
    using namespace BwRunReportTestPrivate;
    FBwRunReport Report;
    Report.RecordMoment(Moment(EBwMoment::LifeLost, 4, "Runner", 2));
    Report.RecordMoment(Moment(EBwMoment::LifeLost, 6, "Paladin", 2));
    EXPECT_EQ(Report.GetKiller()->Kind, "Paladin");
    // Runner now has 2 + 1 = 3 lives against Paladin's 2. Its old entry at index 0 is updated,
    // with LastWave going from 4 to 8, and no second one is added.
    Report.RecordMoment(Moment(EBwMoment::LifeLost, 8, "Runner", 1));
    EXPECT_EQ(Report.GetKiller()->Kind, "Runner");
    EXPECT_EQ(Report.Leaks[0].LastWave, 8);
}
