/*
 * Builds small meshes in code and checks what the model analysis makes of them: which way is up,
 * how a model is stood along that direction, and how high a hat sits as a share of the model's
 * height. The usual course is to make a box, tilt it, ask for its up direction, stand it up and
 * measure its bounds again. The ball, the ring and the spires are shapes for which the plain
 * answer, the flat base or the highest point, isn't there or would be wrong.
 */
#include "Theme/Models/BwModelAnalysis.h"

#include "Models/BwGlbReader.h"

#include <gtest/gtest.h>

#include <cmath>

namespace BwModelAnalysisTestPrivate
{
// Adds a box's twelve triangles.
void AddBox(FBwReadPrimitive& Primitive, const FVector& Min, const FVector& Max)
{
    // Indices count from the start of the primitive, so a second box added to the same primitive
    // has to begin after the vertices already there.
    const uint32 First = static_cast<uint32>(Primitive.NumVertices());
    // The bits of Corner choose the side: bit 0 for X, bit 1 for Y, bit 2 for Z. Corner 5 is thus
    // Max.X, Min.Y, Max.Z.
    for (int32 Corner = 0; Corner < 8; ++Corner)
    {
        Primitive.Positions.push_back(static_cast<float>((Corner & 1) ? Max.X : Min.X));
        Primitive.Positions.push_back(static_cast<float>((Corner & 2) ? Max.Y : Min.Y));
        Primitive.Positions.push_back(static_cast<float>((Corner & 4) ? Max.Z : Min.Z));
    }
    // The corners of each face go round its edge, not in counting order. The split into two
    // triangles below shares the diagonal from the first to the third corner and relies on that.
    const uint32 Faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& Face : Faces)
    {
        Primitive.Indices.insert(Primitive.Indices.end(), {First + Face[0], First + Face[1], First + Face[2],
                                                           First + Face[0], First + Face[2], First + Face[3]});
    }
}

// One primitive holds the whole box, so a test can add further boxes to Primitives[0].
FBwReadModel Box(const FVector& Min, const FVector& Max)
{
    FBwReadModel Model;
    AddBox(Model.Primitives.emplace_back(), Min, Max);
    return Model;
}

// Turns every position about the X axis by the angle.
void TiltAboutX(FBwReadModel& Model, const double Degrees)
{
    const double Radians = Degrees * 3.14159265358979 / 180.0;
    for (FBwReadPrimitive& Primitive : Model.Primitives)
    {
        for (size_t Index = 0; Index + 2 < Primitive.Positions.size(); Index += 3)
        {
            // Both old values are read before either is written, since each new one depends on
            // both.
            const double Y = Primitive.Positions[Index + 1];
            const double Z = Primitive.Positions[Index + 2];
            Primitive.Positions[Index + 1] = static_cast<float>(Y * std::cos(Radians) - Z * std::sin(Radians));
            Primitive.Positions[Index + 2] = static_cast<float>(Y * std::sin(Radians) + Z * std::cos(Radians));
        }
    }
}

// The angle between Up and the Z axis in degrees, whatever the direction of the lean. Up must not
// be zero. The clamp keeps a quotient rounded just past 1 from making acos return NaN.
double LeanOf(const FVector& Up)
{
    return std::acos(std::clamp(Up.Z / Up.Size(), -1.0, 1.0)) * 180.0 / 3.14159265358979;
}

// A coarse ball of latitude and longitude bands: no flat base.
FBwReadModel Ball()
{
    FBwReadModel Model;
    FBwReadPrimitive& Primitive = Model.Primitives.emplace_back();
    constexpr int32 Bands = 12;
    // Both loops include the last band, which gives 13 by 13 vertices. The last column repeats the
    // first one's place to close the seam, and the vertices of each pole row fall together.
    for (int32 Lat = 0; Lat <= Bands; ++Lat)
    {
        const double Theta = 3.14159265358979 * Lat / Bands;
        for (int32 Lon = 0; Lon <= Bands; ++Lon)
        {
            const double Phi = 2.0 * 3.14159265358979 * Lon / Bands;
            Primitive.Positions.push_back(static_cast<float>(100.0 * std::sin(Theta) * std::cos(Phi)));
            Primitive.Positions.push_back(static_cast<float>(100.0 * std::sin(Theta) * std::sin(Phi)));
            Primitive.Positions.push_back(static_cast<float>(100.0 * std::cos(Theta)));
        }
    }
    for (int32 Lat = 0; Lat < Bands; ++Lat)
    {
        for (int32 Lon = 0; Lon < Bands; ++Lon)
        {
            // A row holds Bands + 1 vertices, so B lies right below A in the next row: at Lat 1
            // and Lon 2, A is 15 and B is 28.
            const uint32 A = static_cast<uint32>(Lat * (Bands + 1) + Lon);
            const uint32 B = A + Bands + 1;
            Primitive.Indices.insert(Primitive.Indices.end(), {A, B, A + 1, A + 1, B, B + 1});
        }
    }
    return Model;
}
} // namespace BwModelAnalysisTestPrivate

using namespace BwModelAnalysisTestPrivate;

