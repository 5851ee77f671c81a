#pragma once

#include "CoreTypes.h"
#include "Math/Vector.h"

// Four doubles: a point in homogeneous coordinates (W 1 for a place, 0 for a direction), as matrices take them.
struct FVector4
{
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
    double W = 0.0;

    constexpr FVector4() = default;
    constexpr FVector4(const double InX, const double InY, const double InZ, const double InW)
        : X(InX), Y(InY), Z(InZ), W(InW)
    {
    }
    constexpr FVector4(const FVector& V, const double InW) : X(V.X), Y(V.Y), Z(V.Z), W(InW) {}

    constexpr FVector ToVector() const { return FVector(X, Y, Z); }
};
