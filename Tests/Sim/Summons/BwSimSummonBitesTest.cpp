/*
 * Steps the summons' phase once with a summon already in contact and checks what its summoner's
 * other traits add to the bite. Each summon starts with its foe set and two contacts counted, so
 * the one step brings the third contact, the clash, and no bumps come first to push the foe away.
 */
#include "Sim/State/BwSimState.h"

#include "Summons/BwSimSummonFixture.h"

#include <gtest/gtest.h>

using namespace BwSimSummonFixturePrivate;
using BwSimSummonBitesTest = BwSimSummonFixture;

TEST_F(BwSimSummonBitesTest, ABiteCritsInTheSummonersRhythm)
{
    struct FCase
    {
        int32 HitsBefore;
        float Dealt;
    };
    // Crit every third bite (CritInterval 3) at 2.5 times.
    const FCase Cases[] = {{0, SummonHealth}, {1, SummonHealth}, {2, SummonHealth * 2.5f}};
    for (const FCase& Case : Cases)
    {
        const int32 TowerId = AddSummoner({EBwTrait::Summon, EBwTrait::Crit});
        ASSERT_EQ(Tower(TowerId).GetStats(Board.Rules.Get()).CritInterval, 3);
        // The bite counts itself in before the rhythm is asked: from 2 it becomes the 3rd, so it
        // crits for 30 * 2.5 = 75, while from 0 and 1 it deals the plain 30.
        Tower(TowerId).SummonHitCount = Case.HitsBefore;
        const int32 Foe = SpawnAt(1000.0);
        FBwSimSummon& Summon = AddSummon(TowerId, Touching);
        Summon.TargetId = Foe;
        Summon.Contacts = 2;

        StepSummons();

        EXPECT_NEAR(Taken(Foe), Case.Dealt, 1e-3f) << Case.HitsBefore;
        EXPECT_EQ(Tower(TowerId).SummonHitCount, Case.HitsBefore + 1);
        Board.State.Summons.clear();
        Board.State.RemoveTower(TowerId);
        Board.State.RemoveEnemyById(Foe);
    }
}

TEST_F(BwSimSummonBitesTest, ABitePiercesTheFirstEnemiesAheadOfIt)
{
    // From x 600 a line from the tower through the foe would run toward +x, so hits on the enemies
    // lined up at x 1000 show that the line starts at the summon.
    const int32 TowerId = AddSummoner({EBwTrait::Summon, EBwTrait::Pierce}, FBwTraining(), FVector(600.0, 0.0, 0.0));
    ASSERT_EQ(Tower(TowerId).GetStats(Board.Rules.Get()).PierceCount, 3);
    const int32 Foe = SpawnAt(1000.0);
    // The bite comes from +y, so the line runs on toward -y; the farthest has the smallest id.
    const int32 Ahead3 = SpawnAt(1000.0, 1000.0f, -450.0);
    // By distance from the foe the order is Ahead2 (150), Ahead1 (300), Ahead3 (450); a choice by
    // id would take Ahead3 first.
    const int32 Ahead1 = SpawnAt(1000.0, 1000.0f, -300.0);
    const int32 Ahead2 = SpawnAt(1000.0, 1000.0f, -150.0);
    const int32 Behind = SpawnAt(1000.0, 1000.0f, 250.0);
    const int32 Aside = SpawnAt(1300.0, 1000.0f, -200.0);
    FBwSimSummon& Summon = AddSummon(TowerId, Touching);
    Summon.TargetId = Foe;
    Summon.Contacts = 2;

    StepSummons();

    EXPECT_GT(Taken(Foe), 0.0f);
    // Only PierceCount - 1, the nearest along the line.
    EXPECT_GT(Taken(Ahead2), 0.0f);
    EXPECT_GT(Taken(Ahead1), 0.0f);
    EXPECT_EQ(Taken(Ahead3), 0.0f);
    EXPECT_EQ(Taken(Behind), 0.0f);
    EXPECT_EQ(Taken(Aside), 0.0f);
    EXPECT_EQ(Board.Events.Count(FString::Printf("OnNovaFusion %d centres 0 arcs 2", TowerId)), 1);
}

TEST_F(BwSimSummonBitesTest, ABitesChainJumpsFromTheFoeAndShowsItsArcs)
{
    const int32 TowerId = AddSummoner({EBwTrait::Summon, EBwTrait::Chain});
    const FBwTowerStats& Stats = Tower(TowerId).GetStats(Board.Rules.Get());
    ASSERT_GE(Stats.ChainJumps, 2);
    const int32 Foe = SpawnAt(1000.0);
    const int32 First = SpawnAt(1300.0);
    const int32 Second = SpawnAt(1600.0);
    // The extra 100 is more than an enemy's radius of 50, so a jump from Second falls short even
    // when measured to the edge.
    const int32 OutOfRange = SpawnAt(1600.0 + Stats.ChainRange + 100.0);
    FBwSimSummon& Summon = AddSummon(TowerId, Touching);
    Summon.TargetId = Foe;
    Summon.Contacts = 2;

    StepSummons();

    const float Strength = Tower(TowerId).Spec.GetTraitStrength(EBwTrait::Chain, Board.Rules.Get());
    // The first jump already pays the falloff once, so First takes one factor of it and Second
    // two.
    EXPECT_NEAR(Taken(First), Strength * SummonHealth * Stats.ChainDamageFalloff, 1e-3f);
    EXPECT_NEAR(Taken(Second), Strength * SummonHealth * Stats.ChainDamageFalloff * Stats.ChainDamageFalloff, 1e-3f);
    EXPECT_EQ(Taken(OutOfRange), 0.0f);
    EXPECT_EQ(Board.Events.Count(FString::Printf("OnNovaFusion %d centres 0 arcs 4", TowerId)), 1);
}
