/*
 * Pins how slows, chills, burns, poison, bleeds and tower sunders are put on an enemy, merged with
 * what it already suffers, and ended. A typical test spawns an enemy, calls the state's Apply
 * functions and reads the enemy's record. Several set SimTime by hand, which moves the clock
 * without running a step, so an expected end is that time plus the duration given. Burst damage is
 * read from the board's event log, which has to be cleared before the call whose reports are
 * counted. Rules and the status curve belong to the board under test, so a test changes them there
 * before applying anything.
 */
#include "Sim/Statuses/BwSimStatuses.h"
#include "Sim/Enemies/BwSimEnemies.h"
#include "Sim/Hits/BwSimHits.h"
#include "Sim/State/BwSimState.h"

#include "BwSimDamageFixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <vector>

using namespace BwSimDamageFixturePrivate;
using BwSimStatusesTest = BwSimDamageFixture;

// The slow's number is the speed that remains, so a lower multiplier is the stronger slow.
TEST_F(BwSimStatusesTest, SlowsOfEqualStrengthExtendAndWeakerOnesChangeNothing)
{
    const int32 EnemyId = Spawn(Stats());
    FBwSimState& State = Board.State;
    const FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);

    State.ApplySlow(EnemyId, 0.5f, 2.0f, true);
    EXPECT_TRUE(Enemy.bSlowed);
    EXPECT_FLOAT_EQ(Enemy.SlowMultiplier, 0.5f);
    EXPECT_EQ(Enemy.SlowEndTime, 2.0);

    // The same strength a second later moves the end to 1 + 2 = 3.
    State.SimTime = 1.0;
    State.ApplySlow(EnemyId, 0.5f, 2.0f, true);
    EXPECT_EQ(Enemy.SlowEndTime, 3.0);

    // This slow would last until 11, but as it is weaker than the running 0.5 it may not lend even
    // its longer end.
    State.ApplySlow(EnemyId, 0.8f, 10.0f, true);
    EXPECT_FLOAT_EQ(Enemy.SlowMultiplier, 0.5f);
    EXPECT_EQ(Enemy.SlowEndTime, 3.0);

    // A stronger slow takes over the multiplier but never shortens the time: its own end would be
    // 1.5, and the later 3.0 stays.
    State.ApplySlow(EnemyId, 0.3f, 0.5f, true);
    EXPECT_FLOAT_EQ(Enemy.SlowMultiplier, 0.3f);
    EXPECT_EQ(Enemy.SlowEndTime, 3.0);
    EXPECT_FLOAT_EQ(Enemy.GetSpeedFactor(), 0.3f);

    // A slow never takes more than 90 %, and the enemy's resistance shrinks it.
    const int32 Resistant = Spawn(
        [this]
        {
            FBwEnemyStats S = Stats();
            S.SlowResistance = 0.5f;
            return S;
        }());
    // A multiplier of 0 asks for a full stop: the cap makes it a slow of 0.9, and the resistance
    // of 0.5 halves that to 0.45, which leaves 0.55 of the speed. Capping after the resistance
    // would leave 0.5 instead.
    State.ApplySlow(Resistant, 0.0f, 1.0f, true);
    EXPECT_FLOAT_EQ(Board.GetEnemy(Resistant).SlowMultiplier, 1.0f - 0.5f * 0.9f);
}

TEST_F(BwSimStatusesTest, TheSpeedFactorTakesTheStrongestSlowAndNeverGoesBelowATenth)
{
    const int32 EnemyId = Spawn(Stats());
    FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
    EXPECT_FLOAT_EQ(Enemy.GetSpeedFactor(), 1.0f);
    // Timed slows hold the share of speed taken away, unlike SlowMultiplier. Both entries are
    // kept, but only the stronger counts: 1 − 0.3 = 0.7, where a sum would give 0.5.
    Board.State.AddTimedSlow(EnemyId, 0.3f, 2.0f, true);
    Board.State.AddTimedSlow(EnemyId, 0.2f, 2.0f, true);
    EXPECT_EQ(Enemy.TimedSlows.size(), 2u);
    EXPECT_FLOAT_EQ(Enemy.GetSpeedFactor(), 0.7f);
    // The chill's 0.4 is lower than the 0.7 left by the timed slows and replaces it; multiplying
    // the two would give 0.28.
    Enemy.bChilled = true;
    Enemy.ChillMultiplier = 0.4f;
    EXPECT_FLOAT_EQ(Enemy.GetSpeedFactor(), 0.4f);
    // Pushed straight into the list to get past whatever AddTimedSlow does to an amount. It would
    // leave a hundredth of the speed, so the floor of a tenth has to hold in GetSpeedFactor
    // itself.
    Enemy.TimedSlows.push_back({0.99f, 10.0});
    EXPECT_FLOAT_EQ(Enemy.GetSpeedFactor(), 0.10000002f);
}

