#include "WorldActors/BwEnemyPath.h"

#include "BwSplineSweep.h"

#include "Components/InstancedStaticMeshComponent.h"
#include "Components/ProceduralMeshComponent.h"
#include "Components/SplineComponent.h"
#include "Engine/TestWorld.h"
#include "LogCapture.h"
#include "Maps/MapLoader.h"
#include "Materials/BasicShapes.h"
#include "Materials/StaticMesh.h"
#include "Math/MathUtility.h"
#include "Math/Quat.h"
#include "Misc/App.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwGameRules.h"
#include "Serialization/JsonObjectConverter.h"
#include "Sim/State/BwSimState.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwPathActorRoute.h"
#include "WorldActors/BwSimSubsystem.h"
#include "Json/JsonObject.h"
#include "Json/JsonReader.h"
#include "Json/JsonSerializer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <utility>

namespace BwEnemyPathTestPrivate
{
class BwEnemyPathTest : public ::testing::Test
{
protected:
    void TearDown() override { CollectGarbage(); }

    // A path in the world whose spline runs straight through the points, with its markers built again.
    ABwEnemyPath* SpawnPath(const TArray<FVector>& Points, const float MarkerWidth = 2.2f,
                            const ESplinePointType Type = ESplinePointType::Linear)
    {
        ABwEnemyPath* const Path = World->SpawnActor<ABwEnemyPath>();
        Path->Spline->SetSplinePoints(Points, ESplineCoordinateSpace::World);
        for (int32 Point = 0; Point < static_cast<int32>(Points.size()); ++Point)
        {
            Path->Spline->SetSplinePointType(Point, Type);
        }
        Path->MarkerScale.Y = MarkerWidth;
        Path->RebuildMarkers();
        return Path;
    }

    static FTransform InstanceOf(const UInstancedStaticMeshComponent& Component, const int32 Index)
    {
        FTransform Transform;
        EXPECT_TRUE(Component.GetInstanceTransform(Index, Transform, true));
        return Transform;
    }

    FTestWorld World;
};

// A lane's answer for the distance, asked as an enemy asks, with its cursor, or as a summon asks, without one.
void AskLane(const FBwPathActorRoute& Lane, const float Distance, FBwRouteCursor* const Cursor, FVector& OutLocation,
             FRotator& OutRotation)
{
    if (Cursor)
    {
        Lane.GetPlaceAtDistanceFrom(*Cursor, Distance, OutLocation, OutRotation);
    }
    else
    {
        Lane.GetPlaceAtDistance(Distance, OutLocation, OutRotation);
    }
}

// Whether the place is the path's own at the distance, its heading reduced to the yaw.
bool IsPathsPlace(const ABwEnemyPath& Path, const float Distance, const FVector& Location, const FRotator& Rotation)
{
    FVector Expected;
    FQuat Turn;
    Path.GetPlaceAtDistance(Distance, Expected, Turn);
    return Location == Expected && Rotation == FRotator(0.0, Turn.GetRotatorYaw(), 0.0);
}

// The lane's kept samples are the path's own locations every sample step up to its length.
void ExpectSamplesOfThePath(const FBwPathActorRoute& Lane, const ABwEnemyPath& Path, const char* const After)
{
    const TArray<FVector>* const Samples = Lane.GetSampleLocations();
    ASSERT_NE(Samples, nullptr) << After;
    const size_t Count = static_cast<size_t>(std::floor(Path.GetLength() / BwRouteSampleStep)) + 1;
    ASSERT_EQ(Samples->size(), Count) << After;
    for (size_t Sample = 0; Sample < Count; ++Sample)
    {
        EXPECT_EQ((*Samples)[Sample], Path.GetLocationAtDistance(static_cast<float>(Sample) * BwRouteSampleStep))
            << After << ", sample " << Sample;
    }
}

FWorldCreationParams DedicatedServer()
{
    FWorldCreationParams Params;
    Params.NetMode = NM_DedicatedServer;
    return Params;
}
} // namespace BwEnemyPathTestPrivate

using BwEnemyPathTestPrivate::AskLane;
using BwEnemyPathTestPrivate::BwEnemyPathTest;
using BwEnemyPathTestPrivate::ExpectSamplesOfThePath;
using BwEnemyPathTestPrivate::IsPathsPlace;

TEST_F(BwEnemyPathTest, TheRoadIsARibbonAlongTheSplineLiftedAboveIt)
{
    const ABwEnemyPath* const Path = SpawnPath({{0, 0, 0}, {100, 0, 0}});
    const FProcMeshSection* const Section = Path->Road->GetProcMeshSection(0);
    ASSERT_NE(Section, nullptr);
    // Distances 0, 25, 50, 75, 100: five cross-sections.
    ASSERT_EQ(Section->ProcVertexBuffer.size(), 15u);
    EXPECT_EQ(Section->ProcIndexBuffer.size(), 16u * 3u);
    const FProcMeshVertex& Left = Section->ProcVertexBuffer[3];
    const FProcMeshVertex& Middle = Section->ProcVertexBuffer[4];
    EXPECT_TRUE(Left.Position.Equals(FVector(25.0, -110.0, 2.0), 1e-3));
    EXPECT_TRUE(Middle.Position.Equals(FVector(25.0, 0.0, 2.0), 1e-3));
    EXPECT_EQ(Middle.Color.A, 255);
    EXPECT_EQ(Left.Color.A, 0);
    EXPECT_TRUE(Left.UV1.Equals(FVector2D(0.25, -1.1), 1e-6));
    EXPECT_TRUE(Middle.Normal.Equals(FVector(0.0, 0.0, 1.0)));
    EXPECT_TRUE(Middle.Tangent.TangentX.Equals(FVector(1.0, 0.0, 0.0), 1e-6));
    EXPECT_FALSE(Section->bEnableCollision);
    EXPECT_TRUE(Path->Road->ComponentHasTag(FName(ABwEnemyPath::PathTag)));
    EXPECT_FALSE(Path->Road->IsCollisionEnabled());
}

