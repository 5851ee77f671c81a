/*
 * Checks the daily run: how a UTC date becomes a day number, how that number fixes the map, seed,
 * twist and slider text, when a run counts as the daily, and how a profile keeps its streak and
 * best score. RunTest works out one day number, D, for 30 September 2026 and hands it to the
 * helpers, which report through the test passed to them. Their expected dates, seeds and streaks
 * are stated relative to D. The profile checks must keep their order, because a RecordDaily result
 * depends on what was recorded before it.
 */
#include "AutomationTest.h"
#include "Match/BwDailyRuns.h"
#include "Profile/BwPlayerProfile.h"
#include "Rules/BwDifficulty.h"
#include "Rules/BwMapList.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"

#include <algorithm>
#include <set>

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwDailyRunTest, "Brambleward.Scores.DailyRun",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwDailyRunTestsPrivate
{
// The streak a profile shows on a day: gone once a whole day has passed without a daily.
int32 StandingStreak(const UBwPlayerProfile& Profile, const int32 Today)
{
    // A last day of -1 means no daily has been recorded. Otherwise the streak shows on the last
    // day played and the day after: with a last day of D + 1 it still shows on D + 2, but on D + 3
    // the test D + 1 < D + 2 holds and it shows 0.
    return Profile.DailyLastDay == -1 || Profile.DailyLastDay < Today - 1 ? 0 : Profile.DailyStreak;
}

// D has to be 30 September 2026, since the expected texts are written out. Counting 1 January as
// day 0 makes it day 272.
void CheckDates(FAutomationTestBase& Test, const int32 D)
{
    Test.TestEqual("1 January 2026 is day 0", BwDailyDayNumber(FDateTime(2026, 1, 1)), 0);
    Test.TestEqual("its date", BwFormatDailyDate(D), FString("2026-09-30"));
    Test.TestEqual("its date for people", BwFormatDailyDay(D), FString("30 Sep"));
    // The first and last seconds of a date must share a number, so the time of day is dropped, not
    // rounded; rounding would move the evening to D + 1.
    Test.TestEqual("the whole UTC day is one day", BwDailyDayNumber(FDateTime(2026, 9, 30, 0, 0, 1)),
                   BwDailyDayNumber(FDateTime(2026, 9, 30, 23, 59, 59)));
    Test.TestEqual("midnight UTC starts the next", BwDailyDayNumber(FDateTime(2026, 10, 1)), D + 1);
}

void CheckThirtyDays(FAutomationTestBase& Test, const int32 D)
{
    // Sets keep one copy of equal values, so their sizes count the different seeds, maps and
    // twists.
    std::set<int32> Seeds;
    std::set<FString> Maps;
    std::set<FString> Twists;
    for (int32 Day = D; Day < D + 30; ++Day)
    {
        const FBwDailyRun Run = BwMakeDailyRun(Day);
        Test.TestTrue(FString::Printf("%s has a seed", *BwFormatDailyDate(Day)), Run.Settings.Seed > 0);
        Seeds.insert(Run.Settings.Seed);
        Maps.insert(Run.Settings.Map.ToString());
        // Lower case keeps two spellings of one twist from counting as two.
        Twists.insert(Run.TwistName.ToLower());
    }
    Test.TestEqual("30 days, 30 seeds", static_cast<int32>(Seeds.size()), 30);
    const int32 Catalogue = static_cast<int32>(BwMapList().size());
    // The bar is four maps, or the whole catalogue when it is smaller: two maps need both, ten
    // need four.
    Test.TestTrue(
        FString::Printf("the days go round the maps (%d of %d in 30 days)", static_cast<int32>(Maps.size()), Catalogue),
        static_cast<int32>(Maps.size()) >= std::min(4, Catalogue));
    Test.TestTrue(FString::Printf("and the twists (%d)", static_cast<int32>(Twists.size())), Twists.size() >= 4);
}

void CheckWhetherItCounts(FAutomationTestBase& Test, const FBwDailyRun& Run, const int32 D)
{
    const FBwRunSettings& S = Run.Settings;
    const TArray<FBwMapInfo> Maps(BwMapList().begin(), BwMapList().end());
    // Stays the empty name when the list has fewer than two maps.
    FName OtherMap;
    if (Maps.size() >= 2)
    {
        OtherMap = Maps[0].Key == S.Map ? Maps[1].Key : Maps[0].Key;
    }
    // The first row is the run as made; the others change one thing each, so a failing row points
    // to the rule that broke.
    struct FCountsCase
    {
        const char* What;
        int32 Today;
        FName Map;
        int32 Seed;
        bool bEndless;
        FString Values;
        bool bCounts;
    };
    const FCountsCase Cases[] = {
        {"today's run is the daily", D, S.Map, S.Seed, true, S.DifficultyValues, true},
        {"so is yesterday's, just after midnight", D + 1, S.Map, S.Seed, true, S.DifficultyValues, true},
        {"not the day before that", D + 2, S.Map, S.Seed, true, S.DifficultyValues, false},
        {"not with another seed", D, S.Map, S.Seed + 1, true, S.DifficultyValues, false},
        {"not a quick game", D, S.Map, S.Seed, false, S.DifficultyValues, false},
        {"not with other sliders", D, S.Map, S.Seed, true, "EnemyHealth:0.5", false},
        {"not on another map", D, OtherMap, S.Seed, true, S.DifficultyValues, false},
    };
    for (const FCountsCase& Case : Cases)
    {
        FString Reason;
        // Despite its name, the call returns true when the run does count. D is the day the run
        // claims and Case.Today the day it is judged on. Reason is required by the call but not
        // compared.
        Test.TestEqual(Case.What,
                       BwWhyNotTodaysDaily(D, Case.Today, Case.Map, Case.Seed, Case.bEndless, Case.Values, Reason),
                       Case.bCounts);
    }
}

void CheckStreaksAndBest(FAutomationTestBase& Test, const int32 D)
{
    struct FStreakCase
    {
        const char* What;
        int32 LastDay;
        int32 Streak;
        int32 Next;
    };
    // A broken streak goes back to 1, not 0, because the daily being played counts itself.
    const FStreakCase Streaks[] = {
        {"a first daily starts it", -1, 0, 1},
        {"the next day adds one", D - 1, 3, 4},
        {"the same day keeps it", D, 4, 4},
        {"a day missed starts again", D - 2, 4, 1},
    };
    for (const FStreakCase& Case : Streaks)
    {
        Test.TestEqual(Case.What, BwNextDailyStreak(Case.LastDay, Case.Streak, D), Case.Next);
    }

    UBwPlayerProfile* const Profile = NewObject<UBwPlayerProfile>(GetTransientPackage());
    // RecordDaily returns whether the score became the best for its day, so 5000 and then 7000
    // pass while 3000 does not.
    Test.TestTrue("a first score is the day's best", Profile->RecordDaily(D, 5000));
    Test.TestFalse("a lower one isn't", Profile->RecordDaily(D, 3000));
    Test.TestTrue("a higher one is", Profile->RecordDaily(D, 7000));
    // 100 is far below 7000 but still wins, as the best score belongs to one day and starts afresh
    // on the next.
    Test.TestTrue("the next day's first is its best", Profile->RecordDaily(D + 1, 100));
    Test.TestTrue("two days in a row, the best kept for the day",
                  Profile->DailyStreak == 2 && Profile->DailyBestScore == 100 && Profile->DailyBestStreak == 2);
    Test.TestEqual("the streak stands the day after", StandingStreak(*Profile, D + 2), 2);
    Test.TestEqual("and is gone a day later", StandingStreak(*Profile, D + 3), 0);
    // D is now behind the last recorded day, D + 1, so even a score this high must leave the
    // profile alone.
    Test.TestFalse("an earlier day changes nothing", Profile->RecordDaily(D, 99999));
    Test.TestEqual("nothing changed", Profile->DailyBestScore, int64{100});
}
} // namespace BwDailyRunTestsPrivate

