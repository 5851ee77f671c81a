/*
 * Pins down what the gatherer makes of a world: which meshes become draws, how these are grouped
 * and ordered, and what values their instances carry. Tests place shapes in the fixture's world
 * and then call Gather, which fills the fixture's one draw list and returns a reference to it, so
 * a later call changes what earlier references show. Places are chosen against an eye at X = -1000
 * looking along +X, which makes a shape's depth its X plus 1000.
 */
#include "Scene/SceneGatherer.h"

#include "Components/DirectionalLightComponent.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Components/ProceduralMeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/DirectionalLight.h"
#include "Engine/SceneView.h"
#include "Engine/TestWorld.h"
#include "GameFramework/Actor.h"
#include "Materials/BasicShapes.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Materials/StaticMesh.h"
#include "Misc/App.h"
#include "RenderTestSupport.h"
#include "Textures/Texture2D.h"
#include "UObject/GarbageCollection.h"

#include <gtest/gtest.h>

#include <span>

namespace BwSceneGathererTest
{
using namespace BwRenderTest;

// The eye 1000 behind the origin on X, looking along +X.
class SceneGathererTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // Actors have to leave the world before the collection can free them.
        World.Destroy(EEndPlayReason::LevelTransition);
        CollectGarbage();
    }

    const FSceneDrawList& Gather()
    {
        Gatherer.Gather(*World.Get(), View, DrawList);
        return DrawList;
    }
    UStaticMeshComponent* Cube(const FVector& Location, UMaterialInterface* Material = nullptr)
    {
        return SpawnShape(*World.Get(), FBasicShapes::Cube, Location, FVector::OneVector, Material);
    }
    // The component starts with no copies, so callers add their own before gathering. It is made
    // the actor's root and registered first, so that it is part of the world by then.
    UInstancedStaticMeshComponent* Instances(UMaterialInterface* Material)
    {
        AActor* const Actor = World->SpawnActor<AActor>();
        UInstancedStaticMeshComponent* const Component =
            NewObject<UInstancedStaticMeshComponent>(Actor, FName("Instances"));
        Actor->SetRootComponent(Component);
        Component->RegisterComponent();
        Component->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, FBasicShapes::Cube));
        Component->SetMaterial(0, Material);
        return Component;
    }

    FTestWorld World;
    FSceneGatherer Gatherer;
    FSceneDrawList DrawList;
    FSceneView View = MakeViewLookingAt(FVector(-1000.0, 0.0, 0.0), FVector::ZeroVector, FIntPoint(400, 200));
};

TEST_F(SceneGathererTest, MeshesOfOneStateAreOneDrawWithAnInstanceEach)
{
    UMaterial* const Red = MakeMaterial(FLinearColor(1.0f, 0.0f, 0.0f));
    UMaterial* const Blue = MakeMaterial(FLinearColor(0.0f, 0.0f, 1.0f));
    Cube(FVector(0.0, -200.0, 0.0), Red);
    Cube(FVector(0.0, 200.0, 0.0), Blue);
    UMaterial* const Textured = MakeMaterial(FLinearColor::White);
    Textured->Parameters.Textures[FName("Texture")] = UTexture2D::CreateTransient(2, 2);
    Cube(FVector(0.0, 0.0, 200.0), Textured);

    const FSceneDrawList& List = Gather();
    // Red and Blue are separate materials yet share a draw, since colour is instance data; a
    // texture is draw state, so the textured cube needs a draw of its own.
    ASSERT_EQ(List.OpaqueDraws.size(), 2u);
    EXPECT_EQ(List.OpaqueDraws[0].NumInstances, 2u);
    EXPECT_EQ(List.OpaqueDraws[1].NumInstances, 1u);
    EXPECT_NE(List.OpaqueDraws[1].Texture, nullptr);
    // The colours travel with the instances, in the order met.
    EXPECT_EQ(List.Instances[0].Color[0], 1.0f);
    EXPECT_EQ(List.Instances[1].Color[2], 1.0f);
    EXPECT_EQ(List.VisiblePrimitives, 3);
}

