/*
 * Builds small levels in test worlds and checks the ground that ABwTerrain makes of them: valleys
 * along enemy paths, a bowl round a Chaos map's layout, and plateau and hills beyond. Heights are
 * taken from GetHeightAt and from the mesh vertices, and some tests hold the two against each
 * other. The later tests ask when the mesh is built: at construction, again as play begins if an
 * input changed, or only then in a run that can't draw. For this they hide mesh section 0 as a
 * mark, because a build puts a visible section in its place.
 */
#include "Theme/BwTerrain.h"

#include "BwAllocationCount.h"
#include "BwThemedWorldTest.h"
#include "Components/ProceduralMeshComponent.h"
#include "Components/SplineComponent.h"
#include "Engine/TestWorld.h"
#include "EngineUtils.h"
#include "Maps/MapLoader.h"
#include "Misc/App.h"
#include "Theme/BwThemeWaterSubsystem.h"
#include "Theme/BwWaterDepth.h"
#include "WorldActors/BwEnemyPath.h"
#include "WorldActors/BwLevelArea.h"
#include "WorldActors/BwMapLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace BwTerrainTestPrivate
{
// A path through the points, at their heights.
ABwEnemyPath* SpawnPath(UWorld& World, const TArray<FVector>& Points)
{
    ABwEnemyPath* const Path = World.SpawnActor<ABwEnemyPath>(ABwEnemyPath::StaticClass(), FTransform::Identity);
    USplineComponent* const Spline = Path->FindComponentByClass<USplineComponent>();
    // Drops the points a new spline starts with. The false here and in the loop puts off the
    // update, which then runs once for all the points.
    Spline->ClearSplinePoints(false);
    for (const FVector& Point : Points)
    {
        Spline->AddSplinePoint(Point, ESplineCoordinateSpace::World, false);
    }
    Spline->UpdateSpline();
    return Path;
}

// Spawning is deferred so that Size is in place before construction finishes, which is when the
// mesh is normally built. Any other setting a test changes afterwards needs a Rebuild to show.
ABwTerrain* SpawnTerrain(UWorld& World, const FVector2D& Size = FVector2D(12000.0, 9000.0))
{
    ABwTerrain* const Terrain = World.SpawnActorDeferred<ABwTerrain>(ABwTerrain::StaticClass(), FTransform::Identity);
    Terrain->Size = Size;
    Terrain->FinishSpawning(FTransform::Identity);
    return Terrain;
}
} // namespace BwTerrainTestPrivate

using namespace BwTerrainTestPrivate;

// The valley and hill settings a map's terrain starts with, before the map sets any.
TEST(BwTerrain, ANewTerrainHasTheSettingsItsFieldsName)
{
    FTestWorld World;
    const ABwTerrain* const Terrain = World->SpawnActor<ABwTerrain>(ABwTerrain::StaticClass(), FTransform::Identity);
    ASSERT_NE(Terrain, nullptr);
    EXPECT_EQ(Terrain->Size, FVector2D(12000.0, 9000.0));
    // The terrain's value comes first in each pair and the expected one second. The heights worked
    // out in the tests below rest on these defaults.
    const std::pair<float, float> Settings[] = {
        {Terrain->GridSpacing, 75.0f},    {Terrain->ValleyHalfWidth, 240.0f},    {Terrain->WallWidth, 240.0f},
        {Terrain->PlateauHeight, 260.0f}, {Terrain->HillStartDistance, 1600.0f}, {Terrain->HillRampDistance, 1400.0f},
        {Terrain->HillHeight, 650.0f},    {Terrain->HillSize, 2600.0f},
    };
    for (const auto& [Setting, Expected] : Settings)
    {
        EXPECT_EQ(Setting, Expected);
    }
}