bool FBwDailyRunTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwDailyRunTestsPrivate;
    const int32 D = BwDailyDayNumber(FDateTime(2026, 9, 30, 12, 0, 0));
    CheckDates(*this, D);

    // Two separate calls with the same day must agree on map, seed, slider text and twist; a
    // random or time-based choice inside would show up here.
    const FBwDailyRun Run = BwMakeDailyRun(D);
    const FBwDailyRun Again = BwMakeDailyRun(D);
    TestTrue("the same day gives the same run",
             Run.Settings.Map == Again.Settings.Map && Run.Settings.Seed == Again.Settings.Seed &&
                 Run.Settings.DifficultyValues == Again.Settings.DifficultyValues && Run.TwistName == Again.TwistName);
    TestTrue("a daily is endless, shared gold, not pure, Custom",
             Run.Settings.bEndless && Run.Settings.GoldMode == EBwGoldMode::Shared && !Run.Settings.bPure &&
                 Run.Settings.Difficulty == "Custom" && !Run.Settings.DifficultyValues.IsEmpty());
    CheckThirtyDays(*this, D);

    // A twist whose text left the sliders at their defaults would match a fresh FBwDifficulty and
    // fail.
    for (const FBwDailyTwist& Twist : BwDailyTwists())
    {
        TestTrue(FString::Printf("%s's values are sliders", Twist.Name),
                 !BwDifficultiesMatch(BwParseDifficultyValues(Twist.Values), FBwDifficulty()));
    }
    TestNotEqual("a vetting candidate is another seed", BwDailySeed(D, 0), BwDailySeed(D, 1));
    CheckWhetherItCounts(*this, Run, D);
    CheckStreaksAndBest(*this, D);
    return true;
}