TEST(BwModelAnalysis, AModelStandingStraightStaysAsMade)
{
    FBwReadModel Model = Box(FVector(-50, -50, 0), FVector(50, 50, 200));
    const FVector Up = BwFindModelUp(Model);
    EXPECT_TRUE(Up.Equals(FVector(0, 0, 1), 1e-9));
    FVector Min;
    FVector Max;
    ASSERT_TRUE(BwModelBounds(Model, Min, Max));
    BwStandModelUp(Model, Up);
    FVector StoodMin;
    FVector StoodMax;
    ASSERT_TRUE(BwModelBounds(Model, StoodMin, StoodMax));
    // With up already along Z, standing the model up must not shift it either, so both corners of
    // the box are compared and not only its size.
    EXPECT_TRUE(StoodMin.Equals(Min, 1e-4) && StoodMax.Equals(Max, 1e-4));
    EXPECT_FLOAT_EQ(BwModelHatHeight(Model), 1.0f) << "a flat top: the hat sits on it";
    // A model without vertices has no bounds, which the return value tells.
    EXPECT_FALSE(BwModelBounds(FBwReadModel(), Min, Max));
}

TEST(BwModelAnalysis, ATiltedBaseIsFoundAndStoodUpWithinTheSearch)
{
    struct FCase
    {
        double Tilt;
        double MinLean;
        double MaxLean;
    };
    // A lean of 10 or 14 degrees must be found to within half a degree. Half a degree of tilt is
    // too little to act on, and the answer must then be exactly upright, hence the range from 0 to
    // 0.
    for (const FCase& Case : {FCase{10.0, 9.5, 10.5}, FCase{0.5, 0.0, 0.0}, FCase{-14.0, 13.5, 14.5}})
    {
        FBwReadModel Model = Box(FVector(-100, -100, 0), FVector(100, 100, 60));
        TiltAboutX(Model, Case.Tilt);
        const FVector Up = BwFindModelUp(Model);
        const double Lean = LeanOf(Up);
        EXPECT_GE(Lean, Case.MinLean) << Case.Tilt;
        EXPECT_LE(Lean, Case.MaxLean) << Case.Tilt;
        BwStandModelUp(Model, Up);
        if (Case.MaxLean > 0.0)
        {
            // Stood up, the base lies flat: its four lowest corners share one height.
            FVector Min;
            FVector Max;
            ASSERT_TRUE(BwModelBounds(Model, Min, Max));
            // Tilted by 10 degrees the box is about 94 high (60 cos 10 + 200 sin 10). An error of
            // half a degree still leaves about 61.7, which the tolerance of 2 allows.
            EXPECT_NEAR(Max.Z - Min.Z, 60.0, 2.0) << Case.Tilt;
        }
    }
    FBwReadModel Steep = Box(FVector(-100, -100, 0), FVector(100, 100, 60));
    TiltAboutX(Steep, 40.0);
    // A tilt of 40 degrees is out of reach. With 25 degrees about each of two axes the answer can
    // lean by at most about 35.4.
    EXPECT_LE(LeanOf(BwFindModelUp(Steep)), 25.0 * std::sqrt(2.0) + 0.01) << "the search stops at 25 degrees an axis";
}

TEST(BwModelAnalysis, ABallKeepsItsUpAndARingItsWholeHeightForHats)
{
    EXPECT_TRUE(BwFindModelUp(Ball()).Equals(FVector(0, 0, 1), 1e-9));
    // A ring of four walls around an empty middle: nothing under the hat's disc.
    FBwReadModel Ring;
    FBwReadPrimitive& Walls = Ring.Primitives.emplace_back();
    // The four walls leave an opening of 160 by 160 in the middle. With nothing there to carry a
    // hat, the answer falls back to the full height.
    AddBox(Walls, FVector(-100, -100, 0), FVector(100, -80, 100));
    AddBox(Walls, FVector(-100, 80, 0), FVector(100, 100, 100));
    AddBox(Walls, FVector(-100, -100, 0), FVector(-80, 100, 100));
    AddBox(Walls, FVector(80, -100, 0), FVector(100, 100, 100));
    EXPECT_FLOAT_EQ(BwModelHatHeight(Ring), 1.0f);
}

TEST(BwModelAnalysis, AThinSpireDoesNotRaiseTheHatFromTheRoof)
{
    // The spire doubles the height to 200 but is only 6 wide, so the roof still counts as the top,
    // at 0.5. At 38 wide, as in the second model, the spire itself carries the hat.
    FBwReadModel Tower = Box(FVector(-100, -100, 0), FVector(100, 100, 100));
    AddBox(Tower.Primitives[0], FVector(-3, -3, 100), FVector(3, 3, 200));
    EXPECT_NEAR(BwModelHatHeight(Tower), 0.5f, 1e-3f) << "the roof at 100 of 200";
    FBwReadModel Broad = Box(FVector(-100, -100, 0), FVector(100, 100, 100));
    AddBox(Broad.Primitives[0], FVector(-19, -19, 100), FVector(19, 19, 200));
    EXPECT_NEAR(BwModelHatHeight(Broad), 1.0f, 1e-3f) << "a spire over most of the middle is the top";
}
