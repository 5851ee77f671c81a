/*
 * Checks the line traces of a world against the collision components registered in it: what is
 * hit, where, in which order and what is passed through. The tests place shapes under one fixed
 * vertical ray at (250, -120), trace, and compare the hit with values worked out from the shapes'
 * sizes. Collision state is changed between traces without any explicit refresh, so the tests also
 * require that registration, movement and collision settings take effect by the very next trace.
 * The later tests cover geometry: starts inside a box, degenerate rays, procedural triangles,
 * instances, and simple against complex collision.
 */
#include "Collision/CollisionScene.h"

#include "Collision/CollisionTestSupport.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Components/ProceduralMeshComponent.h"
#include "Engine/HitResult.h"

#include <limits>

namespace BwWorldTraceTest
{
using BwCollisionTest::AddShape;

// Holds the shared ray and the shape builders; the world and the actors come from the base
// fixture. Heights given to the builders are world heights, because the tests work out expected
// impact points straight from them.
class WorldTraceTest : public BwCollisionTest::CollisionWorldTest
{
protected:
    // The placement traces: straight down through the whole world.
    static constexpr FVector DownStart{250.0, -120.0, 50000.0};
    // The ray is 100000 long and crosses height 0 at its middle, so a surface at height h is met
    // at distance 50000 - h and at time (50000 - h) / 100000.
    static constexpr FVector DownEnd{250.0, -120.0, -50000.0};

    // The engine's plane scaled to 2000 x 2000 at the height.
    UStaticMeshComponent* AddGround(AActor& Owner, const double Height, const char* Name = "Ground")
    {
        // The scale of 20 makes the plane reach from -1000 to 1000 in X and Y, so the down trace
        // at (250, -120) falls well within it, while x = 1001 is just outside.
        return AddShape(Owner, Name, FBasicShapes::Plane,
                        FTransform(FRotator::ZeroRotator, FVector(0.0, 0.0, Height), FVector(20.0, 20.0, 1.0)));
    }
    // A 100 cube standing on the ground under the down trace, its top at 100 + Height.
    UStaticMeshComponent* AddCrate(AActor& Owner, const double Height, const char* Name = "Crate",
                                   const FName Profile = "BlockAllDynamic")
    {
        // The cube's origin is its centre, hence the added 50: Height 300 gives a cube from 300 to
        // 400. It covers X 200 to 300 and Y -170 to -70, with the ray through its middle.
        return AddShape(Owner, Name, FBasicShapes::Cube, FTransform(FVector(250.0, -120.0, Height + 50.0)), Profile);
    }
    // Returns the trace's own answer, which is true only for a blocking hit. Tests that go on to
    // read the hit component assert this first, since a miss leaves no component to dereference.
    bool TraceDown(FHitResult& Hit, const ECollisionChannel Channel = ECC_Visibility,
                   const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam) const
    {
        return World->LineTraceSingleByChannel(Hit, DownStart, DownEnd, Channel, Params);
    }
};
} // namespace BwWorldTraceTest

using BwCollisionTest::AddComponent;
using BwCollisionTest::AddShape;
using BwWorldTraceTest::WorldTraceTest;

TEST_F(WorldTraceTest, TheDownTraceFindsTheGroundWithItsDistanceAndNormal)
{
    AActor* const Owner = SpawnActor();
    UStaticMeshComponent* const Ground = AddGround(*Owner, 120.0);
    FHitResult Hit;
    ASSERT_TRUE(TraceDown(Hit));
    EXPECT_TRUE(Hit.bBlockingHit);
    EXPECT_FALSE(Hit.bStartPenetrating);
    EXPECT_TRUE(Hit.ImpactPoint.Equals(FVector(250.0, -120.0, 120.0), 1e-9)) << *Hit.ImpactPoint.ToString();
    // A line has no thickness, so the place where the trace stops and the point of contact must be
    // exactly the same.
    EXPECT_EQ(Hit.Location, Hit.ImpactPoint);
    EXPECT_TRUE(Hit.ImpactNormal.Equals(FVector::UpVector, 1e-12));
    EXPECT_NEAR(Hit.Distance, 50000.0 - 120.0, 1e-6);
    // Time is a float fraction of the whole trace, here 49880 / 100000 = 0.4988, so it gets a
    // float comparison while the distance is compared as a double.
    EXPECT_FLOAT_EQ(Hit.Time, static_cast<float>((50000.0 - 120.0) / 100000.0));
    EXPECT_EQ(Hit.GetActor(), Owner);
    EXPECT_EQ(Hit.GetComponent(), Ground);
    EXPECT_EQ(Hit.TraceStart, DownStart);
    EXPECT_EQ(Hit.TraceEnd, DownEnd);
    // Item tells the instance that was hit; a plain static mesh has none, so it stays at
    // INDEX_NONE.
    EXPECT_EQ(Hit.Item, INDEX_NONE);

    // Beside the ground there is nothing.
    FHitResult Missed;
    // The ground's edge is at x = 1000, so this ray passes it by one unit.
    EXPECT_FALSE(World->LineTraceSingleByChannel(Missed, FVector(1001.0, 0.0, 50000.0), FVector(1001.0, 0.0, -50000.0),
                                                 ECC_Visibility));
    EXPECT_FALSE(Missed.bBlockingHit);
    EXPECT_EQ(Missed.GetActor(), nullptr);
}