TEST_F(BwEnemyPathTest, TheRoadSamplesEvery25UnitsTheEndAndTheInnerPointsApart)
{
    struct FCase
    {
        const char* Name;
        TArray<FVector> Points;
        float MarkerWidth;
        size_t Vertices;
        double HalfWidth;
    };
    const FCase Cases[] = {
        // An inner point within 1 unit of the sample at 50 adds nothing; one at 60 adds a cross-section.
        {"near point", {{0, 0, 0}, {50.5, 0, 0}, {100, 0, 0}}, 2.2f, 15, 110.0},
        {"inner point", {{0, 0, 0}, {60, 0, 0}, {100, 0, 0}}, 2.2f, 18, 110.0},
        // A length that is no multiple of 25 ends on its own sample.
        {"odd length", {{0, 0, 0}, {110, 0, 0}}, 2.2f, 18, 110.0},
        // No marker width still leaves a road 20 wide.
        {"no width", {{0, 0, 0}, {100, 0, 0}}, 0.0f, 15, 10.0},
    };
    for (const FCase& Case : Cases)
    {
        const ABwEnemyPath* const Path = SpawnPath(Case.Points, Case.MarkerWidth);
        const FProcMeshSection* const Section = Path->Road->GetProcMeshSection(0);
        ASSERT_NE(Section, nullptr) << Case.Name;
        EXPECT_EQ(Section->ProcVertexBuffer.size(), Case.Vertices) << Case.Name;
        EXPECT_NEAR(Section->ProcVertexBuffer[0].Position.Y, -Case.HalfWidth, 1e-3) << Case.Name;
    }

    // A spline far beyond any level's size is refused its road instead of freezing the game.
    {
        FLogCapture Log;
        const ABwEnemyPath* const Huge = SpawnPath({{0, 0, 0}, {5.0e6, 0, 0}});
        EXPECT_EQ(Huge->Road->GetProcMeshSection(0), nullptr);
        EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "too long to draw its road"), 1);
        EXPECT_EQ(Huge->ExitGate->GetInstanceCount(), 3);
    }

    // A spline of length 1 or less gets no road at all, and a path without length no gate.
    for (const TArray<FVector>& Points : {TArray<FVector>{{0, 0, 0}, {1, 0, 0}}, TArray<FVector>{{5, 5, 0}}})
    {
        const ABwEnemyPath* const Path = SpawnPath(Points);
        EXPECT_EQ(Path->Road->GetProcMeshSection(0), nullptr);
        EXPECT_EQ(Path->ExitGate->GetInstanceCount(), Points.size() == 1 ? 0 : 3);
    }
}

TEST_F(BwEnemyPathTest, TheExitGateStandsAcrossTheEnd)
{
    const ABwEnemyPath* const Path = SpawnPath({{500, 0, 0}, {500, 1000, 0}}, 2.2f, ESplinePointType::Curve);
    ASSERT_EQ(Path->ExitGate->GetInstanceCount(), 3);
    // The path ends heading +Y, so the gate's right axis is -X: the -170 post stands at +X.
    const FTransform First = InstanceOf(*Path->ExitGate, 0);
    const FTransform Second = InstanceOf(*Path->ExitGate, 1);
    const FTransform Bar = InstanceOf(*Path->ExitGate, 2);
    EXPECT_TRUE(First.GetLocation().Equals(FVector(670.0, 1000.0, 160.0), 1e-3));
    EXPECT_TRUE(Second.GetLocation().Equals(FVector(330.0, 1000.0, 160.0), 1e-3));
    EXPECT_TRUE(Bar.GetLocation().Equals(FVector(500.0, 1000.0, 320.0), 1e-3));
    EXPECT_TRUE(First.GetScale3D().Equals(FVector(0.3, 0.3, 3.2), 1e-6));
    EXPECT_TRUE(Bar.GetScale3D().Equals(FVector(0.3, 3.7, 0.3), 1e-6));
    EXPECT_NEAR(Bar.Rotator().Yaw, 90.0, 1e-3);
    EXPECT_TRUE(Path->ExitGate->CastShadow);
    EXPECT_FALSE(Path->StartArrows->CastShadow);
}