TEST_F(SceneGathererTest, HiddenAndOffScreenMeshesAreLeftOut)
{
    Cube(FVector::ZeroVector);
    // Three ways to be hidden: the component's game flag, its visibility, and its owner's flag.
    // Hidden meshes count neither as visible nor as culled, so of six cubes one is visible and two
    // are culled.
    Cube(FVector(0.0, 100.0, 0.0))->SetHiddenInGame(true);
    Cube(FVector(0.0, -100.0, 0.0))->SetVisibility(false);
    Cube(FVector(0.0, 0.0, 100.0))->GetOwner()->SetActorHiddenInGame(true);
    // One is 1000 behind the eye, the next 5000 to the side at a depth of 1000: both are shown
    // meshes that the view test rejects.
    Cube(FVector(-2000.0, 0.0, 0.0));
    Cube(FVector(0.0, 5000.0, 0.0));

    const FSceneDrawList& List = Gather();
    ASSERT_EQ(List.OpaqueDraws.size(), 1u);
    EXPECT_EQ(List.OpaqueDraws[0].NumInstances, 1u);
    EXPECT_EQ(List.VisiblePrimitives, 1);
    EXPECT_EQ(List.CulledPrimitives, 2);
}

// A section made while the run could never draw has no vertices to draw, only its triangles' indices.
TEST_F(SceneGathererTest, AProceduralSectionMadeWhereNothingCouldDrawIsLeftOut)
{
    AActor* const Actor = World->SpawnActor<AActor>();
    UProceduralMeshComponent* const Mesh = NewObject<UProceduralMeshComponent>(Actor, FName("Ground"));
    Actor->SetRootComponent(Mesh);
    Mesh->RegisterComponent();
    const TArray<FVector> Square = {FVector(0.0, -50.0, -50.0), FVector(0.0, 50.0, -50.0), FVector(0.0, 50.0, 50.0),
                                    FVector(0.0, -50.0, 50.0)};
    const TArray<int32> Triangles = {0, 1, 2, 0, 2, 3};
    Mesh->CreateMeshSection(0, Square, Triangles, {}, {}, {}, {}, true);
    // The flag is global to the process, so it goes back to true before the gather; left false, it
    // would reach later tests too.
    FApp::SetCanEverRender(false);
    Mesh->CreateMeshSection(1, Square, Triangles, {}, {}, {}, {}, true);
    FApp::SetCanEverRender(true);

    const FSceneDrawList& List = Gather();
    ASSERT_EQ(List.OpaqueDraws.size(), 1u) << "section 0 alone";
    EXPECT_EQ(List.OpaqueDraws[0].NumInstances, 1u);
}

TEST_F(SceneGathererTest, InstancesOutOfTheViewAreLeftOutAndTheRestKeepTheirValues)
{
    UMaterial* const Tinted = MakeMaterial(FLinearColor::White);
    Tinted->PerInstanceCustomData = {FName("Color.R")};
    UInstancedStaticMeshComponent* const Copies = Instances(Tinted);
    Copies->SetNumCustomDataFloats(1);
    // Behind the eye, in front of it, far off to its side, and across the view's edge.
    const FVector Places[] = {FVector(-2000.0, 0.0, 0.0), FVector(0.0, 100.0, 0.0), FVector(0.0, 5000.0, 0.0),
                              FVector(0.0, 1030.0, 0.0)};
    // Copy Index carries red 0.1 * (Index + 1), so a drawn value names its copy: 0.2 is copy 1 and
    // 0.4 is copy 3. Doubling a float is exact, which lets the checks below use EXPECT_EQ.
    for (int32 Index = 0; Index < 4; ++Index)
    {
        Copies->AddInstance(FTransform(Places[Index]));
        const float Red = 0.1f * static_cast<float>(Index + 1);
        Copies->SetCustomData(Index, std::span<const float>(&Red, 1));
    }

    const FSceneDrawList& List = Gather();
    ASSERT_EQ(List.OpaqueDraws.size(), 1u);
    // Copy 3 spans Y 980 to 1080 and counts as in view though part of it lies outside. The
    // survivors close up, copy 1 becoming instance 0 and copy 3 instance 1, with their custom
    // floats still matched.
    ASSERT_EQ(List.Instances.size(), 2u);
    EXPECT_EQ(List.Instances[0].Color[0], 0.2f);
    EXPECT_EQ(List.Instances[0].Columns[7], 100.0f);
    EXPECT_EQ(List.Instances[1].Color[0], 0.4f);
}

TEST_F(SceneGathererTest, TranslucentMeshesAreDrawnFarthestFirstAfterTheOpaqueOnes)
{
    UMaterial* const Glass = MakeMaterial(FLinearColor(1.0f, 1.0f, 1.0f, 0.5f), BLEND_Translucent);
    // The glass is spawned at depths 700, 1400 and 1100, so neither spawn order nor its reverse
    // gives the expected 1400, 1100, 700. The three share a mesh and a material but stay separate
    // draws, as blending needs them in depth order.
    Cube(FVector(-300.0, 0.0, 0.0), Glass);
    Cube(FVector(400.0, 0.0, 0.0), Glass);
    Cube(FVector::ZeroVector, MakeMaterial(FLinearColor::White));
    Cube(FVector(100.0, 0.0, 0.0), Glass);

    const FSceneDrawList& List = Gather();
    ASSERT_EQ(List.OpaqueDraws.size(), 1u);
    ASSERT_EQ(List.TranslucentDraws.size(), 3u);
    EXPECT_DOUBLE_EQ(List.TranslucentDraws[0].SortDepth, 1400.0);
    EXPECT_DOUBLE_EQ(List.TranslucentDraws[1].SortDepth, 1100.0);
    EXPECT_DOUBLE_EQ(List.TranslucentDraws[2].SortDepth, 700.0);
}