// The shapes are added neither in rising nor in falling order. Taking the last one added would
// fail the down trace, and taking the first would fail the up trace.
TEST_F(WorldTraceTest, TheNearestBlockingShapeWinsWhateverTheOrderTheyCameIn)
{
    AActor* const Owner = SpawnActor();
    AddCrate(*Owner, 300.0, "High");
    AddGround(*Owner, 0.0);
    AddCrate(*Owner, 0.0, "Low");
    FHitResult Hit;
    ASSERT_TRUE(TraceDown(Hit));
    EXPECT_EQ(Hit.GetComponent()->GetName(), "High");
    // High stands from 300 to 400, so the ray meets its top at 400 before Low's top at 100 and the
    // ground at 0.
    EXPECT_NEAR(Hit.ImpactPoint.Z, 400.0, 1e-9);

    // Upwards the ground comes first.
    ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, DownEnd, DownStart, ECC_Visibility));
    // Low's underside rests at height 0, the same as the ground's plane, so this expectation also
    // covers what is reported when two shapes meet at one height.
    EXPECT_EQ(Hit.GetComponent()->GetName(), "Ground");
    // The normal points back against the ray: the same plane that gives up for a trace from above
    // gives down for one from below.
    EXPECT_TRUE(Hit.ImpactNormal.Equals(FVector::DownVector, 1e-12));
}

TEST_F(WorldTraceTest, IgnoredActorsAndComponentsArePassedThrough)
{
    AActor* const Ground = SpawnActor();
    AActor* const Tower = SpawnActor();
    AddGround(*Ground, 0.0);
    UStaticMeshComponent* const Base = AddCrate(*Tower, 0.0, "Base");
    // The tower is two cubes of one actor, Base from 0 to 100 and Top from 100 to 200. Ignoring
    // the actor must drop both, while ignoring Top alone must leave Base.
    UStaticMeshComponent* const Top = AddCrate(*Tower, 100.0, "Top");

    FHitResult Hit;
    // The arguments are the trace's tag, false for simple collision, and the actor to ignore.
    FCollisionQueryParams IgnoreTower("Test", false, Tower);
    ASSERT_TRUE(TraceDown(Hit, ECC_Visibility, IgnoreTower));
    EXPECT_EQ(Hit.GetActor(), Ground);

    FCollisionQueryParams IgnoreTop;
    IgnoreTop.AddIgnoredComponent(Top);
    ASSERT_TRUE(TraceDown(Hit, ECC_Visibility, IgnoreTop));
    EXPECT_EQ(Hit.GetComponent(), Base);

    FCollisionQueryParams IgnoreBoth;
    IgnoreBoth.AddIgnoredActors({Tower, Ground});
    EXPECT_FALSE(TraceDown(Hit, ECC_Visibility, IgnoreBoth));
}