TEST_F(BwSimStatusesTest, ANovaChillRestsAsLongAsItLastedAndStretchesOnlyToItsOwnLength)
{
    const int32 EnemyId = Spawn(Stats());
    FBwSimState& State = Board.State;
    const FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);

    State.SimTime = 8.0;
    State.ApplyNovaChill(EnemyId, 2.0f);
    EXPECT_TRUE(Enemy.bChilled);
    EXPECT_EQ(Enemy.ChillEndTime, 10.0);
    EXPECT_FLOAT_EQ(Enemy.ChillMultiplier, 1.0f - Board.Rules->NovaChillStrength);

    // The length is counted from the chill's start at 8, not from now: 8 + 3 = 11, where a fresh
    // chill would run to 12.
    State.SimTime = 9.0;
    State.ApplyNovaChill(EnemyId, 3.0f);
    EXPECT_EQ(Enemy.ChillEndTime, 11.0);

    // Put back by hand to a chill that ran from 8 to 10. It lasted 2 seconds, so the rest takes 2
    // more, and novas are refused from 10 up to, but not including, 12.
    Board.GetEnemy(EnemyId).ChillEndTime = 10.0;
    for (const double Refused : {10.0, 11.0, 11.99})
    {
        State.SimTime = Refused;
        State.ApplyNovaChill(EnemyId, 2.0f);
        // The start time tells a refusal from a new chill, since a nova that took hold would move
        // it to the current time.
        EXPECT_EQ(Enemy.ChillStartTime, 8.0) << Refused;
    }
    // The first moment after the rest: the chill starts afresh and ends at 12 + 2 = 14.
    State.SimTime = 12.0;
    State.ApplyNovaChill(EnemyId, 2.0f);
    EXPECT_EQ(Enemy.ChillStartTime, 12.0);
    EXPECT_EQ(Enemy.ChillEndTime, 14.0);
}

