/*
 * Builds the loop of a throw and answers where along it a point is touched or nearest. Both
 * queries walk the same 24 legs between points from PointAt and measure each with PlaceOnLeg, in
 * the ground plane only. ShareOf then turns leg and place into a share of the way round.
 */
#include "Sim/Effects/BwThrowPath.h"

#include "Math/MathUtility.h"

#include <cmath>

namespace BwThrowPathPrivate
{
// The loop is flown as 24 straight legs between the points at every 15 degrees.
constexpr int32 LoopLegs = 24;
constexpr double LegRadians = 0.2617994;
// Legs up to 0.01 long are treated as a point, which keeps PlaceOnLeg from dividing by zero.
constexpr double ShortLegSquared = 0.0001;
// A target nearer than this stands at the thrower; a range below this counts as this.
constexpr double MinThrowDistance = 0.0001;
constexpr float MinThrowRange = 0.0001f;

// Where the point falls on one leg: its share along the leg and its squared distance from there, both in the
// ground plane.
struct FLegPlace
{
    double Along = 0.0;
    double DistanceSquared = 0.0;
};

FLegPlace PlaceOnLeg(const FVector& Start, const FVector& End, const FVector& Point)
{
    const double LegX = End.X - Start.X;
    const double LegY = End.Y - Start.Y;
    const double LegSquared = LegX * LegX + LegY * LegY;
    double Along = 0.0;
    if (LegSquared > ShortLegSquared)
    {
        // The clamp keeps the place on the leg. For a leg from (0, 0) to (10, 0), the point (4, 3)
        // gives 0.4 and a squared distance of 9; (13, 4) gives 1 and 25.
        Along = FMath::Clamp(((Point.X - Start.X) * LegX + (Point.Y - Start.Y) * LegY) / LegSquared, 0.0, 1.0);
    }
    const double OffX = Point.X - (Start.X + LegX * Along);
    const double OffY = Point.Y - (Start.Y + LegY * Along);
    return {Along, OffX * OffX + OffY * OffY};
}

float ShareOf(const int32 Leg, const double Along)
{
    // Half way along leg 6 is 6.5 / 24, about 0.27. Legs are equal in angle, not in length, so
    // this is no share of the distance flown.
    return static_cast<float>((static_cast<double>(Leg) + Along) / LoopLegs);
}
} // namespace BwThrowPathPrivate

FBwThrowPath FBwThrowPath::ForThrow(const FVector& From, const FVector& Target, const float Range,
                                    const float ThrowWidth)
{
    using namespace BwThrowPathPrivate;
    const double Distance = FVector::Dist2D(From, Target);
    FBwThrowPath Path;
    Path.Origin = From;
    Path.Direction = Distance > MinThrowDistance ? FVector(Target.X - From.X, Target.Y - From.Y, 0.0) / Distance
                                                 : FVector(1.0, 0.0, 0.0);
    Path.Side = FVector(-Path.Direction.Y, Path.Direction.X, 0.0);
    // With a range of 800, a target at 100 gives a length of 400, one at 600 gives 600 and one at
    // 1000 gives 800.
    Path.Length = FMath::Max(Range * 0.5f, FMath::Min(FMath::Max(Range, MinThrowRange), static_cast<float>(Distance)));
    const float Width = FMath::Min(Path.Length, ThrowWidth);
    // A negative width becomes 0, which flattens the loop to a straight line out and back.
    Path.Width = Width > 0.0f ? Width : 0.0f;
    return Path;
}

FVector FBwThrowPath::PointAt(const double Radians) const
{
    return Origin + Direction * ((1.0 - std::cos(Radians)) * Length * 0.5) + Side * (std::sin(Radians) * Width * 0.5);
}

float FBwThrowPath::FindPassFraction(const FVector& Point, const float Radius) const
{
    using namespace BwThrowPathPrivate;
    // Squaring would turn a negative radius into a positive one, so it is refused first.
    if (Radius < 0.0f)
    {
        return -1.0f;
    }
    const double RadiusSquared = static_cast<double>(Radius) * Radius;
    FVector Start = PointAt(0.0);
    for (int32 Leg = 0; Leg < LoopLegs; ++Leg)
    {
        const FVector End = PointAt(static_cast<double>(Leg + 1) * LegRadians);
        const FLegPlace Place = PlaceOnLeg(Start, End, Point);
        if (Place.DistanceSquared <= RadiusSquared)
        {
            // This is the nearest place on the first leg that comes close enough, not the exact
            // point where the radius is entered.
            return ShareOf(Leg, Place.Along);
        }
        Start = End;
    }
    return -1.0f;
}

float FBwThrowPath::NearestShare(const FVector& Point) const
{
    using namespace BwThrowPathPrivate;
    FVector Start = PointAt(0.0);
    FLegPlace Best = PlaceOnLeg(Start, PointAt(LegRadians), Point);
    int32 BestLeg = 0;
    for (int32 Leg = 0; Leg < LoopLegs; ++Leg)
    {
        const FVector End = PointAt(static_cast<double>(Leg + 1) * LegRadians);
        const FLegPlace Place = PlaceOnLeg(Start, End, Point);
        // Strictly nearer, so ties keep the earlier leg: a point at Origin gives 0 and not a share
        // near 1, though the last leg ends there too.
        if (Place.DistanceSquared < Best.DistanceSquared)
        {
            Best = Place;
            BestLeg = Leg;
        }
        Start = End;
    }
    return ShareOf(BestLeg, Best.Along);
}