// A hit blocks only if both sides agree: the component's response to the trace channel and the
// trace's response to the component's object type. The weaker of the two counts.
TEST_F(WorldTraceTest, EachComponentAnswersTheChannelAsItsResponsesSay)
{
    AActor* const Owner = SpawnActor();
    AddGround(*Owner, 0.0);
    // As the game's foliage: queries only, world dynamic, blocking only what is seen.
    UStaticMeshComponent* const Bush = AddCrate(*Owner, 0.0, "Bush");
    Bush->SetCollisionEnabled(ECollisionEnabled::QueryOnly);
    Bush->SetCollisionObjectType(ECC_WorldDynamic);
    Bush->SetCollisionResponseToAllChannels(ECR_Ignore);
    Bush->SetCollisionResponseToChannel(ECC_Visibility, ECR_Block);

    struct FCase
    {
        ECollisionChannel Channel;
        const char* Expected;
    };
    // The bush's top at 100 lies over the ground at 0, so it wins on the one channel it blocks. On
    // the others it is ignored and the ray goes on to the ground.
    for (const FCase& Case : {FCase{ECC_Visibility, "Bush"}, FCase{ECC_Camera, "Ground"},
                              FCase{ECC_WorldStatic, "Ground"}, FCase{ECC_Pawn, "Ground"}})
    {
        SCOPED_TRACE(Case.Expected);
        FHitResult Hit;
        ASSERT_TRUE(TraceDown(Hit, Case.Channel));
        EXPECT_EQ(Hit.GetComponent()->GetName(), Case.Expected);
    }

    // The trace's own answer to an object type weakens the component's: world dynamic things pass.
    FCollisionResponseParams SkipDynamic;
    SkipDynamic.CollisionResponse.SetResponse(ECC_WorldDynamic, ECR_Ignore);
    FHitResult Hit;
    // The bush still blocks visibility, but this trace ignores its object type, and block with
    // ignore gives ignore. The same channel gave the bush in the loop above.
    ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, DownStart, DownEnd, ECC_Visibility,
                                                FCollisionQueryParams::DefaultQueryParam, SkipDynamic));
    EXPECT_EQ(Hit.GetComponent()->GetName(), "Ground");
}

TEST_F(WorldTraceTest, MultiTracesGiveTheOverlapsBeforeTheBlockingHitNearestFirst)
{
    AActor* const Owner = SpawnActor();
    AddGround(*Owner, 0.0);
    AddCrate(*Owner, 300.0, "HighMark", "OverlapAll");
    AddCrate(*Owner, 100.0, "LowMark", "OverlapAll");
    // This cube reaches from -500 to -400, below the ground, so it must be missing from the first
    // result and appear only once the ground is ignored.
    AddCrate(*Owner, -500.0, "UnderGround", "OverlapAll");

    TArray<FHitResult> Hits;
    ASSERT_TRUE(World->LineTraceMultiByChannel(Hits, DownStart, DownEnd, ECC_Visibility));
    // Asserted before indexing: two overlaps with tops at 400 and 200, then the ground at 0 as the
    // last entry.
    ASSERT_EQ(Hits.size(), 3u);
    EXPECT_EQ(Hits[0].GetComponent()->GetName(), "HighMark");
    EXPECT_FALSE(Hits[0].bBlockingHit);
    EXPECT_EQ(Hits[1].GetComponent()->GetName(), "LowMark");
    EXPECT_EQ(Hits[2].GetComponent()->GetName(), "Ground");
    EXPECT_TRUE(Hits[2].bBlockingHit);

    // Single traces pass overlaps by.
    FHitResult Hit;
    ASSERT_TRUE(TraceDown(Hit));
    EXPECT_EQ(Hit.GetComponent()->GetName(), "Ground");

    // Without a blocking hit every overlap comes back, and the answer is false.
    FCollisionQueryParams IgnoreGround;
    IgnoreGround.AddIgnoredComponent(Hits[2].GetComponent());
    EXPECT_FALSE(World->LineTraceMultiByChannel(Hits, DownStart, DownEnd, ECC_Visibility, IgnoreGround));
    // The array is reused, so a count of 3 also shows that the earlier hits were replaced and not
    // added to.
    ASSERT_EQ(Hits.size(), 3u);
    EXPECT_EQ(Hits[2].GetComponent()->GetName(), "UnderGround");
}

