/*
 * Checks which enemy is introduced to a player and when. The endless lists in the rules give the
 * wave a kind first comes at, and that wave or being a boss makes it notable.
 * BwFindEnemyToIntroduce takes the first notable kind of a forecast wave that has not been met,
 * FBwIntroductionSearch keeps that answer until something behind it changes, and the controller
 * notes the kinds met. Other helpers pick the forecast wave to look at for the phase of the match.
 */
#include "Players/BwEnemyIntroductions.h"
#include "LogCapture.h"
#include "Players/BwPlayerController.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwWaveTypes.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace BwEnemyIntroductionsTest
{
class EnemyIntroductionsTest : public ::testing::Test
{
protected:
    UBwEnemyDefinition* Kind(const char* Id, const bool bBoss = false)
    {
        UBwEnemyDefinition* const Made = NewObject<UBwEnemyDefinition>();
        Made->VisualId = FName(Id);
        Made->bIsBoss = bBoss;
        // The rules and waves below hold this definition by pointer, so the fixture keeps it from
        // garbage collection.
        Kept.emplace_back(Made);
        return Made;
    }
    // Adds an entry without looking for an earlier one, so a test can list one kind at several
    // waves.
    void Endless(UBwEnemyDefinition* const Enemy, const int32 FirstWave)
    {
        FBwEndlessEnemy Entry;
        Entry.Enemy = Enemy;
        Entry.FirstWave = FirstWave;
        Rules->Endless.Enemies.push_back(Entry);
    }
    // Makes one group for each enemy in the order given, which matters because the choice of whom
    // to introduce goes by that order.
    static FBwForecastWave WaveOf(const TArray<UBwEnemyDefinition*>& Enemies)
    {
        FBwForecastWave Wave;
        for (UBwEnemyDefinition* const Enemy : Enemies)
        {
            FBwWaveGroup Group;
            Group.Enemy = Enemy;
            Wave.Wave.Groups.push_back(Group);
        }
        return Wave;
    }

    TStrongObjectPtr<UBwGameRules> Rules{NewObject<UBwGameRules>()};
    TArray<TStrongObjectPtr<UBwEnemyDefinition>> Kept;
};
} // namespace BwEnemyIntroductionsTest

using BwEnemyIntroductionsTest::EnemyIntroductionsTest;

TEST_F(EnemyIntroductionsTest, EndlessKindsAreListedOnceAtTheirEarliestWave)
{
    UBwEnemyDefinition* const Grunt = Kind("Grunt");
    UBwEnemyDefinition* const Ogre = Kind("Ogre", true);
    UBwEnemyDefinition* const Imp = Kind("Imp");
    Endless(Ogre, 14);
    Endless(Grunt, 1);
    Endless(Imp, 1);
    Endless(Grunt, 5);
    // Ogre leads the bosses and a boss comes every 10 waves, so Ogre is met at 10, before its own
    // entry at 14. Grunt is listed at 1 and 5 and as a boss, and still appears once, at 1.
    Rules->Endless.Bosses = {Ogre, Grunt};
    Rules->Endless.BossEvery = 10;
    const TArray<FBwBestiaryEntry> Listing = BwAllEnemyDefinitions(*Rules);
    ASSERT_EQ(Listing.size(), 3u);
    EXPECT_EQ(Listing[0].Enemy, Grunt);
    EXPECT_EQ(Listing[1].Enemy, Imp);
    EXPECT_EQ(Listing[2].Enemy, Ogre);
    EXPECT_EQ(Listing[2].FirstWave, 10);
}

