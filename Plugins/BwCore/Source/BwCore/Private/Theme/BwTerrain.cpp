#include "Theme/BwTerrain.h"

#include "Components/ProceduralMeshComponent.h"
#include "Components/SceneComponent.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/Actor.h"
#include "Math/MathUtility.h"
#include "Misc/App.h"
#include "Theme/BwLevelShape.h"
#include "Theme/BwThemeWaterSubsystem.h"
#include "Theme/BwThemedSurfaceComponent.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace BwTerrainPrivate
{
// Distance between the samples taken along a path, cm.
constexpr float SampleStep = 100.0f;

float SmoothStep(const float T)
{
    return T * T * (3.0f - 2.0f * T);
}

FVector2D Direction(const FVector2D& From, const FVector2D& To)
{
    const FVector2D Difference = From - To;
    const double Squared = Difference.X * Difference.X + Difference.Y * Difference.Y;
    return Squared > 1e-8 ? Difference / std::sqrt(Squared) : FVector2D(0.0, 0.0);
}

// Whether running on from End along Along would come close to another part of the same path: a point of the
// extension within 2L of a sample more than 3L from End.
bool RunsBackAlongItself(const FVector2D& End, const FVector2D& Along, const TArray<FVector2D>& Samples,
                         const double Diagonal, const double L)
{
    if (Diagonal < L)
    {
        return false;
    }
    // The far samples are the same for every point of the extension: found once, not once a point.
    TArray<FVector2D> FarSamples;
    for (const FVector2D& Sample : Samples)
    {
        if (FVector2D::Distance(End, Sample) > 3.0 * L)
        {
            FarSamples.push_back(Sample);
        }
    }
    for (double Reach = L; Reach <= Diagonal; Reach += 100.0)
    {
        const FVector2D Point = End + Along * Reach;
        for (const FVector2D& Sample : FarSamples)
        {
            if (FVector2D::Distance(Point, Sample) < 2.0 * L)
            {
                return true;
            }
        }
    }
    return false;
}
// A segment as its distances are worked out from: its start, the way to its end and that way's squared length.
// Made once a segment for a rebuild, which asks tens of thousands of points for their distances.
struct FValleyLine
{
    FVector2D Start;
    FVector2D Along;
    double Squared = 0.0;
};

FValleyLine MakeValleyLine(const ABwTerrain::FSegment& Segment)
{
    const FVector2D Along = Segment.End - Segment.Start;
    return {Segment.Start, Along, Along.X * Along.X + Along.Y * Along.Y};
}

// The squared distance from the point to the segment, in the float that heights are worked out in.
inline float SquaredDistanceToLine(const FVector2D& Point, const FValleyLine& Line)
{
    double T = 0.0;
    if (Line.Squared > 0.0)
    {
        T = std::clamp(((Point.X - Line.Start.X) * Line.Along.X + (Point.Y - Line.Start.Y) * Line.Along.Y) /
                           Line.Squared,
                       0.0, 1.0);
    }
    const FVector2D Closest = Line.Start + Line.Along * T;
    const float DX = static_cast<float>(Point.X - Closest.X);
    const float DY = static_cast<float>(Point.Y - Closest.Y);
    return DX * DX + DY * DY;
}

// The valley segments filed by the cells of a grid over the terrain, so that a rebuild (tens of thousands of
// heights, each after the nearest of hundreds of segments) looks only at the segments near each point. Each cell
// keeps the few segments that can be nearest to some point in it, nearest first, so a point looks at those and
// stops at the first that lies further off than the nearest found. It finds the same nearest squared distance
// as looking at every segment: a segment is passed over only when it lies further off than another, by a margin
// far above any rounding.
class FValleyGrid
{
public:
    FValleyGrid(const TArray<ABwTerrain::FSegment>& InSegments, const FBox2D& Area, const double FarSquared)
        : Segments(InSegments), Origin(Area.Min), Seen(InSegments.size(), 0)
    {
        Lines.reserve(Segments.size());
        for (const ABwTerrain::FSegment& Segment : Segments)
        {
            Lines.push_back(MakeValleyLine(Segment));
        }
        FileSegments(Area);
        FindFirstRings();
        GatherCandidates(FarSquared);
    }

    // The grid's column and row of the cells that points with this X or Y fall in: the same for a whole row or
    // column of a terrain's points, so found once for it.
    int32 ColumnOf(const double X) const { return CellOf(X - Origin.X, CellsX); }
    int32 RowOf(const double Y) const { return CellOf(Y - Origin.Y, CellsY); }

    // The least squared distance from the point (inside the area, in the cell at Column and Row) to any segment;
    // where that is certainly more than FarSquared, any value more than FarSquared (the heights out there no
    // longer depend on it).
    float NearestSquared(const FVector2D& Point, const int32 Column, const int32 Row) const
    {
        const size_t Cell = static_cast<size_t>(Column) * CellsY + Row;
        const FNearLine* const End = NearLines.data() + CandidateStarts[Cell + 1];
        const FVector2D FromCentre = Point - CellCentre(Column, Row);
        float Nearest = std::numeric_limits<float>::max();
        // The same in a double, for the bounds, which most segments are passed over by.
        double NearestBound = Nearest;
        for (const FNearLine* Near = NearLines.data() + CandidateStarts[Cell]; Near != End; ++Near)
        {
            if (Near->ClearSquared > Nearest)
            {
                break;
            }
            const double Bound = Near->Lead + Near->Away.X * FromCentre.X + Near->Away.Y * FromCentre.Y;
            if (Bound > 0.0 && Bound * Bound > NearestBound)
            {
                continue;
            }
            Nearest = std::min(Nearest, SquaredDistanceToLine(Point, Near->Line));
            NearestBound = Nearest;
        }
        return Nearest;
    }

private:
    static constexpr double MinCellSize = 400.0;
    static constexpr double MaxCellsPerSide = 256.0;
    // Boxes are widened by this much before filing, and the clear distance narrowed by it: far more than the
    // rounding of a cell's index or a distance, far less than a cell.
    static constexpr double Margin = 1.0;
    // A float squared distance may come out this share under the true one.
    static constexpr double RoundingShare = 1e-5;

    void FileSegments(const FBox2D& Area)
    {
        const FVector2D Extent = Area.Max - Area.Min;
        CellSize = std::max({MinCellSize, Extent.X / MaxCellsPerSide, Extent.Y / MaxCellsPerSide});
        CellsX = std::max(1, static_cast<int32>(std::ceil(Extent.X / CellSize)));
        CellsY = std::max(1, static_cast<int32>(std::ceil(Extent.Y / CellSize)));
        // Two passes: count each cell's segments, then file them, so that one array holds every cell's list.
        CellStarts.assign(static_cast<size_t>(CellsX) * CellsY + 1, 0);
        for (int32 Pass = 0; Pass < 2; ++Pass)
        {
            TArray<int32> Filled = CellStarts;
            if (Pass == 1)
            {
                CellSegments.resize(static_cast<size_t>(CellStarts.back()));
            }
            for (size_t Index = 0; Index < Segments.size(); ++Index)
            {
                int32 X0, Y0, X1, Y1;
                SegmentCells(Segments[Index], X0, Y0, X1, Y1);
                for (int32 X = X0; X <= X1; ++X)
                {
                    for (int32 Y = Y0; Y <= Y1; ++Y)
                    {
                        const size_t Cell = static_cast<size_t>(X) * CellsY + Y;
                        if (Pass == 0)
                        {
                            ++CellStarts[Cell + 1];
                        }
                        else
                        {
                            CellSegments[static_cast<size_t>(Filled[Cell]++)] = static_cast<int32>(Index);
                        }
                    }
                }
            }
            if (Pass == 0)
            {
                for (size_t Cell = 1; Cell < CellStarts.size(); ++Cell)
                {
                    CellStarts[Cell] += CellStarts[Cell - 1];
                }
            }
        }
    }

    // For every cell, how many rings out from it the nearest cell with a segment lies (0 for such a cell): a
    // sweep each way, each cell taking one more than the least of its neighbours already swept.
    void FindFirstRings()
    {
        FirstRings.assign(static_cast<size_t>(CellsX) * CellsY, CellsX + CellsY);
        for (const int32 Step : {1, -1})
        {
            const int32 FirstX = Step > 0 ? 0 : CellsX - 1;
            const int32 FirstY = Step > 0 ? 0 : CellsY - 1;
            for (int32 X = FirstX; X >= 0 && X < CellsX; X += Step)
            {
                for (int32 Y = FirstY; Y >= 0 && Y < CellsY; Y += Step)
                {
                    const size_t Cell = static_cast<size_t>(X) * CellsY + Y;
                    if (CellStarts[Cell] != CellStarts[Cell + 1])
                    {
                        FirstRings[Cell] = 0;
                        continue;
                    }
                    // The row swept before this one, and the cell before in this row.
                    int32 Rings = FirstRings[Cell];
                    for (int32 Side = -1; Side <= 1; ++Side)
                    {
                        Rings = std::min(Rings, FirstRingOf(X - Step, Y + Side) + 1);
                    }
                    FirstRings[Cell] = std::min(Rings, FirstRingOf(X, Y - Step) + 1);
                }
            }
        }
    }

    // The cell's count of empty rings; none off the grid.
    int32 FirstRingOf(const int32 X, const int32 Y) const
    {
        if (X < 0 || Y < 0 || X >= CellsX || Y >= CellsY)
        {
            return CellsX + CellsY;
        }
        return FirstRings[static_cast<size_t>(X) * CellsY + Y];
    }

    int32 CellOf(const double Offset, const int32 Cells) const
    {
        return std::clamp(static_cast<int32>(std::floor(Offset / CellSize)), 0, Cells - 1);
    }

    // A segment that may be nearest to some point of a cell: how far the cell's box lies from the segment's box,
    // and a squared distance that any point of the cell works out as less than its own to the segment.
    struct FCandidate
    {
        int32 Segment = 0;
        double Lower = 0.0;
        double ClearSquared = 0.0;
        // The segment's point nearest the cell's centre, and how far that is.
        FVector2D Closest;
        double CentreDistance = 0.0;
    };
    // A candidate as a point looks at it: its clear squared distance rounded down to a float, so that a point
    // stops no sooner than it would at the double, and its line beside it rather than behind an index. Lead and
    // Away give a lower bound on the segment's distance from a point at an offset from the cell's centre: a
    // segment lies wholly behind the line through its point nearest the centre square to the way from there to
    // the centre, so a point lies at least that line's distance from it. Both are shrunk by the margin and the
    // rounding share, so a point passes over a segment only when its float squared distance is certainly more
    // than the nearest found, which a cell's bound alone can say only further out.
    struct FNearLine
    {
        float ClearSquared = 0.0f;
        double Lead = 0.0;
        FVector2D Away;
        FValleyLine Line;
    };

    FVector2D CellCentre(const int32 X, const int32 Y) const
    {
        return Origin + FVector2D((X + 0.5) * CellSize, (Y + 0.5) * CellSize);
    }

    // The near line of a candidate kept for the cell with this centre.
    FNearLine MakeNearLine(const FCandidate& Candidate, const FVector2D& Centre) const
    {
        FNearLine Near{FloatAtMost(Candidate.ClearSquared), 0.0, FVector2D(0.0, 0.0),
                       Lines[static_cast<size_t>(Candidate.Segment)]};
        // Within the margin of the segment the way to the centre is too uncertain to bound by; such a segment
        // is never passed over.
        if (Candidate.CentreDistance > 2.0 * Margin)
        {
            const double Shrink = std::sqrt(1.0 - RoundingShare);
            Near.Lead = (Candidate.CentreDistance - Margin) * Shrink;
            Near.Away = (Centre - Candidate.Closest) * (Shrink / Candidate.CentreDistance);
        }
        return Near;
    }

    // For every cell, the segments that may be nearest to one of its points, from the rings of cells out from it
    // until the rest lie certainly further off than one already seen; none where every segment lies certainly
    // beyond the far distance.
    void GatherCandidates(const double FarSquared)
    {
        const double FarLimit = Widened(std::sqrt(FarSquared));
        CandidateStarts.assign(static_cast<size_t>(CellsX) * CellsY + 1, 0);
        TArray<FCandidate> Near;
        for (int32 X = 0; X < CellsX; ++X)
        {
            for (int32 Y = 0; Y < CellsY; ++Y)
            {
                const size_t Cell = static_cast<size_t>(X) * CellsY + Y;
                // The cell's box, widened for the rounding of a point's cell.
                const FVector2D Min = Origin + FVector2D(X * CellSize - Margin, Y * CellSize - Margin);
                const FVector2D Max = Origin + FVector2D((X + 1) * CellSize + Margin, (Y + 1) * CellSize + Margin);
                const FVector2D Centre = (Min + Max) * 0.5;
                const double HalfDiagonal = FVector2D::Distance(Min, Max) * 0.5;
                // Every point of the cell lies within Reach of some segment seen.
                double Reach = std::numeric_limits<double>::infinity();
                double LeastLower = std::numeric_limits<double>::infinity();
                Near.clear();
                ++Query;
                for (int32 Ring = FirstRings[Cell];; ++Ring)
                {
                    // Every segment not yet seen has its box outside the cells within Ring - 1 of this one.
                    const double Clear = (Ring - 1) * CellSize - 2.0 * Margin;
                    if (Clear > Widened(Reach) || (Clear > FarLimit && LeastLower > FarLimit))
                    {
                        break;
                    }
                    if (X - Ring < 0 && Y - Ring < 0 && X + Ring >= CellsX && Y + Ring >= CellsY)
                    {
                        break;
                    }
                    const auto See = [&](const int32 RingX, const int32 RingY)
                    {
                        ForEachNewSegment(RingX, RingY,
                                          [&](const int32 Index)
                                          {
                                              const ABwTerrain::FSegment& Segment =
                                                  Segments[static_cast<size_t>(Index)];
                                              const double Lower = BoxDistance(Min, Max, Segment);
                                              LeastLower = std::min(LeastLower, Lower);
                                              const FVector2D Closest = ClosestPointOf(Centre, Segment);
                                              const double CentreDistance = FVector2D::Distance(Centre, Closest);
                                              Reach = std::min(Reach, CentreDistance + HalfDiagonal);
                                              Near.push_back({Index, Lower, 0.0, Closest, CentreDistance});
                                          });
                    };
                    if (Ring == 0)
                    {
                        See(X, Y);
                        continue;
                    }
                    for (int32 RingX = std::max(X - Ring, 0); RingX <= std::min(X + Ring, CellsX - 1); ++RingX)
                    {
                        See(RingX, Y - Ring);
                        See(RingX, Y + Ring);
                    }
                    for (int32 RingY = std::max(Y - Ring + 1, 0); RingY <= std::min(Y + Ring - 1, CellsY - 1); ++RingY)
                    {
                        See(X - Ring, RingY);
                        See(X + Ring, RingY);
                    }
                }
                if (!(LeastLower > FarLimit))
                {
                    std::sort(Near.begin(), Near.end(),
                              [](const FCandidate& A, const FCandidate& B)
                              { return A.Lower < B.Lower || (A.Lower == B.Lower && A.Segment < B.Segment); });
                    for (FCandidate& Candidate : Near)
                    {
                        if (Candidate.Lower > Widened(Reach))
                        {
                            break;
                        }
                        const double Clear = std::max(0.0, Candidate.Lower - Margin);
                        Candidate.ClearSquared = Clear * Clear * (1.0 - RoundingShare);
                        NearLines.push_back(MakeNearLine(Candidate, Centre));
                    }
                }
                CandidateStarts[Cell + 1] = static_cast<int32>(NearLines.size());
            }
        }
    }

    // The greatest float no more than the value (the greatest float for any value beyond it, and none for a
    // value that is not a number, which no point may stop at).
    static float FloatAtMost(const double Value)
    {
        if (std::isnan(Value))
        {
            return 0.0f;
        }
        if (!(Value < std::numeric_limits<float>::max()))
        {
            return std::numeric_limits<float>::max();
        }
        const float Rounded = static_cast<float>(Value);
        return static_cast<double>(Rounded) > Value ? std::nextafter(Rounded, -std::numeric_limits<float>::infinity())
                                                    : Rounded;
    }

    // A distance grown by the margins, so that a segment whose box lies beyond it is certainly further off, even
    // in the float squared distances the heights are worked out from.
    static double Widened(const double Distance) { return (Distance + Margin) * (1.0 + RoundingShare); }

    // Calls Visit for each of the cell's segments not yet seen for this cell; nothing off the grid.
    template <typename FVisit>
    void ForEachNewSegment(const int32 X, const int32 Y, const FVisit& Visit)
    {
        if (X < 0 || Y < 0 || X >= CellsX || Y >= CellsY)
        {
            return;
        }
        const size_t Cell = static_cast<size_t>(X) * CellsY + Y;
        for (int32 Slot = CellStarts[Cell]; Slot < CellStarts[Cell + 1]; ++Slot)
        {
            const int32 Index = CellSegments[static_cast<size_t>(Slot)];
            if (Seen[static_cast<size_t>(Index)] != Query)
            {
                Seen[static_cast<size_t>(Index)] = Query;
                Visit(Index);
            }
        }
    }

    // How far apart the box and the segment's box lie.
    static double BoxDistance(const FVector2D& Min, const FVector2D& Max, const ABwTerrain::FSegment& Segment)
    {
        const double DX = std::max(
            {0.0, std::min(Segment.Start.X, Segment.End.X) - Max.X, Min.X - std::max(Segment.Start.X, Segment.End.X)});
        const double DY = std::max(
            {0.0, std::min(Segment.Start.Y, Segment.End.Y) - Max.Y, Min.Y - std::max(Segment.Start.Y, Segment.End.Y)});
        return std::sqrt(DX * DX + DY * DY);
    }

    static FVector2D ClosestPointOf(const FVector2D& Point, const ABwTerrain::FSegment& Segment)
    {
        const FVector2D Along = Segment.End - Segment.Start;
        const double Squared = Along.X * Along.X + Along.Y * Along.Y;
        const double T =
            Squared > 0.0
                ? std::clamp(((Point.X - Segment.Start.X) * Along.X + (Point.Y - Segment.Start.Y) * Along.Y) / Squared,
                             0.0, 1.0)
                : 0.0;
        return Segment.Start + Along * T;
    }

    void SegmentCells(const ABwTerrain::FSegment& Segment, int32& X0, int32& Y0, int32& X1, int32& Y1) const
    {
        X0 = CellOf(std::min(Segment.Start.X, Segment.End.X) - Margin - Origin.X, CellsX);
        X1 = CellOf(std::max(Segment.Start.X, Segment.End.X) + Margin - Origin.X, CellsX);
        Y0 = CellOf(std::min(Segment.Start.Y, Segment.End.Y) - Margin - Origin.Y, CellsY);
        Y1 = CellOf(std::max(Segment.Start.Y, Segment.End.Y) + Margin - Origin.Y, CellsY);
    }

    const TArray<ABwTerrain::FSegment>& Segments;
    // Beside the segments, in their order.
    TArray<FValleyLine> Lines;
    FVector2D Origin;
    double CellSize = MinCellSize;
    int32 CellsX = 1;
    int32 CellsY = 1;
    TArray<int32> CellStarts;
    TArray<int32> CellSegments;
    TArray<int32> FirstRings;
    TArray<int32> CandidateStarts;
    TArray<FNearLine> NearLines;
    TArray<uint32> Seen;
    uint32 Query = 0;
};

// Each valley line of the level in actor order, with its actor: the one walk by which the build, its record and the
// check of that record all read the level. It copies nothing, so the check allocates nothing.
template <typename FVisit>
void VisitValleyLines(const UWorld& World, FVisit&& Visit)
{
    for (TActorIterator<AActor> It(&World); It; ++It)
    {
        if (const IBwValleyLine* const Line = dynamic_cast<const IBwValleyLine*>(*It))
        {
            Visit(**It, *Line);
        }
    }
}

// Where the core stands of the arena the level is laid out round; unset on a level of another layout.
TOptional<FVector> FindArenaCoreLocation(const UWorld& World)
{
    const IBwArenaCore* const Arena = BwFindArenaCore(World);
    if (!Arena || !Arena->HasArenaCore())
    {
        return {};
    }
    return Arena->GetCoreActor().GetActorLocation();
}
} // namespace BwTerrainPrivate

