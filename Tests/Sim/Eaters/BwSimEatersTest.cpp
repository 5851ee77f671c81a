/*
 * Checks what an eater will take, in which order, and how its mouth, counters and ramp change as
 * it does. Some tests run the board or the eater's turn, others call the rule functions directly
 * to pin down one number. Where a test goes through a table of cases, each case changes as little
 * as possible, so a failure points at one condition. Most refusals are tested with a slot free,
 * because a full mouth would hide the reason.
 */
#include "Sim/Eaters/BwSimEaters.h"
#include "Sim/State/BwSimState.h"
#include "Sim/Towers/BwSimTowers.h"

#include "Eaters/BwSimEaterFixture.h"

#include <gtest/gtest.h>

using namespace BwSimEaterFixturePrivate;
using BwSimEatersTest = BwSimEaterFixture;

TEST_F(BwSimEatersTest, AnEaterSwallowsTheEnemiesItsTargetingPrefersUntilItsMouthIsFull)
{
    // Two slots for three enemies in reach, so the order of preference decides who is left out.
    const int32 Eater = AddEater({EBwTrait::Eat}, 2);
    const int32 Near = SpawnAt(100.0);
    const int32 Middle = SpawnAt(200.0);
    const int32 Far = SpawnAt(300.0);
    const int32 OutOfReach = SpawnAt(2000.0);

    Board.Step();

    // First: the enemies furthest along go first.
    EXPECT_EQ(MouthIds(Eater), (TArray<int32>{Far, Middle}));
    for (const int32 Held : {Far, Middle})
    {
        EXPECT_TRUE(Enemy(Held).bHeld);
        EXPECT_EQ(Enemy(Held).HolderTowerId, Eater);
        // A held enemy moves from the walking list to the held list. The binary search relies on
        // WalkingIds being sorted; HeldIds is searched from end to end, so no order is assumed
        // there.
        EXPECT_FALSE(std::binary_search(Board.State.WalkingIds.begin(), Board.State.WalkingIds.end(), Held));
        EXPECT_NE(std::find(Board.State.HeldIds.begin(), Board.State.HeldIds.end(), Held), Board.State.HeldIds.end());
        EXPECT_EQ(Board.Events.Count(FString::Printf("OnTowerEat %d %d kind 0", Eater, Held)), 1);
    }
    EXPECT_FALSE(Enemy(Near).bHeld);
    EXPECT_FALSE(Enemy(OutOfReach).bHeld);
    EXPECT_TRUE(Tower(Eater).bActed);
    // Swallowed after this turn's chewing: a fresh slot has all of EatSeconds left.
    EXPECT_FLOAT_EQ(Tower(Eater).Mouth[0].ChewLeft, 4.0f);
    EXPECT_EQ(Tower(Eater).Mouth[0].BiteTimer, 0.0f);

    // 50 a second finishes 100 health in two seconds; then the mouth takes the next one.
    Board.Step(2 * 60 + 5);
    EXPECT_EQ(Board.Events.Count(FString::Printf("OnTowerEat %d %d kind 1", Eater, Far)), 1);
    EXPECT_EQ(Board.Events.Count(FString::Printf("OnTowerEat %d %d kind 1", Eater, Middle)), 1);
    EXPECT_EQ(Tower(Eater).EatsDone, 2);
    EXPECT_EQ(MouthIds(Eater), TArray<int32>{Near});
}

TEST_F(BwSimEatersTest, AnIdleEaterSwallowsTheFirstEnemyToComeWithinItsReach)
{
    const int32 Eater = AddEater({EBwTrait::Eat}, 2);
    // Turns with nobody about first, as an eater waits between waves.
    StepEater(Eater);
    StepEater(Eater);
    EXPECT_TRUE(MouthIds(Eater).empty());

    // The reach is 600, its edge within.
    const int32 Beyond = SpawnAt(601.0);
    StepEater(Eater);
    EXPECT_TRUE(MouthIds(Eater).empty());
    const int32 OnTheEdge = SpawnAt(600.0);
    StepEater(Eater);
    EXPECT_EQ(MouthIds(Eater), TArray<int32>{OnTheEdge});
    // Off to the side rather than along the lane, so the reach has to be a distance in every
    // direction. It also fills the second slot while the first is still chewing.
    const int32 Within = SpawnAt(0.0, 599.0);
    StepEater(Eater);
    EXPECT_EQ(MouthIds(Eater), (TArray<int32>{OnTheEdge, Within}));
    EXPECT_FALSE(Enemy(Beyond).bHeld);
}