TEST(BwTerrain, ANewTerrainIsFlatAtItsOwnHeightAndCoversItsSize)
{
    FTestWorld World;
    ABwTerrain* const Terrain = SpawnTerrain(*World.Get());
    EXPECT_FLOAT_EQ(Terrain->GetHeightAt(1234.0f, -567.0f), 0.0f) << "no paths, no Chaos layout: flat";
    const FBox2D Bounds = Terrain->GetBounds();
    EXPECT_TRUE(Bounds.bIsValid);
    EXPECT_DOUBLE_EQ(Bounds.Max.X - Bounds.Min.X, 12000.0);
    EXPECT_DOUBLE_EQ(Bounds.Max.Y - Bounds.Min.Y, 9000.0);
    ASSERT_NE(Terrain->Mesh, nullptr);
    EXPECT_EQ(Terrain->Mesh->GetName(), "GeneratedMesh");
    const FProcMeshSection* const Section = Terrain->Mesh->GetProcMeshSection(0);
    ASSERT_NE(Section, nullptr);
    // 12000 / 75 is 160 cells along X and 9000 / 75 is 120 along Y, with one more vertex than
    // cells each way. Each cell takes two triangles, so six indices.
    EXPECT_EQ(Section->ProcVertexBuffer.size(), 161u * 121u);
    EXPECT_EQ(Section->ProcIndexBuffer.size(), 160u * 120u * 6u);
    EXPECT_TRUE(Section->bEnableCollision);

    // Narrower than a single step of 75, which must still leave one cell and not an empty mesh.
    Terrain->Size = FVector2D(50.0, 9000.0);
    // Setting Size alone doesn't touch the mesh.
    Terrain->Rebuild();
    EXPECT_EQ(Terrain->Mesh->GetProcMeshSection(0)->ProcVertexBuffer.size(), 2u * 121u) << "one cell along X";
}

TEST(BwTerrain, TheCameraKeepsOverTheTerrainsOrOverTheLevelWithoutOne)
{
    FTestWorld World;
    // The first half of the test has no terrain at all, so the bounds come from the path: its ends
    // at -1000 and 1000, widened by 500 on each side.
    SpawnPath(*World.Get(), {FVector(-1000.0, 0.0, 0.0), FVector(1000.0, 0.0, 0.0)});
    FBox2D Bounds;
    ASSERT_TRUE(BwFindTerrainBounds(*World.Get(), Bounds)) << "the level's path";
    EXPECT_DOUBLE_EQ(Bounds.Min.X, -1500.0) << "the road and the ground beside it";
    EXPECT_DOUBLE_EQ(Bounds.Max.Y, 500.0);

    SpawnTerrain(*World.Get(), FVector2D(12000.0, 9000.0));
    // Centred on X 8000 with a half size of 1000, it reaches to 9000 and takes the bounds past the
    // first terrain's 6000.
    ABwTerrain* const Far = SpawnTerrain(*World.Get(), FVector2D(2000.0, 2000.0));
    Far->SetActorLocation(FVector(8000.0, 0.0, 0.0));
    // Has a length along Y but no width. Had it counted, the bounds would reach to Y 11000.
    ABwTerrain* const Empty = SpawnTerrain(*World.Get(), FVector2D(0.0, 4000.0));
    Empty->SetActorLocation(FVector(0.0, 9000.0, 0.0));
    ASSERT_TRUE(BwFindTerrainBounds(*World.Get(), Bounds));
    EXPECT_DOUBLE_EQ(Bounds.Min.X, -6000.0);
    EXPECT_DOUBLE_EQ(Bounds.Max.X, 9000.0) << "both terrains";
    EXPECT_DOUBLE_EQ(Bounds.Min.Y, -4500.0);
    EXPECT_DOUBLE_EQ(Bounds.Max.Y, 4500.0) << "a terrain without area is no ground";
}

TEST(BwTerrain, AValleyFollowsThePathUpItsWallsToThePlateauAndOutToTheEdge)
{
    FTestWorld World;
    // The two ends differ in height, so the base height shows which is used: the floor is level at
    // the lower one, 30, and doesn't climb with the path.
    SpawnPath(*World.Get(), {FVector(-2000.0, 0.0, 30.0), FVector(2000.0, 0.0, 50.0)});
    ABwTerrain* const Terrain = SpawnTerrain(*World.Get());
    Terrain->Rebuild();
    EXPECT_FLOAT_EQ(Terrain->BaseHeight, 30.0f) << "the path's lowest point";
    struct FCase
    {
        float X;
        float Y;
        float Above;
    };
    // Below 1600 cm from the path nothing rises above the plateau; past the path's ends the valley runs on.
    for (const FCase& Case : {FCase{0, 0, 0}, FCase{0, 239, 0}, FCase{0, 480, 260}, FCase{0, 1500, 260},
                              FCase{0, 360, 130}, FCase{5500, 0, 0}, FCase{-5900, 100, 0}})
    {
        // With the default settings the floor is flat to 240 from the path, the wall climbs over
        // the next 240, and the plateau stands 260 above the floor from 480 on. At 360, halfway up
        // the wall, that gives 130. The last two points lie past the ends of the path at 2000 and
        // -2000.
        EXPECT_NEAR(Terrain->GetHeightAt(Case.X, Case.Y), 30.0f + Case.Above, 0.01f) << Case.X << ", " << Case.Y;
    }
    // At 4400 from the path the hills have their full strength, since they start at 1600 and ramp
    // up over 1400, which ends at 3000. The noise gives between 0.35 and 1 times 650 on top of the
    // plateau, so the height lies from 517.5 to 940.
    const float Hill = Terrain->GetHeightAt(0.0f, 4400.0f);
    EXPECT_GE(Hill, 30.0f + 260.0f + 0.35f * 650.0f - 0.01f);
    EXPECT_LE(Hill, 30.0f + 260.0f + 650.0f + 0.01f);
}