ABwTerrain::ABwTerrain()
{
    PrimaryActorTick.bCanEverTick = false;
    SetRootComponent(CreateDefaultSubobject<USceneComponent>(FName("Root")));
    ThemedSurface = CreateDefaultSubobject<UBwThemedSurfaceComponent>(FName("ThemedSurface"));
    ThemedSurface->Surface = EBwThemeSurface::Ground;
}

void ABwTerrain::OnConstruction(const FTransform& Transform)
{
    Super::OnConstruction(Transform);
    // A run that never draws leaves the ground of a level that has yet to begin play to begin play: only a
    // picture looks at it before then, and a level's paths placed after the terrain would have it built again.
    const UWorld* const World = GetWorld();
    if (!FApp::CanEverRender() && World && !World->HasBegunPlay())
    {
        return;
    }
    Rebuild();
}

void ABwTerrain::BeginPlay()
{
    RebuildIfChanged();
    Super::BeginPlay();
    if (UBwThemeWaterSubsystem* const Water = UBwThemeWaterSubsystem::Get(this))
    {
        Water->PlaceWater();
    }
}

FBox2D ABwTerrain::GetBounds() const
{
    const FVector Location = GetActorLocation();
    const FVector2D Centre(Location.X, Location.Y);
    return FBox2D(Centre - Size * 0.5, Centre + Size * 0.5);
}

