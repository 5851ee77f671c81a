/*
 * Checks the list of instances a component holds: adding, removing and moving them, the custom
 * floats kept beside them, and the bounds around them. An instance is known only by its index, so
 * the tests place instances at telling positions and read the whole list back to see which one
 * ended up where. Two effects of a change are watched separately: the render state serial, which
 * counts marked changes, and the bounds, which are fitted again or merely grown depending on that
 * mark. The component is never registered, so none of this may depend on a world.
 */
#include "Components/InstancedStaticMeshComponent.h"

#include "LogCapture.h"
#include "Materials/BasicShapes.h"
#include "Materials/StaticMesh.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace BwInstancedStaticMeshComponentTest
{
class InstancedStaticMeshComponentTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The strong pointer has to let go first, or the collection would keep the component.
        Instances.Reset();
        CollectGarbage();
    }

    // The instances' translations in the space asked for, in order.
    TArray<FVector> GetTranslations(const bool bWorldSpace = false) const
    {
        TArray<FVector> Translations;
        for (int32 Index = 0; Index < Instances->GetInstanceCount(); ++Index)
        {
            FTransform Transform;
            // A failed read is reported but doesn't stop the loop, so the result still has one
            // entry per instance.
            EXPECT_TRUE(Instances->GetInstanceTransform(Index, Transform, bWorldSpace));
            Translations.push_back(Transform.GetTranslation());
        }
        return Translations;
    }
    // The X value acts as the instance's label: after removals the remaining values tell which
    // instances survived and in what order.
    void AddAtX(std::initializer_list<double> Xs)
    {
        for (const double X : Xs)
        {
            Instances->AddInstance(FTransform(FVector(X, 0.0, 0.0)));
        }
    }
    // The list GetTranslations should return for the same labels.
    static TArray<FVector> AtX(std::initializer_list<double> Xs)
    {
        TArray<FVector> Result;
        for (const double X : Xs)
        {
            Result.push_back(FVector(X, 0.0, 0.0));
        }
        return Result;
    }

    // Made in the transient package and never registered, as the game's instance check makes it.
    TStrongObjectPtr<UInstancedStaticMeshComponent> Instances{NewObject<UInstancedStaticMeshComponent>()};
};
} // namespace BwInstancedStaticMeshComponentTest

using BwInstancedStaticMeshComponentTest::InstancedStaticMeshComponentTest;

TEST_F(InstancedStaticMeshComponentTest, InstancesAreAddedInOrderInTheComponentsSpaceOrTheWorlds)
{
    Instances->SetWorldTransform(FTransform(FRotator(0.0, 90.0, 0.0), FVector(100.0, 0.0, 0.0), FVector(2.0)));
    EXPECT_EQ(Instances->AddInstance(FTransform(FVector(10.0, 0.0, 0.0))), 0);
    EXPECT_EQ(Instances->AddInstance(FTransform(FVector(100.0, 20.0, 0.0)), true), 1);
    const TArray<int32> Added =
        Instances->AddInstances({FTransform(FVector(1.0, 0.0, 0.0)), FTransform(FVector(2.0, 0.0, 0.0))}, true);
    // Indices are returned only when asked for with the second argument. The next call passes
    // false and gets none, yet its instance is added, as the count of five shows.
    EXPECT_EQ(Added, (TArray<int32>{2, 3}));
    EXPECT_TRUE(Instances->AddInstances({FTransform(FVector(3.0, 0.0, 0.0))}, false).empty());
    ASSERT_EQ(Instances->GetInstanceCount(), 5);

    // The local instance sits turned and scaled with the component; the world one where it was asked.
    const TArray<FVector> World = GetTranslations(true);
    // Local (10, 0, 0) is scaled by 2 to 20 along X, turned by 90 degrees onto Y and moved by 100
    // along X.
    EXPECT_TRUE(World[0].Equals(FVector(100.0, 20.0, 0.0), 1e-9)) << *World[0].ToString();
    EXPECT_TRUE(World[1].Equals(FVector(100.0, 20.0, 0.0), 1e-9)) << *World[1].ToString();
    const TArray<FVector> Local = GetTranslations();
    // The way back for an instance given in world space: less 100 in X, turned from Y to X, and 20
    // / 2 = 10.
    EXPECT_TRUE(Local[1].Equals(FVector(10.0, 0.0, 0.0), 1e-9)) << *Local[1].ToString();
    FTransform WorldInstance;
    ASSERT_TRUE(Instances->GetInstanceTransform(1, WorldInstance, true));
    // Under a component scaled by 2, a world scale of 1 takes a local scale of 0.5.
    EXPECT_TRUE(WorldInstance.GetScale3D().Equals(FVector(1.0), 1e-9));

    FTransform Unused;
    // Five instances have indices 0 to 4, so 5 is the first one past the end.
    EXPECT_FALSE(Instances->GetInstanceTransform(5, Unused));
    EXPECT_FALSE(Instances->GetInstanceTransform(-1, Unused));
}

