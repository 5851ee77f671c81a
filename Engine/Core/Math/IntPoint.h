#pragma once

#include "CoreTypes.h"
#include "Text/String.h"

// A pair of 32-bit whole numbers: a grid cell, a pixel position or a size. Ordered by X, then Y, so it can
// key an ordered map.
struct FIntPoint
{
    int32 X = 0;
    int32 Y = 0;

    static const FIntPoint ZeroValue;
    static const FIntPoint NoneValue;

    constexpr FIntPoint() = default;
    constexpr FIntPoint(const int32 InX, const int32 InY) : X(InX), Y(InY) {}

    constexpr FIntPoint operator+(const FIntPoint& Other) const { return FIntPoint(X + Other.X, Y + Other.Y); }
    constexpr FIntPoint operator-(const FIntPoint& Other) const { return FIntPoint(X - Other.X, Y - Other.Y); }
    constexpr FIntPoint operator*(const int32 Scale) const { return FIntPoint(X * Scale, Y * Scale); }
    FIntPoint& operator+=(const FIntPoint& Other) { return *this = *this + Other; }
    FIntPoint& operator-=(const FIntPoint& Other) { return *this = *this - Other; }
    FIntPoint& operator*=(const int32 Scale) { return *this = *this * Scale; }
    constexpr bool operator==(const FIntPoint& Other) const { return X == Other.X && Y == Other.Y; }
    constexpr bool operator!=(const FIntPoint& Other) const { return !(*this == Other); }
    constexpr bool operator<(const FIntPoint& Other) const { return X < Other.X || (X == Other.X && Y < Other.Y); }

    // "X=%d Y=%d"
    FString ToString() const { return FString::Printf("X=%d Y=%d", X, Y); }
};

inline constexpr FIntPoint FIntPoint::ZeroValue(0, 0);
inline constexpr FIntPoint FIntPoint::NoneValue(INDEX_NONE, INDEX_NONE);