float ABwTerrain::GetHeightAt(const float X, const float Y) const
{
    return BaseHeight + HeightAboveBase(FVector2D(X, Y));
}

void ABwTerrain::CollectValleys()
{
    using namespace BwTerrainPrivate;
    ValleySegments.clear();
    const USceneComponent* const Root = GetRootComponent();
    BaseHeight = Root ? static_cast<float>(Root->GetComponentLocation().Z) : 0.0f;
    const UWorld* const World = GetWorld();
    if (!World)
    {
        return;
    }
    const double Diagonal = std::sqrt(Size.X * Size.X + Size.Y * Size.Y);
    const double L = ValleyHalfWidth + WallWidth;
    bool bAnySamples = false;
    const auto AddValley = [&](const AActor&, const IBwValleyLine& Line)
    {
        const float Length = Line.GetValleyLength();
        if (!(Length > 0.0f))
        {
            return;
        }
        TArray<FVector2D> Samples;
        const auto Take = [&](const float Distance)
        {
            const FVector Location = Line.GetValleyLocation(Distance);
            BaseHeight =
                bAnySamples ? std::min(BaseHeight, static_cast<float>(Location.Z)) : static_cast<float>(Location.Z);
            bAnySamples = true;
            Samples.emplace_back(Location.X, Location.Y);
        };
        for (float Distance = 0.0f; Distance < Length; Distance += SampleStep)
        {
            Take(Distance);
        }
        Take(Length);
        const FVector2D Start = Samples.front();
        const FVector2D End = Samples.back();
        const FVector2D StartAlong = Direction(Start, Samples[1]);
        const FVector2D EndAlong = Direction(End, Samples[Samples.size() - 2]);
        if (!RunsBackAlongItself(Start, StartAlong, Samples, Diagonal, L))
        {
            ValleySegments.push_back({Start + StartAlong * Diagonal, Start});
        }
        for (size_t Index = 0; Index + 1 < Samples.size(); ++Index)
        {
            ValleySegments.push_back({Samples[Index], Samples[Index + 1]});
        }
        if (!RunsBackAlongItself(End, EndAlong, Samples, Diagonal, L))
        {
            ValleySegments.push_back({End, End + EndAlong * Diagonal});
        }
    };
    VisitValleyLines(*World, AddValley);
    if (bAnySamples)
    {
        return;
    }
    if (const TOptional<FVector> Centre = FindArenaCoreLocation(*World))
    {
        ValleySegments.push_back({FVector2D(Centre->X, Centre->Y), FVector2D(Centre->X, Centre->Y)});
        BaseHeight = static_cast<float>(Centre->Z);
    }
}

