/*
 * Checks when the controller introduces a new enemy kind with a card, when it counts a kind as
 * met, and which forecast waves it remembers. A test sets phase, wave number and forecast on the
 * match state, calls UpdateEnemyIntro or TakeInForecast as a frame would, and reads the card
 * fields, ForecastCache or the profile. Building with wave 3 means that wave 3 is still to come;
 * WaveInProgress means that it's running. Forecast waves are copied into the controller's cache,
 * so they stay known after the match state drops them. The met kinds live in the player profile,
 * which outlasts a test, so SetUp empties it.
 */
#include "../Match/BwHudTestMatch.h"

#include "LogCapture.h"
#include "Profile/BwPlayerProfile.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwWaveTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <utility>

namespace BwPlayerControllerIntrosTest
{
// A match whose forecast the test writes: the Glutton (a late kind) after Grunts, and what the player's profile
// remembers of it.
class PlayerControllerIntrosTest : public FBwHudTestMatch
{
protected:
    void SetUp() override
    {
        FBwHudTestMatch::SetUp();
        UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
        // Tests here write the Glutton into the profile, and a kind found there gets no card, so a
        // leftover would break the next test. Both the object and its saved form are emptied,
        // because the controller loads the met kinds from the store.
        Profile->SeenEnemies.clear();
        UBwPlayerProfile::Save(Profile);
        const FBwEndlessRules& Endless = Match->State()->Rules->Endless;
        Grunt = Endless.FindEnemyByVisualId(FName("Grunt"));
        Glutton = Endless.FindEnemyByVisualId(FName("Glutton"));
        // Both kinds must exist in the rules: a null here stops the test before its body can use
        // it.
        ASSERT_NE(Grunt, nullptr);
        ASSERT_NE(Glutton, nullptr);
    }
    // Replaces the whole forecast with one wave. The two groups differ in count, 9 and 3, and in
    // health scale, so a card filled from the wrong group shows up in the checks.
    void Forecast(const int32 Wave, UBwEnemyDefinition* const Notable)
    {
        FBwForecastWave Entry;
        Entry.WaveNumber = Wave;
        FBwWaveGroup& Ordinary = Entry.Wave.AddGroup();
        Ordinary.Enemy = Grunt;
        Ordinary.Count = 9;
        // The second AddGroup may move the groups in memory, so Ordinary is filled before it and
        // not used after.
        FBwWaveGroup& Late = Entry.Wave.AddGroup();
        Late.Enemy = Notable;
        Late.Count = 3;
        Late.HealthScale = 2.0f;
        Match->State()->Forecast = {Entry};
    }
    bool ProfileHas(const char* Id) const
    {
        // Looks in the profile object, not in the controller's own SeenEnemies, so true means the
        // kind was passed on to the profile.
        const TArray<FName>& Seen = UBwPlayerProfile::Get()->SeenEnemies;
        return std::find(Seen.begin(), Seen.end(), FName(Id)) != Seen.end();
    }

