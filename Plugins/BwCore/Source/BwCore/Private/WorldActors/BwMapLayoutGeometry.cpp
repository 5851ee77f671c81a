/*
 * Turns a layout's settings and its first enemy path into the ground that enemies walk, the points
 * where they enter and the points that placement avoids. An arena is worked out as circles round
 * the root; an open path is sampled into a polyline, and cells are judged by their distance to it.
 * GetSettingsProblem guards the grid, the path points and the entrance points, since the loops and
 * divisions there rely on sizes it has checked. A grid is built in order: its extent is tested,
 * its cells are set and its goals marked, and then BuildGroundGrid calls Rebuild once.
 */
#include "BwLog.h"
#include "Components/SceneComponent.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "Math/RandomStream.h"
#include "Sim/Movement/BwGroundGrid.h"
#include "WorldActors/BwEnemyPath.h"
#include "WorldActors/BwMapLayout.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace BwMapLayoutGeometry
{
constexpr float CorridorStep = 100.0f;
// The grid's corridor reaches this far past both ends; its last stretch of that length is the goal.
constexpr float GridCorridorExtension = 300.0f;
// Enemies enter this far before the corridor's first point.
constexpr double EntryBackOff = 150.0;
constexpr double SpokeStep = 100.0;
constexpr int32 NumSpokes = 16;
constexpr int32 NumRouteStarts = 8;
constexpr int32 NumWallOffRimPoints = 24;
// Keeps entry points a little inside the rim: with cells of 100 and a radius of 3600 they lie at
// 3540.
constexpr double RimInsetPerCell = 0.6;
// Bounds on what a level may ask for, so that a hostile layout can't make the samples or loops endless.
constexpr float MaxCorridorSamples = 100000.0f;
// The lower bound also keeps divisions by the cell size away from 0.
constexpr float MinCellSize = 1.0f;
constexpr float MaxCellSize = 10000.0f;
constexpr float MaxExtent = 500000.0f;

constexpr double Pi = 3.14159265358979323846;

FVector2D Ground(const FVector& Point)
{
    return FVector2D(Point.X, Point.Y);
}

bool IsInRange(const float Value, const float Low, const float High)
{
    // Both ends are allowed; NaN and infinity are refused.
    return std::isfinite(Value) && Value >= Low && Value <= High;
}

FVector2D OnCircle(const FVector2D& Centre, const double Radius, const double Degrees)
{
    const double Angle = Degrees * Pi / 180.0;
    return Centre + FVector2D(std::cos(Angle), std::sin(Angle)) * Radius;
}

FVector LayoutCentre(const ABwMapLayout& Layout)
{
    const USceneComponent* const Root = Layout.GetRootComponent();
    return Root ? Root->GetComponentLocation() : FVector::ZeroVector;
}

// The spline's sampling distances 0, 100, 200, ... below its length (or up to it, inclusive), bounded.
bool IsSampleable(const float Length)
{
    // The longest length let through is 100000 x 100 = 10000000. A negative length passes too, so
    // callers test the sign themselves.
    return std::isfinite(Length) && Length / CorridorStep <= MaxCorridorSamples;
}

// The unit direction from A to B in the ground plane; zero when they coincide.
FVector2D DirectionOf(const FVector2D& From, const FVector2D& To)
{
    const FVector2D Delta = To - From;
    const double Size = Delta.Size();
    return Size > 0.0 ? Delta / Size : FVector2D::ZeroVector;
}

// Where enemies walk into the corridor, with the unit sideways direction along which they spread.
struct FCorridorEntry
{
    FVector2D Point = FVector2D::ZeroVector;
    FVector2D Side = FVector2D::ZeroVector;
    // The furthest that an entry point may lie from Point along Side, in either direction.
    double Spread = 0.0;
};

bool FindCorridorEntry(const ABwMapLayout& Layout, FCorridorEntry& OutEntry)
{
    // Taken without an extension, so the first point is the path's real start and the back-off is
    // measured from there.
    const TArray<FVector2D> Corridor = Layout.GetCorridorPoints(0.0f);
    if (Corridor.size() < 2)
    {
        return false;
    }
    const FVector2D Forward = DirectionOf(Corridor[0], Corridor[1]);
    // For a corridor running from (0, 0) towards +X with a half width of 900, Point is (-150, 0),
    // Side is (0, 1) and Spread is 750. The back-off is shorter than the grid's extension of 300,
    // so enemies enter on ground that the grid covers.
    OutEntry.Point = Corridor[0] - Forward * EntryBackOff;
    OutEntry.Side = FVector2D(-Forward.Y, Forward.X);
    // Stays 150 short of the corridor's edges; a half width of 150 or less puts every entry point
    // in the middle.
    OutEntry.Spread = std::max(0.0, static_cast<double>(Layout.CorridorHalfWidth) - EntryBackOff);
    return true;
}

double RimRadius(const ABwMapLayout& Layout)
{
    return Layout.ArenaRadius - RimInsetPerCell * Layout.CellSize;
}

TArray<FVector2D> PointsOnRim(const ABwMapLayout& Layout, const int32 Count, const double FirstDegrees)
{
    TArray<FVector2D> Points;
    const FVector2D Centre = Ground(LayoutCentre(Layout));
    // Count must be above 0; the callers here pass 8 and 24.
    const double Step = 360.0 / Count;
    for (int32 Index = 0; Index < Count; ++Index)
    {
        Points.push_back(OnCircle(Centre, RimRadius(Layout), FirstDegrees + Index * Step));
    }
    return Points;
}

// Where enemies come in: evenly round an arena's rim from the first angle, or across the corridor's entry at
// the given shares of its spread.
TArray<FVector2D> EntrancePoints(const ABwMapLayout& Layout, const int32 RimCount, const double RimFirstDegrees,
                                 const std::initializer_list<double> Shares)
{
    TArray<FVector2D> Points;
    // Bad settings give an empty list, as do a map type without open ground and an open path
    // without a usable corridor.
    if (!Layout.GetSettingsProblem().IsEmpty())
    {
        return Points;
    }
    FCorridorEntry Entry;
    if (Layout.MapType == EBwMapType::Chaos)
    {
        Points = PointsOnRim(Layout, RimCount, RimFirstDegrees);
    }
    else if (Layout.MapType == EBwMapType::OpenPath && FindCorridorEntry(Layout, Entry))
    {
        for (const double Share : Shares)
        {
            Points.push_back(Entry.Point + Entry.Side * (Share * Entry.Spread));
        }
    }
    return Points;
}

// A grid of the given extent in cells, or none when the level asks for more cells than a grid may have.
TSharedPtr<FBwGroundGrid> MakeEmptyGrid(const ABwMapLayout& Layout, const FVector2D& Origin, const double Width,
                                        const double Height)
{
    // Written as a negated comparison so that NaN is refused as well. It is tested in doubles
    // before the casts below, where a value too large for int32 would be undefined behaviour.
    if (!(Width * Height <= static_cast<double>(FBwGroundGrid::MaxCells)))
    {
        UE_LOG(LogBwCore, Error, "The map layout %s asks for a ground grid of %.0f x %.0f cells, more than %lld.",
               *Layout.GetName(), Width, Height, static_cast<long long>(FBwGroundGrid::MaxCells));
        return nullptr;
    }
    TSharedPtr<FBwGroundGrid> Grid = MakeShared<FBwGroundGrid>();
    Grid->Init(Origin, static_cast<int32>(Width), static_cast<int32>(Height), Layout.CellSize);
    return Grid;
}

TSharedPtr<FBwGroundGrid> BuildArenaGrid(const ABwMapLayout& Layout)
{
    const FVector2D Centre = Ground(LayoutCentre(Layout));
    // One cell more than the radius leaves a border of unwalkable cells round the arena. A radius
    // of 3600 with cells of 100 gives 2 x 3700 / 100 = 74 cells a side.
    const double Half = static_cast<double>(Layout.ArenaRadius) + Layout.CellSize;
    const double Cells = std::ceil(2.0 * Half / Layout.CellSize);
    TSharedPtr<FBwGroundGrid> Grid = MakeEmptyGrid(Layout, Centre - FVector2D(Half, Half), Cells, Cells);
    if (!Grid)
    {
        return nullptr;
    }
    const double ArenaSquared = static_cast<double>(Layout.ArenaRadius) * Layout.ArenaRadius;
    const double CoreSquared = static_cast<double>(Layout.CoreRadius) * Layout.CoreRadius;
    for (int32 Y = 0; Y < Grid->Height; ++Y)
    {
        for (int32 X = 0; X < Grid->Width; ++X)
        {
            const FIntPoint Cell(X, Y);
            // Cells are judged by their centres, and squared distances save a square root for each
            // cell.
            const double FromCentre = FVector2D::DistSquared(Grid->CellCenter(Cell), Centre);
            if (FromCentre <= ArenaSquared)
            {
                Grid->SetCell(Cell, 1);
            }
            // Tested apart from the arena, so a core cell inside the arena is both walkable and a
            // goal.
            if (FromCentre <= CoreSquared)
            {
                Grid->MarkCell(Cell);
            }
        }
    }
    return Grid;
}

TSharedPtr<FBwGroundGrid> BuildCorridorGrid(const ABwMapLayout& Layout)
{
    const FBwPolyline Corridor = BwMakePolyline(Layout.GetCorridorPoints(GridCorridorExtension));
    // Without a usable path there is no line to measure from, so there is no grid either.
    if (Corridor.Points.size() < 2)
    {
        return nullptr;
    }
    FVector2D Low = Corridor.Points.front();
    FVector2D High = Low;
    for (const FVector2D& Point : Corridor.Points)
    {
        Low = FVector2D(std::min(Low.X, Point.X), std::min(Low.Y, Point.Y));
        High = FVector2D(std::max(High.X, Point.X), std::max(High.Y, Point.Y));
    }
    // Half the corridor's width plus one cell on each side, so the walkable band doesn't touch the
    // grid's edge.
    const double Margin = static_cast<double>(Layout.CorridorHalfWidth) + Layout.CellSize;
    Low -= FVector2D(Margin, Margin);
    High += FVector2D(Margin, Margin);
    TSharedPtr<FBwGroundGrid> Grid = MakeEmptyGrid(Layout, Low, std::ceil((High.X - Low.X) / Layout.CellSize),
                                                   std::ceil((High.Y - Low.Y) / Layout.CellSize));
    if (!Grid)
    {
        return nullptr;
    }
    // Distances count from the extended start. A path of 1000 makes a line of 1600, so the goal
    // begins at 1300, where the path itself ends.
    const double GoalFrom = Corridor.Distances.back() - GridCorridorExtension;
    for (int32 Y = 0; Y < Grid->Height; ++Y)
    {
        for (int32 X = 0; X < Grid->Width; ++X)
        {
            const FIntPoint Cell(X, Y);
            double Away = 0.0;
            double Along = 0.0;
            // Runs over the whole line for each cell, so the cost grows with cells times corridor
            // points.
            BwProjectOntoPolyline(Corridor, Grid->CellCenter(Cell), Away, Along);
            // Cells are unwalkable unless set, so those too far from the line are simply left
            // alone.
            if (Away > Layout.CorridorHalfWidth)
            {
                continue;
            }
            Grid->SetCell(Cell, 1);
            if (Along >= GoalFrom)
            {
                Grid->MarkCell(Cell);
            }
        }
    }
    return Grid;
}
} // namespace BwMapLayoutGeometry