// Whatever puts a slow on, ends it, cures it or is refused, an enemy that is not slowed keeps a multiplier of
// exactly 1, which the speed factor reads without asking bSlowed; a nova that finds the enemy resting writes the
// chill's multiplier without a chill, and the factor takes no part of it. Checked after every write.
TEST(BwSimSlowMultiplier, IsExactlyOneWheneverTheEnemyIsNotSlowed)
{
    // The writes below are lambdas without captures, so that they convert to plain function
    // pointers; the board and these ids are all they can reach.
    struct FIds
    {
        int32 Tower = 0;
        int32 Target = 0;
        int32 Giver = 0;
    };
    using FWrite = void (*)(FBwSimTestBoard&, const FIds&);
    const FWrite SlowTarget = [](FBwSimTestBoard& B, const FIds& Ids)
    { B.State.ApplySlow(Ids.Target, 0.3f, 0.25f, true); };
    // Weaker than SlowTarget's 0.3, so it takes hold only if nothing of the ended slow is left to
    // compare against.
    const FWrite WeakerSlow = [](FBwSimTestBoard& B, const FIds& Ids)
    { B.State.ApplySlow(Ids.Target, 0.8f, 0.25f, true); };
    // Lasts 10 seconds, so that in the cure's case it is the cure that ends it and not the clock.
    const FWrite LongSlow = [](FBwSimTestBoard& B, const FIds& Ids)
    { B.State.ApplySlow(Ids.Target, 0.5f, 10.0f, true); };
    const FWrite SlowGiver = [](FBwSimTestBoard& B, const FIds& Ids)
    { B.State.ApplySlow(Ids.Giver, 0.4f, 0.25f, true); };
    // 30 steps make half a second, well past the quarter second of the short slows.
    const FWrite HalfSecond = [](FBwSimTestBoard& B, const FIds&) { B.Step(30); };
    const FWrite Share = [](FBwSimTestBoard& B, const FIds& Ids)
    { ShareStatuses(B.State, BwGetTestTower(B, Ids.Tower), Ids.Giver, Ids.Target); };
    const FWrite Carry = [](FBwSimTestBoard& B, const FIds& Ids)
    { B.State.CarryStatuses(BwGetTestTower(B, Ids.Tower), Ids.Giver, Ids.Target); };
    const FWrite Cure = [](FBwSimTestBoard& B, const FIds& Ids)
    {
        FBwEnemyStats Curer = BwMakeTestEnemyStats(1000.0f, 0.0f);
        Curer.Cure.bCures = true;
        Curer.Cure.Radius = 450.0f;
        Curer.Cure.Cooldown = 5.0f;
        Curer.Cure.MaxCured = 3;
        // The curer stands 100 units from the target, inside its radius of 450, while the giver at
        // 5000 is out of reach.
        const int32 CurerId = BwSpawnTestEnemyAt(B, FVector(1100.0, 0.0, 0.0), Curer);
        // An ASSERT in a lambda leaves only that lambda; the case's later writes and checks still
        // run.
        ASSERT_TRUE(CureAllies(B.State, B.GetEnemy(CurerId)));
        ASSERT_FALSE(B.GetEnemy(Ids.Target).bSlowed);
    };
    const FWrite Hold = [](FBwSimTestBoard& B, const FIds& Ids) { B.GetEnemy(Ids.Target).bHeld = true; };
    const FWrite Nova = [](FBwSimTestBoard& B, const FIds& Ids) { B.State.ApplyNovaChill(Ids.Target, 0.25f); };
    // The nova's chill runs to 0.25 s and its rest to 0.5 s. 20 steps reach a third of a second,
    // between the two, so the next nova finds the enemy resting.
    const FWrite ThirdOfASecond = [](FBwSimTestBoard& B, const FIds&) { B.Step(20); };
    const FWrite NovaWhileResting = [](FBwSimTestBoard& B, const FIds& Ids)
    {
        B.State.ApplyNovaChill(Ids.Target, 0.25f);
        const FBwSimEnemy& Target = B.GetEnemy(Ids.Target);
        // Shows that the case really reaches the state it is meant for: no chill is running, yet
        // the chill's multiplier is below 1.
        ASSERT_FALSE(Target.bChilled);
        ASSERT_LT(Target.ChillMultiplier, 1.0f);
    };
    const struct
    {
        const char* Name;
        std::vector<FWrite> Writes;
        bool bSlowed;
        float Multiplier;
    } Cases[] = {
        {"spawned", {}, false, 1.0f},
        {"slowed, then its end", {SlowTarget, HalfSecond}, false, 1.0f},
        {"a weaker slow after one ended", {SlowTarget, HalfSecond, WeakerSlow}, true, 0.8f},
        {"a running slow cured", {LongSlow, Cure}, false, 1.0f},
        {"a slow shared by a link, then its end", {SlowGiver, Share, HalfSecond}, false, 1.0f},
        {"a slow carried on by a chain, then its end", {SlowGiver, Carry, HalfSecond}, false, 1.0f},
        {"a slow refused while held", {Hold, SlowTarget}, false, 1.0f},
        {"a nova on a resting enemy", {Nova, ThirdOfASecond, NovaWhileResting}, false, 1.0f},
    };
    // Compares bits because EXPECT_FLOAT_EQ would let a value a few float steps away from 1 pass,
    // and the rule is exactly 1.
    const auto ExpectOneUnlessSlowed = [](const FBwSimEnemy& Enemy)
    {
        if (!Enemy.bSlowed)
        {
            EXPECT_EQ(std::bit_cast<uint32>(Enemy.SlowMultiplier), std::bit_cast<uint32>(1.0f)) << Enemy.Id;
        }
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // A new board for each case starts the clock again and leaves no slow, rest or curer
        // behind from the case before.
        FBwSimTestBoard Board;
        FIds Ids;
        Ids.Tower =
            Board.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Chain}), FVector::ZeroVector);
        Ids.Target = BwSpawnTestEnemyAt(Board, FVector(1000.0, 0.0, 0.0), BwMakeTestEnemyStats(1000.0f, 0.0f));
        Ids.Giver = BwSpawnTestEnemyAt(Board, FVector(5000.0, 0.0, 0.0), BwMakeTestEnemyStats(1000.0f, 0.0f));
        // Both enemies are checked after each write, so a wrong multiplier is caught even when a
        // later write would cover it up.
        for (const FWrite Write : Case.Writes)
        {
            Write(Board, Ids);
            ExpectOneUnlessSlowed(Board.GetEnemy(Ids.Target));
            ExpectOneUnlessSlowed(Board.GetEnemy(Ids.Giver));
        }
        const FBwSimEnemy& Target = Board.GetEnemy(Ids.Target);
        EXPECT_EQ(Target.bSlowed, Case.bSlowed);
        EXPECT_FLOAT_EQ(Target.SlowMultiplier, Case.Multiplier);
        // The factor must be 1 only when no other kind of slow runs. The resting nova's case comes
        // through here as well, which shows that a leftover chill multiplier is ignored while
        // bChilled is false.
        if (!Target.bSlowed && !Target.bChilled && Target.TimedSlows.empty())
        {
            EXPECT_EQ(std::bit_cast<uint32>(Target.GetUnflooredSpeedFactor()), std::bit_cast<uint32>(1.0f));
        }
    }
}

