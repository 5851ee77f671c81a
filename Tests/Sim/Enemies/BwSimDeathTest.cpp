/*
 * Kills, finishes and wounds enemies on a small test board, then checks the records left behind
 * and the order of the event lines raised. Each test sets up its links (segments, wards, swallowed
 * victims, burns) by hand or through the state's own calls, deals the damage, and reads the enemy
 * records and the board's recorded lines. Nothing here steps the board's clock, so what is checked
 * follows from the damage or finish call itself. A dead enemy's record can still be read after its
 * death, because it goes only with the purge.
 */
#include "Sim/State/BwSimState.h"

#include "BwSimTestBoard.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Sim/Enemies/BwSimEnemies.h"
#include "Sim/Hits/BwSimHits.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace BwSimDeathTestPrivate
{
class BwSimDeathTest : public ::testing::Test
{
protected:
    // Speed is 0, so an enemy stays at the X it was given and distances between enemies can be
    // read straight from the test.
    int32 Spawn(const double X, const float Health = 100.0f)
    {
        return BwSpawnTestEnemyAt(Board, FVector(X, 0.0, 0.0), BwMakeTestEnemyStats(Health, 0.0f));
    }
    // Wildfire comes from the tower's training and the burn from its spec, so the same spec serves
    // with and without the modifier.
    int32 AddBurnTower(const bool bWildfire)
    {
        FBwTraining Training;
        if (bWildfire)
        {
            Training.AttackModifiers.push_back(EBwAttackModifier::Wildfire);
        }
        FBwTowerSpec Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Burn});
        Spec.Stats.BurnMaxStacks = 10;
        return Board.State.AddTower(Spec, FVector(0.0, 5000.0, 0.0), 1, Training, 0);
    }
    // One hit far above the 100 health the enemies here are given. Tower 0 means that no tower
    // gets the kill.
    void Kill(const int32 EnemyId, const int32 TowerId = 0)
    {
        Board.State.ApplyDamage(EnemyId, 1.0e9f, EBwDamageKind::Hit, TowerId, false);
    }
    // The lines that name the enemy, without its damage reports.
    TArray<FString> LinesOf(const int32 EnemyId) const
    {
        TArray<FString> Found;
        for (const FString& Line : Board.Events.Lines)
        {
            // The space before the id keeps enemy 1 from also matching a line that ends in 11.
            // Lines that carry something after the id, such as "x3", are not matched either.
            if (!Line.StartsWith("OnEnemyDamaged") && Line.EndsWith(FString::Printf(" %d", EnemyId)))
            {
                Found.push_back(Line);
            }
        }
        return Found;
    }

    FBwSimTestBoard Board;
};
} // namespace BwSimDeathTestPrivate

using namespace BwSimDeathTestPrivate;

TEST_F(BwSimDeathTest, AKilledEnemyIsAnnouncedThenRemovedAndWaitsForThePurge)
{
    const int32 EnemyId = Spawn(500.0);
    const int32 TowerId =
        Board.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}), FVector(0.0, 5000.0, 0.0));

    Kill(EnemyId, TowerId);

    const TArray<FString> Expected = {FString::Printf("OnEnemyKilled %d", EnemyId),
                                      FString::Printf("OnEnemyRemoved %d", EnemyId)};
    EXPECT_EQ(LinesOf(EnemyId), Expected);
    // The record outlives the death with bDead set, and its id waits in RemovedEnemyIds.
    // PurgeRemovedEnemies is what makes FindEnemy return null.
    EXPECT_TRUE(Board.GetEnemy(EnemyId).bDead);
    EXPECT_EQ(Board.GetEnemy(EnemyId).KillerTowerId, TowerId);
    EXPECT_EQ(Board.State.RemovedEnemyIds, TArray<int32>{EnemyId});
    Board.State.PurgeRemovedEnemies();
    EXPECT_EQ(Board.State.FindEnemy(EnemyId), nullptr);
}