// Every case first proves that the enemy is edible, then makes one change and proves that it no
// longer is. The eater's turn must agree with CanEat, so the enemy may not turn up in the mouth
// either.
TEST_F(BwSimEatersTest, SomeEnemiesAreNeverSwallowed)
{
    struct FCase
    {
        const char* Name;
        // A plain function pointer takes only lambdas without captures, which is why the current
        // time is passed in.
        void (*Change)(FBwSimEnemy& Enemy, double Now);
    };
    const FCase Cases[] = {
        {"segmented", [](FBwSimEnemy& Enemy, double) { Enemy.bSegmented = true; }},
        {"a body segment", [](FBwSimEnemy& Enemy, double) { Enemy.HeadId = 999; }},
        {"airborne", [](FBwSimEnemy& Enemy, const double Now) { Enemy.FlightEndTime = Now + 1.0; }},
        {"just spat out", [](FBwSimEnemy& Enemy, const double Now) { Enemy.EatImmuneUntil = Now + 1.0; }},
        {"held", [](FBwSimEnemy& Enemy, double) { Enemy.bHeld = true; }},
        {"dead", [](FBwSimEnemy& Enemy, double) { Enemy.bDead = true; }},
        {"without a definition", [](FBwSimEnemy& Enemy, double) { Enemy.Definition = nullptr; }},
    };
    // Eight slots for seven cases, so a full mouth can never be the reason for a refusal.
    const int32 Eater = AddEater({EBwTrait::Eat}, 8);
    for (const FCase& Case : Cases)
    {
        const int32 EnemyId = SpawnAt(100.0);
        FBwSimEnemy& Record = Enemy(EnemyId);
        EXPECT_TRUE(CanEat(Board.State, Record, Stats(Eater))) << Case.Name;
        Case.Change(Record, Board.State.SimTime);
        EXPECT_FALSE(CanEat(Board.State, Record, Stats(Eater))) << Case.Name;
        StepEater(Eater);
        const TArray<int32> Mouth = MouthIds(Eater);
        EXPECT_EQ(std::count(Mouth.begin(), Mouth.end(), EnemyId), 0) << Case.Name;
        // Clears the enemy away, so that the next case's turn does not find it.
        Board.State.KillEnemy(Record);
    }
}

TEST_F(BwSimEatersTest, ABossIsEdibleWhenOneChewWouldNearlyFinishIt)
{
    // The strong pointer keeps the definition from being garbage collected while enemies on the
    // board refer to it.
    TStrongObjectPtr<UBwEnemyDefinition> Miniboss(NewObject<UBwEnemyDefinition>());
    Miniboss->bMiniboss = true;
    const int32 Eater = AddEater({EBwTrait::Eat});
    // 50 a second for 4 seconds: a chew of 200, halved by armour.
    struct FCase
    {
        const char* Name;
        bool bEatBosses;
        float Armour;
        float Share;
        bool bEdible;
    };
    // A boss is edible when its 400 health is no more than the share times the damage of one chew.
    // Armoured, the chew is 100: a share of 4 gives 400 and passes, 3.9 gives 390 and fails.
    // Unarmoured, the chew is 200: a share of 2 gives 400 and passes, 1.9 gives 380 and fails. The
    // first case would fail at 10, but bEatBosses overrides the sum.
    const FCase Cases[] = {
        {"eating bosses is on", true, 20.0f, 0.1f, true},    {"armoured, share 4", false, 20.0f, 4.0f, true},
        {"armoured, share 3.9", false, 20.0f, 3.9f, false},  {"unarmoured, share 2", false, 0.0f, 2.0f, true},
        {"unarmoured, share 1.9", false, 0.0f, 1.9f, false}, {"share 0", false, 0.0f, 0.0f, false},
    };
    for (const FCase& Case : Cases)
    {
        Board.Rules->bEatBosses = Case.bEatBosses;
        Board.Rules->EatBossHealthShare = Case.Share;
        FBwEnemyStats BossStats = BwMakeTestEnemyStats(400.0f, 0.0f);
        BossStats.bBoss = true;
        BossStats.Armor = Case.Armour;
        const int32 Boss = BwSpawnTestEnemyAt(Board, FVector(100.0, 0.0, 0.0), BossStats);
        EXPECT_EQ(CanEat(Board.State, Enemy(Boss), Stats(Eater)), Case.bEdible) << Case.Name;

        FBwEnemyStats MinibossStats = BossStats;
        // With the flag in the stats cleared, only the definition marks this enemy as a miniboss,
        // and it must be judged by the same sum.
        MinibossStats.bBoss = false;
        const int32 Mini = Board.State.SpawnEnemy(Miniboss.Get(), MinibossStats, 100.0f, 1, nullptr, 0);
        EXPECT_EQ(CanEat(Board.State, Enemy(Mini), Stats(Eater)), Case.bEdible) << Case.Name << " (miniboss)";
    }

    Board.Rules->bEatBosses = false;
    Board.Rules->EatBossHealthShare = 2.0f;
    // The same health, armour and share as the edible "unarmoured, share 2" case, so the guard
    // alone makes the difference: a chew of 200 comes down to 20 at the start, and twice that is
    // far below 400.
    FBwEnemyStats Guarded = BwMakeTestEnemyStats(400.0f, 0.0f);
    Guarded.bBoss = true;
    Guarded.Guard.FullDamageAtProgress = 0.5f;
    Guarded.Guard.DamageTakenAtStart = 0.1f;
    const int32 Boss = BwSpawnTestEnemyAt(Board, FVector(0.0, 0.0, 0.0), Guarded);
    EXPECT_FALSE(CanEat(Board.State, Enemy(Boss), Stats(Eater))) << "its guard lets a tenth through at the start";

    // Only the state loses its rules; the stats still come from the board's own. The boss refused
    // just above is now accepted.
    Board.State.Rules = nullptr;
    EXPECT_TRUE(CanEat(Board.State, Enemy(Boss), Stats(Eater))) << "without rules bosses are eaten";
}

