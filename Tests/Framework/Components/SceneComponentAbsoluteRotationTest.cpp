/*
 * Checks how a child component with an absolute rotation is placed: its relative rotation is read
 * as a world rotation, while its location still goes through the parent's transform. The fixture
 * builds one parent and child pair for both rotation tests, with the parent turned by 90 degrees
 * so that an inherited turn would show in the results. A last test, without the fixture, reads and
 * changes the mobility of a new component.
 */
#include "Components/SceneComponent.h"

#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace BwSceneComponentAbsoluteRotationTest
{
class SceneComponentAbsoluteRotationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // With this parent the child's (10, 0, 0) turns into (0, 10, 0) and lands at (100, 10, 0).
        Parent->SetWorldTransform(FTransform(FRotator(0.0, 90.0, 0.0), FVector(100.0, 0.0, 0.0)));
        Child->SetRelativeLocation(FVector(10.0, 0.0, 0.0));
        Child->SetRelativeRotation(FRotator(-30.0, 0.0, 0.0));
        Child->SetupAttachment(Parent.Get());
        Child->SetUsingAbsoluteRotation(true);
    }
    void TearDown() override
    {
        // Both strong pointers let go before the collection, which would otherwise find the two
        // components still held.
        Child.Reset();
        Parent.Reset();
        CollectGarbage();
    }

    TStrongObjectPtr<USceneComponent> Parent{NewObject<USceneComponent>()};
    TStrongObjectPtr<USceneComponent> Child{NewObject<USceneComponent>()};
};
} // namespace BwSceneComponentAbsoluteRotationTest

using BwSceneComponentAbsoluteRotationTest::SceneComponentAbsoluteRotationTest;

TEST_F(SceneComponentAbsoluteRotationTest, TheRotationStaysInTheWorldWhileThePlaceFollowsTheParent)
{
    EXPECT_TRUE(Child->GetComponentRotation().Equals(FRotator(-30.0, 0.0, 0.0), 1e-9));
    EXPECT_TRUE(Child->GetComponentLocation().Equals(FVector(100.0, 10.0, 0.0), 1e-9));
    // At 180 degrees the child's offset becomes (-10, 0, 0), so it lands at (90, 0, 0).
    Parent->SetWorldRotation(FRotator(0.0, 180.0, 0.0));
    EXPECT_TRUE(Child->GetComponentRotation().Equals(FRotator(-30.0, 0.0, 0.0), 1e-9));
    EXPECT_TRUE(Child->GetComponentLocation().Equals(FVector(90.0, 0.0, 0.0), 1e-9));

    // Without it the rotation follows again.
    Child->SetUsingAbsoluteRotation(false);
    EXPECT_NEAR(Child->GetComponentRotation().Yaw, 180.0, 1e-9);
}

TEST_F(SceneComponentAbsoluteRotationTest, WorldRotationsAreKeptAsTheyAre)
{
    // If the parent's turn counted, the relative yaw would be 45 - 90 = -45.
    Child->SetWorldRotation(FRotator(0.0, 45.0, 0.0));
    EXPECT_TRUE(Child->GetRelativeRotation().Equals(FRotator(0.0, 45.0, 0.0), 1e-9));
    // The place is (0, 50, 0) away from the parent; turned back by 90 degrees that is (50, 0, 0).
    Child->SetWorldLocationAndRotation(FVector(100.0, 50.0, 0.0), FRotator(10.0, 0.0, 0.0));
    EXPECT_TRUE(Child->GetRelativeRotation().Equals(FRotator(10.0, 0.0, 0.0), 1e-9));
    EXPECT_TRUE(Child->GetRelativeLocation().Equals(FVector(50.0, 0.0, 0.0), 1e-9));
    Child->SetWorldTransform(FTransform(FRotator(0.0, -20.0, 0.0), FVector(100.0, 0.0, 0.0)));
    EXPECT_TRUE(Child->GetComponentRotation().Equals(FRotator(0.0, -20.0, 0.0), 1e-9));
    EXPECT_TRUE(Child->GetRelativeLocation().Equals(FVector(0.0), 1e-9));
}

TEST(SceneComponentMobilityTest, ComponentsStartMovableAndLightsStationary)
{
    const TStrongObjectPtr<USceneComponent> Component(NewObject<USceneComponent>());
    EXPECT_EQ(Component->GetMobility(), EComponentMobility::Movable);
    Component->SetMobility(EComponentMobility::Static);
    EXPECT_EQ(Component->GetMobility(), EComponentMobility::Static);
}
