/*
 * Checks the arithmetic of the lag ledger and how recorded costs are handed over. Some tests fill
 * FBwLagLedger values by hand, while BwLagLedger::Record and FBwCostSample write to totals that
 * outlast the call and are emptied by the take functions. Those totals and the sampling switch are
 * shared between tests, so a test that records also takes what it recorded, and one that flips the
 * switch puts the old setting back.
 */
#include "FrameProfile/BwFrameProfile.h"

#include "UObject/ObjectGlobals.h"

#include <gtest/gtest.h>

#include <string>

TEST(BwLagLedger, DifferencesTakeEverySlot)
{
    FBwLagLedger Earlier;
    FBwLagLedger Later;
    Earlier.PhaseSeconds[3] = 1.5;
    Later.PhaseSeconds[3] = 2.0;
    // Slots left unset in Earlier count as zero, so this 7 must come through the subtraction
    // unchanged.
    Later.PhaseSamples[35] = 7;
    Later.RoleSeconds[13] = 0.25;
    Earlier.RoleSamples[0] = 2;
    Later.RoleSamples[0] = 5;
    Later.Counters[12] = 9;
    const FBwLagLedger Growth = Later.Since(Earlier);
    EXPECT_DOUBLE_EQ(Growth.PhaseSeconds[3], 0.5);
    EXPECT_EQ(Growth.PhaseSamples[35], 7);
    EXPECT_DOUBLE_EQ(Growth.RoleSeconds[13], 0.25);
    EXPECT_EQ(Growth.RoleSamples[0], 3);
    EXPECT_EQ(Growth.Counters[12], 9);

    // A ledger less itself is exactly zero, so the seconds can be compared without a tolerance.
    const FBwLagLedger Nothing = Later.Since(Later);
    for (int32 Slot = 0; Slot < BwFramePhaseCount; ++Slot)
    {
        EXPECT_EQ(Nothing.PhaseSeconds[Slot], 0.0);
        EXPECT_EQ(Nothing.PhaseSamples[Slot], 0);
    }
    for (int32 Slot = 0; Slot < BwFrameRoleCount; ++Slot)
    {
        EXPECT_EQ(Nothing.RoleSeconds[Slot], 0.0);
        EXPECT_EQ(Nothing.RoleSamples[Slot], 0);
    }
    for (int32 Slot = 0; Slot < BwFrameCounterCount; ++Slot)
    {
        EXPECT_EQ(Nothing.Counters[Slot], 0);
    }
}

TEST(BwLagLedger, SlotsHaveTheirNames)
{
    // 35 is the last phase with a name. 36 is the first past it and 255 the largest uint8, and
    // both must give "unknown".
    const std::pair<uint8, const char*> Phases[] = {
        {0, "nav"},           {9, "aiThink"},  {15, "waveTick"}, {24, "playOut"},
        {35, "deepLogWrite"}, {36, "unknown"}, {255, "unknown"},
    };
    for (const auto& [Phase, Name] : Phases)
    {
        // The cast prints a number on failure, as a uint8 would be streamed as a character.
        EXPECT_EQ(std::string(BwLagPhaseName(Phase)), Name) << static_cast<int>(Phase);
    }
    const std::pair<uint8, const char*> Counters[] = {
        {0, "novas"}, {4, "enemySteps"}, {8, "shots"}, {12, "buffMisses"}, {13, "unknown"},
    };
    for (const auto& [Counter, Name] : Counters)
    {
        EXPECT_EQ(std::string(BwLagCounterName(Counter)), Name) << static_cast<int>(Counter);
    }
}

TEST(BwLagLedger, MeasuringCostsTwoClockReadsAScopeAndOneLedgerUpdateASample)
{
    FBwLagLedger Growth;
    Growth.PhaseSamples[0] = 6;
    Growth.PhaseSamples[20] = 4;
    Growth.RoleSamples[2] = 5;
    FBwClockCost Cost;
    Cost.ClockNs = 20.0;
    Cost.LedgerNs = 30.0;
    // Added to the 6 + 4 phase samples and 5 role samples, these make the 20 scopes.
    Cost.UncountedScopes = 5;
    Cost.SampleUpdates = 100;
    // (100 x 30 + 20 scopes x 2 x 20) ns.
    EXPECT_NEAR(Growth.ScopeCost(Cost), 3.8e-6, 1e-15);

    const FBwClockCost First = BwMeasureClockCost();
    EXPECT_GT(First.ClockNs, 0.0);
    EXPECT_GT(First.LedgerNs, 0.0);
    // Counts as an update only while sampling is on, hence the 1 or 0 expected from the second
    // reading.
    BwLagLedger::Record(4, "Ann", 0.5);
    const FBwClockCost Second = BwMeasureClockCost();
    // Measured once per process; the counters start again at every reading.
    EXPECT_EQ(Second.ClockNs, First.ClockNs);
    EXPECT_EQ(Second.LedgerNs, First.LedgerNs);
    EXPECT_EQ(Second.SampleUpdates, BwIsCostSampling() ? 1 : 0);
    EXPECT_EQ(BwMeasureClockCost().SampleUpdates, 0);
    // Takes away the cost just recorded for AI 4, so that it doesn't turn up in a later test.
    std::unordered_map<int32, FBwAICost> Dropped;
    BwTakeAICosts(Dropped);
}

TEST(BwLagLedger, TakingHandsTheCostsOverAndLeavesNone)
{
    const bool bWasSampling = BwIsCostSampling();
    BwSetCostSampling(true);
    std::unordered_map<int32, FBwAICost> AIs;
    // Empties what earlier tests may have recorded, or the counts below would be off.
    BwTakeAICosts(AIs);
    BwLagLedger::Record(2, "Ann", 0.25);
    BwLagLedger::Record(2, "Ann the Second", 0.5);
    BwLagLedger::Record(7, "Bob", 1.0);
    // A stale entry that the take must remove: the two left are 2 and 7.
    AIs[99] = FBwAICost();
    BwTakeAICosts(AIs);
    ASSERT_EQ(AIs.size(), 2u);
    // Records under one id are merged: the latest name stays, the seconds add up to 0.25 + 0.5 =
    // 0.75, and the thinks to 2.
    EXPECT_EQ(AIs[2].Name, "Ann the Second");
    EXPECT_DOUBLE_EQ(AIs[2].ThinkSeconds, 0.75);
    EXPECT_EQ(AIs[2].Thinks, 2);
    BwTakeAICosts(AIs);
    EXPECT_TRUE(AIs.empty());

    {
        // The inner block ends the sample's life before the costs are taken.
        const FBwCostSample Sample(41, 3, EBwCostWeightClass::Step, true);
    }
    std::unordered_map<int32, FBwTowerCost> Towers;
    BwTakeTowerCosts(Towers);
    EXPECT_EQ(Towers.count(41), 1u);
    BwTakeTowerCosts(Towers);
    EXPECT_TRUE(Towers.empty());

    BwSetCostSampling(false);
    // With sampling off this must leave no entry behind.
    BwLagLedger::Record(3, "Off", 1.0);
    BwTakeAICosts(AIs);
    EXPECT_TRUE(AIs.empty());
    BwSetCostSampling(bWasSampling);
}