TEST_F(SceneGathererTest, DynamicInstancesAndCustomFloatsSetTheDrawnValues)
{
    UMaterial* const Base = MakeMaterial(FLinearColor(0.5f, 0.5f, 0.5f));
    Base->Parameters.Scalars[FName("Opacity")] = 0.75f;
    // Entry n names the parameter that custom float n replaces: float 0 sets Color.R and float 4
    // sets RingWidth.
    Base->PerInstanceCustomData = {FName("Color.R"), FName("Color.G"), FName("Color.B"), FName("Color.A"),
                                   FName("RingWidth")};
    UMaterialInstanceDynamic* const Tinted = UMaterialInstanceDynamic::Create(Base, nullptr);
    Tinted->SetVectorParameterValue(FName("Color"), FLinearColor(0.1f, 0.2f, 0.3f, 1.0f));
    // A plain mesh has no custom floats, so it shows the parameters: colour from the dynamic
    // instance, opacity 0.75 from its parent Base.
    Cube(FVector::ZeroVector, Tinted);

    UInstancedStaticMeshComponent* const Rings = Instances(Base);
    Rings->SetNumCustomDataFloats(5);
    Rings->AddInstance(FTransform(FVector(0.0, 300.0, 0.0)));
    const float Custom[5] = {0.9f, 0.8f, 0.7f, 0.6f, 0.25f};
    Rings->SetCustomData(0, Custom);

    const FSceneDrawList& List = Gather();
    // The dynamic instance and its parent share a draw, since they differ in instance values
    // alone.
    ASSERT_EQ(List.OpaqueDraws.size(), 1u);
    ASSERT_EQ(List.Instances.size(), 2u);
    const FMeshInstanceData& Plain = List.Instances[0];
    EXPECT_EQ(Plain.Color[0], 0.1f);
    EXPECT_EQ(Plain.Color[2], 0.3f);
    EXPECT_EQ(Plain.Params[0], 0.75f);
    EXPECT_EQ(Plain.Params[2], 0.0f);
    const FMeshInstanceData& Ring = List.Instances[1];
    EXPECT_EQ(Ring.Color[0], 0.9f);
    EXPECT_EQ(Ring.Color[3], 0.6f);
    EXPECT_EQ(Ring.Params[2], 0.25f);
    // The instance's place: the matrix's translation sits in the columns' last entries.
    EXPECT_EQ(Ring.Columns[3], 0.0f);
    EXPECT_EQ(Ring.Columns[7], 300.0f);
}

