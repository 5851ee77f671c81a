#include "WorldActors/BwTowerTrial.h"

#include "BwSimTestBoard.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerSpec.h"
#include "TowerNumbers/BwCascadeDps.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace BwTowerTrialTestPrivate
{
// A mortar that hits every dummy of the row once a second for 10.
FBwTrialTower MakeMortar(const float RateScale = 1.0f)
{
    FBwTrialTower Tower;
    Tower.Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Splash});
    Tower.Stats = Tower.Spec.Stats;
    Tower.RateScale = RateScale;
    return Tower;
}

class BwTowerTrialTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        int32 Count = 0;
        double Milliseconds = 0.0;
        BwTakeTrialTiming(Count, Milliseconds);
    }

    double Run(const TArray<FBwTrialTower>& Towers, const int32 Enemies, const int32 StepsPerSecond = 20)
    {
        Rules->SimulationStepsPerSecond = StepsPerSecond;
        return BwRunTowerTrial(Towers, 0.0f, 0.2f, Rules.Get(), Enemies, false);
    }

    TStrongObjectPtr<UBwGameRules> Rules{NewObject<UBwGameRules>()};
};

TEST_F(BwTowerTrialTest, MeasuresTheDamageASecondOverTheMeasuredSeconds)
{
    for (const int32 StepsPerSecond : {1, 0, 20, 60})
    {
        EXPECT_NEAR(Run({MakeMortar()}, 1, StepsPerSecond), 10.0, 1e-6) << StepsPerSecond;
    }
    // The row of four stands within the splash; a rate of 2 fires twice as often.
    EXPECT_NEAR(Run({MakeMortar()}, 4), 40.0, 1e-6);
    EXPECT_NEAR(Run({MakeMortar(2.0f)}, 1), 20.0, 1e-6);
    // Two towers are measured together; no enemies, no damage.
    EXPECT_NEAR(Run({MakeMortar(), MakeMortar()}, 1), 20.0, 1e-6);
    EXPECT_EQ(Run({MakeMortar()}, 0), 0.0);
}

TEST_F(BwTowerTrialTest, CountsItsTrialsAndTheirTime)
{
    Run({MakeMortar()}, 1);
    Run({MakeMortar()}, 2);
    int32 Count = 0;
    double Milliseconds = 0.0;
    BwTakeTrialTiming(Count, Milliseconds);
    EXPECT_EQ(Count, 2);
    EXPECT_GT(Milliseconds, 0.0);
    BwTakeTrialTiming(Count, Milliseconds);
    EXPECT_EQ(Count, 0);
    EXPECT_EQ(Milliseconds, 0.0);
}

TEST_F(BwTowerTrialTest, IsTheTowerNumbersTrialOnceInstalled)
{
    BwInstallTowerTrial();
    FBwTrialTower Tower = MakeMortar();
    Tower.Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Crit, EBwTrait::Burn, EBwTrait::Poison});
    Tower.Stats = Tower.Spec.Stats;
    EXPECT_GE(BwCascadeTrialGain(Tower, FBwDpsTarget{0.0f, 0.2f, 0.0f, 1.0f}, Rules.Get(), 1), 0.0f);
    int32 Count = 0;
    double Milliseconds = 0.0;
    BwTakeTrialTiming(Count, Milliseconds);
    EXPECT_EQ(Count, 2);
    BwSetTowerTrialRunner(nullptr);
}

// A dummy of a billion health must not turn damage that takes a share of what an enemy has left into millions a
// second: a Detonator that cashes in its own Boomerang's bleed measures what its hits and burst deal, as a row of
// ordinary enemies would see it, not a share of the dummies' health.
TEST_F(BwTowerTrialTest, CountsNoShareOfTheDummiesHealth)
{
    BwInstallTowerTrial();
    FBwTrialTower Tower;
    Tower.Spec = BwMakeTestTowerSpec(EBwDelivery::Projectile, {EBwTrait::Detonate, EBwTrait::Boomerang});
    Tower.Spec.Stats.Damage = 10.0f;
    Tower.Spec.Stats.FireInterval = 1.0f;
    Tower.Spec.Stats.Range = 600.0f;
    Tower.Spec.Stats.BleedPerMetre = 0.05f;
    Tower.Spec.Stats.BleedSeconds = 4.0f;
    Tower.Spec.Stats.ThrowHits = 3;
    Tower.Spec.Stats.MaxHealthDamage = 0.01f;
    Tower.Stats = Tower.Spec.Stats;
    Rules->SimulationStepsPerSecond = 20;
    for (const int32 Enemies : {1, 5})
    {
        for (const bool bCrediting : {false, true})
        {
            const double Measured = BwRunTowerTrial({Tower}, 0.0f, 0.2f, Rules.Get(), Enemies, bCrediting);
            // Ten damage a second a hit, a few hits a throw: far under a thousand, never a share of 1e9.
            EXPECT_GT(Measured, 0.0) << Enemies << bCrediting;
            EXPECT_LT(Measured, 1000.0) << Enemies << bCrediting;
        }
    }
    BwSetTowerTrialRunner(nullptr);
}
} // namespace BwTowerTrialTestPrivate