float ABwTerrain::HeightAboveBase(const FVector2D& Point) const
{
    using namespace BwTerrainPrivate;
    if (ValleySegments.empty())
    {
        return 0.0f;
    }
    float Nearest = std::numeric_limits<float>::max();
    for (const FSegment& Segment : ValleySegments)
    {
        Nearest = std::min(Nearest, SquaredDistanceToLine(Point, MakeValleyLine(Segment)));
    }
    return HeightAboveBaseAt(Point, Nearest);
}

float ABwTerrain::HeightAboveBaseAt(const FVector2D& Point, const float NearestSquared) const
{
    using namespace BwTerrainPrivate;
    const float Distance = std::sqrt(NearestSquared);
    float Wall = 1.0f;
    if (Distance < ValleyHalfWidth)
    {
        Wall = 0.0f;
    }
    else if (Distance < ValleyHalfWidth + WallWidth)
    {
        Wall = SmoothStep((Distance - ValleyHalfWidth) / WallWidth);
    }
    const float Plateau = Wall * PlateauHeight;
    if (Distance < HillStartDistance)
    {
        return Plateau;
    }
    const float Ramp = Distance >= HillStartDistance + HillRampDistance
                           ? 1.0f
                           : SmoothStep((Distance - HillStartDistance) / HillRampDistance);
    if (!(Ramp > 0.0f))
    {
        return Plateau;
    }
    const float Noise = FMath::PerlinNoise2D(Point / HillSize);
    return Plateau + Ramp * HillHeight * (0.325f * Noise + 0.675f);
}