TEST_F(EnemyIntroductionsTest, TheFirstNotableUnseenEnemyOfAWaveIsIntroduced)
{
    UBwEnemyDefinition* const Grunt = Kind("Grunt");
    UBwEnemyDefinition* const Wraith = Kind("Wraith");
    UBwEnemyDefinition* const Golem = Kind("Golem");
    UBwEnemyDefinition* const Stranger = Kind("Stranger", true);
    Endless(Grunt, 9);
    Endless(Wraith, 12);
    Endless(Golem, 15);
    EXPECT_EQ(BwFindEnemyToIntroduce(WaveOf({Grunt}), {}, *Rules), nullptr) << "first met at wave 9";
    UBwEnemyDefinition* const Hound = Kind("Hound");
    Endless(Hound, 10);
    EXPECT_EQ(BwFindEnemyToIntroduce(WaveOf({Grunt, Hound}), {}, *Rules), Hound) << "first met at wave 10";
    // The order in the wave decides, not the first wave: Golem at 15 stands before Wraith at 12
    // and is taken. Once Golem is seen, Wraith is next.
    EXPECT_EQ(BwFindEnemyToIntroduce(WaveOf({Grunt, Golem, Wraith}), {}, *Rules), Golem);
    EXPECT_EQ(BwFindEnemyToIntroduce(WaveOf({Grunt, Golem, Wraith}), {FName("Golem")}, *Rules), Wraith);
    EXPECT_EQ(BwFindEnemyToIntroduce(WaveOf({Golem, Wraith}), {FName("Grunt")}, {FName("Golem")}, *Rules), Wraith)
        << "a kind introduced this match counts as met";
    // One kind is in the seen set and the other in the set of this match, so together they leave
    // nobody to introduce.
    EXPECT_EQ(BwFindEnemyToIntroduce(WaveOf({Golem, Wraith}), {FName("Wraith")}, {FName("Golem")}, *Rules), nullptr);
    // A kind the endless lists bring twice first comes at the earlier of its waves.
    UBwEnemyDefinition* const Twice = Kind("Twice");
    Endless(Twice, 12);
    Endless(Twice, 4);
    EXPECT_EQ(BwFindEnemyToIntroduce(WaveOf({Twice}), {}, *Rules), nullptr) << "first met at wave 4";
    // A boss the endless lists don't bring is never introduced.
    EXPECT_EQ(BwFindEnemyToIntroduce(WaveOf({Stranger}), {}, *Rules), nullptr);

    const TArray<FBwForecastWave> Forecast = {WaveOf({Grunt}), WaveOf({Golem})};
    TMap<int32, FBwForecastWave> Known;
    Known[7] = WaveOf({Wraith});
    // 0 takes the front of the forecast, and 1 looks up the wave number among the known waves, not
    // the forecast's second entry. The result points into the caller's containers and lives no
    // longer than they do.
    EXPECT_EQ(BwPickForecastWave(0, 0, Forecast, Known), &Forecast.front());
    EXPECT_EQ(BwPickForecastWave(1, 7, Forecast, Known), &Known[7]);
    EXPECT_EQ(BwPickForecastWave(1, 8, Forecast, Known), nullptr);
    EXPECT_EQ(BwPickForecastWave(2, 7, Forecast, Known), nullptr);
    EXPECT_EQ(BwPickForecastWave(0, 0, {}, Known), nullptr);
}

TEST_F(EnemyIntroductionsTest, MeetingAKindTwiceIsNotedOnce)
{
    TStrongObjectPtr<ABwPlayerController> Controller(NewObject<ABwPlayerController>());
    UBwEnemyDefinition* const Golem = Kind("Golem");
    UBwEnemyDefinition* const Nameless = Kind("");
    UBwEnemyDefinition* const Grunt = Kind("Grunt");
    const FLogCapture Log;
    // Just Golem gets through: the null and Nameless are passed over, and Grunt is in the set of
    // kinds already met. The second call passes an empty set, so it is the controller's own
    // SeenEnemies that stops Golem from being logged again.
    Controller->NoteMetEnemies({Golem, nullptr, Nameless, Grunt}, {FName("Grunt")});
    Controller->NoteMetEnemies({Golem}, {});
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Met a new enemy: Golem."), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Met a new enemy:"), 1);
    EXPECT_EQ(Controller->SeenEnemies, TSet<FName>{FName("Golem")});
}

TEST_F(EnemyIntroductionsTest, AKindIsNotableFromFirstWaveTenOnOrAsABoss)
{
    const struct
    {
        int32 FirstWave;
        bool bBoss;
        bool bShown;
    } Cases[] = {{9, false, false}, {10, false, true}, {1, true, true}, {30, false, true}};
    // Wave 10 itself counts and 9 does not, while a boss is shown even from wave 1.
    for (const auto& Case : Cases)
    {
        const FBwBestiaryEntry Entry{Kind("Any", Case.bBoss), Case.FirstWave};
        EXPECT_EQ(Entry.IsShown(), Case.bShown) << Case.FirstWave << (Case.bBoss ? " boss" : "");
    }
    // The introductions' choice goes by the same rule.
    UBwEnemyDefinition* const Nine = Kind("Nine");
    UBwEnemyDefinition* const Ten = Kind("Ten");
    Endless(Nine, 9);
    Endless(Ten, 10);
    EXPECT_EQ(BwFindEnemyToIntroduce(WaveOf({Nine}), {}, *Rules), nullptr);
    // Nine stands first in the wave but is passed over, so an unremarkable kind doesn't block the
    // one behind it.
    EXPECT_EQ(BwFindEnemyToIntroduce(WaveOf({Nine, Ten}), {}, *Rules), Ten);
}