FString ABwMapLayout::GetSettingsProblem() const
{
    using namespace BwMapLayoutGeometry;
    // The checks run in order and the first problem found is the one reported. An empty string
    // means there is none, which callers test with IsEmpty.
    if (!IsInRange(CellSize, MinCellSize, MaxCellSize))
    {
        return FString::Printf("its CellSize %g is not between %g and %g", CellSize, MinCellSize, MaxCellSize);
    }
    const struct
    {
        const char* Name;
        float Value;
    } Extents[] = {{"ArenaRadius", ArenaRadius}, {"CoreRadius", CoreRadius}, {"CorridorHalfWidth", CorridorHalfWidth}};
    for (const auto& Extent : Extents)
    {
        // 0 is in range, so code that uses these sizes has to cope with a radius or width of 0.
        if (!IsInRange(Extent.Value, 0.0f, MaxExtent))
        {
            return FString::Printf("its %s %g is not between 0 and %g", Extent.Name, Extent.Value, MaxExtent);
        }
    }
    const FVector Centre = LayoutCentre(*this);
    if (!std::isfinite(Centre.X) || !std::isfinite(Centre.Y) || !std::isfinite(Centre.Z))
    {
        return "it stands at no finite place";
    }
    return FString();
}

TArray<FVector2D> ABwMapLayout::GetCorridorPoints(const float Extension) const
{
    using namespace BwMapLayoutGeometry;
    TArray<FVector2D> Points;
    const ABwEnemyPath* const Path = BwFindEnemyPath(this);
    const float Length = Path ? Path->GetLength() : 0.0f;
    // The negated test also catches NaN, and a missing path arrives here as a length of 0.
    if (!(Length > 0.0f) || !IsSampleable(Length))
    {
        return Points;
    }
    // Strictly below the length, so the end point added afterwards isn't doubled: 200 gives 0, 100
    // and 200, and 250 gives 0, 100, 200 and 250. Multiplying the index avoids the rounding drift
    // of a running sum.
    for (int32 Index = 0; static_cast<float>(Index) * CorridorStep < Length; ++Index)
    {
        Points.push_back(Ground(Path->GetLocationAtDistance(static_cast<float>(Index) * CorridorStep)));
    }
    Points.push_back(Ground(Path->GetLocationAtDistance(Length)));
    if (Points.size() >= 2 && Extension > 0.0f)
    {
        const size_t Last = Points.size() - 1;
        // Each end moves outwards along its own last stretch. With just two points the second line
        // sees the first one already moved, but the direction between them is unchanged. Where an
        // end and its neighbour coincide, the direction is zero and the end stays put.
        Points[0] += DirectionOf(Points[1], Points[0]) * Extension;
        Points[Last] += DirectionOf(Points[Last - 1], Points[Last]) * Extension;
    }
    return Points;
}

