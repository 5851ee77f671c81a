#include "WorldActors/BwRibbon.h"

#include "Math/MathUtility.h"

#include <gtest/gtest.h>

#include <cmath>

namespace BwRibbonTestPrivate
{
// A polyline from the origin: a first leg along +X, then a second leg turned by the angle (degrees, to the
// left), each of the length; distances are the running lengths.
struct FBentLine
{
    TArray<FVector> Points;
    TArray<float> Distances;
};

FBentLine MakeBentLine(const double TurnDegrees, const double LegLength = 100.0)
{
    const double Radians = FMath::DegreesToRadians(TurnDegrees);
    const FVector Corner(LegLength, 0.0, 0.0);
    const FVector End = Corner + FVector(std::cos(Radians), std::sin(Radians), 0.0) * LegLength;
    return {{FVector::ZeroVector, Corner, End},
            {0.0f, static_cast<float>(LegLength), static_cast<float>(2.0 * LegLength)}};
}

// The direction of cross-section N, read from its middle vertex.
FVector SectionDirection(const FBwRibbon& Ribbon, const size_t Section)
{
    return Ribbon.Directions[Section * 3 + 1];
}
} // namespace BwRibbonTestPrivate

TEST(BwRibbonTest, AStraightLineGivesThreeVerticesASampleAndFourTrianglesAGap)
{
    const TArray<FVector> Points = {{0, 0, 0}, {25, 0, 0}, {50, 0, 0}, {75, 0, 0}, {100, 0, 0}};
    const FBwRibbon Ribbon = BwBuildRibbon(Points, {0.0f, 25.0f, 50.0f, 75.0f, 100.0f}, 110.0f);

    ASSERT_EQ(Ribbon.Vertices.size(), 15u);
    ASSERT_EQ(Ribbon.UVs.size(), 15u);
    ASSERT_EQ(Ribbon.Directions.size(), 15u);
    EXPECT_EQ(Ribbon.Triangles.size(), 16u * 3u);
    // Left of +X is -Y in the engine's left-handed ground plane: (D.Y, -D.X) × half width.
    EXPECT_TRUE(Ribbon.Vertices[3].Equals(FVector(25.0, -110.0, 0.0)));
    EXPECT_TRUE(Ribbon.Vertices[4].Equals(FVector(25.0, 0.0, 0.0)));
    EXPECT_TRUE(Ribbon.Vertices[5].Equals(FVector(25.0, 110.0, 0.0)));
    // V runs in half widths: 25 × 0.5 / 110.
    EXPECT_NEAR(Ribbon.UVs[3].Y, 25.0 * 0.5 / 110.0, 1e-6);
    EXPECT_DOUBLE_EQ(Ribbon.UVs[3].X, 0.0);
    EXPECT_DOUBLE_EQ(Ribbon.UVs[4].X, 0.5);
    EXPECT_DOUBLE_EQ(Ribbon.UVs[5].X, 1.0);
    EXPECT_TRUE(Ribbon.Directions[0].Equals(FVector(1.0, 0.0, 0.0)));
    const TArray<int32> FirstQuad = {0, 1, 3, 3, 1, 4, 1, 2, 4, 4, 2, 5};
    EXPECT_EQ(TArray<int32>(Ribbon.Triangles.begin(), Ribbon.Triangles.begin() + 12), FirstQuad);
    EXPECT_EQ(Ribbon.Triangles.back(), 14);
}

TEST(BwRibbonTest, ATurnAboveFiveDegreesRoundsTheCornerInFiveDegreeSteps)
{
    using namespace BwRibbonTestPrivate;
    struct FCase
    {
        double Turn;
        size_t Sections;
    };
    // Two ends, plus the corner: 90 degrees gives 18 steps (19 sections), 5 degrees one bisecting section,
    // 7 degrees two steps of 3.5.
    for (const FCase Case : {FCase{90.0, 21}, FCase{-90.0, 21}, FCase{5.0, 3}, FCase{7.0, 5}, FCase{0.0, 3}})
    {
        const FBentLine Line = MakeBentLine(Case.Turn);
        const FBwRibbon Ribbon = BwBuildRibbon(Line.Points, Line.Distances, 20.0f);
        ASSERT_EQ(Ribbon.Vertices.size(), Case.Sections * 3) << Case.Turn;
        EXPECT_EQ(Ribbon.Triangles.size(), (Case.Sections - 1) * 12) << Case.Turn;
        const double Last = FMath::DegreesToRadians(Case.Turn);
        EXPECT_TRUE(SectionDirection(Ribbon, Case.Sections - 1).Equals(FVector(std::cos(Last), std::sin(Last), 0.0)))
            << Case.Turn;
    }

    const FBwRibbon Right = BwBuildRibbon(MakeBentLine(90.0).Points, MakeBentLine(90.0).Distances, 20.0f);
    // The corner's sections all stand at the corner, turning from +X to +Y 5 degrees at a time, and share its V.
    for (size_t Step = 0; Step <= 18; ++Step)
    {
        const double Radians = FMath::DegreesToRadians(5.0 * Step);
        EXPECT_TRUE(SectionDirection(Right, 1 + Step).Equals(FVector(std::cos(Radians), std::sin(Radians), 0.0), 1e-9))
            << Step;
        EXPECT_TRUE(Right.Vertices[(1 + Step) * 3 + 1].Equals(FVector(100.0, 0.0, 0.0)));
        EXPECT_NEAR(Right.UVs[(1 + Step) * 3].Y, 100.0 * 0.5 / 20.0, 1e-6);
    }

    const FBwRibbon Five = BwBuildRibbon(MakeBentLine(5.0).Points, MakeBentLine(5.0).Distances, 20.0f);
    const double Half = FMath::DegreesToRadians(2.5);
    EXPECT_TRUE(SectionDirection(Five, 1).Equals(FVector(std::cos(Half), std::sin(Half), 0.0), 1e-9));
}