TEST_F(BwSimDeathTest, WildfirePassesPartOfAStillBurningEnemysStacks)
{
    struct FCase
    {
        const char* Name;
        bool bWildfire;
        int32 Stacks;
        bool bBurnEnded;
        int32 Passed;
    };
    // With a share of 0.5, five stacks give 2.5 and pass on 3, and one stack gives 0.5 and passes
    // on 1: a half goes up, so a single stack still spreads.
    const FCase Cases[] = {
        {"no wildfire", false, 5, false, 0},
        {"five stacks pass on three", true, 5, false, 3},
        {"one stack passes on one", true, 1, false, 1},
        {"a burn that has just ended", true, 5, true, 0},
    };
    // The passed counts in the table are worked out for this share. With another default they
    // would mean nothing, so the test stops here.
    ASSERT_FLOAT_EQ(Board.Rules->Modifiers.WildfireStackShare, 0.5f);
    double X = 500.0;
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const int32 TowerId = AddBurnTower(Case.bWildfire);
        const int32 Burning = Spawn(X);
        const int32 Neighbour = Spawn(X + 100.0);
        const int32 Far = Spawn(X + Board.Rules->Modifiers.WildfireRadius + 50.0);
        // Neighbours of earlier cases stay alive on the board. Moving 2000 along the lane keeps
        // each case's fire away from them.
        X += 2000.0;
        Board.State.ApplyBurn(Burning, 8.0f, 3.0f, 10, 0.0f, TowerId, Case.Stacks, false, true);
        if (Case.bBurnEnded)
        {
            // The stacks stay at 5 and only the time runs out, so a death that looked at the
            // stacks alone would wrongly pass on 3.
            Board.GetEnemy(Burning).Burn.EndTime = Board.State.SimTime;
        }

        Kill(Burning);

        EXPECT_EQ(Board.GetEnemy(Neighbour).Burn.Stacks, Case.Passed);
        EXPECT_EQ(Board.GetEnemy(Far).Burn.Stacks, 0);
        if (Case.Passed > 0)
        {
            // The passed burn keeps the first tower's id and its 8 damage per second, and lasts 3
            // seconds from the death.
            EXPECT_EQ(Board.GetEnemy(Neighbour).Burn.TowerId, TowerId);
            EXPECT_FLOAT_EQ(Board.GetEnemy(Neighbour).Burn.DamagePerSecond, 8.0f);
            EXPECT_NEAR(Board.GetEnemy(Neighbour).Burn.EndTime, Board.State.SimTime + 3.0, 1e-6);
        }
    }
}

TEST_F(BwSimDeathTest, SplitsAreAnnouncedAsOneGroupForTheKindAndOneForTheStats)
{
    // The strong pointer keeps the new definition from being garbage collected while the kind and
    // the stats refer to it by raw pointer.
    TStrongObjectPtr<UBwEnemyDefinition> Child(NewObject<UBwEnemyDefinition>());
    Board.Definition->SplitsInto = Child.Get();
    Board.Definition->SplitCount = 2;
    FBwEnemyStats Stats = BwMakeTestEnemyStats(100.0f, 0.0f);
    // The extra split adds to the kind's own group: 2 + 1 = 3. The group from the stats keeps its
    // plain count of 4.
    Stats.ExtraSplits = 1;
    const int32 KindOnly = BwSpawnTestEnemyAt(Board, FVector(500.0, 0.0, 0.0), Stats);
    // Set only after the first enemy has been spawned, so that KindOnly has no group of its own in
    // its stats.
    Stats.SplitEnemy = Child.Get();
    Stats.SplitCount = 4;
    const int32 Both = BwSpawnTestEnemyAt(Board, FVector(600.0, 0.0, 0.0), Stats);

    Kill(KindOnly);
    Kill(Both);

    EXPECT_EQ(Board.Events.Count(FString::Printf("OnEnemySpawnsEnemies %d x3", KindOnly)), 1);
    // Counted without the group size, so a second group of whatever size would show up here.
    EXPECT_EQ(Board.Events.Count(FString::Printf("OnEnemySpawnsEnemies %d", KindOnly)), 1);
    EXPECT_EQ(Board.Events.Count(FString::Printf("OnEnemySpawnsEnemies %d x3", Both)), 1);
    EXPECT_EQ(Board.Events.Count(FString::Printf("OnEnemySpawnsEnemies %d x4", Both)), 1);
    // The kill is told first.
    const auto Killed =
        std::find(Board.Events.Lines.begin(), Board.Events.Lines.end(), FString::Printf("OnEnemyKilled %d", KindOnly));
    ASSERT_NE(Killed, Board.Events.Lines.end());
    EXPECT_EQ(*(Killed + 1), FString::Printf("OnEnemySpawnsEnemies %d x3", KindOnly));
}

