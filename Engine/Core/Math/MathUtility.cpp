/*
 * Carries out the FMath helpers for rounding, angle unwinding, range mapping, easing and nearest
 * points. Two templates hold the rounding and unwinding arithmetic, so that the float and double
 * overloads each stay in their own precision. The easing functions keep no state: a caller passes
 * each result back as the next Current.
 */
#include "Math/MathUtility.h"

#include "Math/Rotator.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"

namespace BwMathUtilityPrivate
{
template <std::floating_point T>
T RoundHalfToEven(const T Value)
{
    // The fraction above the floor is exact in floating point, so the tie test is exact too.
    const T Floor = std::floor(Value);
    const T Fraction = Value - Floor;
    if (Fraction > T(0.5))
    {
        return Floor + T(1);
    }
    if (Fraction < T(0.5))
    {
        return Floor;
    }
    // Only exact halves and NaN get here: 2.5 has the even floor 2 and stays there, 3.5 goes up to
    // 4, and -2.5 has floor -3 and goes to -2.
    return std::fmod(Floor, T(2)) == T(0) ? Floor : Floor + T(1);
}

// fmod first so that huge angles cost nothing (the engine's loop of subtractions never ends on them); a
// remainder is exact, so every angle within a few turns comes out as the subtractions would give it.
template <std::floating_point T>
T Unwind(T Angle, const T HalfTurn)
{
    // The remainder keeps the sign and lies within one turn, so a single correction is enough:
    // -190 becomes 170. Exactly 180 and -180 both stay as they are.
    Angle = std::fmod(Angle, T(2) * HalfTurn);
    if (Angle > HalfTurn)
    {
        Angle -= T(2) * HalfTurn;
    }
    else if (Angle < -HalfTurn)
    {
        Angle += T(2) * HalfTurn;
    }
    return Angle;
}
} // namespace BwMathUtilityPrivate

float FMath::RoundHalfToEven(const float F)
{
    return BwMathUtilityPrivate::RoundHalfToEven(F);
}

double FMath::RoundHalfToEven(const double F)
{
    return BwMathUtilityPrivate::RoundHalfToEven(F);
}

float FMath::UnwindDegrees(const float Degrees)
{
    return BwMathUtilityPrivate::Unwind(Degrees, 180.f);
}

double FMath::UnwindDegrees(const double Degrees)
{
    return BwMathUtilityPrivate::Unwind(Degrees, 180.0);
}

float FMath::UnwindRadians(const float Radians)
{
    return BwMathUtilityPrivate::Unwind(Radians, UE_PI);
}

double FMath::UnwindRadians(const double Radians)
{
    return BwMathUtilityPrivate::Unwind(Radians, UE_DOUBLE_PI);
}

double FMath::GetMappedRangeValueClamped(const FVector2D& InputRange, const FVector2D& OutputRange, const double Value)
{
    // Clamping the fraction instead of the result lets the output range run downwards: a quarter
    // of the way from 100 to 0 is 75.
    const double Pct = Clamp(GetRangePct(InputRange.X, InputRange.Y, Value), 0.0, 1.0);
    return Lerp(OutputRange.X, OutputRange.Y, Pct);
}

double FMath::GetMappedRangeValueUnclamped(const FVector2D& InputRange, const FVector2D& OutputRange,
                                           const double Value)
{
    return Lerp(OutputRange.X, OutputRange.Y, GetRangePct(InputRange.X, InputRange.Y, Value));
}

FVector FMath::VInterpTo(const FVector& Current, const FVector& Target, const float DeltaTime, const float InterpSpeed)
{
    if (InterpSpeed <= 0.f)
    {
        return Target;
    }
    const FVector Dist = Target - Current;
    // The limit applies to the squared distance, so the result snaps to the target once within
    // 0.01 units.
    if (Dist.SizeSquared() < UE_KINDA_SMALL_NUMBER)
    {
        return Target;
    }
    return Current + Dist * Clamp(DeltaTime * InterpSpeed, 0.f, 1.f);
}

FRotator FMath::RInterpTo(const FRotator& Current, const FRotator& Target, const float DeltaTime,
                          const float InterpSpeed)
{
    // Tested before the speed, so a zero time step leaves the rotation alone even when the speed
    // would jump to the target.
    if (DeltaTime == 0.f || Current == Target)
    {
        return Current;
    }
    if (InterpSpeed <= 0.f)
    {
        return Target;
    }
    // Normalising picks the shorter way: 170 to -170 differs by -340, which becomes 20.
    const FRotator Delta = (Target - Current).GetNormalized();
    if (Delta.IsNearlyZero())
    {
        return Target;
    }
    return (Current + Delta * Clamp(InterpSpeed * DeltaTime, 0.f, 1.f)).GetNormalized();
}

FVector FMath::ClosestPointOnSegment(const FVector& Point, const FVector& StartPoint, const FVector& EndPoint)
{
    const FVector Segment = EndPoint - StartPoint;
    const double Along = FVector::DotProduct(Point - StartPoint, Segment);
    // Also catches a segment of zero length, whose dot product is 0, so the division below never
    // sees a zero size.
    if (Along <= 0.0)
    {
        return StartPoint;
    }
    const double SegmentSizeSquared = Segment.SizeSquared();
    if (SegmentSizeSquared <= Along)
    {
        return EndPoint;
    }
    // On a segment of length 10, a point 4 along gives 40 / 100, or 0.4 of the way.
    return StartPoint + Segment * (Along / SegmentSizeSquared);
}