TEST_F(WorldTraceTest, CollisionSwitchesOfTheComponentAndItsActorCountAtOnce)
{
    AActor* const Owner = SpawnActor();
    UStaticMeshComponent* const Ground = AddGround(*Owner, 0.0);
    FHitResult Hit;
    ASSERT_TRUE(TraceDown(Hit));

    Owner->SetActorEnableCollision(false);
    // The actor's switch masks the component's own setting without overwriting it, which is why
    // the trace hits again once the actor's collision is back on.
    EXPECT_EQ(Ground->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
    EXPECT_FALSE(TraceDown(Hit));
    Owner->SetActorEnableCollision(true);
    EXPECT_TRUE(TraceDown(Hit));

    struct FCase
    {
        ECollisionEnabled Enabled;
        bool bHits;
    };
    for (const FCase& Case :
         {FCase{ECollisionEnabled::NoCollision, false}, FCase{ECollisionEnabled::PhysicsOnly, false},
          FCase{ECollisionEnabled::QueryOnly, true}, FCase{ECollisionEnabled::QueryAndPhysics, true}})
    {
        // Line traces are queries, so only the two settings that include queries let the ground be
        // hit; PhysicsOnly does not.
        Ground->SetCollisionEnabled(Case.Enabled);
        EXPECT_EQ(TraceDown(Hit), Case.bHits) << static_cast<int32>(Case.Enabled);
    }

    // Hidden things still collide, as the engine's.
    Owner->SetActorHiddenInGame(true);
    Ground->SetVisibility(false);
    EXPECT_TRUE(TraceDown(Hit));
}

TEST_F(WorldTraceTest, ComponentsLeaveTheSceneAsTheyUnregisterOrTheirActorGoes)
{
    UCollisionScene* const Scene = World->GetSubsystem<UCollisionScene>();
    ASSERT_NE(Scene, nullptr);
    AActor* const First = SpawnActor();
    AActor* const Second = SpawnActor();
    UStaticMeshComponent* const Ground = AddGround(*First, 0.0);
    UStaticMeshComponent* const Crate = AddCrate(*Second, 0.0);
    EXPECT_EQ(Scene->GetNumComponents(), 2);
    EXPECT_TRUE(Scene->Contains(Ground));

    FHitResult Hit;
    // Destroying the actor must take its crate out of the scene at once. Otherwise the next trace
    // would still meet the crate's top at 100 before the ground.
    Second->Destroy();
    ASSERT_TRUE(TraceDown(Hit));
    EXPECT_EQ(Hit.GetComponent(), Ground);
    EXPECT_FALSE(Scene->Contains(Crate));

    Ground->UnregisterComponent();
    EXPECT_FALSE(TraceDown(Hit));
    EXPECT_EQ(Scene->GetNumComponents(), 0);
    // Unregistering is reversible: the same component comes back into the scene, whereas
    // destroying it below is final.
    Ground->RegisterComponent();
    EXPECT_TRUE(TraceDown(Hit));

    Ground->DestroyComponent();
    EXPECT_FALSE(TraceDown(Hit));
    EXPECT_EQ(Scene->GetNumComponents(), 0);
}

TEST_F(WorldTraceTest, AMovedComponentIsMetWhereItIsNow)
{
    AActor* const Owner = SpawnActor();
    UStaticMeshComponent* const Crate = AddCrate(*Owner, 0.0);
    FHitResult Hit;
    ASSERT_TRUE(TraceDown(Hit));
    // The location given is the cube's centre, so it now reaches from -50 to 50 in height and its
    // top is met at 50. The old place must be empty.
    Crate->SetWorldLocation(FVector(5000.0, 0.0, 0.0));
    EXPECT_FALSE(TraceDown(Hit));
    ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(5000.0, 0.0, 1000.0), FVector(5000.0, 0.0, -1000.0),
                                                ECC_Visibility));
    EXPECT_NEAR(Hit.ImpactPoint.Z, 50.0, 1e-9);
}

TEST_F(WorldTraceTest, ATraceThatStartsInsideABoxHitsAtOnce)
{
    AActor* const Owner = SpawnActor();
    AddCrate(*Owner, 0.0);
    // This is the exact centre of the crate, which reaches from 0 to 100.
    const FVector Start(250.0, -120.0, 50.0);
    FHitResult Hit;
    ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, Start, Start + FVector(1000.0, 0.0, 0.0), ECC_Visibility));
    EXPECT_TRUE(Hit.bBlockingHit);
    EXPECT_TRUE(Hit.bStartPenetrating);
    // A hit that starts in penetration blocks but does not count as a valid blocking hit, so
    // callers must tell the two questions apart.
    EXPECT_FALSE(Hit.IsValidBlockingHit());
    EXPECT_EQ(Hit.Time, 0.0f);
    EXPECT_EQ(Hit.Distance, 0.0);
    EXPECT_EQ(Hit.ImpactPoint, Start);
    // No face was crossed on the way in, so the normal is the reverse of the trace's direction,
    // here -X for a ray along +X.
    EXPECT_TRUE(Hit.ImpactNormal.Equals(FVector(-1.0, 0.0, 0.0), 1e-12));
}