TEST_F(BwSimStatusesTest, AFullBurnCombustsItsOverflowAtOnce)
{
    Board.Rules->bBurnPoisonCombust = true;
    const int32 EnemyId = Spawn(Stats(1000.0f));
    const int32 TowerId = AddTower({EBwTrait::Burn});
    FBwSimState& State = Board.State;
    // Fills the burn to its cap of 5. The last four arguments are the tower, the stacks added,
    // whether overflow may combust, and whether the burn is raw.
    State.ApplyBurn(EnemyId, 10.0f, 3.0f, 5, 0.0f, TowerId, 5, true, false);
    EXPECT_EQ(Board.GetEnemy(EnemyId).Burn.Stacks, 5);
    // Drops what filling the burn may have reported, so that the one report expected below belongs
    // to the overflow.
    Board.Events.Clear();

    State.ApplyBurn(EnemyId, 10.0f, 3.0f, 5, 0.0f, TowerId, 2, true, false);

    // Both added stacks find the burn full: 2 stacks × 10 per second × 3 s × 0.2 = 12 damage at
    // once, and the burn stays at 5.
    const float Burst = 2.0f * 10.0f * 3.0f * 1.0f * 0.2f;
    const auto Reports = BwDamageReports(Board, EnemyId);
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_FLOAT_EQ(Reports[0].first, Burst);
    EXPECT_EQ(Reports[0].second, 3);
    EXPECT_EQ(Board.GetEnemy(EnemyId).Burn.Stacks, 5);

    // Without combustion, or when the overflow may not combust, nothing bursts.
    Board.Events.Clear();
    // Combustion needs both consents. Here the rule is on but the call forbids it; the second call
    // allows it with the rule off. Each overflows by 2 and must stay silent.
    State.ApplyBurn(EnemyId, 10.0f, 3.0f, 5, 0.0f, TowerId, 2, false, false);
    Board.Rules->bBurnPoisonCombust = false;
    State.ApplyBurn(EnemyId, 10.0f, 3.0f, 5, 0.0f, TowerId, 2, true, false);
    EXPECT_EQ(Board.Events.Count("OnEnemyDamaged"), 0);
}

