#include "Components/SplineComponent.h"
#include "Diagnostics/BwBalanceLog.h"
#include "Engine/TestWorld.h"
#include "UObject/GarbageCollection.h"
#include "WorldActors/BwEnemyPath.h"
#include "WorldActors/BwTowerBase.h"
#include "Json/JsonObject.h"

#include <gtest/gtest.h>

namespace BwBalanceLogTowerLinesTest
{
class TowerLinesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Log = UBwBalanceLog::Get(World.Get());
        ASSERT_NE(Log, nullptr);
    }
    void TearDown() override
    {
        World.Destroy(EEndPlayReason::LevelTransition);
        CollectGarbage();
    }

    void AddPath(const float Length)
    {
        ABwEnemyPath* const Path = World->SpawnActor<ABwEnemyPath>();
        Path->Spline->SetSplinePoints({FVector::ZeroVector, FVector(Length, 0.0, 0.0)}, ESplineCoordinateSpace::World);
        Path->Spline->SetSplinePointType(0, ESplinePointType::Linear);
        Path->Spline->SetSplinePointType(1, ESplinePointType::Linear);
    }
    ABwTowerBase* AddTower(const FVector& Location, const EBwDelivery Delivery, const float Range)
    {
        FBwTowerSpec Spec;
        Spec.DisplayName = FText::FromString("Marksman");
        Spec.Delivery = Delivery;
        Spec.Stats.Range = Range;
        FBwTowerTrait Trait;
        Spec.Traits.push_back(Trait);
        const FTransform Where(Location);
        ABwTowerBase* const Tower = World->SpawnActorDeferred<ABwTowerBase>(ABwTowerBase::StaticClass(), Where);
        Tower->Setup(Spec, nullptr, -1);
        Tower->FinishSpawning(Where);
        return Tower;
    }
    static TSharedPtr<FJsonObject> Reach(const FJsonObject& Line)
    {
        const TSharedPtr<FJsonObject>* Found = nullptr;
        return Line.TryGetObjectField("reach", Found) ? *Found : nullptr;
    }

    FTestWorld World;
    UBwBalanceLog* Log = nullptr;
};
} // namespace BwBalanceLogTowerLinesTest

using BwBalanceLogTowerLinesTest::TowerLinesTest;

TEST_F(TowerLinesTest, ATowerNamesItselfAndWhereAlongThePathItReaches)
{
    // A path of 110 samples at 0, 25, 50, 75, 100 and 110; a tower at x = 0 reaching 60 covers the first three.
    AddPath(110.0f);
    ABwTowerBase* const Tower = AddTower(FVector(0.0, 0.0, 0.0), EBwDelivery::Projectile, 60.0f);
    FJsonObject Line;
    Log->WriteTowerFields(Line, *Tower);
    double Number = 0.0;
    FString Text;
    ASSERT_TRUE(Line.TryGetNumberField("tower", Number));
    EXPECT_EQ(Number, Tower->SimId);
    ASSERT_TRUE(Line.TryGetStringField("kind", Text));
    EXPECT_EQ(Text, "Marksman");
    ASSERT_TRUE(Line.TryGetNumberField("level", Number));
    EXPECT_EQ(Number, 1.0);
    const TSharedPtr<FJsonObject> Reaches = Reach(Line);
    ASSERT_NE(Reaches, nullptr);
    ASSERT_TRUE(Reaches->TryGetNumberField("from", Number));
    EXPECT_EQ(Number, 0.0);
    ASSERT_TRUE(Reaches->TryGetNumberField("to", Number));
    EXPECT_NEAR(Number, 0.455, 1e-12); // 50 / 110
    ASSERT_TRUE(Reaches->TryGetNumberField("share", Number));
    EXPECT_NEAR(Number, 0.5, 1e-12); // 3 of 6
}

TEST_F(TowerLinesTest, ATowerThatAttacksNothingOrAMapWithoutPathsHasNoReach)
{
    ABwTowerBase* const Bank = AddTower(FVector::ZeroVector, EBwDelivery::None, 600.0f);
    ABwTowerBase* const Shooter = AddTower(FVector(500.0, 0.0, 0.0), EBwDelivery::Projectile, 600.0f);
    FJsonObject Line;
    Log->WriteTowerFields(Line, *Shooter);
    EXPECT_EQ(Reach(Line), nullptr);
    AddPath(100.0f);
    Log->WriteTowerFields(Line, *Bank);
    EXPECT_EQ(Reach(Line), nullptr);
}