TEST(BwTerrain, AUPathGetsNoStartExtensionAlongsideItsOwnFarLegAndAStraightOneGetsBoth)
{
    // Counts the valley segments that run on from the given path end. They are known by their
    // length of 15000; the longest leg of the paths used here is 6000, so a leg that touches the
    // same point isn't taken for one.
    const auto Extensions = [](const ABwTerrain& Terrain, const FVector2D& From)
    {
        int32 Count = 0;
        for (const ABwTerrain::FSegment& Segment : Terrain.ValleySegments)
        {
            const double Length = FVector2D::Distance(Segment.Start, Segment.End);
            // Either end of the segment may be the one at the path, so the check doesn't depend on
            // its direction.
            const bool bTouches =
                FVector2D::Distance(Segment.Start, From) < 1.0 || FVector2D::Distance(Segment.End, From) < 1.0;
            Count += bTouches && std::abs(Length - 15000.0) < 1.0 ? 1 : 0;
        }
        return Count;
    };
    {
        FTestWorld World;
        // Out along +X from the origin, round, and back along y = 800 well past the start: running on from the
        // start (along -X) would pass alongside the far leg.
        SpawnPath(*World.Get(), {FVector(0.0, 0.0, 0.0), FVector(3000.0, 0.0, 0.0), FVector(3000.0, 800.0, 0.0),
                                 FVector(-3000.0, 800.0, 0.0)});
        ABwTerrain* const Terrain = SpawnTerrain(*World.Get());
        Terrain->Rebuild();
        // The far leg runs 800 beside the line the extension would take, so the start gets none.
        // The choice is made for each end by itself, as the other end shows.
        EXPECT_EQ(Extensions(*Terrain, FVector2D(0.0, 0.0)), 0) << "no start extension";
        EXPECT_EQ(Extensions(*Terrain, FVector2D(-3000.0, 800.0)), 1) << "the end runs on";
    }
    {
        FTestWorld World;
        SpawnPath(*World.Get(), {FVector(-2000.0, 0.0, 0.0), FVector(2000.0, 0.0, 0.0)});
        ABwTerrain* const Terrain = SpawnTerrain(*World.Get());
        Terrain->Rebuild();
        EXPECT_EQ(Extensions(*Terrain, FVector2D(-2000.0, 0.0)), 1);
        EXPECT_EQ(Extensions(*Terrain, FVector2D(2000.0, 0.0)), 1);
    }
}

TEST(BwTerrain, AChaosMapWithoutPathsIsABowl)
{
    FTestWorld World;
    // MapType has to be set before spawning finishes, so that the layout is a Chaos one from the
    // start.
    ABwMapLayout* const Layout =
        World->SpawnActorDeferred<ABwMapLayout>(ABwMapLayout::StaticClass(), FTransform(FVector(500.0, 0.0, 20.0)));
    Layout->MapType = EBwMapType::Chaos;
    Layout->FinishSpawning(FTransform(FVector(500.0, 0.0, 20.0)));
    ABwTerrain* const Terrain = SpawnTerrain(*World.Get());
    Terrain->Rebuild();
    // Without a path the floor takes the height of the layout, 20.
    EXPECT_FLOAT_EQ(Terrain->BaseHeight, 20.0f);
    EXPECT_NEAR(Terrain->GetHeightAt(500.0f, 200.0f), 20.0f, 0.01f) << "flat within the valley's half width";
    // 1000 from the centre is past the wall, which ends at 480, and short of the hills at 1600, so
    // the ground is the plateau: 20 + 260.
    EXPECT_NEAR(Terrain->GetHeightAt(1500.0f, 0.0f), 280.0f, 0.01f);
}