TEST_F(BwEnemyPathTest, StartArrowsPointAlongThePathAndLagEachOtherByASixthOfACycle)
{
    ABwEnemyPath* const Path = SpawnPath({{0, 0, 0}, {1000, 0, 0}});
    ASSERT_EQ(Path->StartArrows->GetInstanceCount(), 4);
    ASSERT_EQ(Path->StartArrowShafts->GetInstanceCount(), 4);

    // At clock 0 the first arrow is half a spacing along, 90 + 18 up, at its base size of 160.
    const FTransform Head = InstanceOf(*Path->StartArrows, 0);
    const FTransform Shaft = InstanceOf(*Path->StartArrowShafts, 0);
    EXPECT_TRUE(Head.GetLocation().Equals(FVector(80.0 + 0.21 * 160.0, 0.0, 108.0), 1e-3));
    EXPECT_TRUE(Shaft.GetLocation().Equals(FVector(80.0 - 0.15 * 160.0, 0.0, 108.0), 1e-3));
    EXPECT_TRUE(Head.GetScale3D().Equals(FVector(0.42 * 1.6, 0.42 * 1.6, 0.3 * 1.6), 1e-5));
    EXPECT_TRUE(Shaft.GetScale3D().Equals(FVector(0.13 * 1.6, 0.13 * 1.6, 0.42 * 1.6), 1e-5));
    // The cone's tip (its up axis) points along the path.
    EXPECT_TRUE(Head.GetRotation().GetUpVector().Equals(FVector(1.0, 0.0, 0.0), 1e-6));

    // 0.18 of a cycle later the second arrow stands in its spacing as the first did.
    const FTransform FirstAtStart = InstanceOf(*Path->StartArrows, 0);
    Path->Tick(0.18f * Path->StartArrowCycleSeconds);
    const FTransform Second = InstanceOf(*Path->StartArrows, 1);
    EXPECT_TRUE(Second.GetScale3D().Equals(FirstAtStart.GetScale3D(), 1e-4));
    EXPECT_NEAR(Second.GetLocation().Z, FirstAtStart.GetLocation().Z, 1e-3);
    EXPECT_NEAR(Second.GetLocation().X - FirstAtStart.GetLocation().X, 160.0, 1e-3);

    // An arrow past the end of a short path stands at the end; none move when the counts were changed.
    ABwEnemyPath* const Short = SpawnPath({{0, 0, 0}, {300, 0, 0}});
    EXPECT_NEAR(InstanceOf(*Short->StartArrowShafts, 3).GetLocation().X, 300.0 - 0.15 * 160.0, 1.0);
    Short->NumStartArrows = 5;
    const FTransform Before = InstanceOf(*Short->StartArrows, 0);
    Short->Tick(0.4f);
    EXPECT_TRUE(InstanceOf(*Short->StartArrows, 0).Equals(Before));
}

TEST_F(BwEnemyPathTest, StartArrowsCentreTheMeshTheyShowNow)
{
    ABwEnemyPath* const Path = SpawnPath({{0, 0, 0}, {1000, 0, 0}});
    const FTransform Centred = InstanceOf(*Path->StartArrows, 0);
    // A head whose box lies off its origin, (0, 0, 0) to (100, 100, 100): its middle still lands on the arrow's
    // point, so its origin moves back by the middle scaled and turned as the head is.
    TStrongObjectPtr<UStaticMesh> OffCentre(NewObject<UStaticMesh>());
    for (const FVector& Corner : {FVector(0.0, 0.0, 0.0), FVector(100.0, 100.0, 100.0)})
    {
        FStaticMeshVertex Vertex;
        Vertex.Position = Corner;
        OffCentre->Vertices.push_back(Vertex);
    }
    Path->StartArrows->SetStaticMesh(OffCentre.Get());
    Path->Tick(0.0f);
    const FTransform Moved = InstanceOf(*Path->StartArrows, 0);
    const FVector Middle = Moved.GetRotation().RotateVector(FVector(50.0) * Moved.GetScale3D());
    EXPECT_TRUE(Moved.GetLocation().Equals(Centred.GetLocation() - Middle, 1e-6));
    // And back on the cone, the cone's own middle counts again.
    Path->StartArrows->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, FBasicShapes::Cone));
    Path->Tick(0.0f);
    EXPECT_TRUE(InstanceOf(*Path->StartArrows, 0).Equals(Centred, 0.0));
}

TEST_F(BwEnemyPathTest, EachFrameMarksEachArrowComponentOnceAndItsBoundsHoldEveryArrow)
{
    ABwEnemyPath* const Path = SpawnPath({{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}});
    for (UInstancedStaticMeshComponent* const Arrows : {Path->StartArrows.Get(), Path->StartArrowShafts.Get()})
    {
        const uint32 Before = Arrows->GetRenderStateSerial();
        Path->Tick(0.3f);
        EXPECT_EQ(Arrows->GetRenderStateSerial(), Before + 1);
        // The component's bounds are exactly the box round its arrows' boxes as they stand now.
        FBox Expected;
        const FBoxSphereBounds MeshBounds(Arrows->GetLocalMeshBox());
        for (int32 Index = 0; Index < Arrows->GetInstanceCount(); ++Index)
        {
            Expected += MeshBounds.TransformBy(InstanceOf(*Arrows, Index)).GetBox();
        }
        const FBox Bounds = Arrows->GetBounds().GetBox();
        EXPECT_TRUE(Bounds.Min.Equals(Expected.Min, 1e-6) && Bounds.Max.Equals(Expected.Max, 1e-6))
            << *Arrows->GetName();
    }
}

TEST_F(BwEnemyPathTest, StartArrowsFollowThePathWhenItsSplineItsPlaceOrItsSpacingChange)
{
    ABwEnemyPath* const Path = SpawnPath({{0, 0, 0}, {1000, 0, 0}});
    // Each change in turn, then the arrows as a path built that way from the start shows them.
    const auto ExpectAsBuilt = [this, Path](const TArray<FVector>& Points, const FVector& Place, const float Spacing)
    {
        Path->Tick(0.25f);
        // Built in its place from the start, its points in its own frame as the moved path's are.
        ABwEnemyPath* const Fresh = World->SpawnActor<ABwEnemyPath>();
        Fresh->SetActorLocation(Place);
        Fresh->Spline->SetSplinePoints(Points, ESplineCoordinateSpace::Local);
        Fresh->StartArrowSpacing = Spacing;
        Fresh->RebuildMarkers();
        Fresh->Tick(Path->GetArrowClock());
        for (int32 Index = 0; Index < Path->NumStartArrows; ++Index)
        {
            EXPECT_TRUE(InstanceOf(*Path->StartArrows, Index).Equals(InstanceOf(*Fresh->StartArrows, Index), 1e-6))
                << Index;
            EXPECT_TRUE(
                InstanceOf(*Path->StartArrowShafts, Index).Equals(InstanceOf(*Fresh->StartArrowShafts, Index), 1e-6))
                << Index;
        }
        Fresh->Destroy();
    };
    const TArray<FVector> Bent = {{0, 0, 0}, {200, 0, 0}, {200, 800, 0}};
    Path->Spline->SetSplinePoints(Bent, ESplineCoordinateSpace::World);
    ExpectAsBuilt(Bent, FVector::ZeroVector, 160.0f);
    Path->SetActorLocation(FVector(300.0, -50.0, 20.0));
    ExpectAsBuilt(Bent, FVector(300.0, -50.0, 20.0), 160.0f);
    Path->StartArrowSpacing = 90.0f;
    ExpectAsBuilt(Bent, FVector(300.0, -50.0, 20.0), 90.0f);
}