TEST_F(BwSimDeathTest, AHeadTakesItsLivingSegmentsWithItAndASegmentTakesArmourOffItsHead)
{
    FBwEnemyStats HeadStats = BwMakeTestEnemyStats(100.0f, 0.0f);
    HeadStats.Armor = 5.0f;
    const int32 Head = BwSpawnTestEnemyAt(Board, FVector(700.0, 0.0, 0.0), HeadStats);
    const int32 Segments[] = {Spawn(610.0), Spawn(520.0), Spawn(430.0)};
    // Taken after the last spawn of this test, so the reference does not depend on records staying
    // in place when enemies are added.
    FBwSimEnemy& HeadRecord = Board.GetEnemy(Head);
    HeadRecord.bSegmented = true;
    HeadRecord.ArmorPerLostSegment = 3.0f;
    for (const int32 Segment : Segments)
    {
        // The link has two ends, the head's list and the segment's HeadId, and both must be set
        // for deaths to work in either direction.
        HeadRecord.SegmentIds.push_back(Segment);
        Board.GetEnemy(Segment).HeadId = Head;
        Board.GetEnemy(Segment).bSegmented = true;
    }
    const int32 TowerId =
        Board.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash}), FVector(0.0, 5000.0, 0.0));

    Kill(Segments[0], TowerId);
    EXPECT_FALSE(HeadRecord.bDead);
    EXPECT_EQ(HeadRecord.SegmentIds, (TArray<int32>{Segments[1], Segments[2]}));
    // Each lost segment takes 3 off the armour: 3 after the first, then 6 after the second, which
    // is held at the head's 5. That leaves 5 - 5 = 0 in force.
    EXPECT_FLOAT_EQ(HeadRecord.LostSegmentArmor, 3.0f);
    Kill(Segments[1], TowerId);
    // Never more than the head's armour.
    EXPECT_FLOAT_EQ(HeadRecord.LostSegmentArmor, 5.0f);
    EXPECT_FLOAT_EQ(GetArmorInForce(Board.State, HeadRecord), 0.0f);

    Board.Events.Clear();
    Kill(Head, TowerId);
    EXPECT_TRUE(Board.GetEnemy(Segments[2]).bDead);
    EXPECT_EQ(Board.GetEnemy(Segments[2]).KillerTowerId, TowerId);
    EXPECT_EQ(Board.Events.Count(FString::Printf("OnEnemyKilled %d", Segments[2])), 1);
    EXPECT_EQ(Board.Events.Count("OnEnemyVanished"), 0);
    // Kill was called three times and the tally is three, although four enemies died and the last
    // segment also names this tower as its killer.
    EXPECT_EQ(BwGetTestTower(Board, TowerId).Kills, 3);
}

TEST_F(BwSimDeathTest, ASwallowersVictimDiesWithItWhileWalkingAndIsDigestedInATowersMouth)
{
    const int32 TowerId =
        Board.AddTower(BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Eat}), FVector(0.0, 5000.0, 0.0));
    // Puts the pair straight into the swallowed state. A held enemy must also leave WalkingIds, or
    // it would be both inside the swallower and on the lane.
    const auto Swallow = [this](const int32 Swallower, const int32 Victim)
    {
        Board.GetEnemy(Swallower).SwallowedId = Victim;
        Board.GetEnemy(Victim).bHeld = true;
        std::erase(Board.State.WalkingIds, Victim);
    };

    const int32 Walker = Spawn(800.0);
    const int32 Eaten = Spawn(300.0);
    Swallow(Walker, Eaten);
    Kill(Walker, TowerId);
    const FBwSimEnemy& Dropped = Board.GetEnemy(Eaten);
    EXPECT_TRUE(Dropped.bDead);
    EXPECT_FALSE(Dropped.bHeld);
    EXPECT_EQ(Dropped.KillerTowerId, TowerId);
    // The victim's own location was still 300, so 800 shows that it is dropped where its swallower
    // died before it is killed.
    EXPECT_EQ(Dropped.Location.X, 800.0);
    EXPECT_EQ(Board.Events.Count(FString::Printf("OnEnemyKilled %d", Eaten)), 1);
    EXPECT_EQ(Board.GetEnemy(Walker).SwallowedId, 0);

    const int32 Chewed = Spawn(900.0);
    const int32 Inside = Spawn(400.0);
    Swallow(Chewed, Inside);
    // The swallower is now itself held by the tower. Its victim is then digested and vanishes
    // instead of being dropped, and only the swallower is told as killed.
    Board.GetEnemy(Chewed).bHeld = true;
    Board.GetEnemy(Chewed).HolderTowerId = TowerId;
    Board.Events.Clear();
    Kill(Chewed, TowerId);
    EXPECT_TRUE(Board.GetEnemy(Inside).bDead);
    EXPECT_EQ(Board.Events.Count(FString::Printf("OnEnemyKilled %d", Inside)), 0);
    EXPECT_EQ(Board.Events.Count(FString::Printf("OnEnemyDigested %d %d", Chewed, Inside)), 1);
    EXPECT_EQ(Board.Events.Count(FString::Printf("OnEnemyVanished %d", Inside)), 1);
    EXPECT_EQ(Board.Events.Count(FString::Printf("OnEnemyKilled %d", Chewed)), 1);
}