float ABwTerrain::GetFarDistance() const
{
    // Every comparison HeightAboveBaseAt makes with the distance, summed as it sums them.
    const float Limits[] = {ValleyHalfWidth, ValleyHalfWidth + WallWidth, HillStartDistance,
                            HillStartDistance + HillRampDistance};
    float Far = 0.0f;
    for (const float Limit : Limits)
    {
        if (!(Limit <= std::numeric_limits<float>::max()))
        {
            return std::numeric_limits<float>::infinity();
        }
        Far = std::max(Far, Limit);
    }
    return Far;
}

std::array<float, 8> ABwTerrain::GetBuildSettings() const
{
    return {GridSpacing,       ValleyHalfWidth,  WallWidth,  PlateauHeight,
            HillStartDistance, HillRampDistance, HillHeight, HillSize};
}

FVector ABwTerrain::GetOrigin() const
{
    const USceneComponent* const Root = GetRootComponent();
    return Root ? Root->GetComponentLocation() : FVector::ZeroVector;
}

ABwTerrain::FBuildSource ABwTerrain::GatherBuildSource() const
{
    using namespace BwTerrainPrivate;
    FBuildSource Source;
    Source.Size = Size;
    Source.Settings = GetBuildSettings();
    Source.Origin = GetOrigin();
    const UWorld* const World = GetWorld();
    if (!World)
    {
        return Source;
    }
    const auto Record = [&Source](const AActor& Actor, const IBwValleyLine& Line) {
        Source.Lines.push_back({&Actor, Line.GetValleyChangeNumber()});
    };
    VisitValleyLines(*World, Record);
    if (const TOptional<FVector> Core = FindArenaCoreLocation(*World))
    {
        Source.bArenaCore = true;
        Source.CoreLocation = *Core;
    }
    return Source;
}