TEST_F(BwEnemyPathTest, TheArrowClockRunsWhereSomeoneWatchesAndWrapsAtAnHour)
{
    ABwEnemyPath* const Path = SpawnPath({{0, 0, 0}, {1000, 0, 0}});
    EXPECT_TRUE(Path->IsActorTickEnabled());
    World.TickFrames(6, 0.1f);
    EXPECT_NEAR(Path->GetArrowClock(), 0.6f, 1e-4f);
    Path->Tick(3599.5f);
    EXPECT_NEAR(Path->GetArrowClock(), 0.1f, 1e-2f);

    FTestWorld Server(BwEnemyPathTestPrivate::DedicatedServer());
    ABwEnemyPath* const Unwatched = Server->SpawnActor<ABwEnemyPath>();
    Unwatched->Spline->SetSplinePoints({{0, 0, 0}, {1000, 0, 0}}, ESplineCoordinateSpace::World);
    Unwatched->RebuildMarkers();
    const FTransform Before = InstanceOf(*Unwatched->StartArrows, 0);
    Server.TickFrames(10, 0.1f);
    EXPECT_FALSE(Unwatched->IsActorTickEnabled());
    EXPECT_EQ(Unwatched->GetArrowClock(), 0.0f);
    EXPECT_TRUE(InstanceOf(*Unwatched->StartArrows, 0).Equals(Before));
}

TEST_F(BwEnemyPathTest, AHeadlessRunsPathDoesNotTickItsArrows)
{
    FApp::SetCanEverRender(false);
    ABwEnemyPath* const Headless = SpawnPath({{0, 0, 0}, {1000, 0, 0}});
    FApp::SetCanEverRender(true);
    const FTransform Before = InstanceOf(*Headless->StartArrows, 0);
    World.TickFrames(10, 0.1f);
    EXPECT_FALSE(Headless->IsActorTickEnabled());
    EXPECT_EQ(Headless->GetArrowClock(), 0.0f);
    EXPECT_TRUE(InstanceOf(*Headless->StartArrows, 0).Equals(Before));
    // Its arrows stand along the path all the same.
    EXPECT_EQ(Headless->StartArrows->GetInstanceCount(), Headless->NumStartArrows);
}

TEST_F(BwEnemyPathTest, ALevelsPathsComeInLaneOrderThenByNameWhateverTheCase)
{
    FString Error;
    ASSERT_TRUE(FMapLoader::LoadMap(*World.Get(), "L_EnemyPathTest", Error)) << *Error;
    FActorSpawnParameters Named;
    for (const char* const Name : {"b_Lane2", "A_Lane2"})
    {
        Named.Name = Name;
        ABwEnemyPath* const Path = World->SpawnActor<ABwEnemyPath>(Named);
        Path->LaneIndex = 2;
        Path->Spline->SetSplinePoints({{0, 0, 0}, {1000, 0, 0}}, ESplineCoordinateSpace::World);
    }

    TArray<FString> Names;
    for (const ABwEnemyPath* const Path : BwGetEnemyPaths(World.Get()))
    {
        Names.push_back(Path->GetName());
    }
    EXPECT_EQ(Names, (TArray<FString>{"SouthPath", "NorthPath", "A_Lane2", "b_Lane2"}));
    EXPECT_TRUE(BwGetEnemyPaths(nullptr).empty());

    // The map's paths built their roads when they were placed.
    const ABwEnemyPath* const South = BwGetEnemyPaths(World.Get())[0];
    EXPECT_NE(South->Road->GetProcMeshSection(0), nullptr);
    EXPECT_EQ(South->ExitGate->GetInstanceCount(), 3);
}

