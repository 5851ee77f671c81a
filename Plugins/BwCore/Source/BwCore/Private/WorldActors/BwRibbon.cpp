#include "WorldActors/BwRibbon.h"

#include "Math/MathUtility.h"

#include <cmath>
#include <limits>

namespace BwRibbonPrivate
{
constexpr double CornerStepDegrees = 5.0;
constexpr double FlatEpsilon = 1e-4;
constexpr double ParallelEpsilon = 1e-4;
constexpr int32 UntangleLookBack = 400;
// Segments whose boxes in the ground plane lie further apart than this never cross: far more than the rounding
// of a crossing, even of two segments a hair from parallel, far less than a ribbon's width.
constexpr double UntangleBoxMargin = 1.0;
// Segments are passed over in runs of this many where a whole run's box is clear.
constexpr int32 UntangleRun = 16;

struct FCrossSection
{
    FVector Position;
    FVector Direction;
    float V = 0.0f;
};

// The vector laid flat and made unit length; zero when its horizontal part is too short.
FVector FlatUnit(const FVector& Vector)
{
    const FVector Flat(Vector.X, Vector.Y, 0.0);
    const double Length = Flat.Size2D();
    return Length < FlatEpsilon ? FVector::ZeroVector : Flat / Length;
}

FVector TurnAboutVertical(const FVector& Direction, const double Degrees)
{
    const double Radians = FMath::DegreesToRadians(Degrees);
    const double Cos = std::cos(Radians);
    const double Sin = std::sin(Radians);
    return FVector(Direction.X * Cos - Direction.Y * Sin, Direction.X * Sin + Direction.Y * Cos, 0.0);
}

double Cross2D(const FVector& A, const FVector& B)
{
    return A.X * B.Y - A.Y * B.X;
}

// A box in the ground plane.
struct FFlatBox
{
    double MinX = std::numeric_limits<double>::infinity();
    double MinY = std::numeric_limits<double>::infinity();
    double MaxX = -std::numeric_limits<double>::infinity();
    double MaxY = -std::numeric_limits<double>::infinity();

    void Add(const FVector& Point)
    {
        MinX = FMath::Min(MinX, Point.X);
        MinY = FMath::Min(MinY, Point.Y);
        MaxX = FMath::Max(MaxX, Point.X);
        MaxY = FMath::Max(MaxY, Point.Y);
    }

    // Whether the other box lies more than the untangling margin away.
    bool IsClearOf(const FFlatBox& Other) const
    {
        return Other.MaxX < MinX - UntangleBoxMargin || Other.MinX > MaxX + UntangleBoxMargin ||
               Other.MaxY < MinY - UntangleBoxMargin || Other.MinY > MaxY + UntangleBoxMargin;
    }
};

// The box of edge segment Segment, from point Segment - 1 to point Segment.
FFlatBox SegmentBox(const TArray<FVector>& Points, const int32 Segment)
{
    FFlatBox Box;
    Box.Add(Points[Segment - 1]);
    Box.Add(Points[Segment]);
    return Box;
}

// Boxes round runs of UntangleRun segments (run R holds segments R * UntangleRun to R * UntangleRun +
// UntangleRun - 1; there is no segment 0), made again for runs First to Last.
void BoxRuns(const TArray<FVector>& Points, const int32 First, const int32 Last, TArray<FFlatBox>& Runs)
{
    const int32 NumPoints = static_cast<int32>(Points.size());
    for (int32 Run = First; Run <= Last; ++Run)
    {
        FFlatBox Box;
        for (int32 Point = FMath::Max(0, Run * UntangleRun - 1);
             Point <= FMath::Min(NumPoints - 1, Run * UntangleRun + UntangleRun - 1); ++Point)
        {
            Box.Add(Points[Point]);
        }
        Runs[static_cast<size_t>(Run)] = Box;
    }
}

void AddCrossSections(const TArray<FVector>& Points, const TArray<float>& Distances, const float HalfWidth,
                      const int32 Index, TArray<FCrossSection>& OutSections)
{
    const int32 Last = static_cast<int32>(Points.size()) - 1;
    const int32 InEnd = FMath::Max(Index, 1);
    const FVector In = FlatUnit(Points[InEnd] - Points[InEnd - 1]);
    const FVector Out = Index < Last ? FlatUnit(Points[Index + 1] - Points[Index]) : In;
    const float V = Distances[Index] * 0.5f / HalfWidth;
    const double Turn = FMath::RadiansToDegrees(std::atan2(Cross2D(In, Out), In | Out));
    if (std::fabs(Turn) > CornerStepDegrees)
    {
        // A rounded corner: the direction swings from In to Out in steps of at most 5 degrees.
        const int32 Steps = static_cast<int32>(std::ceil(std::fabs(Turn) / CornerStepDegrees));
        for (int32 Step = 0; Step <= Steps; ++Step)
        {
            OutSections.push_back({Points[Index], TurnAboutVertical(In, Turn * Step / Steps), V});
        }
        return;
    }
    OutSections.push_back({Points[Index], FlatUnit(In + Out), V});
}
} // namespace BwRibbonPrivate