TEST(BwRibbonTest, TooLittleInputGivesAnEmptyRibbon)
{
    const TArray<FVector> Two = {{0, 0, 0}, {100, 0, 0}};
    for (const FBwRibbon& Ribbon :
         {BwBuildRibbon({{0, 0, 0}}, {0.0f}, 10.0f), BwBuildRibbon(Two, {0.0f}, 10.0f),
          BwBuildRibbon(Two, {0.0f, 100.0f}, 0.0f), BwBuildRibbon(Two, {0.0f, 100.0f}, -5.0f)})
    {
        EXPECT_TRUE(Ribbon.Vertices.empty());
        EXPECT_TRUE(Ribbon.Triangles.empty());
    }
    EXPECT_EQ(BwBuildRibbon(Two, {0.0f, 100.0f}, 10.0f).Vertices.size(), 6u);
}

TEST(BwRibbonTest, TheInnerEdgeOfATightBendLosesItsLoop)
{
    using namespace BwRibbonTestPrivate;
    // A right-angle turn to +Y with legs of 100 and a half width of 40: the inner edge's corner arc would run
    // back across the first leg's edge; untangled, all of it sits on the crossing at (60, 40).
    const FBentLine Line = MakeBentLine(90.0);
    const FBwRibbon Ribbon = BwBuildRibbon(Line.Points, Line.Distances, 40.0f);
    ASSERT_EQ(Ribbon.Vertices.size(), 21u * 3u);
    EXPECT_TRUE(Ribbon.Vertices[2].Equals(FVector(0.0, 40.0, 0.0)));
    for (size_t Section = 1; Section <= 19; ++Section)
    {
        EXPECT_TRUE(Ribbon.Vertices[Section * 3 + 2].Equals(FVector(60.0, 40.0, 0.0), 1e-6)) << Section;
    }
    EXPECT_TRUE(Ribbon.Vertices[20 * 3 + 2].Equals(FVector(60.0, 100.0, 0.0), 1e-6));
    // The outer edge keeps its rounded corner.
    EXPECT_TRUE(Ribbon.Vertices[1 * 3].Equals(FVector(100.0, -40.0, 0.0), 1e-6));
    EXPECT_TRUE(Ribbon.Vertices[19 * 3].Equals(FVector(140.0, 0.0, 0.0), 1e-6));
}

TEST(BwRibbonTest, UntanglingMovesTheLoopOntoTheCrossingWithItsHeight)
{
    // Segment 3-4 crosses segment 0-1 at (50, 0); points 1 to 3 move there, its height taken along segment 0-1.
    TArray<FVector> Edge = {{0, 0, 0}, {100, 0, 10}, {100, 50, 0}, {50, 50, 0}, {50, -50, 0}};
    BwUntangleEdge(Edge);
    EXPECT_TRUE(Edge[0].Equals(FVector(0, 0, 0)));
    for (size_t Index = 1; Index <= 3; ++Index)
    {
        EXPECT_TRUE(Edge[Index].Equals(FVector(50.0, 0.0, 5.0), 1e-9)) << Index;
    }
    EXPECT_TRUE(Edge[4].Equals(FVector(50, -50, 0)));

    // Segments that only touch at an end, or run parallel, are left alone.
    TArray<FVector> Square = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}, {0, 0, 0}};
    const TArray<FVector> Before = Square;
    BwUntangleEdge(Square);
    EXPECT_EQ(Square, Before);
}

TEST(BwRibbonTest, ALoopClosingAcrossASegmentFarBackAlongTheEdgeIsUntangled)
{
    // Fifty points along +X 10 apart, then up, back and down across segment 3 (from x = 20 to 30) at x = 25:
    // the crossing lies dozens of segments back, past whole runs of segments far from the last one.
    TArray<FVector> Edge;
    for (int32 Index = 0; Index < 50; ++Index)
    {
        Edge.emplace_back(Index * 10.0, 0.0, 0.0);
    }
    Edge.insert(Edge.end(), {{490.0, 100.0, 0.0}, {25.0, 100.0, 0.0}, {25.0, -100.0, 0.0}});
    BwUntangleEdge(Edge);
    ASSERT_EQ(Edge.size(), 53u);
    EXPECT_TRUE(Edge[2].Equals(FVector(20.0, 0.0, 0.0)));
    for (size_t Index = 3; Index <= 51; ++Index)
    {
        EXPECT_TRUE(Edge[Index].Equals(FVector(25.0, 0.0, 0.0), 1e-9)) << Index;
    }
    EXPECT_TRUE(Edge[52].Equals(FVector(25.0, -100.0, 0.0)));
}