TEST_F(BwSimStatusesTest, EachStateSoftensStatusesWithItsOwnCurve)
{
    // 2 stacks of 1.5 amplify by 3: 1 + 3 in full with a knee of 3 or more, 1 + 2 × √3 − 1 = 3.4641016 past the
    // knee of 1.
    FBwSimTestBoard Other;
    // Both boards live side by side with different knees, so a curve shared between states would
    // give at least one of them the wrong answer.
    Board.State.Settings.StatusCurve = FBwStatusCurve{4.0f, 0.5f};
    Other.State.Settings.StatusCurve = FBwStatusCurve{1.0f, 0.5f};
    for (FBwSimTestBoard* const Each : {&Board, &Other})
    {
        FBwSimEnemy& Enemy = Each->GetEnemy(Each->SpawnEnemy());
        Enemy.Poison.Stacks = 2;
        Enemy.Poison.AmpPerStack = 1.5f;
    }
    // Id 1 is the first enemy spawned on either board. The dose of 3 lies below this knee of 4 and
    // passes unsoftened.
    EXPECT_FLOAT_EQ(Board.GetEnemy(1).GetPoisonAmp(Board.State.Settings.StatusCurve), 4.0f);
    EXPECT_NEAR(Other.GetEnemy(1).GetPoisonAmp(Other.State.Settings.StatusCurve), 3.4641016f, 1e-5f);
}

TEST_F(BwSimStatusesTest, ABurnKeepsTheStrongestRateAndIsAmplifiedByPoisonAndSealedByGoo)
{
    const int32 EnemyId = Spawn(Stats(1000.0f));
    FBwSimState& State = Board.State;
    const FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
    State.ApplyBurn(EnemyId, 10.0f, 3.0f, 3, 0.1f, 0, 1, false, true);
    // Weaker in rate and in amplification, so the 10 and the 0.1 stay, but it still adds its stack
    // and, unlike a slow, may bring the end forward from 3.0 to 1.0.
    State.ApplyBurn(EnemyId, 4.0f, 1.0f, 3, 0.0f, 0, 1, false, true);
    EXPECT_FLOAT_EQ(Enemy.Burn.DamagePerSecond, 10.0f);
    EXPECT_FLOAT_EQ(Enemy.Burn.AmpPerStack, 0.1f);
    EXPECT_EQ(Enemy.Burn.Stacks, 2);
    // A new burn replaces the end time.
    EXPECT_EQ(Enemy.Burn.EndTime, 1.0);

    // Poison amplifies (2 stacks of 1.5 through the status curve: 1 + 2 × √3 − 1 = 3.4641016), goo seals it in
    // longer (by its seal share of 0.5).
    Board.GetEnemy(EnemyId).Poison.Stacks = 2;
    // Written by hand rather than through ApplyPoison, so the stacks and the amplification are
    // exactly the ones in the sum above.
    Board.GetEnemy(EnemyId).Poison.AmpPerStack = 1.5f;
    EXPECT_NEAR(Enemy.GetPoisonAmp(State.Settings.StatusCurve), 3.4641016f, 1e-5f);
    State.ApplyGoo(EnemyId, 5.0f);
    // Not a raw burn, so the poison and the goo take part. The amplified rate of 10 × 3.4641016
    // beats the running 10 and replaces it.
    State.ApplyBurn(EnemyId, 10.0f, 2.0f, 3, 0.0f, 0, 1, false, false);
    EXPECT_NEAR(Enemy.Burn.DamagePerSecond, 34.641016f, 1e-4f);
    // 3.4641016 × 2 s × 1.5.
    EXPECT_NEAR(Enemy.Burn.EndTime, 10.392305, 1e-4);
}