TEST_F(BwEnemyPathTest, ALaneOverAPathFollowsItsSplineUntilThePathIsGone)
{
    FString Error;
    ASSERT_TRUE(FMapLoader::LoadMap(*World.Get(), "L_EnemyPathTest", Error)) << *Error;
    ABwEnemyPath* const South = BwGetEnemyPaths(World.Get())[0];
    const TSharedRef<FBwPathActorRoute> Shared = BwMakePathActorRoute(South);
    ASSERT_NE(Shared, nullptr);
    EXPECT_EQ(Shared.use_count(), 1);
    EXPECT_EQ(Shared->GetPath(), South);
    const FBwPathActorRoute& Lane = *Shared;

    EXPECT_NEAR(Lane.GetLength(), 2000.0f, 1e-2f);
    EXPECT_TRUE(Lane.GetLocationAtDistance(1500.0f).Equals(FVector(1000.0, -500.0, 0.0), 1e-2));
    const FRotator Heading = Lane.GetRotationAtDistance(1500.0f);
    EXPECT_NEAR(Heading.Yaw, 90.0, 1e-3);
    EXPECT_EQ(Heading.Pitch, 0.0);
    EXPECT_EQ(Heading.Roll, 0.0);
    EXPECT_EQ(Lane.GetPoints(), nullptr);
    // Both at once are what each gives apart, round the bend too.
    for (const float Distance : {-5.0f, 0.0f, 700.0f, 999.0f, 1000.0f, 1001.0f, 1500.0f, 2000.0f, 2500.0f})
    {
        FVector Location;
        FRotator Rotation(1.0, 2.0, 3.0);
        Lane.GetPlaceAtDistance(Distance, Location, Rotation);
        EXPECT_EQ(Location, Lane.GetLocationAtDistance(Distance)) << Distance;
        EXPECT_EQ(Rotation, Lane.GetRotationAtDistance(Distance)) << Distance;
    }

    // A cursor on a kept place: a lane that missed the path going would answer its next ask from there.
    FBwRouteCursor Cursor;
    FVector Kept;
    FRotator KeptHeading;
    Lane.GetPlaceAtDistanceFrom(Cursor, 100.0f, Kept, KeptHeading);
    EXPECT_EQ(Kept, Lane.GetLocationAtDistance(100.0f));
    ExpectSamplesOfThePath(Lane, *South, "as loaded");

    South->Destroy();
    for (const bool bFreed : {false, true})
    {
        const char* const When = bFreed ? "freed" : "marked for destruction";
        if (bFreed)
        {
            CollectGarbage();
        }
        EXPECT_EQ(Lane.GetPath(), nullptr) << When;
        EXPECT_EQ(Lane.GetLength(), 0.0f) << When;
        EXPECT_EQ(Lane.GetLocationAtDistance(100.0f), FVector::ZeroVector) << When;
        EXPECT_EQ(Lane.GetRotationAtDistance(100.0f), FRotator::ZeroRotator) << When;
        EXPECT_EQ(Lane.GetSampleLocations(), nullptr) << When;
        for (FBwRouteCursor* const AskedWith : {static_cast<FBwRouteCursor*>(nullptr), &Cursor})
        {
            FVector Location(1.0, 2.0, 3.0);
            FRotator Rotation(1.0, 2.0, 3.0);
            AskLane(Lane, 100.0f, AskedWith, Location, Rotation);
            EXPECT_EQ(Location, FVector::ZeroVector) << When << (AskedWith ? ", with a cursor" : "");
            EXPECT_EQ(Rotation, FRotator::ZeroRotator) << When << (AskedWith ? ", with a cursor" : "");
        }
    }
}

// The lane keeps the places it has worked out, its length and its samples: each one asked again after the path's
// spline or its place changed is the path's own now, not as it stood before, whether the lane or the path reads the
// changed curve first. The changes come one after another, each on top of the last, with the lane's places asked for
// in between.
TEST_F(BwEnemyPathTest, ALanesPlacesFollowItsPathWhenItsSplineOrItsPlaceChange)
{
    ABwEnemyPath* const Path = SpawnPath({{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}}, 2.2f, ESplinePointType::Curve);
    ABwEnemyPath* const Carrier = SpawnPath({{0, 0, 0}, {100, 0, 0}});
    Carrier->SetActorLocation(FVector(0.0, 500.0, 0.0));
    const TSharedRef<FBwPathActorRoute> Lane = BwMakePathActorRoute(Path);
    const float Distances[] = {0.0f, 250.5f, 999.0f, 1200.25f, 1900.0f};
    // A cursor for each distance, kept from before each change: it stands on the place the distance had.
    FBwRouteCursor Cursors[std::size(Distances)];
    // The lane's places, each checked against the path's own: asked first with the distance's cursor, then
    // without one, then with the cursor again.
    const auto ExpectPlacesOfThePath = [&](const char* const After)
    {
        // The lane first, before anything else works the changed curve out.
        FVector FirstLocation;
        FRotator FirstRotation;
        AskLane(*Lane, Distances[0], &Cursors[0], FirstLocation, FirstRotation);
        const float Length = Lane->GetLength();
        EXPECT_EQ(Length, Path->GetLength()) << After;
        EXPECT_TRUE(IsPathsPlace(*Path, Distances[0], FirstLocation, FirstRotation)) << After;
        TArray<FVector> Places;
        for (size_t Index = 0; Index < std::size(Distances); ++Index)
        {
            const float Distance = Distances[Index];
            FVector Expected;
            FQuat Turn;
            Path->GetPlaceAtDistance(Distance, Expected, Turn);
            for (FBwRouteCursor* const Cursor :
                 {&Cursors[Index], static_cast<FBwRouteCursor*>(nullptr), &Cursors[Index]})
            {
                FVector Location;
                FRotator Rotation;
                AskLane(*Lane, Distance, Cursor, Location, Rotation);
                const char* const How = Cursor ? "with a cursor" : "without one";
                EXPECT_EQ(Location, Expected) << After << ", at " << Distance << ", " << How;
                EXPECT_EQ(Rotation, FRotator(0.0, Turn.GetRotatorYaw(), 0.0))
                    << After << ", at " << Distance << ", " << How;
            }
            Places.push_back(Expected);
        }
        ExpectSamplesOfThePath(*Lane, *Path, After);
        return Places;
    };
    // A point rewritten in place, as a map or a copy writes it: the count and the other points as they were.
    const auto RewriteMiddlePoint = [](USplineComponent& Spline)
    {
        TSharedPtr<FJsonObject> Json;
        ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(R"({"SplinePoints": [
            {"Position": {"X": 0, "Y": 0, "Z": 0}},
            {"Position": {"X": 700, "Y": 450, "Z": 0}},
            {"Position": {"X": 1600, "Y": 0, "Z": 0}}]})"),
                                                 Json));
        FString Error;
        ASSERT_TRUE(FJsonObjectConverter::JsonObjectToUObject(*Json, Spline, Error)) << *Error;
    };
    struct FChange
    {
        const char* Name;
        std::function<void()> Apply;
    };
    const FChange Changes[] = {
        {"with other points",
         [&] {
             Path->Spline->SetSplinePoints({{0, 0, 0}, {800, 300, 0}, {1600, 0, 0}}, ESplineCoordinateSpace::World);
         }},
        {"with a point added",
         [&] {
             Path->Spline->AddSplinePoint({1600, 600, 0}, ESplineCoordinateSpace::World);
         }},
        {"with a point added, worked out when next read",
         [&] {
             Path->Spline->AddSplinePoint({1200, 900, 0}, ESplineCoordinateSpace::World, false);
         }},
        {"with a point rewritten in place", [&] { RewriteMiddlePoint(*Path->Spline); }},
        {"with a point's type changed", [&] { Path->Spline->SetSplinePointType(1, ESplinePointType::Linear); }},
        {"with its loop closed", [&] { Path->Spline->SetClosedLoop(true); }},
        {"with its loop opened, worked out when next read", [&] { Path->Spline->SetClosedLoop(false, false); }},
        {"measured in finer steps", [&] { Path->Spline->ReparamStepsPerSegment = 3; }},
        {"measured in other steps the path read first",
         [&]
         {
             Path->Spline->ReparamStepsPerSegment = 5;
             Path->GetLength();
         }},
        {"moved", [&] { Path->SetActorLocation(FVector(300.0, -50.0, 20.0)); }},
        {"turned", [&] { Path->SetActorRotation(FRotator(0.0, 30.0, 0.0)); }},
        {"moved again, the path read first",
         [&]
         {
             Path->SetActorLocation(FVector(-200.0, 80.0, 0.0));
             Path->GetLength();
         }},
        {"scaled", [&] { Path->SetActorScale3D(FVector(1.5, 0.75, 1.0)); }},
        {"standing on another actor",
         [&] { Path->Spline->AttachToComponent(Carrier->Spline, FAttachmentTransformRules::KeepRelativeTransform); }},
        {"carried by the other actor", [&] { Carrier->SetActorLocation(FVector(-400.0, 900.0, 0.0)); }},
    };
    TArray<FVector> Before = ExpectPlacesOfThePath("as spawned");
    for (const FChange& Change : Changes)
    {
        Change.Apply();
        TArray<FVector> After = ExpectPlacesOfThePath(Change.Name);
        // Each change moves some of the places: a lane that kept the old ones would be caught.
        EXPECT_NE(After, Before) << Change.Name;
        Before = std::move(After);
    }
}