TEST_F(InstancedStaticMeshComponentTest, RemovingMovesTheLaterInstancesDown)
{
    AddAtX({0.0, 1.0, 2.0, 3.0, 4.0, 5.0});
    EXPECT_TRUE(Instances->RemoveInstance(1));
    EXPECT_EQ(GetTranslations(), AtX({0.0, 2.0, 3.0, 4.0, 5.0}));
    // Five are left after the removal, so index 5, valid a moment ago, no longer is.
    EXPECT_FALSE(Instances->RemoveInstance(5));
    EXPECT_FALSE(Instances->RemoveInstance(-1));

    // Any order, repeats and missing indices: each one there is removed once.
    EXPECT_TRUE(Instances->RemoveInstances({0, 3, 3, 42, -7}));
    // The indices refer to the list as it stood before the call: 0 and 3 are the instances at 0
    // and 4. Had index 3 been looked up after removing index 0, the one at 5 would have gone
    // instead.
    EXPECT_EQ(GetTranslations(), AtX({2.0, 3.0, 5.0}));
    // Listed from high to low, so no removal shifts an instance still to be removed; the ones at 5
    // and 3 go.
    EXPECT_TRUE(Instances->RemoveInstances({2, 1}, true));
    EXPECT_EQ(GetTranslations(), AtX({2.0}));
    // One instance is left, so neither index exists, and a call that removes nothing returns
    // false.
    EXPECT_FALSE(Instances->RemoveInstances({4, 9}, true));
    Instances->ClearInstances();
    EXPECT_EQ(Instances->GetInstanceCount(), 0);
}

TEST_F(InstancedStaticMeshComponentTest, UpdatesMoveOnlyInstancesThatExist)
{
    AddAtX({0.0, 1.0, 2.0});
    EXPECT_TRUE(Instances->UpdateInstanceTransform(1, FTransform(FVector(10.0, 0.0, 0.0))));
    EXPECT_FALSE(Instances->UpdateInstanceTransform(3, FTransform(FVector(99.0, 0.0, 0.0))));
    EXPECT_TRUE(Instances->BatchUpdateInstancesTransforms(
        1, {FTransform(FVector(11.0, 0.0, 0.0)), FTransform(FVector(12.0, 0.0, 0.0))}));
    EXPECT_EQ(GetTranslations(), AtX({0.0, 11.0, 12.0}));
    // A batch that runs past the end changes nothing.
    EXPECT_FALSE(Instances->BatchUpdateInstancesTransforms(
        2, {FTransform(FVector(21.0, 0.0, 0.0)), FTransform(FVector(22.0, 0.0, 0.0))}));
    EXPECT_FALSE(Instances->BatchUpdateInstancesTransforms(-1, {FTransform(FVector(21.0, 0.0, 0.0))}));
    // Starting at 2, the first transform would have fitted, but instance 2 is still at 12: the
    // range is checked before anything is written.
    EXPECT_EQ(GetTranslations(), AtX({0.0, 11.0, 12.0}));
    // An empty batch may start right at the end, since 3 + 0 doesn't pass the count of 3.
    EXPECT_TRUE(Instances->BatchUpdateInstancesTransforms(3, {}));

    // The render state is marked only when asked.
    const uint32 Serial = Instances->GetRenderStateSerial();
    Instances->UpdateInstanceTransform(0, FTransform(FVector(5.0, 0.0, 0.0)), false, false);
    EXPECT_EQ(Instances->GetRenderStateSerial(), Serial);
    Instances->UpdateInstanceTransform(0, FTransform(FVector(6.0, 0.0, 0.0)), false, true);
    // The serial rises by one for the marked update; the quiet one before it left it alone
    // although it moved the instance.
    EXPECT_EQ(Instances->GetRenderStateSerial(), Serial + 1);
}