// The rays stay parallel to the plane, are only 0.00002 long although they cross it, or hold a
// NaN. Each must report a miss and not a hit with meaningless numbers.
TEST_F(WorldTraceTest, RaysAlongTheGroundOrTooShortMeetNothing)
{
    AActor* const Owner = SpawnActor();
    AddGround(*Owner, 0.0);
    FHitResult Hit;
    EXPECT_FALSE(
        World->LineTraceSingleByChannel(Hit, FVector(-5000.0, 0.0, 0.0), FVector(5000.0, 0.0, 0.0), ECC_Visibility))
        << "in the ground's plane";
    EXPECT_FALSE(
        World->LineTraceSingleByChannel(Hit, FVector(-5000.0, 0.0, 0.5), FVector(5000.0, 0.0, 0.5), ECC_Visibility))
        << "just above it";
    EXPECT_FALSE(
        World->LineTraceSingleByChannel(Hit, FVector(0.0, 0.0, 0.00001), FVector(0.0, 0.0, -0.00001), ECC_Visibility))
        << "shorter than the shortest trace";
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(
        World->LineTraceSingleByChannel(Hit, FVector(0.0, 0.0, NaN), FVector(0.0, 0.0, -10.0), ECC_Visibility));
}

TEST_F(WorldTraceTest, TracesByObjectTypeHitOnlyTheTypesAskedFor)
{
    AActor* const Owner = SpawnActor();
    AddGround(*Owner, 0.0);
    AddCrate(*Owner, 0.0, "Crate", "BlockAllDynamic");
    FHitResult Hit;
    // The first entry of the object-type list is the world's static things.
    ASSERT_TRUE(World->LineTraceSingleByObjectType(
        Hit, DownStart, DownEnd, FCollisionObjectQueryParams(TArray<EObjectTypeQuery>{ObjectTypeQuery1})));
    EXPECT_EQ(Hit.GetComponent()->GetName(), "Ground");
    ASSERT_TRUE(World->LineTraceSingleByObjectType(
        Hit, DownStart, DownEnd, FCollisionObjectQueryParams(FCollisionObjectQueryParams::AllObjects)));
    // With all types allowed the crate wins by distance, its top at 100 lying above the ground at
    // 0.
    EXPECT_EQ(Hit.GetComponent()->GetName(), "Crate");
    EXPECT_FALSE(World->LineTraceSingleByObjectType(Hit, DownStart, DownEnd, FCollisionObjectQueryParams(ECC_Pawn)));
    // An object type answers whatever its channel responses say.
    Owner->FindComponentByClass<UStaticMeshComponent>()->SetCollisionResponseToAllChannels(ECR_Ignore);
    EXPECT_TRUE(
        World->LineTraceSingleByObjectType(Hit, DownStart, DownEnd, FCollisionObjectQueryParams(ECC_WorldStatic)));
}