// Far more distances than the lane keeps places for, each asked again after others pushed places out and again
// soon after it was first worked out, by an asker without a cursor and by one with a cursor that outlives the
// places it stood on: every answer is the path's own.
TEST_F(BwEnemyPathTest, ALaneAskedForMoreDistancesThanItKeepsAnswersEachAsThePathDoes)
{
    ABwEnemyPath* const Path = SpawnPath({{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}}, 2.2f, ESplinePointType::Curve);
    constexpr int32 Count = 100000;
    const auto DistanceOf = [](const int32 Index) { return static_cast<float>(Index) * 0.0197f; };
    for (const bool bWithCursor : {false, true})
    {
        const TSharedRef<FBwPathActorRoute> Lane = BwMakePathActorRoute(Path);
        FBwRouteCursor Cursor;
        int32 Wrong = 0;
        for (int32 Index = 0; Index < Count; ++Index)
        {
            for (const int32 Asked : {Index, Index / 2, Index, Index - 7})
            {
                const float Distance = DistanceOf(std::max(Asked, 0));
                FVector Location;
                FRotator Rotation;
                AskLane(*Lane, Distance, bWithCursor ? &Cursor : nullptr, Location, Rotation);
                Wrong += IsPathsPlace(*Path, Distance, Location, Rotation) ? 0 : 1;
            }
        }
        EXPECT_EQ(Wrong, 0) << (bWithCursor ? "with a cursor" : "without one");
    }
}

// Half a million distances scattered at random along the lane, each asked for the first time and then once more: a
// lane that keeps tens of thousands of places passes many kept for other distances on its way to each new one, and
// must not take any of them for it.
TEST_F(BwEnemyPathTest, ALaneNeverTakesAPlaceKeptForAnotherDistance)
{
    ABwEnemyPath* const Path = SpawnPath({{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}}, 2.2f, ESplinePointType::Curve);
    const TSharedRef<FBwPathActorRoute> Lane = BwMakePathActorRoute(Path);
    std::mt19937 Random(7);
    std::uniform_real_distribution<float> Along(0.0f, Path->GetLength());
    constexpr int32 Count = 500000;
    int32 Wrong = 0;
    for (int32 Index = 0; Index < Count; ++Index)
    {
        const float Distance = Along(Random);
        for (int32 Ask = 0; Ask < 2; ++Ask)
        {
            FVector Location;
            FRotator Rotation;
            Lane->GetPlaceAtDistance(Distance, Location, Rotation);
            Wrong += IsPathsPlace(*Path, Distance, Location, Rotation) ? 0 : 1;
        }
    }
    EXPECT_EQ(Wrong, 0);
}

