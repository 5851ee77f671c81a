#include "Players/BwPlacementSubsystem.h"
#include "Components/SplineComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/TestWorld.h"
#include "Maps/MapLoader.h"
#include "Materials/BasicShapes.h"
#include "Materials/StaticMesh.h"
#include "Rules/BwGameRules.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"
#include "WorldActors/BwEnemyPath.h"
#include "WorldActors/BwMapLayout.h"
#include "WorldActors/BwSimSubsystem.h"
#include "WorldActors/BwTowerBase.h"

#include <gtest/gtest.h>

#include <cmath>

namespace BwPlacementSubsystemTest
{
// A spec of radius 100 that shoots 600 far.
FBwTowerSpec MakeSpec(const float Radius = 100.0f)
{
    FBwTowerSpec Spec;
    Spec.FootprintRadius = Radius;
    Spec.Stats.Range = 600.0f;
    FBwTowerTrait Trait;
    Trait.Trait = EBwTrait::Crit;
    Spec.Traits.push_back(Trait);
    return Spec;
}

class PlacementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Rules.Reset(NewObject<UBwGameRules>());
        Placement = UWorld::GetSubsystem<UBwPlacementSubsystem>(World.Get());
        ASSERT_NE(Placement, nullptr);
    }
    void TearDown() override
    {
        World.Destroy(EEndPlayReason::LevelTransition);
        CollectGarbage();
    }

    // A flat square of static ground, Half wide each way from the centre, at the height, turned about Y.
    void AddGround(const FVector& Centre, const double Half, const double PitchDegrees = 0.0)
    {
        AActor* const Owner = World->SpawnActor<AActor>();
        UStaticMeshComponent* const Ground = NewObject<UStaticMeshComponent>(Owner, "Ground");
        const double Scale = Half / 50.0;
        Ground->SetWorldTransform(FTransform(FRotator(PitchDegrees, 0.0, 0.0), Centre, FVector(Scale, Scale, 1.0)));
        Ground->RegisterComponent();
        Ground->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, FBasicShapes::Plane));
        Ground->SetCollisionProfileName("BlockAll");
    }
    void AddPath(const FVector& From, const FVector& To)
    {
        ABwEnemyPath* const Path = World->SpawnActor<ABwEnemyPath>();
        Path->Spline->SetSplinePoints({From, To}, ESplineCoordinateSpace::World);
        Path->Spline->SetSplinePointType(0, ESplinePointType::Linear);
        Path->Spline->SetSplinePointType(1, ESplinePointType::Linear);
    }
    ABwTowerBase* AddTower(const FVector& Location, const FBwTowerSpec& Spec)
    {
        const FTransform Where(Location);
        ABwTowerBase* const Tower = World->SpawnActorDeferred<ABwTowerBase>(ABwTowerBase::StaticClass(), Where);
        Tower->Setup(Spec, nullptr, -1);
        Tower->FinishSpawning(Where);
        return Tower;
    }
    FBwPlacementCheck Check(const FVector& Location, const ABwTowerBase* Ignore = nullptr,
                            const FBwTowerSpec& Spec = MakeSpec())
    {
        return Placement->CheckPlacement(Rules.Get(), Spec, Location, Ignore);
    }

    FTestWorld World;
    TStrongObjectPtr<UBwGameRules> Rules;
    UBwPlacementSubsystem* Placement = nullptr;
};
} // namespace BwPlacementSubsystemTest

using BwPlacementSubsystemTest::MakeSpec;
using BwPlacementSubsystemTest::PlacementTest;

TEST_F(PlacementTest, AnEdgeOffTheGroundIsOffTheMapWithTheCentresHeightKept)
{
    AddGround(FVector(0.0, 0.0, 40.0), 1000.0);
    const FBwPlacementCheck Edge = Check(FVector(950.0, 0.0, 0.0));
    EXPECT_EQ(Edge.Result, EBwPlacement::OffMap);
    EXPECT_EQ(Edge.Location, FVector(950.0, 0.0, 40.0));
    const FBwPlacementCheck Nowhere = Check(FVector(5000.0, 0.0, 0.0));
    EXPECT_EQ(Nowhere.Result, EBwPlacement::OffMap);
    EXPECT_EQ(Nowhere.Location, FVector::ZeroVector);
    EXPECT_EQ(Check(FVector(850.0, 0.0, 0.0)).Result, EBwPlacement::Ok);
}

TEST_F(PlacementTest, WithoutAPathNothingIsNearItAndOnlyTowersThatAttackNothingReachIt)
{
    AddGround(FVector::ZeroVector, 1000.0);
    const FBwPlacementCheck Shooter = Check(FVector::ZeroVector);
    EXPECT_EQ(Shooter.Result, EBwPlacement::Ok);
    EXPECT_NEAR(Shooter.DistanceToPath, 1.8446744e19f, 1e14f);
    EXPECT_FALSE(Shooter.bReachesPath);
    FBwTowerSpec Bank = MakeSpec();
    Bank.Delivery = EBwDelivery::None;
    Bank.Traits[0].Trait = EBwTrait::Income;
    EXPECT_TRUE(Check(FVector::ZeroVector, nullptr, Bank).bReachesPath);
}

TEST_F(PlacementTest, ThePathKeepsItsClearanceAndTheRangeDecidesTheReach)
{
    AddGround(FVector::ZeroVector, 5000.0);
    AddPath(FVector(-2000.0, 0.0, 0.0), FVector(2000.0, 0.0, 0.0));
    // The default clearance of 260 beyond the footprint of 100.
    EXPECT_EQ(Check(FVector(0.0, 359.0, 0.0)).Result, EBwPlacement::OnPath);
    const FBwPlacementCheck Beside = Check(FVector(0.0, 361.0, 0.0));
    EXPECT_EQ(Beside.Result, EBwPlacement::Ok);
    EXPECT_NEAR(Beside.DistanceToPath, 361.0f, 1e-3f);
    EXPECT_TRUE(Beside.bReachesPath);
    EXPECT_FALSE(Check(FVector(0.0, 600.0, 0.0)).bReachesPath);
    EXPECT_EQ(Placement->GetPathPoints().size(), 82u);
}

