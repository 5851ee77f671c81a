/*
 * Measures a level as rectangles on the ground plane by growing a box point by point. The three
 * finders build on each other: the terrain bounds fall back to the level bounds, which start from
 * the play area and add static meshes and themed ground. Each works on a local box and writes its
 * result on success, so a caller's box keeps its value when false comes back.
 */
#include "WorldActors/BwLevelArea.h"

#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "Math/Box.h"
#include "Math/Vector2D.h"
#include "Rules/BwGameTypes.h"
#include "Theme/BwTerrain.h"
#include "Theme/BwThemedGround.h"
#include "WorldActors/BwEnemyPath.h"
#include "WorldActors/BwMapLayout.h"

#include <cmath>

namespace BwLevelAreaPrivate
{
// A path is taken in at its points this far apart along it, so its bends count however its spline is shaped.
constexpr float PathSampleStep = 100.0f;
// Towers beside a valley's road stand within reach of it: the play area takes in this much ground either side.
constexpr double BesideTheRoad = 500.0;

bool IsFinite(const FVector2D& Point)
{
    return std::isfinite(Point.X) && std::isfinite(Point.Y);
}

void AddPoint(FBox2D& Area, const FVector& Point)
{
    const FVector2D OnGround(Point.X, Point.Y);
    // A point with a NaN or infinite coordinate is dropped, so one broken actor can't spoil the
    // whole box.
    if (IsFinite(OnGround))
    {
        Area += OnGround;
    }
}

void AddPath(FBox2D& Area, const ABwEnemyPath& Path)
{
    const float Length = Path.GetLength();
    for (float Distance = 0.0f; Distance < Length; Distance += PathSampleStep)
    {
        AddPoint(Area, Path.GetLocationAtDistance(Distance));
    }
    // The loop stops short of the length, so the end is added here: a length of 250 gives 0, 100,
    // 200 and then 250. A length of 0 still gives one point.
    AddPoint(Area, Path.GetLocationAtDistance(Length));
}

void AddMesh(FBox2D& Bounds, const UStaticMeshComponent* const Mesh)
{
    if (!Mesh || !Mesh->GetStaticMesh())
    {
        return;
    }
    const FBox Box = Mesh->GetBounds().GetBox();
    AddPoint(Bounds, Box.Min);
    AddPoint(Bounds, Box.Max);
}
} // namespace BwLevelAreaPrivate

bool BwFindPlayArea(const UWorld& World, FBox2D& OutArea)
{
    using namespace BwLevelAreaPrivate;
    FBox2D Area;
    for (const ABwEnemyPath* const Path : BwGetEnemyPaths(&World))
    {
        AddPath(Area, *Path);
    }
    const ABwMapLayout* const Layout = BwFindMapLayout(&World);
    // A layout whose settings have a problem counts as no layout, which keeps its unusable sizes
    // out of the box; the level then gets the strip beside its roads.
    const bool bLaidOut = Layout && Layout->GetSettingsProblem().IsEmpty();
    if (bLaidOut && Layout->MapType == EBwMapType::Chaos)
    {
        // The arena round its core is built on all over.
        const FVector Centre = Layout->GetActorLocation();
        // Two opposite corners take in the square round the circle: a radius of 3600 at the origin
        // spans -3600 to 3600 on both axes. Paths that reach further out still count.
        AddPoint(Area, Centre - FVector(Layout->ArenaRadius, Layout->ArenaRadius, 0.0));
        AddPoint(Area, Centre + FVector(Layout->ArenaRadius, Layout->ArenaRadius, 0.0));
    }
    else if (bLaidOut && Layout->MapType == EBwMapType::OpenPath)
    {
        Area = Area.ExpandBy(Layout->CorridorHalfWidth);
    }
    else
    {
        Area = Area.ExpandBy(BesideTheRoad);
    }
    if (!Area.bIsValid)
    {
        return false;
    }
    OutArea = Area;
    return true;
}

bool BwFindLevelBounds(const UWorld& World, FBox2D& OutBounds)
{
    using namespace BwLevelAreaPrivate;
    FBox2D Bounds;
    // The result may be ignored: on false the box stays as it was, and the meshes below can still
    // make it valid.
    BwFindPlayArea(World, Bounds);
    for (TActorIterator<AStaticMeshActor> It(&World); It; ++It)
    {
        AddMesh(Bounds, It->GetStaticMeshComponent());
    }
    for (TActorIterator<ABwThemedGround> It(&World); It; ++It)
    {
        AddMesh(Bounds, It->Mesh);
    }
    if (!Bounds.bIsValid)
    {
        return false;
    }
    OutBounds = Bounds;
    return true;
}

bool BwFindTerrainBounds(const UWorld& World, FBox2D& OutBounds)
{
    FBox2D Bounds;
    for (TActorIterator<ABwTerrain> It(&World); It; ++It)
    {
        const FBox2D Own = It->GetBounds();
        // An empty, flat or non-finite rectangle is passed over, so a terrain without a usable
        // size doesn't hide the fallback below.
        if (Own.bIsValid && std::isfinite(Own.Min.X) && std::isfinite(Own.Min.Y) && std::isfinite(Own.Max.X) &&
            std::isfinite(Own.Max.Y) && Own.Min.X < Own.Max.X && Own.Min.Y < Own.Max.Y)
        {
            Bounds += Own;
        }
    }
    if (!Bounds.bIsValid)
    {
        return BwFindLevelBounds(World, OutBounds);
    }
    OutBounds = Bounds;
    return true;
}
