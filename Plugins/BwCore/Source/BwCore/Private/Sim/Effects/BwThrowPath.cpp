#include "Sim/Effects/BwThrowPath.h"

#include "Math/MathUtility.h"

#include <cmath>

namespace BwThrowPathPrivate
{
// The loop is flown as 24 straight legs between the points at every 15 degrees.
constexpr int32 LoopLegs = 24;
constexpr double LegRadians = 0.2617994;
constexpr double ShortLegSquared = 0.0001;

FVector GetLoopPoint(const FBwThrowPath& Path, const int32 PointIndex)
{
    const double Angle = static_cast<double>(PointIndex) * LegRadians;
    return Path.Origin + Path.Direction * ((1.0 - std::cos(Angle)) * Path.Length * 0.5) +
           Path.Side * (std::sin(Angle) * Path.Width * 0.5);
}
} // namespace BwThrowPathPrivate

float FBwThrowPath::FindPassFraction(const FVector& Point, const float Radius) const
{
    using namespace BwThrowPathPrivate;
    if (Radius < 0.0f)
    {
        return -1.0f;
    }
    const double RadiusSquared = static_cast<double>(Radius) * Radius;
    FVector Start = GetLoopPoint(*this, 0);
    for (int32 Leg = 0; Leg < LoopLegs; ++Leg)
    {
        const FVector End = GetLoopPoint(*this, Leg + 1);
        const double LegX = End.X - Start.X;
        const double LegY = End.Y - Start.Y;
        const double LegSquared = LegX * LegX + LegY * LegY;
        double Along = 0.0;
        if (LegSquared > ShortLegSquared)
        {
            Along = FMath::Clamp(((Point.X - Start.X) * LegX + (Point.Y - Start.Y) * LegY) / LegSquared, 0.0, 1.0);
        }
        const double OffX = Point.X - (Start.X + LegX * Along);
        const double OffY = Point.Y - (Start.Y + LegY * Along);
        if (OffX * OffX + OffY * OffY <= RadiusSquared)
        {
            return static_cast<float>((static_cast<double>(Leg) + Along) / LoopLegs);
        }
        Start = End;
    }
    return -1.0f;
}
