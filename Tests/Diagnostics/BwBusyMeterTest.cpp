/*
 * Checks the meter that samples, while a wave runs, whether each purse of gold could pay for its
 * next step. The tests drive it by ticking the world with chosen frame times and then read its
 * tables: WaveSeconds by wave, and AffordCheapest and AffordDearest by purse and wave. Shared gold
 * is one purse named Team, while split gold gives each player a purse under their own name.
 * NextSampleSeconds decides when a frame is sampled, so the frame lengths matter to every expected
 * number.
 */
#include "Diagnostics/BwBusyMeter.h"

#include "BwBalanceLogTestWorld.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "UObject/StrongObjectPtr.h"
#include "WorldActors/BwTowerBase.h"

#include <gtest/gtest.h>

namespace BwBusyMeterTestPrivate
{
// A host's world in a wave, its rules offering one tower of 150 gold, and the meter reading it frame by frame.
class BwBusyMeterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        State = World.AddGameState();
        Offered->Spec.Cost = 150;
        Rules->Towers.push_back(Offered.Get());
        State->Rules = Rules.Get();
        // The wave number 3 is the key under which the samples land, and the one Seconds looks up.
        State->SetPhaseAndWave(EBwMatchPhase::WaveInProgress, 3);
        Meter = UBwBusyMeter::Get(World.Get());
        ASSERT_NE(Meter, nullptr) << "a host's game world has no meter";
    }

    void Frame(const float Seconds) { World.Get()->Tick(LEVELTICK_All, Seconds); }

    // A tower that can be raised once, by the price its spec and the rules give the step.
    ABwTowerBase* AddTower(ABwPlayerState* const Owner)
    {
        FBwTowerSpec Spec;
        Spec.Traits.push_back(FBwTowerTrait());
        // The single upgrade gives GetNextLevelCost a step to price. The tests ask for a price
        // above 0 before they rely on it.
        Spec.Upgrades.push_back(FBwTowerUpgrade());
        const FTransform Where(FVector(200.0 * static_cast<double>(++Placed), 0.0, 0.0));
        ABwTowerBase* const Tower = World.Get()->SpawnActorDeferred<ABwTowerBase>(ABwTowerBase::StaticClass(), Where);
        Tower->Setup(Spec, Owner, 100);
        Tower->FinishSpawning(Where);
        return Tower;
    }

    double Seconds(const UBwBusyMeter::FByPurse& Table, const FString& Purse) const
    {
        // Gives -1 when the purse or its wave 3 is missing, so a purse that was sampled but never
        // covered its step, at 0, can be told from one that has no entry.
        const auto Found = Table.find(Purse);
        return Found == Table.end() || !Found->second.contains(3) ? -1.0 : Found->second.at(3);
    }

    FBwBalanceLogTestWorld World;
    // The strong pointers keep both objects from being collected while a test runs. Declared after
    // World, they are released before its destructor collects garbage.
    TStrongObjectPtr<UBwGameRules> Rules{NewObject<UBwGameRules>()};
    TStrongObjectPtr<UBwTowerDefinition> Offered{NewObject<UBwTowerDefinition>()};
    ABwGameState* State = nullptr;
    UBwBusyMeter* Meter = nullptr;
    int32 Placed = 0;
};
} // namespace BwBusyMeterTestPrivate

using BwBusyMeterTestPrivate::BwBusyMeterTest;

TEST_F(BwBusyMeterTest, SamplesHalfASecondApartCountingALongGapAtMostTwoSeconds)
{
    Frame(0.1f);
    EXPECT_DOUBLE_EQ(Meter->WaveSeconds[3], 0.5) << "the first sample counts half a second";
    Frame(0.2f);
    EXPECT_DOUBLE_EQ(Meter->WaveSeconds[3], 0.5) << "before the next sample time nothing is added";

    // The world caps a frame's time, so a long gap is made by frames the meter doesn't sample (a sandbox's).
    State->bSandbox = true;
    // Twenty frames of 0.4 s make 8 s in which no sample is taken, far more than the cap. The next
    // sample then adds 2 to the 0.5 already there.
    for (int32 Each = 0; Each < 20; ++Each)
    {
        Frame(0.4f);
    }
    State->bSandbox = false;
    Frame(0.1f);
    EXPECT_DOUBLE_EQ(Meter->WaveSeconds[3], 2.5) << "a long gap counts at most 2 s";

    // The wave stays 3, so any time wrongly added between waves would show in the same entry.
    State->SetPhaseAndWave(EBwMatchPhase::Building, 3);
    const double Next = Meter->NextSampleSeconds;
    // Two frames pass 0.8 s, enough for the next sample to fall due, as samples lie half a second
    // apart.
    Frame(0.4f);
    Frame(0.4f);
    EXPECT_GT(Meter->NextSampleSeconds, Next) << "a sample between waves moves the next one on";
    EXPECT_DOUBLE_EQ(Meter->WaveSeconds[3], 2.5) << "but adds nothing";
}

