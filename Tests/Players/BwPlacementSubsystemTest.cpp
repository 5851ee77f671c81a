#include "Players/BwPlacementSubsystem.h"
#include "Components/SplineComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/TestWorld.h"
#include "Maps/MapLoader.h"
#include "Materials/BasicShapes.h"
#include "Materials/StaticMesh.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"
#include "WorldActors/BwEnemyPath.h"
#include "WorldActors/BwFoliage.h"
#include "WorldActors/BwMapLayout.h"
#include "WorldActors/BwSimSubsystem.h"
#include "WorldActors/BwTowerBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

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

// The nearby spot as a full scan finds it: every candidate checked, the best kept by the search's own rule
// (the most path points or reaching towers in range, then the smaller y, then the smaller x, then the earlier
// one; on an arena, ring by ring, the farthest from every tower, then the earlier angle).
bool FindSpotByFullScan(const UBwPlacementSubsystem& Placement, const UBwGameRules* Rules, const FBwTowerSpec& Spec,
                        const TArray<FVector>& Towers, const TArray<FVector>& ReachingTowers, FVector& OutLocation)
{
    const ABwMapLayout* const Layout = Placement.GetMapLayout();
    if (Layout && Layout->MapType == EBwMapType::Chaos)
    {
        for (int32 Ring = 0; Ring < 4; ++Ring)
        {
            const double Radius =
                Ring * (2.0 * Spec.FootprintRadius + 60.0) + Layout->CoreClearance + Spec.FootprintRadius + 40.0;
            bool bFound = false;
            double BestScore = 0.0;
            for (int32 Step = 0; Step < 24; ++Step)
            {
                const double Angle = (Step * 15.0 + (Ring % 2 == 1 ? 7.5 : 0.0)) * 3.14159265358979323846 / 180.0;
                const FVector Core = Layout->GetActorLocation();
                const FBwPlacementCheck Check = Placement.CheckPlacement(
                    Rules, Spec, FVector(Core.X + Radius * std::cos(Angle), Core.Y + Radius * std::sin(Angle), Core.Z),
                    nullptr);
                double Score = std::numeric_limits<double>::max();
                for (const FVector& Tower : Towers)
                {
                    Score = std::min(Score, std::hypot(Check.Location.X - Tower.X, Check.Location.Y - Tower.Y));
                }
                if (Check.Result == EBwPlacement::Ok && (!bFound || Score > BestScore))
                {
                    bFound = true;
                    BestScore = Score;
                    OutLocation = Check.Location;
                }
            }
            if (bFound)
            {
                return true;
            }
        }
        return false;
    }
    const TArray<FVector>& Points = Placement.GetPathPoints();
    const bool bNeedsReach = Spec.IsFighter();
    const double Clearance = Spec.FootprintRadius + Rules->PathClearance + 60.0;
    bool bFound = false;
    int32 BestScore = 0;
    for (size_t Index = 0; Points.size() >= 2 && Index < Points.size(); Index += 3)
    {
        const FVector& From = Points[Index > 0 ? Index - 1 : 0];
        const FVector& To = Points[std::min(Index + 1, Points.size() - 1)];
        const double Length = std::hypot(To.X - From.X, To.Y - From.Y);
        const FVector Side =
            Length < 1e-4 ? FVector::ZeroVector : FVector(-(To.Y - From.Y) / Length, (To.X - From.X) / Length, 0.0);
        for (const double Distance : {Clearance, Clearance + 260.0, Clearance + 510.0})
        {
            for (const double Sign : {-1.0, 1.0})
            {
                const FVector Candidate = Points[Index] + Side * (Sign * Distance);
                const FBwPlacementCheck Check = Placement.CheckPlacement(Rules, Spec, Candidate, nullptr);
                if (Check.Result != EBwPlacement::Ok || !Check.bReachesPath)
                {
                    continue;
                }
                int32 Score = 0;
                for (const FVector& Counted : bNeedsReach ? Points : ReachingTowers)
                {
                    Score += FVector::DistSquared2D(Counted, Check.Location) <=
                                     static_cast<double>(Spec.Stats.Range) * Spec.Stats.Range
                                 ? 1
                                 : 0;
                }
                if (!bFound || Score > BestScore ||
                    (Score == BestScore && (Check.Location.Y < OutLocation.Y ||
                                            (Check.Location.Y == OutLocation.Y && Check.Location.X < OutLocation.X))))
                {
                    bFound = true;
                    BestScore = Score;
                    OutLocation = Check.Location;
                }
            }
        }
    }
    return bFound;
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
    // Builds where the nearby spot search points, the given number of times, and checks each spot against the
    // full scan's: the search may skip candidates, never change the answer.
    void BuildAtNearbySpots(const FBwTowerSpec& Spec, const int32 Builds)
    {
        for (int32 Build = 0; Build < Builds; ++Build)
        {
            SCOPED_TRACE(Build);
            TArray<FVector> Towers;
            TArray<FVector> Reaching;
            for (const ABwTowerBase* const Tower : Standing)
            {
                Towers.push_back(Tower->GetActorLocation());
                if (Tower->Spec.IsFighter())
                {
                    Reaching.push_back(Tower->GetActorLocation());
                }
            }
            FVector Expected(-1.0, -1.0, -1.0);
            FVector Found(-1.0, -1.0, -1.0);
            const bool bExpected = FindSpotByFullScan(*Placement, Rules.Get(), Spec, Towers, Reaching, Expected);
            ASSERT_EQ(Placement->HasNearbySpot(Rules.Get(), Spec), bExpected);
            ASSERT_EQ(Placement->FindNearbySpot(Rules.Get(), Spec, Found), bExpected);
            // Bit for bit: the same candidate, checked the same way.
            ASSERT_EQ(Found, Expected);
            if (!bExpected)
            {
                return;
            }
            Standing.push_back(AddTower(Found, Spec));
        }
    }
    // Support towers, then attacking ones, then support ones again, each built where the nearby spot search
    // points beside the path through the given corners.
    void FillBesideThePath(const TArray<FVector>& Corners)
    {
        AddGround(FVector::ZeroVector, 5000.0);
        for (size_t Leg = 0; Leg + 1 < Corners.size(); ++Leg)
        {
            AddPath(Corners[Leg], Corners[Leg + 1]);
        }
        FBwTowerSpec Bank = MakeSpec(80.0f);
        Bank.Delivery = EBwDelivery::None;
        Bank.Traits[0].Trait = EBwTrait::Income;
        // With no attacking tower standing a support tower scores 0 everywhere: the smallest y (then x) wins.
        BuildAtNearbySpots(Bank, 2);
        ASSERT_EQ(Standing.size(), 2u);
        BuildAtNearbySpots(MakeSpec(), 8);
        EXPECT_EQ(Standing.size(), 10u);
        // Another range, then another clearance, each scored for itself, not as the towers before them.
        FBwTowerSpec Far = MakeSpec();
        Far.Stats.Range = 900.0f;
        BuildAtNearbySpots(Far, 1);
        Rules->PathClearance += 100.0f;
        BuildAtNearbySpots(MakeSpec(), 1);
        Rules->PathClearance -= 100.0f;
        EXPECT_EQ(Standing.size(), 12u);
        // Now scored by the attacking towers it reaches.
        BuildAtNearbySpots(Bank, 3);
        EXPECT_EQ(Standing.size(), 15u);

        // Too short to reach the path from the nearest candidates: nowhere, and the location untouched.
        FBwTowerSpec Short = MakeSpec();
        Short.Stats.Range = 200.0f;
        FVector Untouched(1.0, 2.0, 3.0);
        EXPECT_FALSE(Placement->HasNearbySpot(Rules.Get(), Short));
        EXPECT_FALSE(Placement->FindNearbySpot(Rules.Get(), Short, Untouched));
        EXPECT_EQ(Untouched, FVector(1.0, 2.0, 3.0));
    }
    FBwPlacementCheck Check(const FVector& Location, const ABwTowerBase* Ignore = nullptr,
                            const FBwTowerSpec& Spec = MakeSpec())
    {
        return Placement->CheckPlacement(Rules.Get(), Spec, Location, Ignore);
    }

    FTestWorld World;
    TStrongObjectPtr<UBwGameRules> Rules;
    UBwPlacementSubsystem* Placement = nullptr;
    TArray<ABwTowerBase*> Standing;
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

TEST_F(PlacementTest, SpotsRefusedOnTheFlatAreThoseTheRulesOfXAndYRefuse)
{
    // Ground from -1000 to 1000, steep beyond x = 1000; the path along y = 0.
    AddGround(FVector::ZeroVector, 1000.0);
    AddGround(FVector(2000.0, 0.0, 0.0), 1000.0, 30.0);
    AddPath(FVector(-2000.0, 0.0, 0.0), FVector(2000.0, 0.0, 0.0));
    AddTower(FVector(-500.0, 500.0, 0.0), MakeSpec());
    ABwFoliage* const Foliage = World->SpawnActor<ABwFoliage>();
    Foliage->SetActorLocation(FVector(500.0, 500.0, 0.0));
    struct FCase
    {
        FVector Spot;
        EBwPlacement Verdict;
        bool bRefusedOnTheFlat;
    };
    const FCase Cases[] = {
        {FVector(0.0, 500.0, 0.0), EBwPlacement::Ok, false},
        {FVector(0.0, 100.0, 0.0), EBwPlacement::OnPath, true},
        {FVector(-450.0, 500.0, 0.0), EBwPlacement::Overlaps, true},
        {FVector(450.0, 500.0, 0.0), EBwPlacement::Foliage, true},
        // Only the ground can tell: off its edge, or too steep.
        {FVector(0.0, 950.0, 0.0), EBwPlacement::OffMap, false},
        {FVector(1500.0, 500.0, 0.0), EBwPlacement::TooSteep, false},
        // Off the ground and on the path: the flat rules alone refuse it.
        {FVector(-5000.0, 0.0, 0.0), EBwPlacement::OffMap, false},
        {FVector(-1500.0, 100.0, 0.0), EBwPlacement::OffMap, true},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(*Case.Spot.ToString());
        EXPECT_EQ(Check(Case.Spot).Result, Case.Verdict);
        EXPECT_EQ(Placement->IsRefusedOnTheFlat(Rules.Get(), MakeSpec(), Case.Spot), Case.bRefusedOnTheFlat);
    }
    // Whatever the spot, one refused on the flat is refused by the whole check.
    for (double X = -2000.0; X <= 2000.0; X += 125.0)
    {
        for (double Y = -1000.0; Y <= 1000.0; Y += 125.0)
        {
            const FVector Spot(X, Y, 0.0);
            if (Placement->IsRefusedOnTheFlat(Rules.Get(), MakeSpec(), Spot))
            {
                EXPECT_NE(Check(Spot).Result, EBwPlacement::Ok) << *Spot.ToString();
            }
        }
    }
}

TEST_F(PlacementTest, NearbySpotsBesideAStraightPathAreTheFullScansAsTowersFillTheBestOnes)
{
    // Whole rows of candidates tie on their score and their y.
    FillBesideThePath({FVector(-2000.0, 0.0, 0.0), FVector(2000.0, 0.0, 0.0)});
}

TEST_F(PlacementTest, NearbySpotsBesideABendAreTheFullScansAsTowersFillTheBestOnes)
{
    // The two sides of the path cover it differently.
    FillBesideThePath({FVector(-2000.0, -1500.0, 0.0), FVector(0.0, 0.0, 0.0), FVector(2000.0, 0.0, 0.0)});
}

TEST_F(PlacementTest, NearbySpotsOnAnArenaAreTheFullScansRingByRing)
{
    AddGround(FVector::ZeroVector, 6000.0);
    ABwMapLayout* const Layout = World->SpawnActor<ABwMapLayout>();
    Layout->MapType = EBwMapType::Chaos;
    // No tower: the first angle of the innermost ring, 350 + 100 + 40 from the core.
    FVector First;
    ASSERT_TRUE(Placement->FindNearbySpot(Rules.Get(), MakeSpec(), First));
    EXPECT_EQ(First, FVector(490.0, 0.0, 0.0));
    // Then as far from the standing towers as the ring allows, out to the next rings once the first is full.
    BuildAtNearbySpots(MakeSpec(), 12);
    EXPECT_EQ(Standing.size(), 12u);
}

TEST(BwPlacementTexts, EachVerdictHasItsSentence)
{
    EXPECT_EQ(BwPlacementText(EBwPlacement::Ok).ToString(), "");
    EXPECT_EQ(BwPlacementText(EBwPlacement::OnPath).ToString(), "Too close to the path");
    EXPECT_EQ(BwPlacementText(EBwPlacement::NotInBeam).ToString(),
              "No Beacon beam runs there: a combo goes where a merge could happen");
    EXPECT_EQ(BwWallOffWarningText(FBwWallOffReport{10, 2, 2}).ToString(), "");
    EXPECT_EQ(BwWallOffWarningText(FBwWallOffReport{10, 2, 10}).ToString(),
              "Walls off the path: enemies (bosses too) will break through, one tower each");
    EXPECT_EQ(BwWallOffWarningText(FBwWallOffReport{0, 0, 1}).ToString(),
              "Walls off part of the path: enemies there (bosses too) will break through, one tower each");
}

// The first level loaded with the shipped rules.
class BwPlacementOnAMap : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FString Error;
        ASSERT_TRUE(FMapLoader::LoadMap(*World.Get(), Params().Map, Error)) << *Error;
        Rules = LoadObject<UBwGameRules>(nullptr, "/Game/Data/DA_Rules_Bramble.DA_Rules_Bramble");
        ASSERT_NE(Rules, nullptr);
        Placement = UWorld::GetSubsystem<UBwPlacementSubsystem>(World.Get());
        ASSERT_NE(Placement, nullptr);
    }
    void TearDown() override
    {
        World.Destroy(EEndPlayReason::LevelTransition);
        CollectGarbage();
    }
    static FWorldCreationParams Params()
    {
        FWorldCreationParams Params;
        Params.Map = "/Game/Maps/L_Meadow";
        return Params;
    }

    FTestWorld World{Params()};
    const UBwGameRules* Rules = nullptr;
    UBwPlacementSubsystem* Placement = nullptr;
};

