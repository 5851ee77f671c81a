/*
 * Drives one instanced mesh component through growing, shrinking and emptying lists of transforms
 * and compares what it holds after each call. The component is kept for the whole run, so each
 * sync starts from what the last one left behind. Only the first mismatch is recorded, and it is
 * reported in a single result at the end.
 */
#include "AutomationTest.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Math/Transform.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/Package.h"
#include "WorldActors/BwMeshInstances.h"

#include <cmath>

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwInstancesTest, "Brambleward.Visuals.InstancesMovedInPlace",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwInstancesTestsPrivate
{
// The counts walk both ways, to and from 0, and from a pass's last (1) to the next pass's first (5).
constexpr int32 Counts[] = {5, 3, 7, 2, 7, 0, 4, 6, 1};
// With nine counts a pass, this makes 900 syncs on the same component.
constexpr int32 Passes = 100;

// Whether the component holds exactly Transforms, in order (translations within 0.0001).
bool HoldsExactly(const UInstancedStaticMeshComponent& Component, const TArray<FTransform>& Transforms)
{
    // The count is compared first, so a leftover instance at the end is a miss and the loop can
    // index Transforms by the component's own count.
    if (Component.GetInstanceCount() != static_cast<int32>(Transforms.size()))
    {
        return false;
    }
    for (int32 Index = 0; Index < Component.GetInstanceCount(); ++Index)
    {
        FTransform Held;
        const FVector Wanted = Transforms[Index].GetTranslation();
        if (!Component.GetInstanceTransform(Index, Held, true))
        {
            return false;
        }
        const FVector Got = Held.GetTranslation();
        if (std::abs(Got.X - Wanted.X) > 0.0001 || std::abs(Got.Y - Wanted.Y) > 0.0001 ||
            std::abs(Got.Z - Wanted.Z) > 0.0001)
        {
            return false;
        }
    }
    return true;
}
} // namespace BwInstancesTestsPrivate

bool FBwInstancesTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwInstancesTestsPrivate;
    UInstancedStaticMeshComponent* const Component = NewObject<UInstancedStaticMeshComponent>(GetTransientPackage());
    FString FirstMiss;
    for (int32 Pass = 0; Pass < Passes; ++Pass)
    {
        for (const int32 Count : Counts)
        {
            TArray<FTransform> Transforms;
            for (int32 Index = 0; Index < Count; ++Index)
            {
                // The position carries pass, slot and count, so an instance left from another pass
                // or put in the wrong slot shows up. Slot 1 of 3 in pass 2 sits at (2, 1, 3).
                Transforms.push_back(FTransform(FQuat::Identity, FVector(Pass, Index, Count), FVector(1.0, 1.0, 1.0)));
            }
            BwSyncMeshInstances(*Component, Transforms);
            // Once a miss is recorded the comparison is skipped, which keeps the text on the
            // earliest failure rather than on its after-effects.
            if (FirstMiss.IsEmpty() && !HoldsExactly(*Component, Transforms))
            {
                FirstMiss =
                    FString::Printf("round %d, %d asked for, %d held", Pass, Count, Component->GetInstanceCount());
            }
        }
    }
    TestTrue(FString("each call leaves exactly the transforms asked for, in order") +
                 (FirstMiss.IsEmpty() ? FString() : FString::Printf(" (first miss: %s)", *FirstMiss)),
             FirstMiss.IsEmpty());
    // The component was created in the transient package, not on an actor, so it is given up to
    // the garbage collector by hand.
    Component->MarkAsGarbage();
    return true;
}