// A cursor is only a hint: wherever it stands (on the place asked, before it by one, by as many as the lane tries
// or by more, after it, on the last place kept or past them all), the answer is the path's own and the cursor is
// left on the place of the distance asked; a distance never asked before takes the next place.
TEST_F(BwEnemyPathTest, ACursorAnywhereIsLeftOnThePlaceOfTheDistanceAsked)
{
    ABwEnemyPath* const Path = SpawnPath({{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}}, 2.2f, ESplinePointType::Curve);
    const TSharedRef<FBwPathActorRoute> Lane = BwMakePathActorRoute(Path);
    // Kept in this order, so that the place of the distance of each number is the place of that number.
    constexpr int32 Kept = 10;
    const auto DistanceOf = [](const int32 Index) { return 10.0f + static_cast<float>(Index) * 97.5f; };
    for (int32 Index = 0; Index < Kept; ++Index)
    {
        FVector Location;
        FRotator Rotation;
        Lane->GetPlaceAtDistance(DistanceOf(Index), Location, Rotation);
    }
    const struct
    {
        const char* Where;
        uint16 Cursor;
        int32 Asked;
    } Cases[] = {
        {"on the place asked", 4, 4},
        {"one place before", 3, 4},
        {"five places before", 1, 6},
        {"six places before", 1, 7},
        {"after the place asked", 5, 2},
        {"on the last place kept", 9, 0},
        {"one place before the last", 8, 9},
        {"just past the places kept", 10, 9},
        {"far past the places kept", 65535, 3},
        {"on the last place kept, for a new distance", 9, Kept},
        {"past the places kept, for a new distance", 200, Kept + 1},
    };
    for (const auto& Case : Cases)
    {
        FBwRouteCursor Cursor{Case.Cursor};
        FVector Location;
        FRotator Rotation;
        Lane->GetPlaceAtDistanceFrom(Cursor, DistanceOf(Case.Asked), Location, Rotation);
        EXPECT_TRUE(IsPathsPlace(*Path, DistanceOf(Case.Asked), Location, Rotation)) << Case.Where;
        EXPECT_EQ(Cursor.Place, Case.Asked) << Case.Where;
    }
}

// Files of enemies walk two lanes as a match walks them: each enemy adds its pace to its distance every step, so
// the ones behind stand on the very distances the first of their file stood on. Files at other paces interleave
// their places with a file's own, a later file walks again the distances of one long gone, and the two lanes are
// asked for the same distances. The enemies ask without cursors, each with its own, or all with one cursor that
// every ask moves, across both lanes: every answer is the lane's own path's.
TEST_F(BwEnemyPathTest, LanesWalkedByFilesOfEnemiesAnswerEachAsTheirPathsDo)
{
    ABwEnemyPath* const Paths[] = {
        SpawnPath({{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}}, 2.2f, ESplinePointType::Curve),
        SpawnPath({{0, 500, 0}, {-800, 900, 0}, {-1500, 200, 0}}, 2.2f, ESplinePointType::Curve)};
    const struct
    {
        const char* What;
        int32 Lane;
        float Pace;
        int32 FirstStep;
        int32 Enemies;
        int32 StepsApart;
    } Files[] = {
        {"a file", 0, 3.3f, 0, 12, 9},
        {"a faster file beside it", 0, 5.1f, 20, 8, 5},
        {"a slower file beside them", 0, 1.7f, 40, 6, 14},
        {"a file walking again where the first walked", 0, 3.3f, 900, 12, 9},
        {"a file of the other lane at the first file's pace", 1, 3.3f, 10, 12, 9},
    };
    enum class ECursors
    {
        None,
        EachItsOwn,
        OneForAll,
    };
    const struct
    {
        const char* What;
        ECursors Cursors;
    } Ways[] = {
        {"without cursors", ECursors::None},
        {"each with its own cursor", ECursors::EachItsOwn},
        {"all with one cursor", ECursors::OneForAll},
    };
    constexpr int32 Steps = 1700;
    for (const auto& Way : Ways)
    {
        const TSharedRef<FBwPathActorRoute> Lanes[] = {BwMakePathActorRoute(Paths[0]), BwMakePathActorRoute(Paths[1])};
        TArray<TArray<float>> Distances;
        TArray<TArray<FBwRouteCursor>> Cursors;
        for (const auto& File : Files)
        {
            Distances.emplace_back(static_cast<size_t>(File.Enemies), 0.0f);
            Cursors.emplace_back(static_cast<size_t>(File.Enemies));
        }
        FBwRouteCursor Shared;
        TArray<int32> Wrong(std::size(Files), 0);
        for (int32 Step = 0; Step < Steps; ++Step)
        {
            for (size_t FileIndex = 0; FileIndex < std::size(Files); ++FileIndex)
            {
                const auto& File = Files[FileIndex];
                const ABwEnemyPath& Path = *Paths[File.Lane];
                for (int32 Enemy = 0; Enemy < File.Enemies; ++Enemy)
                {
                    float& Distance = Distances[FileIndex][static_cast<size_t>(Enemy)];
                    if (Step < File.FirstStep + Enemy * File.StepsApart || Distance > Path.GetLength())
                    {
                        continue;
                    }
                    FBwRouteCursor* const Cursor = Way.Cursors == ECursors::None        ? nullptr
                                                   : Way.Cursors == ECursors::OneForAll ? &Shared
                                                                                        : &Cursors[FileIndex][Enemy];
                    FVector Location;
                    FRotator Rotation;
                    AskLane(*Lanes[File.Lane], Distance, Cursor, Location, Rotation);
                    Wrong[FileIndex] += IsPathsPlace(Path, Distance, Location, Rotation) ? 0 : 1;
                    Distance += File.Pace;
                }
            }
        }
        for (size_t FileIndex = 0; FileIndex < std::size(Files); ++FileIndex)
        {
            EXPECT_EQ(Wrong[FileIndex], 0) << Files[FileIndex].What << ", " << Way.What;
            // Every enemy walked the whole lane.
            EXPECT_GT(Distances[FileIndex].back(), Paths[Files[FileIndex].Lane]->GetLength())
                << Files[FileIndex].What << ", " << Way.What;
        }
    }
}

