/*
 * Drives the income and tally calls of the sim state by hand: each PayTowerIncome call stands for
 * one wave of one tower. AddEarner places a tower and returns its id, Tower looks up the record
 * behind that id, and the tests hold the gold returned against the record's running totals and the
 * events the board has logged. The test framework builds a new fixture for each test, so no totals
 * or events carry over.
 */
#include "Sim/State/BwSimState.h"

#include "BwSimTestBoard.h"
#include "Rules/BwGameRules.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>

namespace BwSimIncomeTestPrivate
{
class BwSimIncomeTest : public ::testing::Test
{
protected:
    // Sets the income figures even when Traits has no Income, so a payout of 0 comes from the
    // missing trait and not from a missing amount.
    int32 AddEarner(const std::initializer_list<EBwTrait> Traits, const int32 DelayWaves,
                    const FVector& Location = FVector::ZeroVector, const FBwTraining& Training = FBwTraining())
    {
        FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::None, Traits, "Test Bank");
        Spec.Stats.IncomePerWave = 25;
        Spec.Stats.IncomeDelayWaves = DelayWaves;
        Spec.Stats.CritMultiplier = 2.5f;
        return Board.State.AddTower(Spec, Location, 1, Training, 0);
    }
    FBwSimTower& Tower(const int32 TowerId) { return BwGetTestTower(Board, TowerId); }

    FBwSimTestBoard Board;
};
} // namespace BwSimIncomeTestPrivate

using namespace BwSimIncomeTestPrivate;

TEST_F(BwSimIncomeTest, IncomeStartsAfterTheDelayWhileEveryWaveIsCounted)
{
    const int32 Bank = AddEarner({EBwTrait::Income}, 2);
    ASSERT_EQ(Tower(Bank).GetStats(Board.Rules.Get()).IncomePerWave, 25);

    // With a delay of 2, wave 1 pays 0 and waves 2 and 3 pay 25 each, which gives 3 waves stood
    // but 50 gold paid.
    EXPECT_EQ(Board.State.PayTowerIncome(Bank), 0);
    EXPECT_EQ(Tower(Bank).WavesStood, 1);
    EXPECT_EQ(Board.State.PayTowerIncome(Bank), 25);
    EXPECT_EQ(Board.State.PayTowerIncome(Bank), 25);
    EXPECT_EQ(Tower(Bank).WavesStood, 3);
    EXPECT_EQ(Tower(Bank).IncomePaid, 50);
    EXPECT_EQ(Board.Events.Count(FString::Printf("OnTowerIncome %d 25", Bank)), 2);
}

TEST_F(BwSimIncomeTest, TowersThatPayNothing)
{
    const int32 Shooter = AddEarner({EBwTrait::Splash}, 0);
    EXPECT_EQ(Board.State.PayTowerIncome(Shooter), 0);
    EXPECT_EQ(Tower(Shooter).WavesStood, 1) << "a tower without Income still stands its waves";

    FBwTowerSpec Empty;
    const int32 Blank = Board.State.AddTower(Empty, FVector::ZeroVector, 1, FBwTraining(), 0);
    EXPECT_EQ(Board.State.PayTowerIncome(Blank), 0);
    EXPECT_EQ(Tower(Blank).WavesStood, 0) << "a spec without traits stands no waves";
    // An id that belongs to no tower pays 0.
    EXPECT_EQ(Board.State.PayTowerIncome(999), 0);

    FBwTraining Racket;
    Racket.AttackModifiers = {EBwAttackModifier::ProtectionRacket};
    const int32 Racketeer = AddEarner({EBwTrait::Income}, 0, FVector::ZeroVector, Racket);
    // Makes sure the modifier is in force on this tower, since the payout of 0 below is meant to
    // come from it alone.
    ASSERT_TRUE(
        Tower(Racketeer).Training.HasAttackModifier(Tower(Racketeer).Spec, EBwAttackModifier::ProtectionRacket));
    EXPECT_EQ(Board.State.PayTowerIncome(Racketeer), 0) << "the racket lives off kills, not waves";
    Board.State.Rules = nullptr;
    EXPECT_EQ(Board.State.PayTowerIncome(Racketeer), 25) << "without rules the modifier does nothing";
    // The one event is the payout of 25 just above; the four calls that returned 0 logged none.
    EXPECT_EQ(Board.Events.Count("OnTowerIncome"), 1);
}

