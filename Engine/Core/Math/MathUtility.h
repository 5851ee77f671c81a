#pragma once

#include "CoreTypes.h"
#include "Math/MathFwd.h"

#include <cmath>
#include <concepts>
#include <cstring>
#include <limits>
#include <type_traits>

// Constants under the engine's names. The float ones are for single-precision values; the double ones serve
// double maths and are the default tolerances of the double-precision types, so that "within 0.0001" means
// exactly that for a double.
inline constexpr float UE_PI = 3.14159265358979323846f;
inline constexpr float UE_TWO_PI = 6.28318530717958647692f;
inline constexpr float UE_HALF_PI = 1.57079632679489661923f;
inline constexpr double UE_DOUBLE_PI = 3.14159265358979323846;
inline constexpr double UE_DOUBLE_TWO_PI = 6.28318530717958647692;
inline constexpr double UE_DOUBLE_HALF_PI = 1.57079632679489661923;
inline constexpr float UE_SMALL_NUMBER = 1.e-8f;
inline constexpr float UE_KINDA_SMALL_NUMBER = 1.e-4f;
inline constexpr float UE_BIG_NUMBER = 3.4e+38f;
inline constexpr double UE_DOUBLE_SMALL_NUMBER = 1.e-8;
inline constexpr double UE_DOUBLE_KINDA_SMALL_NUMBER = 1.e-4;
// How far a quaternion's squared size may be from 1 and still count as normalised.
inline constexpr double UE_THRESH_QUAT_NORMALIZED = 0.01;

namespace BwMathPrivate
{
// Float to integer by truncation, saturating at the integer's range and giving 0 for NaN where a plain cast
// would be undefined: a value read from a file or a packet must never reach undefined behaviour.
template <std::integral TInt, std::floating_point TFloat>
inline TInt SaturatingTrunc(const TFloat Value)
{
    // Both bounds are powers of two, so they convert exactly.
    constexpr TFloat Lowest = static_cast<TFloat>(std::numeric_limits<TInt>::min());
    constexpr TFloat PastHighest = -Lowest;
    if (std::isnan(Value))
    {
        return 0;
    }
    if (Value >= PastHighest)
    {
        return std::numeric_limits<TInt>::max();
    }
    if (Value < Lowest)
    {
        return std::numeric_limits<TInt>::min();
    }
    return static_cast<TInt>(Value);
}
} // namespace BwMathPrivate