TEST_F(BwSimStatusesTest, PoisonStacksUpToItsMaximumAndCombustsWhenFull)
{
    Board.Rules->bBurnPoisonCombust = true;
    const int32 EnemyId = Spawn(Stats(1000.0f));
    FBwSimState& State = Board.State;
    const FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
    State.SimTime = 2.0;
    State.ApplyPoison(EnemyId, 5.0f, 4.0f, 3, 0.2f, 0, 2);
    EXPECT_EQ(Enemy.Poison.Stacks, 2);
    EXPECT_EQ(Enemy.PoisonStartTime, 2.0);
    EXPECT_EQ(Enemy.Poison.EndTime, 6.0);
    // 2 + 2 passes the cap of 3 by one, yet nothing bursts: the poison was not full when this dose
    // arrived. The dose only fills it.
    State.ApplyPoison(EnemyId, 5.0f, 4.0f, 3, 0.2f, 0, 2);
    EXPECT_EQ(Enemy.Poison.Stacks, 3);
    EXPECT_EQ(Board.Events.Count("OnEnemyDamaged"), 0);

    // The poison is full before this dose, so its single stack bursts: 5 per second × 4 s × 0.2 =
    // 4 damage.
    State.ApplyPoison(EnemyId, 5.0f, 4.0f, 3, 0.2f, 0, 1);
    const auto Reports = BwDamageReports(Board, EnemyId);
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_FLOAT_EQ(Reports[0].first, 5.0f * 4.0f * 0.2f);
    EXPECT_EQ(Reports[0].second, 4);
}

TEST_F(BwSimStatusesTest, TamedScalingCapsStacksAndKeepsTheWholeBurn)
{
    Board.Rules->Tamed.bOn = true;
    Board.Rules->Tamed.StatusStackCap = 4;
    const int32 EnemyId = Spawn(Stats(1000.0f));
    // Eight stacks are asked for and the cap keeps 4, so the rate is doubled to make up for it: 4
    // × 20 burns as much per second as 8 × 10.
    Board.State.ApplyBurn(EnemyId, 10.0f, 3.0f, 8, 0.0f, 0, 8, false, false);
    EXPECT_EQ(Board.GetEnemy(EnemyId).Burn.Stacks, 4);
    EXPECT_FLOAT_EQ(Board.GetEnemy(EnemyId).Burn.DamagePerSecond, 20.0f);

    // A raw burn is not capped.
    const int32 RawId = Spawn(Stats(1000.0f));
    // The cap of 4 is still in force here; the last argument alone lets this burn keep all 8
    // stacks.
    Board.State.ApplyBurn(RawId, 10.0f, 3.0f, 8, 0.0f, 0, 8, false, true);
    EXPECT_EQ(Board.GetEnemy(RawId).Burn.Stacks, 8);
}

TEST_F(BwSimStatusesTest, BleedingTakesAShareOfHealthPerMetreWorseWithArmourAndSlowerForBosses)
{
    struct FCase
    {
        const char* Name;
        bool bBoss;
        float Armor;
        float Expected;
    };
    // 100 units at 0.01 per unit and 0.1 per metre: a tenth of the health; armour 20 with half 20 adds 1 × 2 / 2.
    const FCase Cases[] = {
        {"plain", false, 0.0f, 100.0f}, {"boss", true, 0.0f, 25.0f}, {"armoured", false, 20.0f, 200.0f}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FBwEnemyStats EnemyStats = Stats(1000.0f);
        EnemyStats.bBoss = Case.bBoss;
        EnemyStats.Armor = Case.Armor;
        const int32 EnemyId = Spawn(EnemyStats);
        Board.State.ApplyBleed(EnemyId, 0.1f, 5.0f, 0);

        // The distance is handed in directly, so no step has to move the enemy. The 100 units are
        // one metre and cost a plain enemy 1000 × 0.1 = 100 health; a boss loses a quarter of
        // that, and the armour doubles it.
        BleedOnWalk(Board.State, Board.GetEnemy(EnemyId), 100.0f);

        EXPECT_NEAR(Board.GetEnemy(EnemyId).Health, 1000.0f - Case.Expected, 1e-2f);
    }
}

TEST_F(BwSimStatusesTest, ABodySegmentBleedsByItsHeadsSpeed)
{
    const int32 Head = Board.SpawnEnemy(BwMakeTestEnemyStats(1000.0f, 300.0f), 1000.0f);
    // The segment's own speed is 0, so any health it loses can only come from the head's walk.
    const int32 Segment = Board.SpawnEnemy(BwMakeTestEnemyStats(1000.0f, 0.0f), 900.0f);
    // The link is made in both directions, with the head listing its segment and the segment
    // naming its head, and both are marked as segmented.
    Board.GetEnemy(Head).SegmentIds.push_back(Segment);
    Board.GetEnemy(Head).bSegmented = true;
    Board.GetEnemy(Segment).HeadId = Head;
    Board.GetEnemy(Segment).bSegmented = true;
    Board.State.ApplyBleed(Segment, 0.1f, 5.0f, 0);

    Board.Step(1);

    // At 60 steps a second the head walks 5 units, or 0.05 metres, in one step. That costs 0.05 ×
    // 0.1 = 0.005 of the health, 5 out of 1000.
    const float Walked = 300.0f * FBwSimTestBoard::StepSeconds;
    EXPECT_NEAR(Board.GetEnemy(Segment).Health, 1000.0f * (1.0f - Walked * 0.01f * 0.1f), 1e-2f);
}