TSharedPtr<FBwGroundGrid> ABwMapLayout::BuildGroundGrid() const
{
    using namespace BwMapLayoutGeometry;
    // A valley map has no ground grid by design, so it returns quietly; bad settings below are
    // logged as an error.
    if (MapType != EBwMapType::Chaos && MapType != EBwMapType::OpenPath)
    {
        return nullptr;
    }
    if (const FString Problem = GetSettingsProblem(); !Problem.IsEmpty())
    {
        UE_LOG(LogBwCore, Error, "The map layout %s lays out no ground: %s.", *GetName(), *Problem);
        return nullptr;
    }
    TSharedPtr<FBwGroundGrid> Grid = MapType == EBwMapType::Chaos ? BuildArenaGrid(*this) : BuildCorridorGrid(*this);
    if (Grid)
    {
        // Has to come after the last cell is set and marked, so that it works on the finished
        // ground.
        Grid->Rebuild();
    }
    return Grid;
}

TArray<FVector> ABwMapLayout::BuildPathPoints() const
{
    using namespace BwMapLayoutGeometry;
    TArray<FVector> Points;
    if (!GetSettingsProblem().IsEmpty())
    {
        return Points;
    }
    if (MapType == EBwMapType::Chaos)
    {
        const FVector Centre = LayoutCentre(*this);
        for (int32 Spoke = 0; Spoke < NumSpokes; ++Spoke)
        {
            const double Angle = Spoke * (360.0 / NumSpokes) * Pi / 180.0;
            // Runs inwards from one cell inside the rim. With a radius of 3600, cells of 100 and a
            // core of 250, a spoke holds 3500, 3400 and so on down to 300: 33 points, or 528 for
            // the sixteen spokes.
            for (double Distance = static_cast<double>(ArenaRadius) - CellSize; Distance >= CoreRadius;
                 Distance -= SpokeStep)
            {
                Points.emplace_back(Centre.X + std::cos(Angle) * Distance, Centre.Y + std::sin(Angle) * Distance,
                                    Centre.Z);
            }
        }
        return Points;
    }
    const ABwEnemyPath* const Path = BwFindEnemyPath(this);
    // -1 stands for no path, because a length of 0 is accepted here and gives one point, unlike in
    // GetCorridorPoints.
    const float Length = Path ? Path->GetLength() : -1.0f;
    if (!(Length >= 0.0f) || !IsSampleable(Length))
    {
        return Points;
    }
    // Includes a point at the length itself but adds no separate end point: 300 gives 0, 100, 200
    // and 300, while 250 stops at 200.
    for (int32 Index = 0; static_cast<float>(Index) * CorridorStep <= Length; ++Index)
    {
        Points.push_back(Path->GetLocationAtDistance(static_cast<float>(Index) * CorridorStep));
    }
    return Points;
}

