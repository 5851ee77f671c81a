/*
 * Checks the visible markers a layout builds: the core's pillar and orb, and the ring of arrows on
 * the rim. They are built when construction runs and again when UpdateArenaMarkers is called, from
 * the map type and arrow count set at that moment. The tests therefore either set the fields
 * before spawning finishes, or change the type and call the update themselves. Building again has
 * to replace the earlier arrows, not add to them.
 */
#include "WorldActors/BwMapLayout.h"

#include "Components/InstancedStaticMeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/TestWorld.h"
#include "UObject/GarbageCollection.h"

#include <gtest/gtest.h>

#include <cmath>

namespace BwMapLayoutTestPrivate
{
class BwMapLayoutTest : public ::testing::Test
{
protected:
    void TearDown() override { CollectGarbage(); }

    // A layout placed as a level places it: its settings set before its construction runs.
    ABwMapLayout* PlaceLayout(const EBwMapType MapType, const int32 NumRimArrows = 16, const float CoreRadius = 250.0f)
    {
        // Deferred spawning holds construction back until FinishSpawning. With a plain spawn the
        // markers would be built from the class's defaults before the fields below were set.
        ABwMapLayout* const Layout =
            World->SpawnActorDeferred<ABwMapLayout>(ABwMapLayout::StaticClass(), FTransform::Identity);
        Layout->MapType = MapType;
        Layout->NumRimArrows = NumRimArrows;
        Layout->CoreRadius = CoreRadius;
        Layout->FinishSpawning(FTransform::Identity);
        return Layout;
    }

    FTestWorld World;
};
} // namespace BwMapLayoutTestPrivate

using BwMapLayoutTestPrivate::BwMapLayoutTest;

TEST_F(BwMapLayoutTest, AChaosMapShowsItsCoreAndARingOfArrowsPointingIn)
{
    const ABwMapLayout* const Layout = PlaceLayout(EBwMapType::Chaos, 16, 500.0f);
    EXPECT_TRUE(Layout->CorePillar->IsVisible());
    EXPECT_TRUE(Layout->CoreOrb->IsVisible());
    EXPECT_TRUE(Layout->CorePillar->GetRelativeTransform().GetScale3D().Equals(FVector(6.0, 6.0, 2.6), 1e-6));
    // The height of 130 is half of 260, which is what a scale of 2.6 makes of a mesh 100 high, so
    // a mesh centred on its pivot stands with its foot at zero.
    EXPECT_TRUE(Layout->CorePillar->GetRelativeTransform().GetLocation().Equals(FVector(0.0, 0.0, 130.0)));
    EXPECT_TRUE(Layout->CoreOrb->GetRelativeTransform().GetScale3D().Equals(FVector(1.7), 1e-6));
    // The markers are only for show: they must neither block movement nor cut into the navigation.
    EXPECT_FALSE(Layout->CorePillar->IsCollisionEnabled());
    EXPECT_FALSE(Layout->RimArrows->CanEverAffectNavigation());

    ASSERT_EQ(Layout->RimArrows->GetInstanceCount(), 16);
    for (int32 Index = 0; Index < 16; ++Index)
    {
        FTransform Arrow;
        ASSERT_TRUE(Layout->RimArrows->GetInstanceTransform(Index, Arrow));
        const FVector& Location = Arrow.GetLocation();
        // PlaceLayout sets no arena radius, so the 3420 expected here rests on the class's
        // defaults.
        EXPECT_NEAR(Location.Size2D(), 3600.0 - 180.0, 1e-6) << Index;
        EXPECT_NEAR(Location.Z, 60.0, 1e-9) << Index;
        // atan2 answers within -180 to 180 degrees, so arrows past the half turn need a full turn
        // taken off: arrow 12 stands at 270 degrees and is read as -90.
        EXPECT_NEAR(std::atan2(Location.Y, Location.X),
                    2.0 * UE_DOUBLE_PI * Index / 16 - (Index > 8 ? 2.0 * UE_DOUBLE_PI : 0.0), 1e-9)
            << Index;
        // The cone's tip points at the centre.
        const FVector Inward = FVector(-Location.X, -Location.Y, 0.0).GetSafeNormal();
        EXPECT_TRUE(Arrow.GetRotation().GetUpVector().Equals(Inward, 1e-6)) << Index;
        EXPECT_TRUE(Arrow.GetScale3D().Equals(FVector(1.1, 1.1, 1.6), 1e-9)) << Index;
    }
}

TEST_F(BwMapLayoutTest, OtherMapTypesHideTheCoreAndClearTheArrows)
{
    for (const EBwMapType MapType : {EBwMapType::Valley, EBwMapType::OpenPath})
    {
        const ABwMapLayout* const Layout = PlaceLayout(MapType);
        EXPECT_FALSE(Layout->CorePillar->IsVisible());
        EXPECT_FALSE(Layout->CoreOrb->IsVisible());
        // The layout still asks for 16 arrows here; the map type overrides the count.
        EXPECT_EQ(Layout->RimArrows->GetInstanceCount(), 0);
    }

    // Building the looks again for a changed map type puts nothing twice and takes the arrows away.
    ABwMapLayout* const Layout = PlaceLayout(EBwMapType::Chaos, 8);
    // Construction has already placed eight arrows, so a second build that only added would leave
    // sixteen.
    Layout->UpdateArenaMarkers();
    EXPECT_EQ(Layout->RimArrows->GetInstanceCount(), 8);
    Layout->MapType = EBwMapType::Valley;
    Layout->UpdateArenaMarkers();
    EXPECT_EQ(Layout->RimArrows->GetInstanceCount(), 0);
    EXPECT_FALSE(Layout->CorePillar->IsVisible());
}

TEST_F(BwMapLayoutTest, TheRimArrowsCountAsAskedAndComeBackOnceAfterAnotherType)
{
    // The number of angles is also the number of arrows expected, so a negative count has to act
    // like zero. Four arrows stand 90 degrees apart, the last at 270, written as -90.
    const struct
    {
        int32 Asked;
        TArray<double> Degrees;
    } Cases[] = {{0, {}}, {-3, {}}, {1, {0.0}}, {4, {0.0, 90.0, 180.0, -90.0}}};
    for (const auto& Case : Cases)
    {
        const ABwMapLayout* const Layout = PlaceLayout(EBwMapType::Chaos, Case.Asked);
        ASSERT_EQ(Layout->RimArrows->GetInstanceCount(), static_cast<int32>(Case.Degrees.size())) << Case.Asked;
        for (int32 Index = 0; Index < static_cast<int32>(Case.Degrees.size()); ++Index)
        {
            FTransform Arrow;
            ASSERT_TRUE(Layout->RimArrows->GetInstanceTransform(Index, Arrow));
            const double Angle = std::atan2(Arrow.GetLocation().Y, Arrow.GetLocation().X) * 180.0 / UE_DOUBLE_PI;
            // 180 and -180 are the same way.
            EXPECT_NEAR(std::remainder(Angle - Case.Degrees[Index], 360.0), 0.0, 1e-6) << Case.Asked << " " << Index;
        }
    }

    // Going to another type and back must bring back four arrows, neither none nor eight, and show
    // the pillar again after it was hidden.
    ABwMapLayout* const Layout = PlaceLayout(EBwMapType::Chaos, 4);
    Layout->MapType = EBwMapType::OpenPath;
    Layout->UpdateArenaMarkers();
    Layout->MapType = EBwMapType::Chaos;
    Layout->UpdateArenaMarkers();
    EXPECT_EQ(Layout->RimArrows->GetInstanceCount(), 4);
    EXPECT_TRUE(Layout->CorePillar->IsVisible());
}