    UBwEnemyDefinition* Grunt = nullptr;
    UBwEnemyDefinition* Glutton = nullptr;
};

TEST_F(PlayerControllerIntrosTest, ANotableKindsCardOpensOnceAndItIsMetOnceItsWaveIsOver)
{
    FLogCapture Log;
    Match->State()->SetPhaseAndWave(EBwMatchPhase::Building, 3);
    Forecast(3, Glutton);
    Controller->UpdateEnemyIntro(Match->State());
    EXPECT_EQ(Controller->CardEnemyKind.Get(), Glutton);
    EXPECT_TRUE(Controller->bCardIntroducesEnemy);
    EXPECT_EQ(Controller->CardWave, 3);
    // 3 and 2.0 are the Glutton group's own numbers; a 9 would mean the card took the wave's first
    // group.
    EXPECT_EQ(Controller->CardGroupCount, 3);
    EXPECT_FLOAT_EQ(Controller->CardHealthScale, 2.0f);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Enemy intro: Glutton, coming in wave 3."), 1);

    // Closed, it doesn't open again in this match.
    Controller->ResetPickState();
    // The forecast still holds the Glutton, so it's the controller's memory of the shown card that
    // keeps it shut.
    Controller->UpdateEnemyIntro(Match->State());
    EXPECT_FALSE(Controller->IsCardShown());

    // The wave runs: its kinds are met, the introduced one too, in the profile store.
    Match->State()->SetPhaseAndWave(EBwMatchPhase::WaveInProgress, 3);
    Controller->UpdateEnemyIntro(Match->State());
    EXPECT_TRUE(ProfileHas("Grunt"));
    EXPECT_TRUE(ProfileHas("Glutton"));
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Met a new enemy: Glutton."), 1);
}

TEST_F(PlayerControllerIntrosTest, ANotableKindWhoseCardNeverOpenedIsMetOnceItsWaveIsOver)
{
    Match->State()->SetPhaseAndWave(EBwMatchPhase::Building, 3);
    Forecast(3, Glutton);
    // The picked bar slot takes the card's place, so the Glutton's card can't open before its wave
    // starts.
    Controller->PickBarSlot(0);
    Controller->UpdateEnemyIntro(Match->State());
    Match->State()->SetPhaseAndWave(EBwMatchPhase::WaveInProgress, 3);
    Controller->UpdateEnemyIntro(Match->State());
    EXPECT_TRUE(ProfileHas("Grunt")) << "the running wave's ordinary kinds are met at once";
    EXPECT_FALSE(ProfileHas("Glutton")) << "a notable kind waits for its card";
    Match->State()->SetPhaseAndWave(EBwMatchPhase::Building, 4);
    // With the forecast emptied and the wave number at 4, the Glutton of wave 3 can come only from
    // what the controller kept at earlier updates.
    Match->State()->Forecast.clear();
    Controller->UpdateEnemyIntro(Match->State());
    EXPECT_TRUE(ProfileHas("Glutton"));
}

TEST_F(PlayerControllerIntrosTest, AKindMetInAnEarlierMatchGetsNoCard)
{
    UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
    Profile->SeenEnemies = {FName("Glutton")};
    ASSERT_TRUE(UBwPlayerProfile::Save(Profile));
    // A second match: a fresh controller reads the met kinds from the profile store.
    Controller->bSeenLoaded = false;
    // The flag and the set are reset together: with the flag left on, the set would stay empty and
    // the Glutton would get its card.
    Controller->SeenEnemies.clear();
    Match->State()->SetPhaseAndWave(EBwMatchPhase::Building, 3);
    Forecast(3, Glutton);
    Controller->UpdateEnemyIntro(Match->State());
    EXPECT_FALSE(Controller->IsCardShown());
    EXPECT_TRUE(Controller->SeenEnemies.contains(FName("Glutton")));
}

TEST_F(PlayerControllerIntrosTest, NoCardWhileSomethingIsPickedAWindowIsOpenOrInAWatchedGame)
{
    Match->State()->SetPhaseAndWave(EBwMatchPhase::Building, 3);
    Forecast(3, Glutton);
    Controller->PickBarSlot(0);
    Controller->UpdateEnemyIntro(Match->State());
    EXPECT_EQ(Controller->CardBarIndex, 0) << "the player's pick stays";
    // The pick is cleared before the next obstacle is set, so each check has one reason for the
    // missing card.
    Controller->ResetPickState();
    Match->State()->bWatching = true;
    Controller->UpdateEnemyIntro(Match->State());
    EXPECT_FALSE(Controller->IsCardShown());
    Match->State()->bWatching = false;
    Controller->bOptionsOpen = true;
    Controller->UpdateEnemyIntro(Match->State());
    EXPECT_FALSE(Controller->IsCardShown()) << "a window of the controller's own is open";
    Controller->bOptionsOpen = false;
    // The blocked updates mustn't use up the kind's one introduction, or nothing would open here.
    Controller->UpdateEnemyIntro(Match->State());
    EXPECT_EQ(Controller->CardEnemyKind.Get(), Glutton) << "once free, the card opens";
}
TEST_F(PlayerControllerIntrosTest, TheForecastsNewWavesAreTakenInInAnyOrderAndAKeptWaveStaysAsFirstSeen)
{
    struct FCase
    {
        const char* Order;
        TArray<int32> Waves;
    };
    const TArray<FCase> Cases = {
        {"in wave order", {2, 3, 4, 5, 6}},
        {"backwards", {6, 5, 4, 3, 2}},
        {"mixed", {5, 2, 6, 3, 4}},
    };
    for (const FCase& Case : Cases)
    {
        // The cases share one controller; waves kept by the last case would count as already seen.
        Controller->ForecastCache.clear();
        Match->State()->SetPhaseAndWave(EBwMatchPhase::Building, 3);
        Forecast(3, Glutton);
        // A copy of wave 3 with its two groups. Entries of the second forecast have one group, so
        // the group count tells which forecast a kept wave came from: 2 for waves 3 and 5, 1 for
        // waves 4 and 6.
        FBwForecastWave Fifth = Match->State()->Forecast.front();
        Fifth.WaveNumber = 5;
        Match->State()->Forecast.push_back(Fifth);
        Controller->TakeInForecast(*Match->State());
        // Forecast again, with the notable kinds gone: only the waves not kept yet are copied.
        TArray<FBwForecastWave> Again;
        for (const int32 Wave : Case.Waves)
        {
            FBwForecastWave Entry;
            Entry.WaveNumber = Wave;
            Entry.Wave.AddGroup().Enemy = Grunt;
            Again.push_back(Entry);
        }
        Match->State()->Forecast = Again;
        Controller->TakeInForecast(*Match->State());
        TArray<int32> Kept;
        for (const auto& [Wave, Entry] : Controller->ForecastCache)
        {
            Kept.push_back(Wave);
            EXPECT_EQ(Entry.Wave.Groups.size(), Wave == 3 || Wave == 5 ? 2u : 1u) << Case.Order << ", wave " << Wave;
        }
        // The cache is walked in ascending wave order whatever order the waves came in. Wave 2 is
        // behind the coming wave 3, so it isn't kept.
        EXPECT_EQ(Kept, (TArray<int32>{3, 4, 5, 6})) << Case.Order << ": the wave gone by is left out";
    }
}

TEST_F(PlayerControllerIntrosTest, EveryComingForecastWaveIsKeptOnceAsFirstForecastGapsToo)
{
    Match->State()->SetPhaseAndWave(EBwMatchPhase::Building, 3);
    // The waves each frame's forecast brings (each with as many Grunts as the frame's number), and the waves kept
    // after it with the Grunts they were kept with.
    struct FFrame
    {
        TArray<int32> Brings;
        TArray<std::pair<int32, int32>> Kept;
    };
    // Frame 3 brings wave 4 with 3 Grunts, which fits between the kept 3 and 5 though neither is
    // in that forecast. Frame 4 brings waves 3 to 6 with 4 Grunts, but just 6 is new. Frame 5's
    // wave 2 is past and dropped, while 7 is kept with 5.
    const FFrame Frames[] = {
        {{3, 5}, {{3, 1}, {5, 1}}},
        {{3, 5}, {{3, 1}, {5, 1}}},
        {{4}, {{3, 1}, {4, 3}, {5, 1}}},
        {{3, 4, 5, 6}, {{3, 1}, {4, 3}, {5, 1}, {6, 4}}},
        {{2, 7}, {{3, 1}, {4, 3}, {5, 1}, {6, 4}, {7, 5}}},
    };
    // Counts from 1 because the frame number is also the Grunt count, so the table is read at
    // Frame - 1.
    for (int32 Frame = 1; Frame <= static_cast<int32>(std::size(Frames)); ++Frame)
    {
        TArray<FBwForecastWave> Waves;
        for (const int32 Number : Frames[Frame - 1].Brings)
        {
            // The reference is good until the next emplace_back, which may move the array, so the
            // entry is finished within one pass.
            FBwForecastWave& Entry = Waves.emplace_back();
            Entry.WaveNumber = Number;
            FBwWaveGroup& Group = Entry.Wave.AddGroup();
            Group.Enemy = Grunt;
            Group.Count = Frame;
        }
        Match->State()->Forecast = Waves;
        Controller->UpdateEnemyIntro(Match->State());
        TArray<std::pair<int32, int32>> Kept;
        for (const auto& [Number, Wave] : Controller->ForecastCache)
        {
            Kept.emplace_back(Number, Wave.Wave.Groups.front().Count);
        }
        EXPECT_EQ(Kept, Frames[Frame - 1].Kept) << "frame " << Frame;
    }
}
} // namespace BwPlayerControllerIntrosTest
