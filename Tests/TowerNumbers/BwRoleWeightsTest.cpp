/*
 * Checks how a tower's stats become six role axes, each with a name, a measured value, a half
 * point and a weight. The tests build a spec, adjust single stats and read the result by axis
 * index. The range cases fit a weight of value / (value + half point), which gives one half at the
 * half point.
 */
#include "TowerNumbers/BwRoleWeights.h"

#include "BwTowerNumbersTestSupport.h"

#include <gtest/gtest.h>

namespace BwRoleWeightsTestPrivate
{
using namespace BwTowerNumbersTest;

// Unscoped so that the names index the result directly; their order must match the order of the
// returned axes.
enum EAxis
{
    Damage,
    Crowd,
    Range,
    Speed,
    Control,
    Support
};

TEST(BwRoleWeights, SixAxesInOrderEachAgainstItsHalfPoint)
{
    FBwTowerSpec Shooter = MakeSpec(EBwTrait::Crit);
    Shooter.Stats.Range = 1000.0f;
    TArray<FBwRoleWeight> Roles = BwDescribeTowerRoles(Shooter, Shooter.Stats, nullptr, 1.0f);
    ASSERT_EQ(Roles.size(), 6u);
    const char* const Names[] = {"Damage", "Crowd", "Range", "Speed", "Control", "Support"};
    const float HalfPoints[] = {35.0f, 90.0f, 1000.0f, 1.0f, 0.5f, 0.35f};
    for (size_t Axis = 0; Axis < 6; ++Axis)
    {
        EXPECT_STREQ(Roles[Axis].Name, Names[Axis]);
        EXPECT_EQ(Roles[Axis].HalfPoint, HalfPoints[Axis]);
    }
    EXPECT_FLOAT_EQ(Roles[Range].Weight, 0.5f);
    EXPECT_GT(Roles[Damage].Value, 0.0f);
    // Three times the half point: 3000 / (3000 + 1000) = 0.75.
    Shooter.Stats.Range = 3000.0f;
    EXPECT_FLOAT_EQ(BwDescribeTowerRoles(Shooter, Shooter.Stats, nullptr, 1.0f)[Range].Weight, 0.75f);
}

TEST(BwRoleWeights, WhatEachKindOfTowerMeasures)
{
    // Without a delivery the tower measures no damage, crowd or speed, yet it still has a support
    // value.
    const FBwTowerSpec Bank = MakeSpec(EBwTrait::Income, EBwDelivery::None);
    TArray<FBwRoleWeight> Roles = BwDescribeTowerRoles(Bank, Bank.Stats, nullptr, 1.0f);
    EXPECT_EQ(Roles[Damage].Value, 0.0f);
    EXPECT_EQ(Roles[Crowd].Value, 0.0f);
    EXPECT_EQ(Roles[Speed].Value, 0.0f);
    EXPECT_FLOAT_EQ(Roles[Support].Value, 0.25f);

    FBwTowerSpec Summoner = MakeSpec(EBwTrait::Summon, EBwDelivery::None);
    // 1 / 0.02 would be 50 a second; the expected speed stops at 20.
    Summoner.Stats.SummonInterval = 0.02f;
    EXPECT_FLOAT_EQ(BwDescribeTowerRoles(Summoner, Summoner.Stats, nullptr, 1.0f)[Speed].Value, 20.0f);

    FBwTowerSpec Frost = MakeSpec(EBwTrait::FrostNova);
    // Freezing 3 s in every 2 s would be a share of 1.5; control is held at 0.6.
    Frost.Stats.NovaFreezeDuration = 3.0f;
    Frost.Stats.NovaSeconds = 2.0f;
    EXPECT_FLOAT_EQ(BwDescribeTowerRoles(Frost, Frost.Stats, nullptr, 1.0f)[Control].Value, 0.6f);

    const TStrongObjectPtr<UBwGameRules> Rules = MakeRules();
    // The floor lifts the 0.25 s interval to 0.5 s, so 2 shots a second; with null rules it stays
    // 1 / 0.25 = 4.
    Rules->Tamed.FireFloorSeconds = 0.5f;
    FBwTowerSpec Quick = MakeSpec(EBwTrait::Splash);
    Quick.Stats.FireInterval = 0.25f;
    EXPECT_FLOAT_EQ(BwDescribeTowerRoles(Quick, Quick.Stats, Rules.Get(), 1.0f)[Speed].Value, 2.0f);
    EXPECT_FLOAT_EQ(BwDescribeTowerRoles(Quick, Quick.Stats, nullptr, 1.0f)[Speed].Value, 4.0f);
}
} // namespace BwRoleWeightsTestPrivate