TEST_F(WorldTraceTest, ProceduralSectionsWithCollisionAreMetOnTheirTriangles)
{
    AActor* const Owner = SpawnActor();
    // A ramp rising 1 in 2 along X from (0, y) to (1000, y), turned over (its triangles face down) on purpose.
    UProceduralMeshComponent* const Ramp =
        AddComponent<UProceduralMeshComponent>(*Owner, "Ramp", FTransform(FVector(0.0, 0.0, 10.0)));
    const TArray<FVector> Vertices = {FVector(0.0, -500.0, 0.0), FVector(1000.0, -500.0, 500.0),
                                      FVector(1000.0, 500.0, 500.0), FVector(0.0, 500.0, 0.0)};
    // Both triangles share the diagonal from corner 0 to corner 2, where y = x - 500. The down
    // trace at (250, -120) lies beyond it, in the second triangle.
    Ramp->CreateMeshSection(0, Vertices, {0, 2, 1, 0, 3, 2}, {}, {}, {}, {}, true);
    Ramp->SetCollisionProfileName("BlockAll");

    // A procedural section gives the same answer for simple and complex traces, as both meet its
    // triangles here.
    for (const bool bComplex : {false, true})
    {
        SCOPED_TRACE(bComplex ? "complex" : "simple");
        FHitResult Hit;
        ASSERT_TRUE(TraceDown(Hit, ECC_Visibility, FCollisionQueryParams("Test", bComplex)));
        // At x = 250 the ramp has risen 250 / 2 = 125, and the component itself stands 10 higher.
        EXPECT_NEAR(Hit.ImpactPoint.Z, 10.0 + 125.0, 1e-9);
        // The normal points up towards the ray's start although the triangles face down, so the
        // winding neither hides a face nor turns its normal.
        EXPECT_TRUE(Hit.ImpactNormal.Equals(FVector(-1.0, 0.0, 2.0).GetSafeNormal(), 1e-12));
        EXPECT_GE(Hit.FaceIndex, 0);
    }

    // A section made without collision is not met; another with it still is.
    Ramp->CreateMeshSection(0, Vertices, {0, 2, 1, 0, 3, 2}, {}, {}, {}, {}, false);
    FHitResult Hit;
    EXPECT_FALSE(TraceDown(Hit));
    Ramp->CreateMeshSection(1, Vertices, {0, 2, 1, 0, 3, 2}, {}, {}, {}, {}, true);
    EXPECT_TRUE(TraceDown(Hit));
    Ramp->ClearAllMeshSections();
    EXPECT_FALSE(TraceDown(Hit));
}

TEST_F(WorldTraceTest, EachInstanceIsABodyOfItsOwn)
{
    AActor* const Owner = SpawnActor();
    UInstancedStaticMeshComponent* const Posts =
        AddComponent<UInstancedStaticMeshComponent>(*Owner, "Posts", FTransform(FVector(0.0, 0.0, 50.0)));
    Posts->SetStaticMesh(BwCollisionTest::LoadShape(FBasicShapes::Cube));
    Posts->AddInstance(FTransform(FVector(5000.0, 0.0, 0.0)), true);
    // The final true makes the transform a world one, so the component's height of 50 is not
    // added. Scaled by 3 around height 0 the post reaches 150; taken as relative it would reach
    // 200.
    Posts->AddInstance(FTransform(FRotator::ZeroRotator, FVector(250.0, -120.0, 0.0), FVector(1.0, 1.0, 3.0)), true);

    FHitResult Hit;
    ASSERT_TRUE(TraceDown(Hit));
    EXPECT_EQ(Hit.Item, 1);
    EXPECT_NEAR(Hit.ImpactPoint.Z, 150.0, 1e-9);
    Posts->RemoveInstance(0);
    ASSERT_TRUE(TraceDown(Hit));
    // Removing instance 0 moves the later one down, so the same post is now reported as item 0. An
    // index kept from an earlier hit does not outlive a removal.
    EXPECT_EQ(Hit.Item, 0);
    Posts->ClearInstances();
    EXPECT_FALSE(TraceDown(Hit));
}

TEST_F(WorldTraceTest, ComplexTracesMeetAStaticMeshsTrianglesAndSimpleOnesItsBox)
{
    AActor* const Owner = SpawnActor();
    AddShape(*Owner, "Ball", FBasicShapes::Sphere, FTransform(FVector(250.0, -120.0, 0.0)));
    // Down through the box's corner column, outside the ball itself.
    const FVector Start(250.0 + 45.0, -120.0 + 45.0, 1000.0);
    const FVector End(250.0 + 45.0, -120.0 + 45.0, -1000.0);
    FHitResult Hit;
    ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, Start, End, ECC_Visibility, FCollisionQueryParams("Test", false)));
    EXPECT_NEAR(Hit.ImpactPoint.Z, 50.0, 1e-9);
    EXPECT_FALSE(World->LineTraceSingleByChannel(Hit, Start, End, ECC_Visibility, FCollisionQueryParams("Test", true)));

    // Straight down the middle the ball's top is met, near its radius.
    ASSERT_TRUE(TraceDown(Hit, ECC_Visibility, FCollisionQueryParams("Test", true)));
    // The tolerance is wide because the ball's mesh is made of flat triangles, which only come
    // close to the true radius.
    EXPECT_NEAR(Hit.ImpactPoint.Z, 50.0, 0.5);
    EXPECT_GE(Hit.FaceIndex, 0);
}