TEST_F(EnemyIntroductionsTest, TheCardLooksAtTheComingWaveWhileBuildingAndTheRememberedOneWhileItRuns)
{
    TArray<FBwForecastWave> Forecast = {WaveOf({}), WaveOf({})};
    Forecast[0].WaveNumber = 12;
    Forecast[1].WaveNumber = 13;
    TMap<int32, FBwForecastWave> Known;
    // The known wave is a copy, so its number has to be set before this.
    Known[12] = Forecast[0];
    EXPECT_EQ(BwPickBestiaryEntry(EBwMatchPhase::Building, 12, Forecast, Known), &Forecast[0]);
    // While wave 12 runs the forecast has moved on to 13, so the entry must come from the known
    // waves. The forecast passed here is a temporary, and a pointer into it would be dead by the
    // next statement.
    const FBwForecastWave* const Running = BwPickBestiaryEntry(EBwMatchPhase::WaveInProgress, 12, {Forecast[1]}, Known);
    ASSERT_NE(Running, nullptr);
    EXPECT_EQ(Running->WaveNumber, 12);
    EXPECT_EQ(BwPickBestiaryEntry(EBwMatchPhase::WaveInProgress, 14, {Forecast[1]}, Known), nullptr);
    EXPECT_EQ(BwPickBestiaryEntry(EBwMatchPhase::Lost, 12, {Forecast[1]}, Known), nullptr);
    // A running wave is not finished, which gives 12 - 1 = 11, and building for 13 means 12 is
    // done. Once the match is over the number is taken as it stands.
    EXPECT_EQ(BwLastFinishedWave(EBwMatchPhase::WaveInProgress, 12), 11);
    EXPECT_EQ(BwLastFinishedWave(EBwMatchPhase::Building, 13), 12);
    EXPECT_EQ(BwLastFinishedWave(EBwMatchPhase::Lost, 12), 12);
    EXPECT_EQ(BwLastFinishedWave(EBwMatchPhase::Won, 10), 10);
}

// A kept answer must go as soon as anything it was worked from changes; asked again unchanged, it stays.
TEST_F(EnemyIntroductionsTest, TheKeptSearchAnswersAsAFreshOneWouldAfterEachChange)
{
    UBwEnemyDefinition* const Grunt = Kind("Grunt");
    UBwEnemyDefinition* const Golem = Kind("Golem");
    UBwEnemyDefinition* const Wraith = Kind("Wraith");
    Endless(Grunt, 1);
    Endless(Golem, 15);
    Endless(Wraith, 12);
    // Lists no endless enemies, so under these rules no kind is notable and the answer has to
    // become null.
    TStrongObjectPtr<UBwGameRules> OtherRules(NewObject<UBwGameRules>());
    struct FCase
    {
        const char* Change;
        TFunction<void(FBwForecastWave&, TSet<FName>&, TSet<FName>&, const UBwGameRules*&)> Apply;
        UBwEnemyDefinition* Expected;
    };
    // Starting from Grunt, Golem, Wraith the answer is Golem. Marking Golem as met or swapping it
    // for Grunt leaves Wraith, dropping Wraith changes nothing, and a Wraith put in front comes
    // before Golem.
    const TArray<FCase> Cases = {
        {"nothing", [](auto&, auto&, auto&, auto&) {}, Golem},
        {"the seen set grew", [](auto&, TSet<FName>& Seen, auto&, auto&) { Seen.insert(FName("Golem")); }, Wraith},
        {"the introduced set grew", [](auto&, auto&, TSet<FName>& Also, auto&) { Also.insert(FName("Golem")); },
         Wraith},
        {"a kind of the wave was swapped",
         [&](FBwForecastWave& Wave, auto&, auto&, auto&) { Wave.Wave.Groups[1].Enemy = Grunt; }, Wraith},
        {"the wave lost a kind", [](FBwForecastWave& Wave, auto&, auto&, auto&) { Wave.Wave.Groups.pop_back(); },
         Golem},
        {"the wave gained a kind",
         [&](FBwForecastWave& Wave, auto&, auto&, auto&)
         { Wave.Wave.Groups.insert(Wave.Wave.Groups.begin(), WaveOf({Wraith}).Wave.Groups.front()); },
         Wraith},
        {"other rules", [&](auto&, auto&, auto&, const UBwGameRules*& Used) { Used = OtherRules.Get(); }, nullptr},
    };
    for (const FCase& Case : Cases)
    {
        FBwIntroductionSearch Search;
        FBwForecastWave Wave = WaveOf({Grunt, Golem, Wraith});
        TSet<FName> Seen;
        TSet<FName> Also;
        const UBwGameRules* Used = Rules.Get();
        // Fills the search with an answer before the change; without it the next call would be a
        // fresh search and prove nothing about the kept one.
        ASSERT_EQ(Search.Find(Wave, Seen, Also, *Used), Golem);
        Case.Apply(Wave, Seen, Also, Used);
        EXPECT_EQ(Search.Find(Wave, Seen, Also, *Used), Case.Expected) << Case.Change;
        EXPECT_EQ(Search.Find(Wave, Seen, Also, *Used), Case.Expected) << Case.Change << ", asked again";
    }
    // A set read afresh to the same size is told apart only by Forget.
    FBwIntroductionSearch Search;
    const FBwForecastWave Wave = WaveOf({Golem, Wraith});
    TSet<FName> Seen = {FName("Grunt")};
    ASSERT_EQ(Search.Find(Wave, Seen, {}, *Rules), Golem);
    Seen = {FName("Golem")};
    // Seen still has one name, now Golem instead of Grunt. Code that replaces a set rather than
    // adding to it must call this, or the search may go on answering Golem.
    Search.Forget();
    EXPECT_EQ(Search.Find(Wave, Seen, {}, *Rules), Wraith);
}
