/*
 * Measures a model from its raw positions and indices, and turns it upright. The box from
 * BwModelBounds is the first step of both BwFindModelUp and BwModelHatHeight: it sets their scale
 * and turns away models too small or unbounded to measure. BwFindModelUp then scores tilted
 * directions by the base area seen along each, and BwStandModelUp applies a direction to the model
 * in place. BwModelHatHeight takes +Z as up, so a leaning model has to be turned before its hat
 * height is measured.
 */
#include "Theme/Models/BwModelAnalysis.h"

#include "Models/BwGlbReader.h"
#include "Theme/BwModelBaseArea.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace BwModelAnalysisPrivate
{
constexpr double DegreesToRadians = 3.14159265358979323846 / 180.0;

// Makes one mesh per primitive, so indices keep counting from that primitive's own first vertex.
// The Index + 2 tests drop an incomplete last group: 7 indices give two triangles.
TArray<FBwModelMesh> ToMeshes(const FBwReadModel& Model)
{
    TArray<FBwModelMesh> Meshes;
    for (const FBwReadPrimitive& Primitive : Model.Primitives)
    {
        FBwModelMesh& Mesh = Meshes.emplace_back();
        for (size_t Index = 0; Index + 2 < Primitive.Positions.size(); Index += 3)
        {
            Mesh.Positions.push_back(
                {Primitive.Positions[Index], Primitive.Positions[Index + 1], Primitive.Positions[Index + 2]});
        }
        for (size_t Index = 0; Index + 2 < Primitive.Indices.size(); Index += 3)
        {
            Mesh.Triangles.push_back({static_cast<int32>(Primitive.Indices[Index]),
                                      static_cast<int32>(Primitive.Indices[Index + 1]),
                                      static_cast<int32>(Primitive.Indices[Index + 2])});
        }
    }
    return Meshes;
}

float BaseArea(const TArray<FBwModelMesh>& Meshes, const FVector& Direction, const float Tolerance)
{
    const std::array<float, 3> Along = {static_cast<float>(Direction.X), static_cast<float>(Direction.Y),
                                        static_cast<float>(Direction.Z)};
    // The shared measure gives twice the area.
    return 0.5f * BwModelBaseArea(Meshes, Along, Tolerance);
}

// A and B are leans in degrees towards X and Y, not rotations made one after the other, so their
// order doesn't matter. (0, 0) gives exactly +Z; (25, 25) gives (0.466, 0.466, 1) before
// normalising, about 33 degrees from vertical.
FVector TiltDirection(const double A, const double B)
{
    const FVector Direction(std::tan(A * DegreesToRadians), std::tan(B * DegreesToRadians), 1.0);
    return Direction / Direction.Size();
}

bool IsFinite(const double Value)
{
    return std::isfinite(Value);
}
} // namespace BwModelAnalysisPrivate

bool BwModelBounds(const FBwReadModel& Model, FVector& OutMin, FVector& OutMax)
{
    // The box starts inside out, so the first vertex replaces both ends on every axis.
    float Min[3] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::max()};
    float Max[3] = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest(),
                    std::numeric_limits<float>::lowest()};
    bool bAny = false;
    for (const FBwReadPrimitive& Primitive : Model.Primitives)
    {
        for (size_t Index = 0; Index + 2 < Primitive.Positions.size(); Index += 3)
        {
            for (int32 Axis = 0; Axis < 3; ++Axis)
            {
                // The running value must stay the first argument: std::min and std::max return the
                // first when the second is NaN, so a NaN coordinate leaves the box as it was.
                Min[Axis] = std::min(Min[Axis], Primitive.Positions[Index + Axis]);
                Max[Axis] = std::max(Max[Axis], Primitive.Positions[Index + Axis]);
            }
            bAny = true;
        }
    }
    if (!bAny)
    {
        return false;
    }
    OutMin = FVector(Min[0], Min[1], Min[2]);
    OutMax = FVector(Max[0], Max[1], Max[2]);
    return true;
}

float BwReadModelBaseArea(const FBwReadModel& Model, const FVector& Direction, const float Tolerance)
{
    return BwModelAnalysisPrivate::BaseArea(BwModelAnalysisPrivate::ToMeshes(Model), Direction, Tolerance);
}