TEST(BwTerrain, TwoPathsShareTheLowerFloor)
{
    FTestWorld World;
    // The paths lie 4000 apart, so their valleys don't meet. The one at height 100 is still carved
    // down to -40, because a terrain has one floor height for all its paths.
    SpawnPath(*World.Get(), {FVector(-2000.0, -2000.0, 100.0), FVector(2000.0, -2000.0, 100.0)});
    SpawnPath(*World.Get(), {FVector(-2000.0, 2000.0, -40.0), FVector(2000.0, 2000.0, -40.0)});
    ABwTerrain* const Terrain = SpawnTerrain(*World.Get());
    Terrain->Rebuild();
    EXPECT_FLOAT_EQ(Terrain->BaseHeight, -40.0f);
    EXPECT_NEAR(Terrain->GetHeightAt(0.0f, -2000.0f), -40.0f, 0.01f);
}

// The mesh is built with the nearest valley line found through a grid of the lines, looked for only as far as
// the heights depend on it; every vertex must stand where the terrain's own answer, from every line, puts the
// ground. The grid's points are whole centimetres, so each is the same number as a float.
TEST(BwTerrain, EveryVertexStandsAtTheHeightTheTerrainAnswersThere)
{
    struct FCase
    {
        const char* Name;
        TArray<TArray<FVector>> Paths;
        FVector Location;
        // These two repeat the terrain's defaults, so a case that names neither runs with the
        // usual shape.
        float WallWidth = 240.0f;
        float HillRampDistance = 1400.0f;
    };
    // The later cases move the distance at which the height stops depending on the nearest line.
    // Walls of 3300 end at 3540, past the end of the hills' ramp at 3000; a ramp of 50 ends at
    // 1650, soon after the hills start; and walls of 1400 end at 1640, just past that start at
    // 1600. A search that stops too early would show in one of them.
    const TArray<FCase> Cases = {
        {"a winding path",
         {{{-5000, -3000, 0}, {-2000, 2500, 10}, {0, -500, 0}, {2500, 3000, 20}, {5000, -3500, 0}}},
         FVector::ZeroVector},
        {"a U and a path along the edge",
         {{{0, 0, 0}, {3000, 0, 0}, {3000, 800, 0}, {-3000, 800, 0}}, {{-6000, -4400, 0}, {6000, -4400, -30}}},
         FVector::ZeroVector},
        {"a terrain off the paths' middle, one path leaving it",
         {{{-2000, 0, 0}, {2000, 0, 0}, {9000, 6000, 0}}},
         FVector(3000.0, -1500.0, 0.0)},
        {"walls that reach past the hills' ramp", {{{-5000, -1000, 0}, {5000, 1500, 0}}}, FVector::ZeroVector, 3300.0f},
        {"a short ramp", {{{-5000, -1000, 0}, {0, 2000, 0}, {5000, -3000, 0}}}, FVector::ZeroVector, 240.0f, 50.0f},
        {"a zigzag of long legs, its walls wider than the hills' start",
         {{{-5000, -1500, 0}, {4000, -1500, 0}, {4000, 0, 0}, {-4000, 0, 0}, {-4000, 1500, 0}, {5000, 1500, 0}}},
         FVector::ZeroVector,
         1400.0f},
    };
    for (const FCase& Case : Cases)
    {
        FTestWorld World;
        for (const TArray<FVector>& Points : Case.Paths)
        {
            SpawnPath(*World.Get(), Points);
        }
        ABwTerrain* const Terrain = SpawnTerrain(*World.Get());
        // The location and both settings change after the terrain was spawned and built, so the
        // Rebuild below is what brings them into the mesh.
        Terrain->SetActorLocation(Case.Location);
        Terrain->WallWidth = Case.WallWidth;
        Terrain->HillRampDistance = Case.HillRampDistance;
        Terrain->Rebuild();
        const FProcMeshSection* const Section = Terrain->Mesh->GetProcMeshSection(0);
        ASSERT_NE(Section, nullptr) << Case.Name;
        int32 Wrong = 0;
        for (const FProcMeshVertex& Vertex : Section->ProcVertexBuffer)
        {
            // Vertices are relative to the terrain while GetHeightAt takes world positions, so the
            // location is added. Heights need no such shift here, as the terrain stands at Z 0 in
            // all the cases.
            const float X = static_cast<float>(Vertex.Position.X + Case.Location.X);
            const float Y = static_cast<float>(Vertex.Position.Y + Case.Location.Y);
            const float Answer = Terrain->GetHeightAt(X, Y);
            // The comparison is exact, without a tolerance. Wrong goes up only on a mismatch, and
            // after three messages the rest are counted in silence, so a broken build doesn't
            // flood the log.
            if (static_cast<float>(Vertex.Position.Z) != Answer && ++Wrong <= 3)
            {
                ADD_FAILURE() << Case.Name << ": at " << X << ", " << Y << " the mesh stands at " << Vertex.Position.Z
                              << ", the terrain answers " << Answer;
            }
        }
        EXPECT_EQ(Wrong, 0) << Case.Name;
    }
}