TEST_F(BwSimEatersTest, AFeastingEaterThatHoldsAnythingSwallowsNothingNew)
{
    struct FCase
    {
        const char* Name;
        bool bFeast;
        size_t ExpectedMouth;
    };
    // Both eaters must end up with room for two: the feasting one starts from one slot, the other
    // from two. That leaves the Feast modifier as the only difference between them.
    const FCase Cases[] = {{"feasting, room for two", true, 1}, {"not feasting, room for two", false, 2}};
    for (const FCase& Case : Cases)
    {
        FBwTraining Training;
        if (Case.bFeast)
        {
            Training.AttackModifiers = {EBwAttackModifier::Feast};
        }
        const int32 Eater = AddEater({EBwTrait::Eat}, Case.bFeast ? 1 : 2, Training);
        // Without this room the feasting eater would refuse the second enemy merely for being
        // full.
        ASSERT_EQ(ApplyFeast(Board.State, Tower(Eater), Stats(Eater)), 2) << Case.Name;
        const int32 First = SpawnAt(100.0);
        SpawnAt(150.0);
        // Puts the first meal in directly, so the turn that follows starts with one slot taken and
        // one free while another enemy stands in reach.
        Swallow(Board.State, Tower(Eater), Enemy(First), Stats(Eater), false, 0);
        StepEater(Eater);
        EXPECT_EQ(Tower(Eater).Mouth.size(), Case.ExpectedMouth) << Case.Name;
        Board.State.RemoveTower(Eater);
    }
}

TEST_F(BwSimEatersTest, ASwallowWhoseBiteKillsLeavesTheMouthAsItWas)
{
    // With ropes, a Pierce eater bites off a share of the enemy's health; a share of 1 is all of it.
    FBwTowerSpec Spec = MakeEaterSpec({EBwTrait::Eat, EBwTrait::Pierce}, 1);
    // A count of one keeps the pierce rope to its first enemy.
    Spec.Stats.PierceCount = 1;
    Spec.Stats.MaxHealthDamage = 1.0f;
    const int32 Eater = Board.AddTower(Spec, FVector::ZeroVector);
    const int32 Meal = SpawnAt(100.0);
    EXPECT_FLOAT_EQ(GetEaterPierceBite(Board.State, Tower(Eater), Enemy(Meal), Stats(Eater)), 100.0f);

    StepEater(Eater);

    EXPECT_TRUE(Enemy(Meal).bDead);
    EXPECT_TRUE(Tower(Eater).Mouth.empty());
    EXPECT_EQ(Board.Events.Count("OnTowerEat"), 0);
    // The swallow counts in the rhythm although its enemy died before it reached the mouth.
    EXPECT_EQ(Tower(Eater).EatHitCount, 1);
}