TEST_F(BwPlacementOnAMap, TheFirstLevelsGroundIsWhereTowersStand)
{
    // Between two legs of the path, 450 from the nearer; and off the ground's edge.
    const FBwPlacementCheck Beside = Placement->CheckPlacement(Rules, MakeSpec(), FVector(0.0, -450.0, 0.0), nullptr);
    EXPECT_EQ(Beside.Result, EBwPlacement::Ok);
    EXPECT_TRUE(Beside.bReachesPath);
    EXPECT_EQ(Placement->CheckPlacement(Rules, MakeSpec(), FVector(9000.0, 0.0, 0.0), nullptr).Result,
              EBwPlacement::OffMap);
}

TEST_F(BwPlacementOnAMap, TheFirstLevelsNearbySpotsAreTheFullScansForEveryKind)
{
    int32 Found = 0;
    for (const UBwTowerDefinition* const Kind : Rules->Towers)
    {
        ASSERT_NE(Kind, nullptr);
        SCOPED_TRACE(*Kind->Spec.DisplayName.ToString());
        FVector Expected(-1.0, -1.0, -1.0);
        FVector Spot(-1.0, -1.0, -1.0);
        const bool bExpected =
            BwPlacementSubsystemTest::FindSpotByFullScan(*Placement, Rules, Kind->Spec, {}, {}, Expected);
        EXPECT_EQ(Placement->HasNearbySpot(Rules, Kind->Spec), bExpected);
        EXPECT_EQ(Placement->FindNearbySpot(Rules, Kind->Spec, Spot), bExpected);
        EXPECT_EQ(Spot, Expected);
        Found += bExpected ? 1 : 0;
    }
    EXPECT_GT(Found, 0);
}