FBwRibbon BwBuildRibbon(const TArray<FVector>& Points, const TArray<float>& Distances, const float HalfWidth)
{
    using namespace BwRibbonPrivate;
    FBwRibbon Ribbon;
    if (Points.size() < 2 || Distances.size() != Points.size() || !(HalfWidth > 0.0f))
    {
        return Ribbon;
    }

    TArray<FCrossSection> Sections;
    for (int32 Index = 0; Index < static_cast<int32>(Points.size()); ++Index)
    {
        AddCrossSections(Points, Distances, HalfWidth, Index, Sections);
    }

    TArray<FVector> LeftEdge;
    TArray<FVector> RightEdge;
    LeftEdge.reserve(Sections.size());
    RightEdge.reserve(Sections.size());
    for (const FCrossSection& Section : Sections)
    {
        const FVector& D = Section.Direction;
        LeftEdge.push_back(Section.Position + FVector(D.Y, -D.X, 0.0) * HalfWidth);
        RightEdge.push_back(Section.Position + FVector(-D.Y, D.X, 0.0) * HalfWidth);
    }
    BwUntangleEdge(LeftEdge);
    BwUntangleEdge(RightEdge);

    const size_t NumVertices = Sections.size() * 3;
    Ribbon.Vertices.reserve(NumVertices);
    Ribbon.UVs.reserve(NumVertices);
    Ribbon.Directions.reserve(NumVertices);
    for (size_t Index = 0; Index < Sections.size(); ++Index)
    {
        const FCrossSection& Section = Sections[Index];
        Ribbon.Vertices.insert(Ribbon.Vertices.end(), {LeftEdge[Index], Section.Position, RightEdge[Index]});
        Ribbon.UVs.insert(Ribbon.UVs.end(),
                          {FVector2D(0.0, Section.V), FVector2D(0.5, Section.V), FVector2D(1.0, Section.V)});
        Ribbon.Directions.insert(Ribbon.Directions.end(), 3, Section.Direction);
    }

    Ribbon.Triangles.reserve((Sections.size() - 1) * 12);
    for (int32 Index = 0; Index + 1 < static_cast<int32>(Sections.size()); ++Index)
    {
        const int32 B = Index * 3;
        Ribbon.Triangles.insert(Ribbon.Triangles.end(),
                                {B, B + 1, B + 3, B + 3, B + 1, B + 4, B + 1, B + 2, B + 4, B + 4, B + 2, B + 5});
    }
    return Ribbon;
}

void BwUntangleEdge(TArray<FVector>& Points)
{
    using namespace BwRibbonPrivate;
    const int32 NumPoints = static_cast<int32>(Points.size());
    if (NumPoints < 3)
    {
        return;
    }
    // A long edge is mostly segments far from any one of its segments: box tests, a run of them at a time, pass
    // those over at a glance, and only segments near enough are tested for a crossing.
    const int32 LastRun = (NumPoints - 1) / UntangleRun;
    TArray<FFlatBox> Runs(static_cast<size_t>(LastRun) + 1);
    BoxRuns(Points, 0, LastRun, Runs);
    for (int32 K = 2; K < NumPoints; ++K)
    {
        const FVector A0 = Points[K - 1];
        const FVector DirA = Points[K] - A0;
        const FFlatBox BoxA = SegmentBox(Points, K);
        const int32 Lowest = FMath::Max(1, K - UntangleLookBack);
        for (int32 J = K - 2; J >= Lowest; --J)
        {
            // J the last segment of a run that lies wholly in the look-back.
            if ((J + 1) % UntangleRun == 0 && J + 1 - UntangleRun >= Lowest &&
                BoxA.IsClearOf(Runs[static_cast<size_t>(J / UntangleRun)]))
            {
                J -= UntangleRun - 1;
                continue;
            }
            if (BoxA.IsClearOf(SegmentBox(Points, J)))
            {
                continue;
            }
            const FVector B0 = Points[J - 1];
            const FVector DirB = Points[J] - B0;
            const double Denominator = Cross2D(DirA, DirB);
            if (std::fabs(Denominator) < ParallelEpsilon)
            {
                continue;
            }
            const FVector Between = B0 - A0;
            const double AlongA = Cross2D(Between, DirB) / Denominator;
            const double AlongB = Cross2D(Between, DirA) / Denominator;
            if (!(AlongA > 0.0 && AlongA < 1.0 && AlongB > 0.0 && AlongB < 1.0))
            {
                continue;
            }
            const FVector Crossing = B0 + DirB * AlongB;
            for (int32 Moved = J; Moved <= K - 1; ++Moved)
            {
                Points[Moved] = Crossing;
            }
            // The moved points end segments J to K.
            BoxRuns(Points, J / UntangleRun, K / UntangleRun, Runs);
            break;
        }
    }
}