// The engine's maths helpers. Every function is a plain formula on the standard library (no fast-math
// approximations), so results are the same on every build; float arguments stay in single precision.
struct FMath
{
    // Whether two values made of numbers alone (no padding: vectors, rotators, quaternions) hold the same bits,
    // -0 and +0 differing: a result kept for the inputs it came from is the same to the bit for such inputs.
    template <class T>
    static bool SameBits(const T& A, const T& B)
    {
        static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % sizeof(double) == 0);
        return std::memcmp(&A, &B, sizeof(T)) == 0;
    }
    template <class T>
    static constexpr T Min(const T A, const T B)
    {
        return A <= B ? A : B;
    }
    template <class T>
    static constexpr T Max(const T A, const T B)
    {
        return A >= B ? A : B;
    }
    template <class T>
    static constexpr T Min3(const T A, const T B, const T C)
    {
        return Min(Min(A, B), C);
    }
    template <class T>
    static constexpr T Max3(const T A, const T B, const T C)
    {
        return Max(Max(A, B), C);
    }
    template <class T>
    static constexpr T Clamp(const T X, const T MinValue, const T MaxValue)
    {
        return X < MinValue ? MinValue : (X < MaxValue ? X : MaxValue);
    }
    template <class T>
    static T Abs(const T A)
    {
        if constexpr (std::is_floating_point_v<T>)
        {
            return std::fabs(A);
        }
        else
        {
            return A < T(0) ? -A : A;
        }
    }
    // 1, 0 or -1 in the argument's own type.
    template <class T>
    static constexpr T Sign(const T A)
    {
        return A > T(0) ? T(1) : (A < T(0) ? T(-1) : T(0));
    }
    template <class T>
    static constexpr T Square(const T A)
    {
        return A * A;
    }
    // A + Alpha * (B - A); works for any type with those operators (vectors, colours, rotators).
    template <class T, class U>
    static constexpr T Lerp(const T& A, const T& B, const U& Alpha)
    {
        return static_cast<T>(A + Alpha * (B - A));
    }

    static bool IsNearlyEqual(const float A, const float B, const float Tolerance = UE_SMALL_NUMBER)
    {
        return std::fabs(A - B) <= Tolerance;
    }
    static bool IsNearlyEqual(const double A, const double B, const double Tolerance = UE_DOUBLE_SMALL_NUMBER)
    {
        return std::fabs(A - B) <= Tolerance;
    }
    static bool IsNearlyZero(const float Value, const float Tolerance = UE_SMALL_NUMBER)
    {
        return std::fabs(Value) <= Tolerance;
    }
    static bool IsNearlyZero(const double Value, const double Tolerance = UE_DOUBLE_SMALL_NUMBER)
    {
        return std::fabs(Value) <= Tolerance;
    }
    template <std::floating_point T>
    static bool IsFinite(const T Value)
    {
        return std::isfinite(Value);
    }
    template <std::floating_point T>
    static bool IsNaN(const T Value)
    {
        return std::isnan(Value);
    }

    template <std::floating_point T>
    static T Sqrt(const T Value)
    {
        return std::sqrt(Value);
    }
    template <std::floating_point T>
    static T InvSqrt(const T Value)
    {
        return T(1) / std::sqrt(Value);
    }
    template <std::floating_point T>
    static T Pow(const T Base, const T Exponent)
    {
        return std::pow(Base, Exponent);
    }
    template <std::floating_point T>
    static T Exp(const T Value)
    {
        return std::exp(Value);
    }
    template <std::floating_point T>
    static T Exp2(const T Value)
    {
        return std::exp2(Value);
    }
    template <std::floating_point T>
    static T Loge(const T Value)
    {
        return std::log(Value);
    }
    template <std::floating_point T>
    static T Log2(const T Value)
    {
        return std::log2(Value);
    }
    template <std::floating_point T>
    static T LogX(const T Base, const T Value)
    {
        return std::log(Value) / std::log(Base);
    }
    template <std::floating_point T>
    static T Sin(const T Value)
    {
        return std::sin(Value);
    }
    template <std::floating_point T>
    static T Cos(const T Value)
    {
        return std::cos(Value);
    }
    template <std::floating_point T>
    static T Tan(const T Value)
    {
        return std::tan(Value);
    }
    template <std::floating_point T>
    static void SinCos(T* OutSin, T* OutCos, const T Value)
    {
        *OutSin = std::sin(Value);
        *OutCos = std::cos(Value);
    }
    // The inverse functions clamp their argument to [-1, 1] first, so rounding just past 1 gives no NaN.
    template <std::floating_point T>
    static T Asin(const T Value)
    {
        return std::asin(Clamp(Value, T(-1), T(1)));
    }
    template <std::floating_point T>
    static T Acos(const T Value)
    {
        return std::acos(Clamp(Value, T(-1), T(1)));
    }
    template <std::floating_point T>
    static T Atan(const T Value)
    {
        return std::atan(Value);
    }
    template <std::floating_point T>
    static T Atan2(const T Y, const T X)
    {
        return std::atan2(Y, X);
    }
    // The remainder of X / Y with the sign of X; 0 when Y is (nearly) 0 instead of NaN.
    template <std::floating_point T>
    static T Fmod(const T X, const T Y)
    {
        if (std::fabs(Y) <= T(UE_SMALL_NUMBER))
        {
            return T(0);
        }
        return std::fmod(X, Y);
    }

    // Rounding to whole numbers. The double forms of the unsized names give 64-bit integers, as the engine's
    // do. Values beyond the integer's range saturate and NaN gives 0.
    static int32 TruncToInt32(const float F) { return BwMathPrivate::SaturatingTrunc<int32>(F); }
    static int32 TruncToInt32(const double F) { return BwMathPrivate::SaturatingTrunc<int32>(F); }
    static int64 TruncToInt64(const double F) { return BwMathPrivate::SaturatingTrunc<int64>(F); }
    static int32 TruncToInt(const float F) { return TruncToInt32(F); }
    static int64 TruncToInt(const double F) { return TruncToInt64(F); }
    static int32 FloorToInt32(const float F) { return TruncToInt32(std::floor(F)); }
    static int32 FloorToInt32(const double F) { return TruncToInt32(std::floor(F)); }
    static int64 FloorToInt64(const double F) { return TruncToInt64(std::floor(F)); }
    static int32 FloorToInt(const float F) { return FloorToInt32(F); }
    static int64 FloorToInt(const double F) { return FloorToInt64(F); }
    static int32 CeilToInt32(const float F) { return TruncToInt32(std::ceil(F)); }
    static int32 CeilToInt32(const double F) { return TruncToInt32(std::ceil(F)); }
    static int64 CeilToInt64(const double F) { return TruncToInt64(std::ceil(F)); }
    static int32 CeilToInt(const float F) { return CeilToInt32(F); }
    static int64 CeilToInt(const double F) { return CeilToInt64(F); }
    // The engine rounds halves up: floor(F + 0.5), in the argument's precision.
    static int32 RoundToInt32(const float F) { return FloorToInt32(F + 0.5f); }
    static int32 RoundToInt32(const double F) { return FloorToInt32(F + 0.5); }
    static int64 RoundToInt64(const double F) { return FloorToInt64(F + 0.5); }
    static int32 RoundToInt(const float F) { return RoundToInt32(F); }
    static int64 RoundToInt(const double F) { return RoundToInt64(F); }

    static float TruncToFloat(const float F) { return std::trunc(F); }
    static double TruncToFloat(const double F) { return std::trunc(F); }
    static double TruncToDouble(const double F) { return std::trunc(F); }
    static float FloorToFloat(const float F) { return std::floor(F); }
    static double FloorToFloat(const double F) { return std::floor(F); }
    static double FloorToDouble(const double F) { return std::floor(F); }
    static float CeilToFloat(const float F) { return std::ceil(F); }
    static double CeilToFloat(const double F) { return std::ceil(F); }
    static double CeilToDouble(const double F) { return std::ceil(F); }
    static float RoundToFloat(const float F) { return std::floor(F + 0.5f); }
    static double RoundToFloat(const double F) { return std::floor(F + 0.5); }
    static double RoundToDouble(const double F) { return std::floor(F + 0.5); }
    // To the nearest whole number with halves going to the even neighbour, whatever the rounding mode.
    static float RoundHalfToEven(float F);
    static double RoundHalfToEven(double F);
    // The part above the floor, in [0, 1).
    template <std::floating_point T>
    static T Frac(const T Value)
    {
        return Value - std::floor(Value);
    }
    // The part after the point, with the sign of the value.
    template <std::floating_point T>
    static T Fractional(const T Value)
    {
        return Value - std::trunc(Value);
    }

    static float DegreesToRadians(const float Degrees) { return Degrees * (UE_PI / 180.f); }
    static double DegreesToRadians(const double Degrees) { return Degrees * (UE_DOUBLE_PI / 180.0); }
    static float RadiansToDegrees(const float Radians) { return Radians * (180.f / UE_PI); }
    static double RadiansToDegrees(const double Radians) { return Radians * (180.0 / UE_DOUBLE_PI); }
    // An angle brought into [-180, 180] (or [-pi, pi]); NaN and infinities come back as NaN.
    static float UnwindDegrees(float Degrees);
    static double UnwindDegrees(double Degrees);
    static float UnwindRadians(float Radians);
    static double UnwindRadians(double Radians);
    // The turn from A1 to A2 in [-180, 180] for angles that are each within one turn of the other.
    template <std::floating_point T>
    static T FindDeltaAngleDegrees(const T A1, const T A2)
    {
        T Delta = A2 - A1;
        if (Delta > T(180))
        {
            Delta -= T(360);
        }
        else if (Delta < T(-180))
        {
            Delta += T(360);
        }
        return Delta;
    }
    template <std::floating_point T>
    static T FindDeltaAngleRadians(const T A1, const T A2)
    {
        constexpr T Pi = static_cast<T>(UE_DOUBLE_PI);
        T Delta = A2 - A1;
        if (Delta > Pi)
        {
            Delta -= T(2) * Pi;
        }
        else if (Delta < -Pi)
        {
            Delta += T(2) * Pi;
        }
        return Delta;
    }

    // Where Value lies between MinValue and MaxValue as a fraction (not clamped); for an empty range 1 at or
    // past its end, else 0.
    template <std::floating_point T>
    static T GetRangePct(const T MinValue, const T MaxValue, const T Value)
    {
        const T Divisor = MaxValue - MinValue;
        if (std::fabs(Divisor) <= T(UE_SMALL_NUMBER))
        {
            return Value >= MaxValue ? T(1) : T(0);
        }
        return (Value - MinValue) / Divisor;
    }
    // Value mapped from the input range (X to Y) onto the output range, clamped to the output's ends.
    static double GetMappedRangeValueClamped(const FVector2D& InputRange, const FVector2D& OutputRange, double Value);
    static double GetMappedRangeValueUnclamped(const FVector2D& InputRange, const FVector2D& OutputRange, double Value);
    // 0 below A, 1 from B on, and the cubic 3t^2 - 2t^3 between.
    template <std::floating_point T>
    static T SmoothStep(const T A, const T B, const T X)
    {
        if (X < A)
        {
            return T(0);
        }
        if (X >= B)
        {
            return T(1);
        }
        const T Fraction = (X - A) / (B - A);
        return Fraction * Fraction * (T(3) - T(2) * Fraction);
    }

    // Frame-rate-dependent easing toward a target: each call covers DeltaTime * InterpSpeed of the remaining
    // way (all of it when that is 1 or more, or when the speed is not above 0).
    template <class T1, class T2, class T3, class T4>
    static auto FInterpTo(const T1 Current, const T2 Target, const T3 DeltaTime, const T4 InterpSpeed)
    {
        using T = std::common_type_t<T1, T2, T3, T4>;
        if (InterpSpeed <= T4(0))
        {
            return static_cast<T>(Target);
        }
        const T Dist = static_cast<T>(Target) - static_cast<T>(Current);
        if (Dist * Dist < static_cast<T>(UE_SMALL_NUMBER))
        {
            return static_cast<T>(Target);
        }
        const T Alpha = Clamp(static_cast<T>(DeltaTime) * static_cast<T>(InterpSpeed), T(0), T(1));
        return static_cast<T>(Current) + Dist * Alpha;
    }
    static FVector VInterpTo(const FVector& Current, const FVector& Target, float DeltaTime, float InterpSpeed);
    // Eases along the shorter way round each axis; the result is normalised to (-180, 180].
    static FRotator RInterpTo(const FRotator& Current, const FRotator& Target, float DeltaTime, float InterpSpeed);

    // The point of the segment from StartPoint to EndPoint nearest to Point.
    static FVector ClosestPointOnSegment(const FVector& Point, const FVector& StartPoint, const FVector& EndPoint);

    // Gradient noise in [-1, 1] with a period of 256 on each axis; 0 at every whole-number point.
    static float PerlinNoise2D(const FVector2D& Location);
};
