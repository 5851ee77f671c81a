/*
 * Opens each level of the map list in a test match and checks it against its list entry: the type,
 * the logged errors, the way to the goal and a place for each tower. Valley levels are judged by
 * their lanes, walked in steps over the ground, and the other types by routes and probes over the
 * simulation's ground grid. The checks sit in void helpers, where a failed ASSERT ends that helper
 * alone, so one level can report several failures. The menu level is tested apart, as it must load
 * without being in the list.
 */
#include "BwMatchTestWorld.h"

#include "Components/StaticMeshComponent.h"
#include "Players/BwPlacementSubsystem.h"
#include "Rules/BwMapList.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTowerSpec.h"
#include "Sim/Movement/BwGroundGrid.h"
#include "Sim/State/BwSimState.h"
#include "WorldActors/BwEnemyPath.h"
#include "WorldActors/BwMapLayout.h"
#include "WorldActors/BwSimSubsystem.h"

#include <gtest/gtest.h>

// Every level the map list names, loaded headless as a match opens it, holds what the start of play needs.
namespace BwShippedLevelsTestPrivate
{
// The widest gap between two ground samples along a road; a hole shorter than this can fall
// between them.
constexpr float RoadSampleStep = 250.0f;

// The level's type as the level itself shows it: its layout's, or a valley without one.
EBwMapType TypeOfLevel(const UWorld& World)
{
    const ABwMapLayout* const Layout = BwFindMapLayout(&World);
    return Layout ? Layout->MapType : EBwMapType::Valley;
}

// Asked for valley levels only. A key not named here counts as one lane, so a new valley with more
// needs a case of its own.
int32 ExpectedLanes(const FName Key)
{
    if (Key == "TwoLanes")
    {
        return 2;
    }
    return Key == "ThreeLanes" ? 3 : 1;
}

// A lane reaches its goal when every stretch of its road lies on the level's ground.
void ExpectRoadOnTheGround(const UBwPlacementSubsystem& Placement, const ABwEnemyPath& Lane)
{
    const float Length = Lane.GetLength();
    ASSERT_GT(Length, 0.0f) << *Lane.GetName();
    // The loop has no condition of its own and ends at the break once the end has been sampled.
    // The minimum makes the last step land on it: a road of 600 is sampled at 0, 250, 500 and 600.
    for (float Distance = 0.0f;; Distance = std::min(Distance + RoadSampleStep, Length))
    {
        float Height = 0.0f;
        ASSERT_TRUE(Placement.GetGroundHeight(Lane.GetLocationAtDistance(Distance), Height))
            << *Lane.GetName() << " leaves the ground " << Distance << " along";
        if (Distance >= Length)
        {
            break;
        }
    }
}

// Open ground reaches its goal from every entrance: a route exists and no probe is walled off.
void ExpectOpenGroundReachesTheGoal(const ABwMapLayout& Layout, const FBwSimState& Sim)
{
    ASSERT_TRUE(Sim.GroundGrid) << "the simulation holds no ground";
    // As the simulation routes: over the grid with the foliage's blockers counted in.
    FBwGroundGrid Grid = *Sim.GroundGrid;
    // A dirty grid's distances may be out of date. The rebuild works on the copy, so the
    // simulation being tested isn't changed.
    if (Grid.bDirty)
    {
        Grid.Rebuild();
    }
    const TArray<FVector2D> Starts = Layout.GetRouteStarts();
    ASSERT_FALSE(Starts.empty());
    for (const FVector2D& Start : Starts)
    {
        const TArray<FVector2D> Route = Grid.FindPath(Start);
        ASSERT_GE(Route.size(), 2u) << "no route from (" << Start.X << ", " << Start.Y << ")";
        const FIntPoint End = Grid.CellOf(Route.back());
        // Distances are stored row by row: in a grid 10 wide, cell (3, 2) is entry 23. Zero marks
        // a goal cell, so a route that ends short of it shows a larger number.
        EXPECT_EQ(Grid.Distance[End.X + End.Y * Grid.Width], 0) << "the route stops short of the goal";
    }
    const TArray<FVector2D> Probes = Layout.GetWallOffTestPoints();
    // Without probes the count below would be zero whatever the ground looked like.
    EXPECT_FALSE(Probes.empty());
    EXPECT_EQ(Grid.CountCutOffPoints(Probes), 0);
}

void ExpectEveryTowerFindsASpot(const FBwMatchTestWorld& Match)
{
    const UBwPlacementSubsystem* const Placement = UWorld::GetSubsystem<UBwPlacementSubsystem>(Match.GetWorld());
    ASSERT_TRUE(Placement);
    for (const TObjectPtr<UBwTowerDefinition>& Tower : Match.Rules->Towers)
    {
        if (!Tower)
        {
            continue;
        }
        FVector Spot;
        ASSERT_TRUE(Placement->FindNearbySpot(Match.Rules.Get(), Tower->Spec, Spot))
            << *Tower->Spec.DisplayName.ToString() << " finds nowhere to stand";
        // The spot found is put through the placement check as well, so the search and the check
        // have to agree. Reach is a separate answer from Ok and is tested on its own.
        const FBwPlacementCheck Check = Placement->CheckPlacement(Match.Rules.Get(), Tower->Spec, Spot, nullptr);
        EXPECT_EQ(Check.Result, EBwPlacement::Ok) << *Tower->Spec.DisplayName.ToString();
        EXPECT_TRUE(Check.bReachesPath) << *Tower->Spec.DisplayName.ToString() << " stands out of reach";
    }
}

void CheckLevel(const FBwMapInfo& Map)
{
    // Adds the level's name to failures reported from the helpers too, which otherwise wouldn't
    // say which level was open.
    SCOPED_TRACE(*Map.Level);
    FBwMatchSetUp SetUp;
    SetUp.Map = Map.Level;
    FBwMatchTestWorld Match(SetUp);
    ASSERT_TRUE(Match.GameMode);
    const UWorld& World = *Match.GetWorld();

    // This compares addresses, so Map must be a reference to the list's own entry; a copy with
    // equal contents would fail.
    EXPECT_EQ(BwFindMapByKey(BwLevelName(&World)), &Map);
    EXPECT_EQ(TypeOfLevel(World), Map.Type);
    EXPECT_EQ(Match.Log.Count(ELogVerbosity::Error), 0);
    EXPECT_EQ(Match.Log.Count(ELogVerbosity::Warning, "nowhere on this level"), 0);

    const UBwPlacementSubsystem* const Placement = UWorld::GetSubsystem<UBwPlacementSubsystem>(&World);
    ASSERT_TRUE(Placement);
    const ABwMapLayout* const Layout = BwFindMapLayout(&World);
    // A valley may have no layout, so the layout is asserted only in the other branch.
    if (Map.Type == EBwMapType::Valley)
    {
        EXPECT_EQ(static_cast<int32>(Match.GameMode->EnemyLanes.size()), ExpectedLanes(Map.Key));
        for (const TObjectPtr<ABwEnemyPath>& Lane : Match.GameMode->EnemyLanes)
        {
            ExpectRoadOnTheGround(*Placement, *Lane);
        }
    }
    else
    {
        ASSERT_TRUE(Layout);
        const FBwSimState* const Sim = BwGetSimState(&World);
        ASSERT_TRUE(Sim);
        ExpectOpenGroundReachesTheGoal(*Layout, *Sim);
        EXPECT_EQ(Match.Log.Count(ELogVerbosity::Log,
                                  BwMapDisplayName(Map.Type).ToString() + ": enemies find their own way over a "),
                  1);
    }
    if (Map.Type == EBwMapType::Chaos)
    {
        // Layout can be used without a test here: Chaos isn't Valley, so the branch above has
        // already asserted it.
        EXPECT_TRUE(Layout->CorePillar->IsVisible());
        EXPECT_TRUE(Layout->CoreOrb->IsVisible());
    }
    if (Map.Type == EBwMapType::OpenPath)
    {
        EXPECT_TRUE(BwFindEnemyPath(&World)) << "an open path needs its corridor";
    }
    if (Map.Key == "Valley")
    {
        ASSERT_TRUE(Match.GameMode->EnemyPath);
        EXPECT_GE(Match.GameMode->EnemyPath->GetLength(), 4000.0f);
    }
    ExpectEveryTowerFindsASpot(Match);
}
} // namespace BwShippedLevelsTestPrivate

TEST(BwShippedLevels, EveryLevelOfTheMapListHoldsWhatTheStartOfPlayNeeds)
{
    // Must be raised with each level added to the list. It also keeps the loop from passing over
    // an empty list.
    ASSERT_EQ(BwMapList().size(), 11u);
    for (const FBwMapInfo& Map : BwMapList())
    {
        BwShippedLevelsTestPrivate::CheckLevel(Map);
    }
}

TEST(BwShippedLevels, TheMenuLevelLoadsAndIsNoMapToPlay)
{
    EXPECT_TRUE(FMapLoader::DoesMapExist("/Game/Maps/L_Menu"));
    EXPECT_EQ(BwFindMapByKey("/Game/Maps/L_Menu"), nullptr);
    // A bare world is enough, since the menu is loaded without a match.
    FTestWorld World;
    FString Error;
    EXPECT_TRUE(FMapLoader::LoadMap(*World.Get(), "/Game/Maps/L_Menu", Error)) << *Error;
}