// The shipped levels' paths of three shapes (turns along the axes, a spiral, zigzags across them), swept densely
// from before their start to past their end and round every point: the place and turn a lane works out in one
// look-up are to the last bit the ones its path's spline gives apart.
TEST_F(BwEnemyPathTest, PlacesAlongTheShippedLevelsPathsAreTheSplinesOwnToTheBit)
{
    for (const char* const Map : {"/Game/Maps/L_Meadow", "/Game/Maps/L_Spiral", "/Game/Maps/L_TwoLanes"})
    {
        FTestWorld Level;
        FString Error;
        ASSERT_TRUE(FMapLoader::LoadMap(*Level.Get(), Map, Error)) << *Error;
        const TArray<ABwEnemyPath*> Paths = BwGetEnemyPaths(Level.Get());
        EXPECT_FALSE(Paths.empty()) << Map;
        for (const ABwEnemyPath* const Path : Paths)
        {
            const USplineComponent& Spline = *Path->Spline;
            // A few tenths of a unit apart along the level's path.
            const TArray<float> Distances = BwSplineSweepDistances(Spline, 150000);
            int32 Wrong = 0;
            float FirstWrong = 0.0f;
            for (const float Distance : Distances)
            {
                FVector Location;
                FQuat Rotation;
                Path->GetPlaceAtDistance(Distance, Location, Rotation);
                if (!FMath::SameBits(Location, Path->GetLocationAtDistance(Distance)) ||
                    !FMath::SameBits(
                        Rotation, Spline.GetQuaternionAtDistanceAlongSpline(Distance, ESplineCoordinateSpace::World)))
                {
                    FirstWrong = Wrong == 0 ? Distance : FirstWrong;
                    ++Wrong;
                }
            }
            EXPECT_EQ(Wrong, 0) << Map << ", " << *Path->GetName() << ", first at " << FirstWrong;
        }
    }
}

TEST_F(BwEnemyPathTest, TheSimulationWalksEnemiesAlongTheLevelsPaths)
{
    FString Error;
    ASSERT_TRUE(FMapLoader::LoadMap(*World.Get(), "L_EnemyPathTest", Error)) << *Error;
    UBwSimSubsystem* const Subsystem = World->GetSubsystem<UBwSimSubsystem>();
    TStrongObjectPtr<UBwGameRules> Rules(NewObject<UBwGameRules>());
    Subsystem->SetLanes(Rules.Get(), BwGetEnemyPaths(World.Get()));
    EXPECT_EQ(Subsystem->Sim.Rules, Rules.Get());
    ASSERT_EQ(Subsystem->Sim.Lanes.size(), 2u);

    TStrongObjectPtr<UBwEnemyDefinition> Definition(NewObject<UBwEnemyDefinition>());
    const ABwEnemy* const North =
        Subsystem->SpawnEnemyActor(Definition.Get(), FBwEnemyStats(), 500.0f, 1, false, nullptr, 1);
    const ABwEnemy* const South =
        Subsystem->SpawnEnemyActor(Definition.Get(), FBwEnemyStats(), 1500.0f, 2, false, nullptr, 0);
    ASSERT_NE(North, nullptr);
    ASSERT_NE(South, nullptr);
    EXPECT_TRUE(North->GetActorLocation().Equals(FVector(500.0, 1000.0, 0.0), 1e-2));
    EXPECT_TRUE(South->GetActorLocation().Equals(FVector(1000.0, -500.0, 0.0), 1e-2));
    EXPECT_NEAR(South->GetActorRotation().Yaw, 90.0, 1e-3);
    EXPECT_EQ(North->Progress.Lane, 1);
}

TEST_F(BwEnemyPathTest, APathEnemiesCantWalkIsLeftOutOfTheLanes)
{
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    TArray<FVector> TooMany;
    for (int32 Index = 0; Index <= ABwEnemyPath::MaxSplinePoints; ++Index)
    {
        TooMany.emplace_back(Index * 10.0, 0.0, 0.0);
    }
    const struct
    {
        TArray<FVector> Points;
        const char* Problem;
    } Cases[] = {
        {{}, "it has 0 spline points, and a path needs two at least"},
        {{{0, 0, 0}}, "it has 1 spline points, and a path needs two at least"},
        {TooMany, "it has 1001 spline points, more than the 1000 a path may have"},
        {{{0, 0, 0}, {NaN, 0, 0}}, "its spline point 1 lies at no finite place"},
        {{{0, 0, 0}, {0, 0, 0}}, "it has no length"},
        {{{0, 0, 0}, {2.0e6, 0, 0}}, "it is 2000000 long, longer than the 1000000 a path may be"},
        {{{0, 0, 0}, {1.0e6, 0, 0}}, ""},
    };
    for (const auto& Case : Cases)
    {
        // Set at once, as a level sets them: point by point would rebuild the curve each time.
        ABwEnemyPath* const Path = World->SpawnActor<ABwEnemyPath>();
        Path->Spline->SetSplinePoints(Case.Points, ESplineCoordinateSpace::World);
        EXPECT_EQ(BwGetEnemyPathProblem(*Path), Case.Problem);
        EXPECT_EQ(BwGetEnemyPaths(World.Get()).size(), *Case.Problem ? 0u : 1u) << Case.Problem;
        Path->Destroy();
    }
}

TEST_F(BwEnemyPathTest, ThePathsMiddleLiesHalfWayAlongItsLengthNotBetweenItsPoints)
{
    const struct
    {
        const char* What;
        TArray<FVector> Points;
        FVector Middle;
    } Cases[] = {
        {"one straight piece", {{0, 0, 0}, {400, 0, 0}}, {200, 0, 0}},
        // 300 then 100 long: half of 400 falls 200 along the first piece.
        {"a long piece then a short one", {{0, 0, 0}, {300, 0, 0}, {300, 100, 0}}, {200, 0, 0}},
        // 100, 100, then 200: half way is the corner at the end of the second piece.
        {"a corner at half the length", {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {300, 100, 0}}, {100, 100, 0}},
    };
    for (const auto& Case : Cases)
    {
        const ABwEnemyPath* const Path = SpawnPath(Case.Points);
        EXPECT_TRUE(BwPathMiddle(*Path).Equals(Case.Middle, 0.5))
            << Case.What << ": " << *BwPathMiddle(*Path).ToString();
    }
}