TEST_F(BwSimIncomeTest, ACritIncomeRollsFromThePlaceAndTheWave)
{
    // The rolls of a tower at the origin for waves 1..8: 0.808 0.576 0.221 0.130 0.040 0.545 0.219 0.746; with
    // Crit at full strength and the default IncomeChance of 0.25, waves 3, 4, 5 and 7 are crits.
    ASSERT_FLOAT_EQ(Board.Rules->CritVariants.IncomeChance, 0.25f);
    const int32 Bank = AddEarner({EBwTrait::Income, EBwTrait::Crit}, 0);
    ASSERT_FLOAT_EQ(Tower(Bank).Spec.GetTraitStrength(EBwTrait::Crit, Board.Rules.Get()), 1.0f);
    // A crit pays 25 * 2.5 = 62.5, rounded to 63.
    const int64 Expected[] = {25, 25, 63, 63, 63, 25, 63, 25};
    int64 Paid = 0;
    for (int32 Wave = 0; Wave < 8; ++Wave)
    {
        const int64 Gold = Board.State.PayTowerIncome(Bank);
        EXPECT_EQ(Gold, Expected[Wave]) << "wave " << Wave + 1;
        Paid += Gold;
    }
    // Four plain waves and four crits: 4 * 25 + 4 * 63 = 352.
    EXPECT_EQ(Tower(Bank).IncomePaid, Paid);
    EXPECT_EQ(Board.Events.Count(FString::Printf("OnTowerIncome %d 63 crit", Bank)), 4);

    // Another place rolls otherwise: (-350, 75.5, 10) rolls 0.152 at wave 1.
    const int32 Elsewhere = AddEarner({EBwTrait::Income, EBwTrait::Crit}, 0, FVector(-350.0, 75.5, 10.0));
    // 0.152 is below the chance of 0.25, so wave 1 is a crit here, while at the origin it rolls
    // 0.808 and pays 25.
    EXPECT_EQ(Board.State.PayTowerIncome(Elsewhere), 63);
}

TEST_F(BwSimIncomeTest, IncomePaidStopsAtTheLimit)
{
    const int32 Bank = AddEarner({EBwTrait::Income}, 0);
    // Only 5 short of the limit, so adding 25 would overflow. The total stops at the limit, yet
    // the wave still returns its full 25.
    Tower(Bank).IncomePaid = std::numeric_limits<int64>::max() - 5;
    EXPECT_EQ(Board.State.PayTowerIncome(Bank), 25);
    EXPECT_EQ(Tower(Bank).IncomePaid, std::numeric_limits<int64>::max());
}

TEST_F(BwSimIncomeTest, TalliesTakenOverCountOnlyWhatIsPositiveAndSaturate)
{
    const int32 Heir = AddEarner({EBwTrait::Splash}, 0);
    FBwSimTower& Record = Tower(Heir);
    Record.Slows = 3;
    Record.Freezes = 4;
    Record.Kills = std::numeric_limits<int64>::max() - 1;

    // The -10 leaves the slows at 3, the 6 raises the freezes from 4 to 10, and the 5 kills stop
    // at the limit, which was 1 away.
    Board.State.AddTowerTallies(Heir, -10, 6, 5);
    EXPECT_EQ(Record.Slows, 3);
    EXPECT_EQ(Record.Freezes, 10);
    EXPECT_EQ(Record.Kills, std::numeric_limits<int64>::max());
    Board.State.AddTowerTallies(999, 1, 1, 1);
}

TEST_F(BwSimIncomeTest, DamageByKindGrowsWithZerosAndIgnoresNothingDealt)
{
    const int32 Heir = AddEarner({EBwTrait::Splash}, 0);
    FBwSimTower& Record = Tower(Heir);
    // Starts from an empty array so that the growth to the needed slot shows.
    Record.DamageByKind.clear();

    Board.State.AddTowerDamageByKind(Heir, 3, 12.5f);
    EXPECT_EQ(Record.DamageByKind, (TArray<float>{0.0f, 0.0f, 0.0f, 12.5f}));
    Board.State.AddTowerDamageByKind(Heir, 3, 2.5f);
    // Neither call may touch the array: kind 6 would stretch it to seven slots, and kind 1 would
    // turn its 0 into -4.
    Board.State.AddTowerDamageByKind(Heir, 6, 0.0f);
    Board.State.AddTowerDamageByKind(Heir, 1, -4.0f);
    EXPECT_EQ(Record.DamageByKind, (TArray<float>{0.0f, 0.0f, 0.0f, 15.0f}));
    Board.State.AddTowerDamageByKind(999, 1, 4.0f);
}