TEST_F(PlacementTest, TowersMayTouchButNotOverlapAndTheMovedOneIsLeftOut)
{
    AddGround(FVector::ZeroVector, 2000.0);
    ABwTowerBase* const Tower = AddTower(FVector::ZeroVector, MakeSpec(100.0f));
    EXPECT_EQ(Check(FVector(200.0, 0.0, 0.0)).Result, EBwPlacement::Ok);
    EXPECT_EQ(Check(FVector(199.9, 0.0, 0.0)).Result, EBwPlacement::Overlaps);
    EXPECT_EQ(Check(FVector(50.0, 0.0, 0.0), Tower).Result, EBwPlacement::Ok);
    // A tower whose spec hasn't arrived counts as big as the new one.
    Tower->Spec = FBwTowerSpec();
    EXPECT_EQ(Check(FVector(250.0, 0.0, 0.0), nullptr, MakeSpec(150.0f)).Result, EBwPlacement::Overlaps);
    EXPECT_EQ(Check(FVector(300.0, 0.0, 0.0), nullptr, MakeSpec(150.0f)).Result, EBwPlacement::Ok);
}

TEST_F(PlacementTest, GroundSteeperThanTheRulesAllowIsRefused)
{
    // A slope of 1 in 10 rises about 5.71 degrees; the rules allow 16 by default.
    AddGround(FVector::ZeroVector, 2000.0, std::atan(0.1) * 180.0 / 3.14159265358979);
    EXPECT_EQ(Check(FVector::ZeroVector).Result, EBwPlacement::Ok);
    Rules->MaxBuildSlope = 5.0f;
    EXPECT_EQ(Check(FVector::ZeroVector).Result, EBwPlacement::TooSteep);
    Rules->MaxBuildSlope = 5.72f;
    EXPECT_EQ(Check(FVector::ZeroVector).Result, EBwPlacement::Ok);
}

TEST_F(PlacementTest, AnArenaKeepsTheCoreAndTheRimClearButNotThePath)
{
    AddGround(FVector::ZeroVector, 6000.0);
    AddPath(FVector(-2000.0, 0.0, 0.0), FVector(2000.0, 0.0, 0.0));
    ABwMapLayout* const Layout = World->SpawnActor<ABwMapLayout>();
    Layout->MapType = EBwMapType::Chaos;
    // Core clearance 350 and rim band 350 of an arena 3600 across, for a footprint of 100.
    EXPECT_EQ(Check(FVector(449.0, 0.0, 0.0)).Result, EBwPlacement::NearCore);
    EXPECT_EQ(Check(FVector(0.0, 451.0, 0.0)).Result, EBwPlacement::Ok);
    EXPECT_EQ(Check(FVector(0.0, 3200.0, 0.0)).Result, EBwPlacement::AtRim);
    EXPECT_EQ(Check(FVector(0.0, 3699.0, 0.0)).Result, EBwPlacement::AtRim);
    EXPECT_EQ(Check(FVector(0.0, 3701.0, 0.0)).Result, EBwPlacement::Ok);
}

TEST(BwPlacementTexts, EachVerdictHasItsSentence)
{
    EXPECT_EQ(BwPlacementText(EBwPlacement::Ok).ToString(), "");
    EXPECT_EQ(BwPlacementText(EBwPlacement::OnPath).ToString(), "Too close to the path");
    EXPECT_EQ(BwPlacementText(EBwPlacement::NotInBeam).ToString(),
              "No Beacon beam runs there: a combo goes where a merge could happen");
    EXPECT_EQ(BwWallOffWarningText({10, 2, 2}).ToString(), "");
    EXPECT_EQ(BwWallOffWarningText({10, 2, 10}).ToString(),
              "Walls off the path: enemies (bosses too) will break through, one tower each");
    EXPECT_EQ(BwWallOffWarningText({0, 0, 1}).ToString(),
              "Walls off part of the path: enemies there (bosses too) will break through, one tower each");
}

TEST(BwPlacementOnAMap, TheFirstLevelsGroundIsWhereTowersStand)
{
    FWorldCreationParams Params;
    Params.Map = "/Game/Maps/L_Meadow";
    FTestWorld World(Params);
    FString Error;
    ASSERT_TRUE(FMapLoader::LoadMap(*World.Get(), Params.Map, Error)) << *Error;
    const UBwGameRules* const Rules = LoadObject<UBwGameRules>(nullptr, "/Game/Data/DA_Rules_Bramble.DA_Rules_Bramble");
    ASSERT_NE(Rules, nullptr);
    UBwPlacementSubsystem* const Placement = UWorld::GetSubsystem<UBwPlacementSubsystem>(World.Get());
    // Between two legs of the path, 450 from the nearer; and off the ground's edge.
    const FBwPlacementCheck Beside = Placement->CheckPlacement(Rules, MakeSpec(), FVector(0.0, -450.0, 0.0), nullptr);
    EXPECT_EQ(Beside.Result, EBwPlacement::Ok);
    EXPECT_TRUE(Beside.bReachesPath);
    EXPECT_EQ(Placement->CheckPlacement(Rules, MakeSpec(), FVector(9000.0, 0.0, 0.0), nullptr).Result,
              EBwPlacement::OffMap);
    World.Destroy(EEndPlayReason::LevelTransition);
    CollectGarbage();
}