TEST_F(InstancedStaticMeshComponentTest, ASyncedListKeepsExactlyTheTransformsAskedForInOrder)
{
    // What the game's sync does, through the counts its check walks: remove the surplus from the end in one
    // call, move the rest in one batch, add the missing ones in one call.
    for (int32 Pass = 0; Pass < 3; ++Pass)
    {
        // Neighbouring counts differ, also from the last 1 to the next pass's 5, so each step
        // either shrinks or grows the list. It is emptied once and filled again from nothing.
        for (const int32 Count : {5, 3, 7, 2, 7, 0, 4, 6, 1})
        {
            SCOPED_TRACE(testing::Message() << "pass " << Pass << ", " << Count << " asked for");
            TArray<FTransform> Wanted;
            for (int32 Index = 0; Index < Count; ++Index)
            {
                // Pass, index and count together make the position, so an instance left over from
                // the step before has the wrong Z and is caught.
                Wanted.push_back(FTransform(FVector(Pass, Index, Count)));
            }
            // Read once before any change, because both the surplus and the number to add are
            // measured from it.
            const int32 Held = Instances->GetInstanceCount();
            if (Count < Held)
            {
                TArray<int32> Surplus;
                // Highest index first, the order in which earlier removals leave the later indices
                // valid.
                for (int32 Index = Held - 1; Index >= Count; --Index)
                {
                    Surplus.push_back(Index);
                }
                Instances->RemoveInstances(Surplus, true);
            }
            // The instances that exist both before and after. Going from 3 to 7 moves 3 and adds
            // 4; going from 7 to 2 removes 5 and moves 2.
            const int32 Kept = std::min(Count, Held);
            Instances->BatchUpdateInstancesTransforms(0, TArray<FTransform>(Wanted.begin(), Wanted.begin() + Kept),
                                                      true, false, true);
            if (Count > Held)
            {
                // Continues from Wanted[Held], so each added transform gets the same index in the
                // component as it has in Wanted.
                Instances->AddInstances(TArray<FTransform>(Wanted.begin() + Held, Wanted.end()), false, true, false);
            }
            ASSERT_EQ(Instances->GetInstanceCount(), Count);
            const TArray<FVector> Translations = GetTranslations(true);
            for (int32 Index = 0; Index < Count; ++Index)
            {
                EXPECT_TRUE(Translations[static_cast<size_t>(Index)].Equals(FVector(Pass, Index, Count), 1e-4));
            }
        }
    }
}

TEST_F(InstancedStaticMeshComponentTest, CustomDataTravelsWithItsInstance)
{
    Instances->SetNumCustomDataFloats(2);
    AddAtX({0.0, 1.0, 2.0});
    EXPECT_EQ(Instances->GetPerInstanceCustomData(), (TArray<float>{0, 0, 0, 0, 0, 0}));
    // The floats lie in one flat array, instance by instance: float 1 of instance 1 is at 1 * 2 +
    // 1 = 3.
    EXPECT_TRUE(Instances->SetCustomDataValue(1, 1, 7.0f));
    const float Values[] = {1.0f, 2.0f, 3.0f};
    // Only as many values as an instance has are taken.
    EXPECT_TRUE(Instances->SetCustomData(2, Values));
    EXPECT_EQ(Instances->GetPerInstanceCustomData(), (TArray<float>{0, 0, 0, 7, 1, 2}));

    EXPECT_FALSE(Instances->SetCustomDataValue(1, 2, 9.0f)) << "a float it doesn't have";
    EXPECT_FALSE(Instances->SetCustomDataValue(3, 0, 9.0f)) << "an instance it doesn't have";
    // Instance 0 exists, but an empty span gives it nothing to take, which counts as a failure.
    EXPECT_FALSE(Instances->SetCustomData(0, std::span<const float>()));

    Instances->RemoveInstance(0);
    // Instance 0's two floats go with it, and the others move down by two, staying with their
    // instances.
    EXPECT_EQ(Instances->GetPerInstanceCustomData(), (TArray<float>{0, 7, 1, 2}));
    Instances->AddInstance(FTransform::Identity);
    // A new instance starts with zeros rather than with values left by a removed one.
    EXPECT_EQ(Instances->GetPerInstanceCustomData(), (TArray<float>{0, 7, 1, 2, 0, 0}));

    // A new count clears every instance's data to zeros of that count.
    Instances->SetNumCustomDataFloats(1);
    EXPECT_EQ(Instances->GetPerInstanceCustomData(), (TArray<float>{0, 0, 0}));
    FLogCapture Log;
    Instances->SetNumCustomDataFloats(-1);
    Instances->SetNumCustomDataFloats(100000);
    // Both the negative and the huge count are refused with a warning each, and the count of 1 set
    // before them stands.
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "SetNumCustomDataFloats"), 2);
    EXPECT_EQ(Instances->GetNumCustomDataFloats(), 1);
}