TEST_F(BwSimStatusesTest, AStrongerBleedTakesOverAndAWeakerOneChangesNothing)
{
    const int32 EnemyId = Spawn(Stats());
    const FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
    Board.State.ApplyBleed(EnemyId, 0.02f, 2.0f, 7);
    // Weaker but much longer: neither its end at 9 nor its tower may replace what is there.
    Board.State.ApplyBleed(EnemyId, 0.01f, 9.0f, 8);
    EXPECT_FLOAT_EQ(Enemy.BleedPerMetre, 0.02f);
    EXPECT_EQ(Enemy.BleedEndTime, 2.0);
    EXPECT_EQ(Enemy.BleedTowerId, 7);
    // Equal strength moves the end from 2 to 3, but the bleed still counts for tower 7, which put
    // it on first.
    Board.State.ApplyBleed(EnemyId, 0.02f, 3.0f, 8);
    EXPECT_EQ(Enemy.BleedEndTime, 3.0);
    EXPECT_EQ(Enemy.BleedTowerId, 7);
    // A stronger bleed brings its rate and its tower, while the later end stays: 3.0 and not its
    // own 1.0.
    Board.State.ApplyBleed(EnemyId, 0.03f, 1.0f, 9);
    EXPECT_FLOAT_EQ(Enemy.BleedPerMetre, 0.03f);
    EXPECT_EQ(Enemy.BleedEndTime, 3.0);
    EXPECT_EQ(Enemy.BleedTowerId, 9);
}

TEST_F(BwSimStatusesTest, TowerSundersStackWithFalloffAndExpireInOrder)
{
    const int32 EnemyId = Spawn(Stats());
    FBwSimState& State = Board.State;
    FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
    const float Falloff = Board.Rules->AuraStackFalloff;

    State.ApplyTowerSunder(EnemyId, 1, 1, 2.0f, 5.0, true);
    State.ApplyTowerSunder(EnemyId, 2, 0, 4.0f, 3.0, true);
    // The same pair of towers as the first call, weaker and ending sooner. It adds no third entry
    // and lowers neither the amount nor the end of the one it matches.
    State.ApplyTowerSunder(EnemyId, 1, 1, 1.0f, 4.0, true);
    ASSERT_EQ(Enemy.TowerSunders.size(), 2u);
    EXPECT_FLOAT_EQ(Enemy.TowerSunders[0].Amount, 2.0f);
    EXPECT_EQ(Enemy.TowerSunders[0].EndTime, 5.0);
    // The larger amount counts in full although it came second; only the 2 behind it is weighed by
    // the falloff.
    EXPECT_FLOAT_EQ(Enemy.TowerSunder, 4.0f + 2.0f * Falloff);
    // The sunder is not stopped at zero, so the armour in force goes below it.
    EXPECT_FLOAT_EQ(GetArmorInForce(State, Enemy), -(4.0f + 2.0f * Falloff));

    // The sunder ending exactly at 3.0 goes. The one left moves to the top of the stack and counts
    // its full 2, without the falloff it had before.
    ExpireTowerSunders(State, Enemy, 3.0);
    ASSERT_EQ(Enemy.TowerSunders.size(), 1u);
    EXPECT_EQ(Enemy.TowerSunders[0].TowerA, 1);
    EXPECT_FLOAT_EQ(Enemy.TowerSunder, 2.0f);
}