TArray<FVector2D> ABwMapLayout::GetRouteStarts() const
{
    // Eight starts 45 degrees apart from 22.5, so each lies on the line of a spoke; on an open
    // path the share 0 is the middle of the entry.
    return BwMapLayoutGeometry::EntrancePoints(*this, BwMapLayoutGeometry::NumRouteStarts, 22.5, {0.0});
}

TArray<FVector2D> ABwMapLayout::GetWallOffTestPoints() const
{
    // The rim points lie 15 degrees apart from 7.5. On a corridor with a half width of 900 the
    // shares give sideways offsets of -750, -375, 0, 375 and 750.
    return BwMapLayoutGeometry::EntrancePoints(*this, BwMapLayoutGeometry::NumWallOffRimPoints, 7.5,
                                               {-1.0, -0.5, 0.0, 0.5, 1.0});
}

FVector2D ABwMapLayout::PickSpawnPoint(FRandomStream& Stream) const
{
    using namespace BwMapLayoutGeometry;
    const FVector2D Centre = Ground(LayoutCentre(*this));
    if (MapType == EBwMapType::Chaos)
    {
        // Exactly one value is drawn on either kind of map, so the stream's later values don't
        // depend on the point picked.
        const double Fraction = Stream.GetFraction();
        return OnCircle(Centre, RimRadius(*this), Fraction * 360.0);
    }
    FCorridorEntry Entry;
    if (!FindCorridorEntry(*this, Entry))
    {
        // Without a corridor the layout's own place is returned, and the stream isn't advanced.
        return Centre;
    }
    const double Fraction = Stream.GetFraction();
    // Maps the fraction evenly onto -Spread to +Spread: with a spread of 750, 0.25 gives -375 and
    // 0.5 the middle.
    return Entry.Point + Entry.Side * (-Entry.Spread + 2.0 * Entry.Spread * Fraction);
}