// A shipped map's terrain, each vertex at the height that trying every valley segment gives at the very point the
// rebuild took it at.
TEST(BwTerrain, EveryVertexOfTheMeadowStandsAtItsHeightFromEverySegment)
{
    FWorldCreationParams Params;
    Params.Map = "/Game/Maps/L_Meadow";
    FTestWorld World(Params);
    FString Error;
    // Without the map there is nothing to check, so the test stops here with the loader's reason.
    ASSERT_TRUE(FMapLoader::LoadMap(*World.Get(), "/Game/Maps/L_Meadow", Error)) << *Error;
    ABwTerrain* Terrain = nullptr;
    for (TActorIterator<ABwTerrain> It(World.Get()); It; ++It)
    {
        Terrain = *It;
    }
    ASSERT_NE(Terrain, nullptr);
    Terrain->Rebuild();
    // With no segments the check below would pass on flat ground without proving anything about
    // the search.
    ASSERT_FALSE(Terrain->ValleySegments.empty());
    const FProcMeshSection* const Section = Terrain->Mesh->GetProcMeshSection(0);
    ASSERT_NE(Section, nullptr);
    const FVector Origin = Terrain->GetRootComponent()->GetComponentLocation();
    int32 Wrong = 0;
    for (const FProcMeshVertex& Vertex : Section->ProcVertexBuffer)
    {
        // Kept in double precision, unlike in the test above: the map's terrain needn't stand on
        // whole centimetres, and passing through a float would ask for the height at a slightly
        // different point.
        const FVector2D Point(Vertex.Position.X + Origin.X, Vertex.Position.Y + Origin.Y);
        // Written so that the result can match to the last bit. Grouping the terms differently may
        // round differently, and the comparison below allows no difference.
        const double Expected = (Terrain->HeightAboveBase(Point) + Terrain->BaseHeight) - Origin.Z;
        if (Vertex.Position.Z != Expected && ++Wrong <= 3)
        {
            ADD_FAILURE() << "at " << Point.X << ", " << Point.Y << " the mesh stands at " << Vertex.Position.Z
                          << ", every segment gives " << Expected;
        }
    }
    EXPECT_EQ(Wrong, 0);
}