// The stack sorts the amounts down and weighs each by the falloff once more than the one before, however many tower
// pairs sunder the enemy: powers of two given out of order, halved down the stack, pinned by hand on both sides of
// the few that are stacked without a borrowed list.
TEST_F(BwSimStatusesTest, TowerSundersOfManyPairsStackInOrderOfAmount)
{
    Board.Rules->AuraStackFalloff = 0.5f;
    struct FCase
    {
        int32 Pairs;
        float Expected;
    };
    // With 3 pairs the amounts arrive as 1, 4, 2 and stack as 4 + 2 × 0.5 + 1 × 0.25 = 5.25.
    const FCase Cases[] = {
        {1, 1.0f},
        {3, 4.0f + 1.0f + 0.25f},
        {8, 128.0f + 32.0f + 8.0f + 2.0f + 0.5f + 0.125f + 0.03125f + 0.0078125f},
        {9, 256.0f + 64.0f + 16.0f + 4.0f + 1.0f + 0.25f + 0.0625f + 0.015625f + 0.00390625f},
    };
    for (const FCase& Case : Cases)
    {
        const int32 EnemyId = Spawn(Stats());
        for (int32 Pair = 0; Pair < Case.Pairs; ++Pair)
        {
            // 5 shares no factor with any of the pair counts, so each exponent from 0 to Pairs − 1
            // comes up exactly once, out of order: for 8 pairs 0, 5, 2, 7, 4, 1, 6, 3.
            const float Amount = std::ldexp(1.0f, (Pair * 5) % Case.Pairs);
            // Each pair needs its own first tower id, as sunders of the same pair would merge into
            // one entry.
            Board.State.ApplyTowerSunder(EnemyId, 100 + Pair, 0, Amount, 10.0, true);
        }
        FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
        ASSERT_EQ(Enemy.TowerSunders.size(), static_cast<size_t>(Case.Pairs));
        // Exact equality is fair here: the terms are powers of two close enough together for a
        // float to hold their sum without rounding.
        EXPECT_EQ(Enemy.TowerSunder, Case.Expected) << Case.Pairs << " pairs";
        ExpireTowerSunders(Board.State, Enemy, 10.0);
        EXPECT_EQ(Enemy.TowerSunder, 0.0f) << Case.Pairs << " pairs, all expired";
    }
}

// The amplification skips the curve at or below 0; it must still give the curve's own answer everywhere,
// the signed zero, negative and not-a-number doses included.
TEST(BwDamageOverTimeTest, TheAmplificationIsTheCurvesOwnAnswerForEveryDose)
{
    const float Nan = std::numeric_limits<float>::quiet_NaN();
    const float Inf = std::numeric_limits<float>::infinity();
    // The knees lie above, at and below 0, because a knee that is not positive is where skipping
    // the curve could part from the curve's own answer.
    const FBwStatusCurve Curves[] = {{1.0f, 0.5f}, {0.0f, 0.5f}, {-1.0f, 0.5f}, {0.3f, 0.01f}};
    // With negative stacks the sign of the dose turns round: −2 × −0.5 is a positive dose and −2 ×
    // 0.2 a negative one. Zero stacks of an infinite amplification give a NaN.
    const int32 StackCounts[] = {0, 1, 7, -2};
    const float AmpsPerStack[] = {0.0f, -0.0f, 0.2f, -0.5f, 5.0f, Inf, Nan};
    for (const FBwStatusCurve& Curve : Curves)
    {
        for (const int32 Stacks : StackCounts)
        {
            for (const float AmpPerStack : AmpsPerStack)
            {
                FBwDamageOverTime Status;
                Status.Stacks = Stacks;
                Status.AmpPerStack = AmpPerStack;
                const float Expected = 1.0f + BwApplyStatusCurve(static_cast<float>(Stacks) * AmpPerStack, Curve);
                const float Amp = Status.GetAmp(Curve);
                // Compared bit by bit, since a NaN never equals itself and the doses of NaN would
                // otherwise fail even when both sides agree.
                EXPECT_EQ(std::bit_cast<uint32>(Amp), std::bit_cast<uint32>(Expected))
                    << "stacks " << Stacks << ", amp " << AmpPerStack << ", knee " << Curve.Knee;
            }
        }
    }
}