TEST_F(BwSimEatersTest, ThePierceBiteIsAShareOfHealthAndABossTakesAQuarter)
{
    FBwTowerSpec Spec = MakeEaterSpec({EBwTrait::Eat, EBwTrait::Pierce}, 1);
    // A tenth of 1000 health is a bite of 100, and a boss takes a quarter of that, 25.
    Spec.Stats.MaxHealthDamage = 0.1f;
    const int32 Eater = Board.AddTower(Spec, FVector::ZeroVector);
    FBwEnemyStats BossStats = BwMakeTestEnemyStats(1000.0f, 0.0f);
    BossStats.bBoss = true;
    const int32 Boss = BwSpawnTestEnemyAt(Board, FVector(100.0, 0.0, 0.0), BossStats);
    const int32 Grunt = SpawnAt(100.0, 0.0, 1000.0f);
    EXPECT_FLOAT_EQ(GetEaterPierceBite(Board.State, Tower(Eater), Enemy(Grunt), Stats(Eater)), 100.0f);
    EXPECT_FLOAT_EQ(GetEaterPierceBite(Board.State, Tower(Eater), Enemy(Boss), Stats(Eater)), 25.0f);

    // The bite needs both the ropes rule and the Pierce trait. First the rule is taken away from a
    // piercing eater, then it is given back and tried on an eater without the trait; both get
    // zero.
    Board.Rules->Merge.bEaterRopes = false;
    EXPECT_FLOAT_EQ(GetEaterPierceBite(Board.State, Tower(Eater), Enemy(Grunt), Stats(Eater)), 0.0f);
    const int32 Plain = AddEater({EBwTrait::Eat});
    Board.Rules->Merge.bEaterRopes = true;
    EXPECT_FLOAT_EQ(GetEaterPierceBite(Board.State, Tower(Plain), Enemy(Grunt), Stats(Plain)), 0.0f);
}

TEST_F(BwSimEatersTest, TheFrostNovasSwallowTakesTheFrozenNearestTheTowerFirst)
{
    const int32 Eater = AddEater({EBwTrait::Eat}, 2);
    const int32 Far = SpawnAt(500.0);
    // Equally near: the smaller spawn number first.
    const int32 TieLater = SpawnAt(0.0, -300.0);
    const int32 TieEarlier = SpawnAt(300.0);
    // The numbers run against both the spawning order and the order in the list below, so only
    // SpawnNumber can put TieEarlier first. Both stand exactly 300 from the tower.
    Enemy(TieLater).SpawnNumber = 50;
    Enemy(TieEarlier).SpawnNumber = 40;
    const int32 Inedible = SpawnAt(50.0);
    Enemy(Inedible).bSegmented = true;

    // The nearest enemy is inedible and 999 belongs to nobody. Both are passed over without using
    // up a slot.
    SwallowFrozen(Board.State, Tower(Eater), {Far, TieLater, Inedible, TieEarlier, 999});

    EXPECT_EQ(MouthIds(Eater), (TArray<int32>{TieEarlier, TieLater}));
    // Each enemy taken here counts as a hit of its own, unlike a splash rope, which counts one for
    // all it gathers.
    EXPECT_EQ(Tower(Eater).EatHitCount, 2);
    EXPECT_FALSE(Enemy(Far).bHeld) << "the plain count is full";
}

TEST_F(BwSimEatersTest, TheEaterRampClimbsWithEachSwallowAndMoreOnACrit)
{
    const int32 Eater = AddEater({EBwTrait::Eat, EBwTrait::Ramp});
    const FBwTowerStats& EaterStats = Stats(Eater);
    const float Step = EaterStats.RampPerShot;
    const int32 Extra = Board.Rules->CritVariants.RampExtraSteps;
    // A time other than the start shows that the ramp stamps LastAttackTime with the current time.
    Board.State.SimTime = 12.0;

    AddEaterRamp(Board.State, Tower(Eater), EaterStats, false);
    EXPECT_FLOAT_EQ(Tower(Eater).RampBonus, Step);
    EXPECT_DOUBLE_EQ(Tower(Eater).LastAttackTime, 12.0);
    AddEaterRamp(Board.State, Tower(Eater), EaterStats, true);
    // One step from the plain swallow, then one plus the extra steps from the crit. If Extra were
    // 2, that would make 1 + 1 + 2 = 4 steps, or the maximum if that is lower.
    EXPECT_FLOAT_EQ(Tower(Eater).RampBonus, FMath::Min(Step * static_cast<float>(2 + Extra), EaterStats.RampMaxBonus));
    // Enough further crits to pass the maximum many times over, so the bonus has to stop exactly
    // there.
    for (int32 Index = 0; Index < 100; ++Index)
    {
        AddEaterRamp(Board.State, Tower(Eater), EaterStats, true);
    }
    EXPECT_FLOAT_EQ(Tower(Eater).RampBonus, EaterStats.RampMaxBonus);

    // While it chews, the eater's turn keeps the ramp from running down.
    const int32 Meal = SpawnAt(100.0, 0.0, 10000.0f);
    Swallow(Board.State, Tower(Eater), Enemy(Meal), EaterStats, false, 0);
    // The clock is moved by hand, so only the eater's turn can have brought LastAttackTime up to
    // 20.
    Board.State.SimTime = 20.0;
    StepEater(Eater);
    EXPECT_DOUBLE_EQ(Tower(Eater).LastAttackTime, 20.0);

    Board.Rules->Merge.bEaterRopes = false;
    // Starts from zero again, as a bonus already at its maximum would not show whether the swallow
    // added anything.
    Tower(Eater).RampBonus = 0.0f;
    AddEaterRamp(Board.State, Tower(Eater), EaterStats, false);
    EXPECT_FLOAT_EQ(Tower(Eater).RampBonus, 0.0f) << "without ropes a swallow does not ramp";
}

