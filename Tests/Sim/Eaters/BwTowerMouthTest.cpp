/*
 * Fills a tower's mouth slots by hand and checks that BuildTowerMouth turns them into one entry
 * per enemy definition and boss flag, with a bounded count and unknown ids left out.
 */
#include "BwSimTestBoard.h"
#include "Rules/BwEnemyDefinition.h"
#include "Sim/Eaters/BwMouthKind.h"

#include <gtest/gtest.h>

TEST(BwTowerMouthTest, WhatAnEaterHoldsIsGroupedByKindAndBossAndCappedAt255)
{
    FBwSimTestBoard Board;
    const int32 TowerId = Board.AddTower(FBwTowerSpec(), FVector::ZeroVector);
    FBwSimTower* const Tower = Board.State.FindTower(TowerId);
    ASSERT_NE(Tower, nullptr);
    FBwEnemyStats Boss;
    Boss.bBoss = true;
    const int32 BossId = Board.SpawnEnemy(Boss);
    for (int32 Held = 0; Held < 300; ++Held)
    {
        Tower->Mouth.push_back(FBwMouthSlot{Board.SpawnEnemy(), 1.0f, false, 0.0f});
    }
    Tower->Mouth.push_back(FBwMouthSlot{BossId, 1.0f, false, 0.0f});
    // An id whose enemy is gone shows nothing.
    Tower->Mouth.push_back(FBwMouthSlot{99999, 1.0f, false, 0.0f});

    // Starts with three default entries, so the size of 2 below also shows that BuildTowerMouth
    // drops what the array held before.
    TArray<FBwMouthKind> Mouth(3);
    Board.State.BuildTowerMouth(*Tower, Mouth);
    ASSERT_EQ(Mouth.size(), 2u);
    EXPECT_EQ(Mouth[0].Definition, Board.Definition.Get());
    EXPECT_FALSE(Mouth[0].bBoss);
    EXPECT_EQ(Mouth[0].Count, 255);
    EXPECT_TRUE(Mouth[1].bBoss);
    EXPECT_EQ(Mouth[1].Count, 1);
}