// Play begins on the ground built at construction when nothing it is built from changed in between, and on a
// ground built again from whatever did change. A mark left on the built mesh tells which: a build replaces it.
TEST(BwTerrain, PlayBeginsOnTheGroundBuiltAtConstructionUnlessWhatItIsBuiltFromChanged)
{
    // What a case may change: the path and the terrain as they stand after construction and before
    // play.
    struct FLevel
    {
        ABwEnemyPath* Path = nullptr;
        ABwTerrain* Terrain = nullptr;
    };
    struct FCase
    {
        const char* Name;
        TFunction<void(UWorld&, FLevel&)> Change;
        bool bBuiltAgain;
    };
    // The first two cases must keep the ground, and setting the location to the same place shows
    // that it is the value that counts and not the call. The others each change one input of the
    // build: the path's points, place or spline steps, the number of paths, or the terrain's own
    // place and settings. In the last one the inputs are the same but the mesh itself is gone.
    const TArray<FCase> Cases = {
        {"nothing changed", [](UWorld&, FLevel&) {}, false},
        {"the terrain set to where it stands",
         [](UWorld&, FLevel& Level) { Level.Terrain->SetActorLocation(FVector::ZeroVector); }, false},
        {"a spline point moved",
         [](UWorld&, FLevel& Level)
         {
             Level.Path->Spline->SetSplinePoints({FVector(-2000.0, 0.0, 0.0), FVector(2000.0, 900.0, 0.0)},
                                                 ESplineCoordinateSpace::World);
         },
         true},
        {"the path moved", [](UWorld&, FLevel& Level) { Level.Path->SetActorLocation(FVector(0.0, 500.0, 0.0)); },
         true},
        {"the spline's steps changed", [](UWorld&, FLevel& Level) { Level.Path->Spline->ReparamStepsPerSegment = 3; },
         true},
        {"a second path",
         [](UWorld& World, FLevel&) {
             SpawnPath(World, {FVector(-2000.0, 3000.0, 0.0), FVector(2000.0, 3000.0, 0.0)});
         },
         true},
        {"the path gone", [](UWorld&, FLevel& Level) { Level.Path->Destroy(); }, true},
        {"the terrain moved", [](UWorld&, FLevel& Level) { Level.Terrain->SetActorLocation(FVector(100.0, 0.0, 0.0)); },
         true},
        {"the terrain raised", [](UWorld&, FLevel& Level) { Level.Terrain->SetActorLocation(FVector(0.0, 0.0, 5.0)); },
         true},
        {"a wider valley", [](UWorld&, FLevel& Level) { Level.Terrain->ValleyHalfWidth = 300.0f; }, true},
        {"a finer grid", [](UWorld&, FLevel& Level) { Level.Terrain->GridSpacing = 70.0f; }, true},
        {"larger hills", [](UWorld&, FLevel& Level) { Level.Terrain->HillSize = 2000.0f; }, true},
        {"a smaller terrain", [](UWorld&, FLevel& Level) { Level.Terrain->Size = FVector2D(6000.0, 9000.0); }, true},
        {"the mesh cleared", [](UWorld&, FLevel& Level) { Level.Terrain->Mesh->ClearAllMeshSections(); }, true},
    };
    for (const FCase& Case : Cases)
    {
        // The second argument leaves the world before play, so that construction and BeginPlay are
        // two separate moments.
        FTestWorld World(FWorldCreationParams(), false);
        FLevel Level;
        Level.Path = SpawnPath(*World.Get(), {FVector(-2000.0, 0.0, 0.0), FVector(2000.0, 0.0, 0.0)});
        Level.Terrain = SpawnTerrain(*World.Get());
        // This is the mark: it survives if the mesh is kept, and a new build brings back a visible
        // section.
        Level.Terrain->Mesh->SetMeshSectionVisible(0, false);
        Case.Change(*World.Get(), Level);
        World->BeginPlay();
        // Fetched only after play began, since a build replaces the section.
        const FProcMeshSection* const Section = Level.Terrain->Mesh->GetProcMeshSection(0);
        ASSERT_NE(Section, nullptr) << Case.Name;
        EXPECT_EQ(Section->bSectionVisible, Case.bBuiltAgain) << Case.Name;
        // Kept or built again, the ground stands where a build of the level as it is now puts it.
        const FVector Origin = Level.Terrain->GetActorLocation();
        const float Height = Level.Terrain->GetHeightAt(0.0f, 700.0f);
        // Serves as the reference, and only takes over what the cases above change: size,
        // location, valley width, grid spacing and hill size. A new case that changes another
        // setting has to copy it here too, or the two grounds will differ.
        ABwTerrain* const Fresh = SpawnTerrain(*World.Get(), Level.Terrain->Size);
        Fresh->SetActorLocation(Origin);
        Fresh->ValleyHalfWidth = Level.Terrain->ValleyHalfWidth;
        Fresh->GridSpacing = Level.Terrain->GridSpacing;
        Fresh->HillSize = Level.Terrain->HillSize;
        // The copied values came after the construction of this terrain, so it has to be built
        // again with them.
        Fresh->Rebuild();
        EXPECT_EQ(Height, Fresh->GetHeightAt(0.0f, 700.0f)) << Case.Name;
        const FProcMeshSection* const FreshSection = Fresh->Mesh->GetProcMeshSection(0);
        // Stops the case when the counts differ, as the loop uses one index for both buffers.
        ASSERT_EQ(Section->ProcVertexBuffer.size(), FreshSection->ProcVertexBuffer.size()) << Case.Name;
        for (size_t Index = 0; Index < Section->ProcVertexBuffer.size(); ++Index)
        {
            ASSERT_EQ(Section->ProcVertexBuffer[Index].Position, FreshSection->ProcVertexBuffer[Index].Position)
                << Case.Name << ": vertex " << Index;
        }
    }
}