bool ABwTerrain::IsUnchangedSinceBuilt() const
{
    using namespace BwTerrainPrivate;
    // The terrain's own fields first, then the numbers of the lines it was built from, which need no walk of the
    // world: most changes are found before the walk that finds lines come or gone and the arena core.
    const FProcMeshSection* const Section = IsValid(Mesh) ? Mesh->GetProcMeshSection(0) : nullptr;
    if (!Built || !Section || Section->ProcIndexBuffer.empty() || !FMath::SameBits(Built->Size, Size) ||
        !FMath::SameBits(Built->Settings, GetBuildSettings()) || !FMath::SameBits(Built->Origin, GetOrigin()))
    {
        return false;
    }
    for (const FBuildSource::FLineSeen& Seen : Built->Lines)
    {
        const IBwValleyLine* const Line = dynamic_cast<const IBwValleyLine*>(Seen.Actor.Get());
        if (!Line || !Line->IsValleyUnchangedSince(Seen.ChangeNumber))
        {
            return false;
        }
    }
    const UWorld* const World = GetWorld();
    if (!World)
    {
        return Built->Lines.empty() && !Built->bArenaCore;
    }
    // The lines that stand now are the ones built from, in the same order: none come or gone.
    size_t Index = 0;
    bool bSameLines = true;
    const auto Compare = [&](const AActor& Actor, const IBwValleyLine&)
    {
        bSameLines = bSameLines && Index < Built->Lines.size() && Built->Lines[Index].Actor.Get() == &Actor;
        ++Index;
    };
    VisitValleyLines(*World, Compare);
    const TOptional<FVector> Core = FindArenaCoreLocation(*World);
    return bSameLines && Index == Built->Lines.size() && Built->bArenaCore == Core.has_value() &&
           (!Core || FMath::SameBits(Built->CoreLocation, *Core));
}