TEST_F(BwBusyMeterTest, ASandboxGameIsNotSampled)
{
    State->bSandbox = true;
    Frame(0.1f);
    EXPECT_TRUE(Meter->WaveSeconds.empty());
    // Sandbox frames leave the sample time alone as well, which is what lets the test above build
    // up its long gap.
    EXPECT_EQ(Meter->NextSampleSeconds, 0.0);
}

TEST_F(BwBusyMeterTest, SharedGoldIsTheTeamsAndCountsEveryTowerOwnedOrNot)
{
    ABwTowerBase* const Unowned = AddTower(nullptr);
    // The price is read from the tower rather than written down, so the test holds whatever the
    // rules charge.
    const int64 Step = Unowned->GetNextLevelCost(INDEX_NONE);
    ASSERT_GT(Step, 0);
    State->SetGoldMode(EBwGoldMode::Shared);
    State->SetGold(Step);
    Frame(0.1f);
    EXPECT_DOUBLE_EQ(Seconds(Meter->AffordCheapest, "Team"), 0.5) << "gold just equal to the step covers it";
    EXPECT_DOUBLE_EQ(Seconds(Meter->AffordDearest, "team"), 0.5) << "purse names ignore letter case";
    State->SetGold(Step - 1);
    Frame(0.4f);
    Frame(0.4f);
    EXPECT_DOUBLE_EQ(Seconds(Meter->AffordCheapest, "Team"), 0.5) << "a gold short adds 0";
    // The wave's time did grow, so a sample was taken and the unchanged 0.5 above isn't just a
    // frame that came too early.
    EXPECT_GT(Meter->WaveSeconds[3], 0.5);
}

TEST_F(BwBusyMeterTest, TheEndOfMatchLineSumsEachPurseOverTheWaves)
{
    // The tables are filled by hand, so the sums are plain: 30 + 60 = 90 s in all and 10 + 30 = 40
    // s for the cheapest step. The dearest has no entry for wave 2, which counts as 0 and leaves
    // 12. The line uses the name as asked for, "team", not the stored "Team".
    Meter->WaveSeconds = {{2, 30.0}, {3, 60.0}};
    Meter->AffordCheapest["Team"] = {{2, 10.0}, {3, 30.0}};
    Meter->AffordDearest["Team"] = {{3, 12.0}};
    EXPECT_EQ(BwBusyMeterLine(*Meter, "team"), "Idle gold of team: the purse covered its cheapest next step 40 s and "
                                               "its dearest 12 s of the waves' 90 s (waves 2 to 3).");
    EXPECT_EQ(BwBusyMeterLine(*Meter, "Nobody"), "") << "a purse never sampled has no line";
}

TEST_F(BwBusyMeterTest, SplitGoldMeasuresEachPlayerByTheirOwnTowersOrElseTheCheapestTower)
{
    State->SetGoldMode(EBwGoldMode::Split);
    ABwPlayerState* const Builder = World.AddPlayer("Builder");
    ABwPlayerState* const Empty = World.AddPlayer("Empty");
    const int64 Step = AddTower(Builder)->GetNextLevelCost(INDEX_NONE);
    AddTower(nullptr); // nobody's under split gold
    ASSERT_GT(Step, 0);
    ASSERT_NE(Step, 150) << "the fixture must tell the tower's step from the cheapest tower";

    struct FCase
    {
        int64 BuilderGold;
        int64 EmptyGold;
        double BuilderCovered;
        double EmptyCovered;
    };
    // Each purse is tried with exactly its price and then one gold short. Empty owns no tower, so
    // its price is the 150 of the one tower on offer.
    const FCase Cases[] = {
        {Step, 150, 0.5, 0.5},
        {Step - 1, 149, 0.0, 0.0},
    };
    for (const FCase& Case : Cases)
    {
        Meter->AffordCheapest.clear();
        // Makes a sample due at once; the second case would otherwise need half a second to pass.
        // The table is cleared so that its 0 isn't added to the first case's 0.5.
        Meter->NextSampleSeconds = 0.0;
        Builder->SetGold(Case.BuilderGold);
        Empty->SetGold(Case.EmptyGold);
        Frame(0.1f);
        EXPECT_DOUBLE_EQ(Seconds(Meter->AffordCheapest, "Builder"), Case.BuilderCovered) << Case.BuilderGold;
        EXPECT_DOUBLE_EQ(Seconds(Meter->AffordCheapest, "Empty"), Case.EmptyCovered) << Case.EmptyGold;
        EXPECT_FALSE(Meter->AffordCheapest.contains("Team")) << "split gold has no team purse";
    }
}

// Stands outside the fixture, whose SetUp insists on a meter.
TEST(BwBusyMeterWorldTest, AJoinerHasNoMeter)
{
    FBwBalanceLogTestWorld Joiner(NM_Client);
    EXPECT_EQ(UBwBusyMeter::Get(Joiner.Get()), nullptr);
    // Both worlds live at once and each saved the command line it found. They go in reverse order,
    // Host first, so the original command line is back at the end.
    FBwBalanceLogTestWorld Host(NM_ListenServer);
    EXPECT_NE(UBwBusyMeter::Get(Host.Get()), nullptr);
}