// Outlines of round shapes, 1000 from the eye: the plane turned to the eye at the shape's nearest and farthest
// faces, each wide enough to fill the cone that touches the shape (its half-angle's sine the radius over the
// distance); copies out of the view are left out.
TEST_F(SceneGathererTest, ImpostorsAreTheOutlinesTheirShapesShowTheEye)
{
    // A Length of zero stands for a round outline, whose half-width is then expected along both
    // axes.
    struct FCase
    {
        const char* What;
        EMaterialImpostor Impostor;
        FTransform Copy;
        // Each face's centre along X and its half-width across the view; the length of a cylinder's band.
        double FrontX, FrontHalf, BackX, BackHalf, Length;
    };
    // For the ball the tangent is 100 / 994.99 = 0.100504, so the face 900 from the eye has a
    // half-width of 90.453 and the one 1100 away 110.554. For the bolt, 10 / 999.95 gives 9.9005
    // at 990 and 10.1005 at 1010.
    const FCase Cases[] = {
        // Radius 100: the cone's half-angle has a tangent of 100 / sqrt(1000^2 - 100^2).
        {"a ball", EMaterialImpostor::Sphere, FTransform(FQuat::Identity, FVector::ZeroVector, FVector(2.0)), -100.0,
         90.453, 100.0, 110.554, 0.0},
        // Radius 10 and 400 long, lying along Y: its band is as long, as wide as the cone about its axis allows.
        {"a bolt", EMaterialImpostor::Cylinder,
         FTransform(FRotator(0.0, 0.0, 90.0), FVector::ZeroVector, FVector(0.2, 0.2, 4.0)), -10.0, 9.9005, 10.0,
         10.1005, 400.0},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.What);
        UMaterial* const Glow = MakeMaterial(FLinearColor(0.2f, 0.4f, 0.6f), BLEND_Additive);
        Glow->TwoSided = true;
        Glow->Impostor = Case.Impostor;
        UInstancedStaticMeshComponent* const Copies = Instances(Glow);
        Copies->AddInstance(Case.Copy);
        Copies->AddInstance(FTransform(FVector(-3000.0, 0.0, 0.0)));

        const FSceneDrawList& List = Gather();
        ASSERT_EQ(List.TranslucentDraws.size(), 1u);
        EXPECT_EQ(List.TranslucentDraws[0].Source.StaticMesh, LoadObject<UStaticMesh>(nullptr, FBasicShapes::Plane));
        ASSERT_EQ(List.Instances.size(), 2u) << "two faces of the copy in view, none of the one behind the eye";
        const double Xs[2] = {Case.FrontX, Case.BackX};
        const double Halves[2] = {Case.FrontHalf, Case.BackHalf};
        for (int32 Face = 0; Face < 2; ++Face)
        {
            // An axis is a matrix column, so its parts lie four floats apart. The plane is 100
            // wide, so an axis of length L reaches L * 50 from the centre: the bolt's X axis of 4
            // gives its half-length of 200.
            const float* const C = List.Instances[static_cast<size_t>(Face)].Columns;
            const FVector AxisX(C[0], C[4], C[8]);
            const FVector AxisY(C[1], C[5], C[9]);
            EXPECT_NEAR(C[3], Xs[Face], 1e-3);
            EXPECT_NEAR(C[7], 0.0, 1e-3);
            EXPECT_NEAR(AxisY.Size() * 50.0, Halves[Face], 1e-3);
            EXPECT_NEAR(AxisX.Size() * 50.0, Case.Length > 0.0 ? Case.Length / 2.0 : Halves[Face], 1e-3);
            // Square to the view, facing the eye.
            EXPECT_NEAR(AxisX.X, 0.0, 1e-6);
            EXPECT_NEAR(AxisY.X, 0.0, 1e-6);
            // The plane's face is X cross Y; a negative X part points it back at the eye.
            EXPECT_LT(FVector::CrossProduct(AxisX, AxisY).X, 0.0);
            EXPECT_EQ(List.Instances[static_cast<size_t>(Face)].Color[2], 0.6f);
        }
        // Both cases use the same world, so the ball's copies must go or the bolt's gather would
        // count them too.
        Copies->GetOwner()->Destroy();
    }
}

TEST_F(SceneGathererTest, InstancesAreTakenAgainOnlyWhenTheirRenderStateChanges)
{
    UInstancedStaticMeshComponent* const Row = Instances(nullptr);
    Row->AddInstance(FTransform(FVector(0.0, 0.0, 0.0)));
    EXPECT_EQ(Gather().Instances[0].Columns[7], 0.0f);

    // Moved without being marked: the renderer keeps what it took, as the engine's does.
    Row->UpdateInstanceTransform(0, FTransform(FVector(0.0, 50.0, 0.0)), false, false);
    EXPECT_EQ(Gather().Instances[0].Columns[7], 0.0f);
    Row->MarkRenderStateDirty();
    EXPECT_EQ(Gather().Instances[0].Columns[7], 50.0f);
    // Moving the component moves every instance at once.
    Row->SetWorldLocation(FVector(0.0, 0.0, 30.0));
    // The test makes no explicit mark here, yet the new place shows. Index 11 is row 2, column 3:
    // the Z translation.
    EXPECT_EQ(Gather().Instances[0].Columns[11], 30.0f);
}

TEST_F(SceneGathererTest, TheFirstDirectionalLightIsTheSun)
{
    // With no light in the world, the default lighting stands.
    EXPECT_TRUE(Gather().Lighting.ToSun.Equals(FSceneLighting().ToSun));
    // A pitch of -90 shines straight down, so the direction back to the sun is +Z.
    ADirectionalLight* const Sun = World->SpawnActor<ADirectionalLight>(FVector::ZeroVector, FRotator(-90.0, 0.0, 0.0));
    Sun->GetComponent()->SetIntensity(20.0f);
    const FSceneLighting& Lighting = Gather().Lighting;
    EXPECT_TRUE(Lighting.ToSun.Equals(FVector(0.0, 0.0, 1.0), 1e-9));
    // Intensity reaches the colour scaled by a tenth: 20 gives 2.0 in red.
    EXPECT_FLOAT_EQ(Lighting.SunColor.R, 2.0f);
}
} // namespace BwSceneGathererTest