FVector BwFindModelUp(const FBwReadModel& Model)
{
    using namespace BwModelAnalysisPrivate;
    const FVector Straight(0.0, 0.0, 1.0);
    FVector Min;
    FVector Max;
    if (!BwModelBounds(Model, Min, Max))
    {
        return Straight;
    }
    const FVector Extent = Max - Min;
    const float Size = static_cast<float>(std::max({Extent.X, Extent.Y, Extent.Z}));
    const float Footprint = static_cast<float>(Extent.X) * static_cast<float>(Extent.Y);
    // The negated comparison refuses NaN as well as a zero size. The footprint is tested
    // separately because the product of two finite sides can overflow a float.
    if (!(Size > 1e-6f) || !IsFinite(Size) || !IsFinite(Footprint))
    {
        return Straight;
    }
    // Converted once here, since the search below measures the same meshes several hundred times.
    const TArray<FBwModelMesh> Meshes = ToMeshes(Model);
    // Triangles within 2% of the largest side count as base, 0.04 for a model 2 units across.
    // Base0 and Final both use this tolerance, which is what makes them comparable at the end.
    const float Tolerance = 0.02f * Size;
    const float Base0 = BaseArea(Meshes, Straight, Tolerance);
    double BestA = 0.0;
    double BestB = 0.0;
    struct FStage
    {
        double Step;
        int32 Reach;
    };
    // Each stage searches a square grid around the best tilt of the one before: 21 x 21 tilts over
    // 25 degrees either way, then 11 x 11 over 2.5, then 11 x 11 over 0.5. A stage's reach equals
    // the step before it, so the gaps between coarser tilts are covered.
    for (const FStage& Stage : {FStage{2.5, 10}, FStage{0.5, 5}, FStage{0.1, 5}})
    {
        // A base seen one step off its true tilt rises by up to sin(step) across the model, so the
        // coarse stage needs a thicker slice to notice it: 0.044 of the size at 2.5 degrees. At
        // 0.5 and 0.1 degrees the sine is below 0.02 and the plain tolerance applies.
        const float StageTolerance =
            std::max(static_cast<float>(std::sin(Stage.Step * DegreesToRadians)) * Size, Tolerance);
        float StageScore = -1.0f;
        double StageA = BestA;
        double StageB = BestB;
        for (int32 I = -Stage.Reach; I <= Stage.Reach; ++I)
        {
            const double A = BestA + I * Stage.Step;
            // Finer stages are centred on the last best tilt and could otherwise step past the
            // limit, for example to 25.5 from a best of 25.
            if (std::fabs(A) > 25.0)
            {
                continue;
            }
            for (int32 J = -Stage.Reach; J <= Stage.Reach; ++J)
            {
                const double B = BestB + J * Stage.Step;
                if (std::fabs(B) > 25.0)
                {
                    continue;
                }
                const float Score = BaseArea(Meshes, TiltDirection(A, B), StageTolerance);
                // Equal scores go to the smaller tilt, so a model without a better base drifts
                // back towards straight.
                if (Score > StageScore || (Score == StageScore && A * A + B * B < StageA * StageA + StageB * StageB))
                {
                    StageScore = Score;
                    StageA = A;
                    StageB = B;
                }
            }
        }
        BestA = StageA;
        BestB = StageB;
    }
    const FVector Found = TiltDirection(BestA, BestB);
    const float Final = BaseArea(Meshes, Found, Tolerance);
    // The tilt must at least double the upright base, cover a tenth of the footprint and be at
    // least a degree. With a footprint of 4, an upright base of 0.3 asks for 0.6; an upright base
    // of 0 would be beaten by any sliver, so there the footprint asks for 0.4.
    if (Final >= 2.0f * Base0 && Final >= 0.1f * Footprint && BestA * BestA + BestB * BestB >= 1.0)
    {
        return Found;
    }
    return Straight;
}

void BwStandModelUp(FBwReadModel& Model, const FVector& Up)
{
    const double Length = Up.Size();
    if (!(Length > 1e-6))
    {
        return;
    }
    const FVector U = Up / Length;
    const double Horizontal = std::sqrt(U.X * U.X + U.Y * U.Y);
    // With no horizontal part, U x Z has no direction and the axis below would divide by zero.
    // This holds for straight down as for straight up.
    if (!(Horizontal > 1e-7))
    {
        return;
    }
    // The axis lies in the horizontal plane, perpendicular to U: U x Z, normalised.
    const FVector Axis(U.Y / Horizontal, -U.X / Horizontal, 0.0);
    const double Cos = U.Z;
    const double Sin = Horizontal;
    // Rodrigues' rotation about the origin, by the angle whose cosine is U.Z. For U = (0.6, 0,
    // 0.8) the axis is (0, -1, 0), and U itself goes to (0.48 - 0.48, 0, 0.64 + 0.36) = (0, 0, 1).
    // The box changes with it, so bounds taken earlier no longer hold.
    const auto Rotate = [&](float* const V)
    {
        const FVector P(V[0], V[1], V[2]);
        const FVector Cross(Axis.Y * P.Z - Axis.Z * P.Y, Axis.Z * P.X - Axis.X * P.Z, Axis.X * P.Y - Axis.Y * P.X);
        const double Dot = Axis.X * P.X + Axis.Y * P.Y + Axis.Z * P.Z;
        const FVector R = P * Cos + Cross * Sin + Axis * (Dot * (1.0 - Cos));
        V[0] = static_cast<float>(R.X);
        V[1] = static_cast<float>(R.Y);
        V[2] = static_cast<float>(R.Z);
    };
    for (FBwReadPrimitive& Primitive : Model.Primitives)
    {
        for (size_t Index = 0; Index + 2 < Primitive.Positions.size(); Index += 3)
        {
            Rotate(&Primitive.Positions[Index]);
        }
        for (size_t Index = 0; Index + 2 < Primitive.Normals.size(); Index += 3)
        {
            Rotate(&Primitive.Normals[Index]);
        }
    }
}

