/*
 * Checks how a static mesh component picks its materials and works out its bounds. Each test
 * drives the fixture's one component: it gives it the basic cube, changes slots or transforms, and
 * reads the result back through the getters. Materials come from the mesh until a slot is
 * overridden. Bounds combine the mesh's own box with the component's world transform, including
 * what a parent adds. Bad slot numbers are expected to log a warning and not to fail the test, so
 * those steps run under a log capture.
 */
#include "Components/StaticMeshComponent.h"

#include "Collision/CollisionTestSupport.h"
#include "LogCapture.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Materials/MaterialInterface.h"
#include "UObject/StrongObjectPtr.h"

namespace BwStaticMeshComponentTest
{
class StaticMeshComponentTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The strong pointer must let go first, or the collection would still find the component
        // referenced and keep it.
        Component.Reset();
        CollectGarbage();
    }

    UMaterialInterface* BasicMaterial() const
    {
        return LoadObject<UMaterialInterface>(nullptr, FBasicShapes::BasicShapeMaterial);
    }

    // Held strongly because no actor or other object here owns the component. GoogleTest builds a
    // new fixture for each test, so every test starts without a mesh.
    TStrongObjectPtr<UStaticMeshComponent> Component{NewObject<UStaticMeshComponent>()};
};
} // namespace BwStaticMeshComponentTest

using BwStaticMeshComponentTest::StaticMeshComponentTest;

TEST_F(StaticMeshComponentTest, TheMeshGivesTheSlotsUnlessTheyAreOverridden)
{
    UStaticMesh* const Cube = BwCollisionTest::LoadShape(FBasicShapes::Cube);
    ASSERT_NE(Cube, nullptr);
    // Without a mesh there are no slots at all; the cube then brings exactly one.
    EXPECT_EQ(Component->GetNumMaterials(), 0);
    EXPECT_TRUE(Component->SetStaticMesh(Cube));
    EXPECT_FALSE(Component->SetStaticMesh(Cube)) << "it shows that mesh already";
    EXPECT_EQ(Component->GetStaticMesh(), Cube);
    ASSERT_EQ(Component->GetNumMaterials(), 1);
    EXPECT_EQ(Component->GetMaterial(0), BasicMaterial());
    // Reading past the last slot gives null, so callers must check the result.
    EXPECT_EQ(Component->GetMaterial(1), nullptr);

    UMaterialInstanceDynamic* const Tint = UMaterialInstanceDynamic::Create(BasicMaterial(), Component.Get());
    Component->SetMaterial(0, Tint);
    EXPECT_EQ(Component->GetMaterial(0), Tint);
    Component->SetMaterial(0, nullptr);
    EXPECT_EQ(Component->GetMaterial(0), BasicMaterial()) << "no override: the mesh's own again";

    FLogCapture Log;
    // One index below the range and one just past it: the largest usable slot is MaxMaterialSlots
    // - 1. Both calls must warn, hence the count of 2.
    Component->SetMaterial(-1, Tint);
    Component->SetMaterial(UMeshComponent::MaxMaterialSlots, Tint);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "has no material slot"), 2);
    // A refused index must not grow the override array; only slot 0 was ever set, so one entry is
    // the most it may hold.
    EXPECT_LE(Component->OverrideMaterials.size(), 1u);
}

TEST_F(StaticMeshComponentTest, ADynamicInstanceIsMadeOnceForASlotAndPutOnIt)
{
    Component->SetStaticMesh(BwCollisionTest::LoadShape(FBasicShapes::Cube));
    UMaterialInstanceDynamic* const Instance = Component->CreateDynamicMaterialInstance(0);
    ASSERT_NE(Instance, nullptr);
    EXPECT_EQ(Instance->GetParentInterface(), BasicMaterial());
    EXPECT_EQ(Instance->GetOuter(), Component.Get());
    EXPECT_EQ(Component->GetMaterial(0), Instance);
    EXPECT_EQ(Component->CreateDynamicMaterialInstance(0), Instance) << "the slot holds one already";

    // With a source material the slot takes it first.
    UMaterialInstanceDynamic* const Other = Component->CreateDynamicMaterialInstance(0, BasicMaterial(), "Other");
    ASSERT_NE(Other, nullptr);
    EXPECT_NE(Other, Instance);
    EXPECT_EQ(Other->GetName(), "Other");

    FLogCapture Log;
    // The cube has only slot 0, so slot 3 offers no material to use as a parent and nothing is
    // made.
    EXPECT_EQ(Component->CreateDynamicMaterialInstance(3), nullptr);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "material slot 3 has no material"), 1);
}