// A level without paths, carved round its arena's core, is built again when the core moved.
TEST(BwTerrain, PlayBeginsOnABowlRoundTheArenaCoreAsItStands)
{
    // Runs once with the core left where it was, when the ground must be kept, and once with the
    // core moved, when it must be built again.
    for (const bool bCoreMoved : {false, true})
    {
        FTestWorld World(FWorldCreationParams(), false);
        const FTransform Place(FVector(500.0, 0.0, 20.0));
        ABwMapLayout* const Layout = World->SpawnActorDeferred<ABwMapLayout>(ABwMapLayout::StaticClass(), Place);
        Layout->MapType = EBwMapType::Chaos;
        Layout->FinishSpawning(Place);
        ABwTerrain* const Terrain = SpawnTerrain(*World.Get());
        // Hidden as a mark, as in the test before: visible again after BeginPlay means that a new
        // mesh was built.
        Terrain->Mesh->SetMeshSectionVisible(0, false);
        if (bCoreMoved)
        {
            // Moved by 2000 along X at the same height, so only the place of the bowl changes and
            // not its floor.
            Layout->SetActorLocation(FVector(-1500.0, 0.0, 20.0));
        }
        World->BeginPlay();
        EXPECT_EQ(Terrain->Mesh->IsMeshSectionVisible(0), bCoreMoved);
        // Flat at the core as it stands, the plateau beside it.
        const float CoreX = bCoreMoved ? -1500.0f : 500.0f;
        // 200 from the core is still within the flat 240. The next point, 1000 away, is on the
        // plateau at 20 + 260.
        EXPECT_NEAR(Terrain->GetHeightAt(CoreX, 200.0f), 20.0f, 0.01f) << bCoreMoved;
        EXPECT_NEAR(Terrain->GetHeightAt(CoreX + 1000.0f, 0.0f), 280.0f, 0.01f) << bCoreMoved;
    }
}

// Finding the level as the ground was built from it, as every terrain of a map does when play begins, allocates
// nothing and keeps the ground: the check shares its walk of the level with the build, which does allocate.
TEST(BwTerrain, AGroundThatStandsAsBuiltIsKeptWithoutAllocating)
{
    // The arena and the paths are two different ways for the terrain to read its level, so both
    // are tried. Two paths are used in the second, so that more than one is walked.
    for (const bool bArena : {false, true})
    {
        FTestWorld World(FWorldCreationParams(), false);
        if (bArena)
        {
            const FTransform Place(FVector(500.0, 0.0, 20.0));
            ABwMapLayout* const Layout = World->SpawnActorDeferred<ABwMapLayout>(ABwMapLayout::StaticClass(), Place);
            Layout->MapType = EBwMapType::Chaos;
            Layout->FinishSpawning(Place);
        }
        else
        {
            SpawnPath(*World.Get(), {FVector(-2000.0, 0.0, 0.0), FVector(2000.0, 0.0, 0.0)});
            SpawnPath(*World.Get(), {FVector(-2000.0, 3000.0, 0.0), FVector(2000.0, 3000.0, 0.0)});
        }
        ABwTerrain* const Terrain = SpawnTerrain(*World.Get());
        Terrain->Mesh->SetMeshSectionVisible(0, false);
        // The count is taken right before and after the call, so that neither the spawning above
        // nor the checks below are part of it.
        const int64 Before = BwAllocationCount();
        // Called directly and not through BeginPlay, where other actors could allocate as well.
        Terrain->RebuildIfChanged();
        const int64 Allocations = BwAllocationCount() - Before;
        // Having allocated nothing is only worth something if the ground was also kept, which the
        // hidden section shows.
        EXPECT_FALSE(Terrain->Mesh->IsMeshSectionVisible(0)) << (bArena ? "arena" : "paths") << ": kept";
        EXPECT_EQ(Allocations, 0) << (bArena ? "arena" : "paths");
    }
}