// ---- The eater ropes

TEST_F(BwSimEatersTest, ASettledEaterSwallowsChewsAndSpitsOutWithoutAllocating)
{
    // Quick chews of enemies too tough to finish: they are swallowed, bitten, spat out and taken again once
    // their safe time is over, round after round.
    Board.Rules->EatHitSeconds = 0.2f;
    FBwTowerSpec Spec = MakeEaterSpec({EBwTrait::Eat, EBwTrait::Splash, EBwTrait::Crit}, 3);
    Spec.Stats.EatSeconds = 0.5f;
    Spec.Stats.SplashRadius = 200.0f;
    const int32 Eater = Board.AddTower(Spec, FVector::ZeroVector);
    for (int32 Index = 0; Index < 8; ++Index)
    {
        // The health is far beyond what the chewing can take off in this time, so nobody dies and
        // the same eight enemies keep going round. They stand from 100 to 310, all within reach.
        SpawnAt(100.0 + 30.0 * Index, 0.0, 1.0e9f);
    }
    // With no event receiver, the count covers the simulation and not the test's recording of
    // events.
    Board.State.Events = nullptr;
    // The first eight seconds let the containers grow to their working size; only the second eight
    // are measured.
    Board.Step(60 * 8);
    const int64 EatsBefore = Tower(Eater).EatHitCount;
    // Read last before the steps, so that nothing else falls between the two readings.
    const int64 Before = BwAllocationCount();
    Board.Step(60 * 8);
    EXPECT_EQ(BwAllocationCount() - Before, 0);
    // An eater that stood idle would not allocate either, so this proves that the measured time
    // held real swallows.
    EXPECT_GT(Tower(Eater).EatHitCount, EatsBefore + 10) << "the eater really ate";
}

TEST_F(BwSimEatersTest, EachSwallowActionCountsOneTakeHoweverManyItHolds)
{
    struct FCase
    {
        const char* Name;
        // An initializer list does not own its elements. They live as long as Cases because it is
        // initialised in place; a case copied out of this test would be left with a dangling list.
        std::initializer_list<EBwTrait> Traits;
        bool bRopes;
        int64 Takes;
    };
    // Three enemies 60 apart and four slots: a splash rope gathers them in one take, a plain eater needs three.
    const FCase Cases[] = {
        {"plain", {EBwTrait::Eat}, true, 3},
        {"splash rope", {EBwTrait::Eat, EBwTrait::Splash}, true, 1},
        {"splash with the ropes off", {EBwTrait::Eat, EBwTrait::Splash}, false, 3},
    };
    for (const FCase& Case : Cases)
    {
        FBwSimTestBoard Fresh;
        Fresh.Rules->EatHitSeconds = 0.0f;
        Fresh.Rules->Merge.bEaterRopes = Case.bRopes;
        const int32 Eater = Fresh.AddTower(MakeEaterSpec(Case.Traits, 4), FVector::ZeroVector);
        for (const double X : {300.0, 360.0, 420.0})
        {
            // Tough enough to outlast both turns, so the mouth does not change through a kill.
            BwSpawnTestEnemyAt(Fresh, FVector(X, 0.0, 0.0), BwMakeTestEnemyStats(1000.0f, 0.0f));
        }
        FBwSimTower& Record = BwGetTestTower(Fresh, Eater);
        ::StepEater(Fresh.State, Record, FBwSimTestBoard::StepSeconds);
        // All three are in the mouth after a single turn in every case, so Takes differs only by
        // how they were gathered.
        EXPECT_EQ(Record.Mouth.size(), 3u) << Case.Name;
        EXPECT_EQ(Record.Takes, Case.Takes) << Case.Name;
        // Nothing left to take: a turn that only chews counts none.
        ::StepEater(Fresh.State, Record, FBwSimTestBoard::StepSeconds);
        EXPECT_EQ(Record.Takes, Case.Takes) << Case.Name << ", chewing";
    }
}