TEST_F(InstancedStaticMeshComponentTest, BoundsHoldEveryInstancesMesh)
{
    Instances->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, FBasicShapes::Cube));
    Instances->SetWorldLocation(FVector(0.0, 0.0, 1000.0));
    EXPECT_TRUE(Instances->GetBounds().BoxExtent.IsZero()) << "no instances: a point";
    Instances->AddInstance(FTransform(FVector(-500.0, 0.0, 0.0)));
    Instances->AddInstance(FTransform(FRotator::ZeroRotator, FVector(500.0, 0.0, 0.0), FVector(1.0, 1.0, 4.0)));
    const FBox Box = Instances->GetBounds().GetBox();
    // The cube reaches 50 from its centre: -500 - 50 = -550 in X. The second instance is four
    // times as tall, so it spans 1000 - 200 to 1000 + 200 in Z.
    EXPECT_TRUE(Box.Min.Equals(FVector(-550.0, -50.0, 800.0), 1e-9)) << *Box.ToString();
    EXPECT_TRUE(Box.Max.Equals(FVector(550.0, 50.0, 1200.0), 1e-9)) << *Box.ToString();
    Instances->RemoveInstance(1);
    // Only the unscaled cube at -500 is left, so the box shrinks to -500 + 50 in X and 1000 + 50
    // in Z.
    EXPECT_TRUE(Instances->GetBounds().GetBox().Max.Equals(FVector(-450.0, 50.0, 1050.0), 1e-9));
}

TEST_F(InstancedStaticMeshComponentTest, QuietUpdatesGrowTheBoundsAndMarkedOnesFitThemAgain)
{
    Instances->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, FBasicShapes::Cube));
    Instances->AddInstance(FTransform(FVector(-500.0, 0.0, 0.0)));
    Instances->AddInstance(FTransform(FVector(500.0, 0.0, 0.0)));
    // Looks at X only, the one axis the instances move along; each cube spans its X plus and minus
    // 50.
    const auto ExpectSpan = [this](const double MinX, const double MaxX)
    {
        const FBox Box = Instances->GetBounds().GetBox();
        EXPECT_NEAR(Box.Min.X, MinX, 1e-9) << *Box.ToString();
        EXPECT_NEAR(Box.Max.X, MaxX, 1e-9) << *Box.ToString();
    };
    // Without marking the render state the box only grows, over where the instance was and is.
    Instances->UpdateInstanceTransform(0, FTransform(FVector(-2000.0, 0.0, 0.0)));
    ExpectSpan(-2050.0, 550.0);
    Instances->UpdateInstanceTransform(0, FTransform(FVector(-100.0, 0.0, 0.0)));
    // The instance is back at -100, but the box keeps its old edge at -2050, since nothing was
    // marked.
    ExpectSpan(-2050.0, 550.0);
    // A marked change fits it to the instances as they stand, one at a time or in a batch.
    Instances->BatchUpdateInstancesTransforms(
        0, {FTransform(FVector(-100.0, 0.0, 0.0)), FTransform(FVector(100.0, 0.0, 0.0))}, false, true);
    ExpectSpan(-150.0, 150.0);
    Instances->BatchUpdateInstancesTransforms(1, {FTransform(FVector(900.0, 0.0, 0.0))});
    // 900 + 50 = 950. A box that only grew would have the same span here, so this step shows that
    // the batch is covered, not that it is fitted.
    ExpectSpan(-150.0, 950.0);
    Instances->UpdateInstanceTransform(1, FTransform(FVector(300.0, 0.0, 0.0)), false, true);
    // The edge comes in from 950 to 300 + 50, which only a new fit can do.
    ExpectSpan(-150.0, 350.0);
}