TEST_F(BwSimDeathTest, AFallToATenthReleasesEverySummonMarkCrossedInListOrder)
{
    TStrongObjectPtr<UBwEnemyDefinition> Summoned(NewObject<UBwEnemyDefinition>());
    const auto Mark = [](const float HealthFraction, UBwEnemyDefinition* const Enemy, const int32 Count)
    {
        FBwEnemySummon Summon;
        Summon.HealthFraction = HealthFraction;
        Summon.Enemy = Enemy;
        Summon.Count = Count;
        return Summon;
    };
    // 90 damage leaves 10 of 100 health, a fraction of 0.1, which crosses the marks at 0.75, 0.5
    // and 0.25 but not 0.05. The mark without an enemy raises no line, yet it is passed, so the
    // next index is 3.
    Board.Definition->Summons = {Mark(0.75f, Summoned.Get(), 2), Mark(0.5f, nullptr, 7), Mark(0.25f, Summoned.Get(), 1),
                                 Mark(0.05f, Summoned.Get(), 4)};
    const int32 EnemyId = Spawn(500.0);

    Board.State.ApplyDamage(EnemyId, 90.0f, EBwDamageKind::Hit, 0, false);

    TArray<FString> Spawns;
    for (const FString& Line : Board.Events.Lines)
    {
        if (Line.StartsWith("OnEnemySpawnsEnemies"))
        {
            Spawns.push_back(Line);
        }
    }
    const TArray<FString> Expected = {FString::Printf("OnEnemySpawnsEnemies %d x2", EnemyId),
                                      FString::Printf("OnEnemySpawnsEnemies %d x1", EnemyId)};
    EXPECT_EQ(Spawns, Expected);
    EXPECT_EQ(Board.GetEnemy(EnemyId).NextSummonIndex, 3);

    // 4 health is left, a fraction of 0.04, so the last mark at 0.05 is crossed now.
    Board.State.ApplyDamage(EnemyId, 6.0f, EBwDamageKind::Hit, 0, false);
    EXPECT_EQ(Board.Events.Count(FString::Printf("OnEnemySpawnsEnemies %d x4", EnemyId)), 1);
}

TEST_F(BwSimDeathTest, DeathBreaksThePackAndReleasesTheWards)
{
    const int32 Leader = Spawn(500.0);
    const int32 Ward = Spawn(450.0);
    Board.State.PackLeaderId = Leader;
    Board.State.PackSpeed = 200.0f;
    // Set at both ends, since the leader's death has to clear its own list as well as the ward's
    // GuardianId.
    Board.GetEnemy(Leader).WardIds.push_back(Ward);
    Board.GetEnemy(Ward).GuardianId = Leader;

    Kill(Leader);

    EXPECT_EQ(Board.State.PackLeaderId, 0);
    EXPECT_EQ(Board.State.PackSpeed, 0.0f);
    EXPECT_EQ(Board.GetEnemy(Ward).GuardianId, 0);
    EXPECT_TRUE(Board.GetEnemy(Leader).WardIds.empty());
}

TEST_F(BwSimDeathTest, AHeldEnemyIsFinishedKilledOrGoneWithoutBounty)
{
    struct FCase
    {
        bool bKilled;
        bool bReachedEnd;
        const char* Told;
    };
    const FCase Cases[] = {
        {true, false, "OnEnemyKilled"}, {false, true, "OnEnemyReachedEnd"}, {false, false, "OnEnemyVanished"}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Told);
        const int32 EnemyId = Spawn(500.0);
        Board.GetEnemy(EnemyId).bHeld = true;
        Board.GetEnemy(EnemyId).HolderTowerId = 7;
        // Drops the lines of the spawn and of earlier cases, so that front() and back() below
        // belong to this finish.
        Board.Events.Clear();

        FinishHeldEnemy(Board.State, Board.GetEnemy(EnemyId), Case.bKilled, Case.bReachedEnd, 7);

        const FBwSimEnemy& Enemy = Board.GetEnemy(EnemyId);
        EXPECT_TRUE(Enemy.bDead);
        EXPECT_FALSE(Enemy.bHeld);
        EXPECT_EQ(Board.Events.Lines.front(), FString::Printf("%s %d", Case.Told, EnemyId));
        EXPECT_EQ(Board.Events.Lines.back(), FString::Printf("OnEnemyRemoved %d", EnemyId));
        // The tower id is passed in all three cases but is recorded only for a kill.
        EXPECT_EQ(Enemy.KillerTowerId, Case.bKilled ? 7 : 0);
    }
}