ABwEnemyPath* BwFindEnemyPath(const UObject* WorldContextObject)
{
    const UWorld* const World = WorldContextObject ? GetWorldFromContextObject(WorldContextObject) : nullptr;
    if (!World)
    {
        return nullptr;
    }
    TActorIterator<ABwEnemyPath> It(World);
    return It ? Cast<ABwEnemyPath>(*It) : nullptr;
}

FBwPolyline BwMakePolyline(TArray<FVector2D> Points)
{
    FBwPolyline Line;
    Line.Points = std::move(Points);
    Line.Distances.reserve(Line.Points.size());
    double Travelled = 0.0;
    for (size_t Index = 0; Index < Line.Points.size(); ++Index)
    {
        // The points (0, 0), (3, 4) and (3, 10) get the distances 0, 5 and 11. Both arrays end up
        // the same size, which the projection below relies on.
        Travelled += Index == 0 ? 0.0 : FVector2D::Distance(Line.Points[Index - 1], Line.Points[Index]);
        Line.Distances.push_back(Travelled);
    }
    return Line;
}

void BwProjectOntoPolyline(const FBwPolyline& Line, const FVector2D& Point, double& OutDistance, double& OutAlong)
{
    OutDistance = std::numeric_limits<double>::max();
    OutAlong = 0.0;
    // The shorter array sets the limit, so a line filled in by hand with unequal arrays isn't read
    // past its end.
    const size_t Count = std::min(Line.Points.size(), Line.Distances.size());
    for (size_t Index = 1; Index < Count; ++Index)
    {
        const FVector2D& From = Line.Points[Index - 1];
        const FVector2D Segment = Line.Points[Index] - From;
        const double SegmentSquared = Segment.SizeSquared();
        // The operator | is the dot product. Clamping keeps the nearest point on the segment
        // instead of on the endless line through it, and a segment of no length counts as its
        // start.
        const double Share =
            SegmentSquared > 0.0 ? std::clamp(((Point - From) | Segment) / SegmentSquared, 0.0, 1.0) : 0.0;
        const FVector2D Closest = From + Segment * Share;
        const double Away = FVector2D::Distance(Closest, Point);
        // Strictly nearer, so on a tie the earlier segment and its smaller distance along the line
        // are kept.
        if (Away < OutDistance)
        {
            OutDistance = Away;
            // For a segment from (0, 0) to (100, 0) and the point (40, 30), the share is 0.4, the
            // distance away 30, and the distance along is that of the segment's start plus 40.
            OutAlong = Line.Distances[Index - 1] + FVector2D::Distance(From, Closest);
        }
    }
}
