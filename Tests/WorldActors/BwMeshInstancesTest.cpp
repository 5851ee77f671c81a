/*
 * Checks that syncing a mesh component to a list of transforms reuses the instances it has, adds
 * or removes only the difference, and can write custom data along with them. An instance's X
 * position tells which transform it got, and its custom data tells whether it was kept or made
 * anew. The fixture holds one component, and each test syncs it several times in a row, so a later
 * step builds on the instances left by the one before.
 */
#include "WorldActors/BwMeshInstances.h"

#include "Components/InstancedStaticMeshComponent.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace BwMeshInstancesTestPrivate
{
class BwMeshInstancesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The component has no outer and no world, so the strong pointer is what keeps it from
        // being collected during a test.
        Instances.Reset(NewObject<UInstancedStaticMeshComponent>(nullptr, FName("Instances")));
        // With two floats an instance, the values of instance N start at 2N in the flat custom
        // data array.
        Instances->SetNumCustomDataFloats(2);
    }
    void TearDown() override
    {
        // The reference has to go first; while it is held, the collection could not free the
        // component.
        Instances.Reset();
        CollectGarbage();
    }

    static TArray<FTransform> AtX(std::initializer_list<double> Xs)
    {
        TArray<FTransform> Transforms;
        for (const double X : Xs)
        {
            Transforms.emplace_back(FVector(X, 0.0, 0.0));
        }
        return Transforms;
    }
    // Reads the positions back in instance order, so comparing with a list checks the order as
    // well as the count.
    TArray<double> Xs() const
    {
        TArray<double> Result;
        for (int32 Index = 0; Index < Instances->GetInstanceCount(); ++Index)
        {
            FTransform Transform;
            EXPECT_TRUE(Instances->GetInstanceTransform(Index, Transform, true));
            Result.push_back(Transform.GetTranslation().X);
        }
        return Result;
    }

    TStrongObjectPtr<UInstancedStaticMeshComponent> Instances;
};
} // namespace BwMeshInstancesTestPrivate

using BwMeshInstancesTestPrivate::BwMeshInstancesTest;

TEST_F(BwMeshInstancesTest, GrowingKeepsTheInstancesItHasAndAddsTheRest)
{
    BwSyncMeshInstances(*Instances, AtX({1, 2, 3}));
    // Custom data lives with an instance: kept only when the instance is moved, not removed and added again.
    Instances->SetCustomDataValue(0, 0, 7.0f);
    BwSyncMeshInstances(*Instances, AtX({10, 20, 30, 40, 50}));
    EXPECT_EQ(Xs(), (TArray<double>{10, 20, 30, 40, 50}));
    EXPECT_EQ(Instances->GetPerInstanceCustomData()[0], 7.0f);

    // Syncing the same list again must neither add instances nor lose their data.
    BwSyncMeshInstances(*Instances, AtX({10, 20, 30, 40, 50}));
    EXPECT_EQ(Instances->GetInstanceCount(), 5);
    EXPECT_EQ(Instances->GetPerInstanceCustomData()[0], 7.0f);
}

TEST_F(BwMeshInstancesTest, ShrinkingRemovesOnlyTheSurplusAndEmptyRemovesAll)
{
    BwSyncMeshInstances(*Instances, AtX({1, 2, 3, 4, 5}));
    Instances->SetCustomDataValue(1, 0, 3.0f);
    BwSyncMeshInstances(*Instances, AtX({6, 7}));
    EXPECT_EQ(Xs(), (TArray<double>{6, 7}));
    // Index 2 is the first value of instance 1, which survives the cut from five to two because
    // surplus instances go from the end.
    EXPECT_EQ(Instances->GetPerInstanceCustomData()[2], 3.0f);
    BwSyncMeshInstances(*Instances, {});
    EXPECT_EQ(Instances->GetInstanceCount(), 0);
}

TEST_F(BwMeshInstancesTest, CustomDataGoesRowByRowAndTheRenderStateIsMarkedOnce)
{
    BwSyncMeshInstances(*Instances, AtX({1, 2, 3}));
    // Moving and setting data in place leave the render state to the one mark at the end.
    const uint32 Serial = Instances->GetRenderStateSerial();
    // The count stays at three, so nothing is added or removed that could mark the render state by
    // itself.
    BwSyncMeshInstancesWithData(*Instances, AtX({1, 2, 3}), {1, 2, 3, 4, 5, 6}, 2);
    EXPECT_EQ(Instances->GetPerInstanceCustomData(), (TArray<float>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Instances->GetRenderStateSerial(), Serial + 1);
    // A list too short for every instance sets the whole rows it has.
    BwSyncMeshInstancesWithData(*Instances, AtX({1, 2, 3}), {9, 9, 8}, 2);
    EXPECT_EQ(Instances->GetPerInstanceCustomData(), (TArray<float>{9, 9, 3, 4, 5, 6}));
}
