/*
 * Checks the questions placement answers about open ground: whether a row of towers would wall off
 * the way in, and which routes to preview. Each test starts a match on a named map and takes the
 * placement subsystem from that match's world. Maps with open ground have a grid to keep in step,
 * while the meadow has none and gives empty answers.
 */
#include "../Match/BwMatchTestWorld.h"

#include "Players/BwPlacementSubsystem.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTowerSpec.h"
#include "WorldActors/BwMapLayout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace BwPlacementGroundGridTestPrivate
{
FBwMatchSetUp OnGroundMap(const FString& Map)
{
    FBwMatchSetUp SetUp;
    SetUp.Map = Map;
    // No foliage, so that the corridor is as the level draws it.
    SetUp.EditRules = [](UBwGameRules& Rules) { Rules.Foliage.Count = 0; };
    return SetUp;
}

// Spots 200 apart across the zigzag's first run (y = -3000, half width 450).
TArray<FVector> RowAcross(const double X)
{
    // With a footprint radius of 100 the five towers touch and cover y from -3500 to -2500, which
    // closes the whole corridor from -3450 to -2550.
    return {FVector(X, -3400.0, 0.0), FVector(X, -3200.0, 0.0), FVector(X, -3000.0, 0.0), FVector(X, -2800.0, 0.0),
            FVector(X, -2600.0, 0.0)};
}
} // namespace BwPlacementGroundGridTestPrivate

using namespace BwPlacementGroundGridTestPrivate;

TEST(BwPlacementGroundGrid, ARowAcrossTheCorridorWallsOffEveryEntryProbe)
{
    FBwMatchTestWorld Match(OnGroundMap("/Game/Maps/L_OpenZigzag"));
    UBwPlacementSubsystem* const Placement = UWorld::GetSubsystem<UBwPlacementSubsystem>(Match.GetWorld());
    bool bChanged = false;
    ASSERT_TRUE(Placement->SyncGroundGrid(bChanged));
    EXPECT_TRUE(bChanged);
    // The second sync still succeeds but reports no change, as nothing moved since the first.
    ASSERT_TRUE(Placement->SyncGroundGrid(bChanged));
    EXPECT_FALSE(bChanged);

    FBwTowerSpec Spec;
    Spec.FootprintRadius = 100.0f;
    const FBwWallOffCheck Walled = Placement->CheckWallOff(Spec, RowAcross(0.0), nullptr);
    // The first number is the entry probes tried, the last those walled off.
    EXPECT_EQ(Walled, (FBwWallOffCheck{5, 0, 5}));
    // Asking again gives the same answer: the row is only proposed, and must not stay in the grid.
    EXPECT_EQ(Placement->CheckWallOff(Spec, RowAcross(0.0), nullptr), Walled);
    TArray<FVector> Gap = RowAcross(0.0);
    // Without the spot at -2600 the row ends at -2700, which leaves 150 open up to the corridor's
    // edge, enough for every probe.
    Gap.pop_back();
    EXPECT_EQ(Placement->CheckWallOff(Spec, Gap, nullptr), (FBwWallOffCheck{5, 0, 0}));
    EXPECT_EQ(Placement->CheckWallOff(Spec, {}, nullptr), FBwWallOffCheck());
}

TEST(BwPlacementGroundGrid, AValleyHasNoGroundToWallOff)
{
    FBwMatchTestWorld Match(OnGroundMap("/Game/Maps/L_Meadow"));
    UBwPlacementSubsystem* const Placement = UWorld::GetSubsystem<UBwPlacementSubsystem>(Match.GetWorld());
    // Starts as true, to show that the sync clears it even when there is no grid.
    bool bChanged = true;
    EXPECT_FALSE(Placement->SyncGroundGrid(bChanged));
    EXPECT_FALSE(bChanged);
    EXPECT_EQ(Placement->CheckWallOff(FBwTowerSpec(), {FVector::ZeroVector}, nullptr), FBwWallOffCheck());
}

TEST(BwPlacementGroundGrid, RoutePreviewsRunFromEveryEntranceToTheGoalAndFollowTheGround)
{
    FBwMatchTestWorld Match(OnGroundMap("/Game/Maps/L_Chaos"));
    UBwPlacementSubsystem* const Placement = UWorld::GetSubsystem<UBwPlacementSubsystem>(Match.GetWorld());
    const TArray<TArray<FVector>> Routes = Placement->GetRoutePreviews();
    ASSERT_EQ(Routes.size(), 8u);
    for (const TArray<FVector>& Route : Routes)
    {
        // Guards the front and back reads below.
        ASSERT_GE(Route.size(), 2u);
        // From just inside the rim to the core, a straight way over open ground.
        EXPECT_NEAR(std::hypot(Route.front().X, Route.front().Y), 3540.0, 1.0);
        EXPECT_LT(std::hypot(Route.back().X, Route.back().Y), 250.0);
    }
    // Nothing changed: the same routes come back.
    EXPECT_EQ(Placement->GetRoutePreviews(), Routes);

    FBwMatchTestWorld Valley(OnGroundMap("/Game/Maps/L_Meadow"));
    EXPECT_TRUE(UWorld::GetSubsystem<UBwPlacementSubsystem>(Valley.GetWorld())->GetRoutePreviews().empty());
}