// A run that never draws leaves a level's ground unbuilt until play begins (a map's terrain comes before its paths,
// which would have it built again); once play has begun, or wherever something may draw, a terrain is built at once.
// Whichever way, play begins on the ground a build of the level as it stands makes.
TEST(BwTerrain, ARunThatNeverDrawsBuildsTheGroundOfALevelOnlyWhenPlayBegins)
{
    struct FCase
    {
        const char* Name;
        bool bCanEverRender;
        bool bWorldBegunPlay;
        bool bBuiltAtConstruction;
    };
    const FCase Cases[] = {
        {"headless, loading", false, false, false},
        {"headless, playing", false, true, true},
        {"drawn, loading", true, false, true},
    };
    // The setting holds for the whole process, so the old value is kept and put back after the
    // last case.
    const bool bCouldRender = FApp::CanEverRender();
    for (const FCase& Case : Cases)
    {
        // Has to come before the world and its actors, since the terrain decides during its
        // construction whether to build.
        FApp::SetCanEverRender(Case.bCanEverRender);
        FTestWorld World(FWorldCreationParams(), Case.bWorldBegunPlay);
        const auto SpawnLevelPath = [&World] {
            SpawnPath(*World.Get(), {FVector(-2000.0, 0.0, 30.0), FVector(2000.0, 0.0, 30.0)});
        };
        // Placed after the terrain while the level loads, as a map places them; during play, before it.
        if (Case.bWorldBegunPlay)
        {
            // This terrain is built as it is spawned, so the path must already be there to be part
            // of the ground.
            SpawnLevelPath();
        }
        ABwTerrain* const Terrain = SpawnTerrain(*World.Get());
        // A terrain that hasn't been built has no mesh component at all, which is how the two
        // cases are told apart.
        EXPECT_EQ(Terrain->Mesh != nullptr, Case.bBuiltAtConstruction) << Case.Name;
        if (!Case.bWorldBegunPlay)
        {
            SpawnLevelPath();
            // For the headless case this is the first build. The drawn one was built without the
            // path, so here it must notice the path and build again.
            World->BeginPlay();
        }
        ASSERT_NE(Terrain->Mesh, nullptr) << Case.Name;
        const FProcMeshSection* const Section = Terrain->Mesh->GetProcMeshSection(0);
        ASSERT_NE(Section, nullptr) << Case.Name;
        EXPECT_NEAR(Terrain->GetHeightAt(0.0f, 0.0f), 30.0f, 0.01f) << Case.Name;
        // Play has begun in all the cases by now, so this one is built at once, even in a run that
        // can't draw, and needs no Rebuild.
        ABwTerrain* const Fresh = SpawnTerrain(*World.Get());
        const FProcMeshSection* const FreshSection = Fresh->Mesh->GetProcMeshSection(0);
        ASSERT_EQ(Section->ProcVertexBuffer.size(), FreshSection->ProcVertexBuffer.size()) << Case.Name;
        for (size_t Index = 0; Index < Section->ProcVertexBuffer.size(); ++Index)
        {
            ASSERT_EQ(Section->ProcVertexBuffer[Index].Position, FreshSection->ProcVertexBuffer[Index].Position)
                << Case.Name << ": vertex " << Index;
        }
        // The triangles are compared too, so a ground built late is the same mesh and not only the
        // same set of points.
        EXPECT_EQ(Section->ProcIndexBuffer, FreshSection->ProcIndexBuffer) << Case.Name;
    }
    FApp::SetCanEverRender(bCouldRender);
}

// Water that a theme brought before the terrain began play lies over it once it is built.
class BwTerrainWaterTest : public BwThemedWorldTest
{
};

TEST_F(BwTerrainWaterTest, ThemeWaterLiesOverTheTerrainBuiltAfterIt)
{
    SpawnPath(*World->Get(), {FVector(-2000.0, 0.0, 0.0), FVector(2000.0, 0.0, 0.0)});
    // Set before Activate, so that the theme already has its water when it takes effect.
    Theme->Water.Depth = 120.0f;
    Activate();
    UBwThemeWaterSubsystem* const Water = UBwThemeWaterSubsystem::Get(World->Get());
    ASSERT_NE(Water, nullptr);
    // Asks for the water while the level has a path but no terrain. The level must stay unset, not
    // fall back to some height.
    Water->PlaceWater();
    EXPECT_FALSE(Water->WaterLevel.has_value()) << "no ground yet";
    // Nothing calls PlaceWater again after this: building the terrain has to bring the water along
    // by itself.
    SpawnTerrain(*World->Get());
    ASSERT_TRUE(Water->WaterLevel.has_value());
    // The floor is at 0, the height of the path, so the surface lies at 0 + 120.
    EXPECT_FLOAT_EQ(*Water->WaterLevel, 120.0f) << "the valley floor plus the depth";
    EXPECT_FLOAT_EQ(BwWaterDepthAt(World->Get(), FVector(0.0, 0.0, 0.0)), 120.0f) << "deep in the valley";
    // 800 from the path the ground is at 260, above the surface at 120. The depth there is 0 and
    // not a negative number.
    EXPECT_FLOAT_EQ(BwWaterDepthAt(World->Get(), FVector(0.0, 800.0, 260.0)), 0.0f) << "dry on the plateau";
}