TEST_F(StaticMeshComponentTest, BoundsFollowTheMeshAndTheTransform)
{
    EXPECT_TRUE(Component->GetBounds().BoxExtent.IsZero());
    Component->SetStaticMesh(BwCollisionTest::LoadShape(FBasicShapes::Cube));
    Component->SetWorldTransform(
        FTransform(FRotator(0.0, 45.0, 0.0), FVector(0.0, 0.0, 200.0), FVector(1.0, 1.0, 2.0)));
    // Turned by 45 degrees the cube's box reaches its corners: 50 x sqrt(2) each way.
    EXPECT_TRUE(
        Component->GetBounds().BoxExtent.Equals(FVector(50.0 * std::sqrt(2.0), 50.0 * std::sqrt(2.0), 100.0), 1e-9))
        << *Component->GetBounds().BoxExtent.ToString();
    EXPECT_TRUE(Component->GetBounds().Origin.Equals(FVector(0.0, 0.0, 200.0), 1e-9));
    // The radius is the mesh's own, sqrt(3) x 50 = 86.6, times the largest axis scale, 2, giving
    // 173.2. That is more than the 141.4 to the corners of the scaled box.
    EXPECT_NEAR(Component->GetBounds().SphereRadius, std::sqrt(3.0) * 50.0 * 2.0, 1e-9);
    EXPECT_TRUE(Component->GetLocalMeshBox().Max.Equals(FVector(50.0), 1e-9));
    Component->SetStaticMesh(nullptr);
    EXPECT_TRUE(Component->GetBounds().BoxExtent.IsZero());
    EXPECT_FALSE(Component->GetLocalMeshBox().IsValid);
}

// A parent's moves carry the bounds along; asked for after several moves, they stand at the last place.
TEST_F(StaticMeshComponentTest, BoundsFollowTheParentsLastMove)
{
    const TStrongObjectPtr<USceneComponent> Parent(NewObject<USceneComponent>());
    Component->SetStaticMesh(BwCollisionTest::LoadShape(FBasicShapes::Cube));
    Component->SetRelativeLocation(FVector(0.0, 0.0, 50.0));
    ASSERT_TRUE(Component->AttachToComponent(Parent.Get(), FAttachmentTransformRules::KeepRelativeTransform));
    Parent->SetWorldLocation(FVector(100.0, 0.0, 0.0));
    EXPECT_TRUE(Component->GetBounds().Origin.Equals(FVector(100.0, 0.0, 50.0), 1e-9));
    // Two moves with no read of the bounds between them: the turn from the first must survive the
    // second, which sets only a location.
    Parent->SetWorldLocationAndRotation(FVector(0.0, 300.0, 0.0), FRotator(0.0, 45.0, 0.0));
    Parent->SetWorldLocation(FVector(-200.0, 300.0, 0.0));
    const FBoxSphereBounds& Bounds = Component->GetBounds();
    EXPECT_TRUE(Bounds.Origin.Equals(FVector(-200.0, 300.0, 50.0), 1e-9)) << *Bounds.Origin.ToString();
    EXPECT_TRUE(Bounds.BoxExtent.Equals(FVector(50.0 * std::sqrt(2.0), 50.0 * std::sqrt(2.0), 50.0), 1e-9))
        << "turned with the parent: " << *Bounds.BoxExtent.ToString();
}