float BwModelHatHeight(const FBwReadModel& Model)
{
    FVector Min;
    FVector Max;
    if (!BwModelBounds(Model, Min, Max))
    {
        return 1.0f;
    }
    const float Bottom = static_cast<float>(Min.Z);
    const float Top = static_cast<float>(Max.Z);
    const float Height = Top - Bottom;
    const float Width = static_cast<float>(std::max(Max.X - Min.X, Max.Y - Min.Y));
    if (!(Height > 1e-6f) || !(Width > 1e-6f) || !std::isfinite(Width) || !std::isfinite(Height))
    {
        return 1.0f;
    }
    const float CentreX = static_cast<float>((Min.X + Max.X) * 0.5);
    const float CentreY = static_cast<float>((Min.Y + Max.Y) * 0.5);
    const float Half = 0.1f * Width;
    struct FSample
    {
        float X;
        float Y;
        float Height;
    };
    // Cell centres of a 13 x 13 grid over the middle fifth of the width, kept where they fall in
    // the disc: 137 points. Each starts at the bottom, which is also what a point with no triangle
    // over it keeps.
    TArray<FSample> Samples;
    for (int32 I = 0; I < 13; ++I)
    {
        for (int32 J = 0; J < 13; ++J)
        {
            const float DX = (I + 0.5f) * (0.2f * Width / 13.0f) - Half;
            const float DY = (J + 0.5f) * (0.2f * Width / 13.0f) - Half;
            if (DX * DX + DY * DY <= Half * Half)
            {
                Samples.push_back({CentreX + DX, CentreY + DY, Bottom});
            }
        }
    }
    for (const FBwReadPrimitive& Primitive : Model.Primitives)
    {
        const size_t Vertices = Primitive.Positions.size() / 3;
        for (size_t Index = 0; Index + 2 < Primitive.Indices.size(); Index += 3)
        {
            const uint32 Corners[3] = {Primitive.Indices[Index], Primitive.Indices[Index + 1],
                                       Primitive.Indices[Index + 2]};
            if (Corners[0] >= Vertices || Corners[1] >= Vertices || Corners[2] >= Vertices)
            {
                continue;
            }
            const float* const A = &Primitive.Positions[Corners[0] * 3];
            const float* const B = &Primitive.Positions[Corners[1] * 3];
            const float* const C = &Primitive.Positions[Corners[2] * 3];
            const float MinX = std::min({A[0], B[0], C[0]});
            const float MaxX = std::max({A[0], B[0], C[0]});
            const float MinY = std::min({A[1], B[1], C[1]});
            const float MaxY = std::max({A[1], B[1], C[1]});
            if (MaxX < CentreX - Half || MinX > CentreX + Half || MaxY < CentreY - Half || MinY > CentreY + Half)
            {
                continue;
            }
            // Twice the signed area in top view. Its sign cancels in the weights, so either
            // winding works; an upright wall has none and would divide by zero.
            const float Area = (B[0] - A[0]) * (C[1] - A[1]) - (C[0] - A[0]) * (B[1] - A[1]);
            if (!(std::fabs(Area) > 1e-12f))
            {
                continue;
            }
            for (FSample& Sample : Samples)
            {
                const float W0 = ((B[0] - Sample.X) * (C[1] - Sample.Y) - (C[0] - Sample.X) * (B[1] - Sample.Y)) / Area;
                const float W1 = ((C[0] - Sample.X) * (A[1] - Sample.Y) - (A[0] - Sample.X) * (C[1] - Sample.Y)) / Area;
                const float W2 = 1.0f - W0 - W1;
                if (W0 >= 0.0f && W1 >= 0.0f && W2 >= 0.0f)
                {
                    // The weights give the triangle's height at the point, capped because rounding
                    // can lift it past the top. The highest surface wins, as a hat rests on what
                    // is seen from above.
                    const float Z = std::min(W0 * A[2] + W1 * B[2] + W2 * C[2], Top);
                    Sample.Height = std::max(Sample.Height, Z);
                }
            }
        }
    }
    if (Samples.empty())
    {
        return 1.0f;
    }
    TArray<float> Heights;
    for (const FSample& Sample : Samples)
    {
        Heights.push_back(Sample.Height);
    }
    std::sort(Heights.begin(), Heights.end());
    const size_t Count = Heights.size();
    // Takes the height 35% up the sorted list: the 48th lowest of 137, so 90 points are at least
    // that high. A spire over 30 points changes only the far end of the list and not the result.
    const size_t K = static_cast<size_t>(std::ceil(0.35f * static_cast<float>(Count)));
    const float At = Heights[std::min(std::max<size_t>(K, 1), Count) - 1];
    const float Ratio = (At - Bottom) / Height;
    // A low share means the middle is mostly open or sunken, as in a ring, so the hat goes to the
    // full height instead of down into it.
    if (!std::isfinite(Ratio) || Ratio < 0.15f)
    {
        return 1.0f;
    }
    return std::min(Ratio, 1.0f);
}