void ABwTerrain::RebuildIfChanged()
{
    if (!IsUnchangedSinceBuilt())
    {
        Rebuild();
    }
}

void ABwTerrain::Rebuild()
{
    // Read before the build: its reads of the lines see each curve as the numbers do.
    FBuildSource Source = GatherBuildSource();
    if (!Mesh)
    {
        Mesh = NewObject<UProceduralMeshComponent>(this, FName("GeneratedMesh"), RF_Transient);
        Mesh->SetCollisionProfileName(FName("BlockAll"));
        Mesh->AttachToComponent(GetRootComponent(), FAttachmentTransformRules::KeepRelativeTransform);
        Mesh->RegisterComponent();
    }
    CollectValleys();
    const int32 CellsX = std::max(1, static_cast<int32>(std::ceil(Size.X / GridSpacing)));
    const int32 CellsY = std::max(1, static_cast<int32>(std::ceil(Size.Y / GridSpacing)));
    const double StepX = Size.X / CellsX;
    const double StepY = Size.Y / CellsY;
    const FVector Origin = GetOrigin();
    const int32 Columns = CellsY + 1;
    TArray<float> Heights(static_cast<size_t>(CellsX + 1) * Columns, 0.0f);
    if (!ValleySegments.empty())
    {
        const auto PointAt = [&](const int32 I, const int32 J)
        { return FVector2D(I * StepX - Size.X / 2 + Origin.X, J * StepY - Size.Y / 2 + Origin.Y); };
        // The grid covers the points the heights are taken at, whichever way the size runs.
        const FVector2D First = PointAt(0, 0);
        const FVector2D Last = PointAt(CellsX, CellsY);
        // A float's product with itself is exact in a double.
        const double FarSquared = static_cast<double>(GetFarDistance()) * GetFarDistance();
        const BwTerrainPrivate::FValleyGrid Grid(
            ValleySegments,
            FBox2D(FVector2D(std::min(First.X, Last.X), std::min(First.Y, Last.Y)),
                   FVector2D(std::max(First.X, Last.X), std::max(First.Y, Last.Y))),
            FarSquared);
        TArray<int32> GridRows(static_cast<size_t>(Columns));
        for (int32 J = 0; J <= CellsY; ++J)
        {
            GridRows[static_cast<size_t>(J)] = Grid.RowOf(PointAt(0, J).Y);
        }
        for (int32 I = 0; I <= CellsX; ++I)
        {
            const int32 GridColumn = Grid.ColumnOf(PointAt(I, 0).X);
            for (int32 J = 0; J <= CellsY; ++J)
            {
                const FVector2D Point = PointAt(I, J);
                Heights[static_cast<size_t>(I) * Columns + J] =
                    HeightAboveBaseAt(Point, Grid.NearestSquared(Point, GridColumn, GridRows[static_cast<size_t>(J)]));
            }
        }
    }
    const auto H = [&](const int32 I, const int32 J) { return Heights[static_cast<size_t>(I) * Columns + J]; };
    TArray<FVector> Vertices;
    TArray<FVector> Normals;
    TArray<FVector2D> UVs;
    // Only drawing reads the normals and texture coordinates: a run that can never draw keeps the positions alone.
    const bool bForDrawing = FApp::CanEverRender();
    Vertices.reserve(Heights.size());
    Normals.reserve(bForDrawing ? Heights.size() : 0);
    UVs.reserve(bForDrawing ? Heights.size() : 0);
    for (int32 I = 0; I <= CellsX; ++I)
    {
        for (int32 J = 0; J <= CellsY; ++J)
        {
            const double X = I * StepX - Size.X / 2;
            const double Y = J * StepY - Size.Y / 2;
            Vertices.emplace_back(X, Y, H(I, J) + BaseHeight - Origin.Z);
            if (!bForDrawing)
            {
                continue;
            }
            const double KX = (H(std::max(I - 1, 0), J) - H(std::min(I + 1, CellsX), J)) * 0.5 / StepX;
            const double KY = (H(I, std::max(J - 1, 0)) - H(I, std::min(J + 1, CellsY))) * 0.5 / StepY;
            const FVector Normal(KX, KY, 1.0);
            Normals.push_back(Normal / Normal.Size());
            UVs.emplace_back((X + Origin.X) * 0.002, (Y + Origin.Y) * 0.002);
        }
    }
    TArray<int32> Triangles(static_cast<size_t>(CellsX) * CellsY * 6);
    int32* Corner = Triangles.data();
    for (int32 I = 0; I < CellsX; ++I)
    {
        for (int32 J = 0; J < CellsY; ++J)
        {
            // Wound to face up in the engine's front-face order (the plane's: along +X, then +Y).
            const int32 A = I * Columns + J;
            for (const int32 Index : {A, A + Columns, A + 1, A + Columns, A + Columns + 1, A + 1})
            {
                *Corner++ = Index;
            }
        }
    }
    Mesh->CreateMeshSection(0, Vertices, Triangles, Normals, UVs, TArray<FColor>(), TArray<FProcMeshTangent>(), true);
    Built = std::move(Source);
}
