#include "../Match/BwMatchTestWorld.h"

#include "Players/BwPlacementSubsystem.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTowerSpec.h"
#include "WorldActors/BwMapLayout.h"

#include <gtest/gtest.h>

namespace BwPlacementGroundGridTestPrivate
{
FBwMatchSetUp OnMap(const FString& Map)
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
    return {FVector(X, -3400.0, 0.0), FVector(X, -3200.0, 0.0), FVector(X, -3000.0, 0.0), FVector(X, -2800.0, 0.0),
            FVector(X, -2600.0, 0.0)};
}
} // namespace BwPlacementGroundGridTestPrivate

using namespace BwPlacementGroundGridTestPrivate;

TEST(BwPlacementGroundGrid, ARowAcrossTheCorridorWallsOffEveryEntryProbe)
{
    FBwMatchTestWorld Match(OnMap("/Game/Maps/L_OpenZigzag"));
    UBwPlacementSubsystem* const Placement = UWorld::GetSubsystem<UBwPlacementSubsystem>(Match.GetWorld());
    bool bChanged = false;
    ASSERT_TRUE(Placement->SyncGroundGrid(bChanged));
    EXPECT_TRUE(bChanged);
    ASSERT_TRUE(Placement->SyncGroundGrid(bChanged));
    EXPECT_FALSE(bChanged);

    FBwTowerSpec Spec;
    Spec.FootprintRadius = 100.0f;
    const FBwWallOffCheck Walled = Placement->CheckWallOff(Spec, RowAcross(0.0), nullptr);
    EXPECT_EQ(Walled, (FBwWallOffCheck{5, 0, 5}));
    EXPECT_EQ(Placement->CheckWallOff(Spec, RowAcross(0.0), nullptr), Walled);
    TArray<FVector> Gap = RowAcross(0.0);
    Gap.pop_back();
    EXPECT_EQ(Placement->CheckWallOff(Spec, Gap, nullptr), (FBwWallOffCheck{5, 0, 0}));
    EXPECT_EQ(Placement->CheckWallOff(Spec, {}, nullptr), FBwWallOffCheck());
}

TEST(BwPlacementGroundGrid, AValleyHasNoGroundToWallOff)
{
    FBwMatchTestWorld Match(OnMap("/Game/Maps/L_Meadow"));
    UBwPlacementSubsystem* const Placement = UWorld::GetSubsystem<UBwPlacementSubsystem>(Match.GetWorld());
    bool bChanged = true;
    EXPECT_FALSE(Placement->SyncGroundGrid(bChanged));
    EXPECT_FALSE(bChanged);
    EXPECT_EQ(Placement->CheckWallOff(FBwTowerSpec(), {FVector::ZeroVector}, nullptr), FBwWallOffCheck());
}
