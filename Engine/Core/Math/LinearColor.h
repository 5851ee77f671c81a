#pragma once

#include "CoreTypes.h"
#include "Math/Color.h"
#include "Math/MathUtility.h"
#include "Text/String.h"

// A colour in linear light as four 32-bit floats. The HSV forms reuse the type: R holds the hue in degrees
// [0, 360), G the saturation and B the value, both 0..1; A stays alpha.
struct FLinearColor
{
    float R = 0.f;
    float G = 0.f;
    float B = 0.f;
    float A = 0.f;

    static const FLinearColor White;
    static const FLinearColor Gray;
    static const FLinearColor Black;
    static const FLinearColor Transparent;
    static const FLinearColor Red;
    static const FLinearColor Green;
    static const FLinearColor Blue;
    static const FLinearColor Yellow;

    constexpr FLinearColor() = default;
    constexpr FLinearColor(const float InR, const float InG, const float InB, const float InA = 1.f)
        : R(InR), G(InG), B(InB), A(InA)
    {
    }
    // The linear colour of sRGB bytes (the standard sRGB curve); alpha is the byte over 255.
    explicit FLinearColor(const FColor& Color);
    static FLinearColor FromSRGBColor(const FColor& Color) { return FLinearColor(Color); }

    constexpr FLinearColor operator+(const FLinearColor& C) const
    {
        return FLinearColor(R + C.R, G + C.G, B + C.B, A + C.A);
    }
    constexpr FLinearColor operator-(const FLinearColor& C) const
    {
        return FLinearColor(R - C.R, G - C.G, B - C.B, A - C.A);
    }
    constexpr FLinearColor operator*(const FLinearColor& C) const
    {
        return FLinearColor(R * C.R, G * C.G, B * C.B, A * C.A);
    }
    constexpr FLinearColor operator*(const float Scale) const
    {
        return FLinearColor(R * Scale, G * Scale, B * Scale, A * Scale);
    }
    constexpr FLinearColor operator/(const float Scale) const
    {
        return FLinearColor(R / Scale, G / Scale, B / Scale, A / Scale);
    }
    friend constexpr FLinearColor operator*(const float Scale, const FLinearColor& C) { return C * Scale; }
    FLinearColor& operator+=(const FLinearColor& C) { return *this = *this + C; }
    FLinearColor& operator-=(const FLinearColor& C) { return *this = *this - C; }
    FLinearColor& operator*=(const FLinearColor& C) { return *this = *this * C; }
    FLinearColor& operator*=(const float Scale) { return *this = *this * Scale; }
    FLinearColor& operator/=(const float Scale) { return *this = *this / Scale; }
    constexpr bool operator==(const FLinearColor& C) const { return R == C.R && G == C.G && B == C.B && A == C.A; }
    constexpr bool operator!=(const FLinearColor& C) const { return !(*this == C); }

    // Every channel within the tolerance.
    bool Equals(const FLinearColor& C, float Tolerance = UE_KINDA_SMALL_NUMBER) const;
    FLinearColor GetClamped(float InMin = 0.f, float InMax = 1.f) const;
    FLinearColor CopyWithNewOpacity(const float NewOpacity) const { return FLinearColor(R, G, B, NewOpacity); }

    // Bytes of the colour with every channel clamped to 0..1 (NaN as 0) and rounded to the nearest step:
    // red, green and blue sRGB-encoded when bSRGB, else taken linearly; alpha always linearly.
    FColor ToFColor(const bool bSRGB) const { return bSRGB ? ToFColorSRGB() : QuantizeRound(); }
    FColor ToFColorSRGB() const;
    FColor QuantizeRound() const;

    FLinearColor LinearRGBToHSV() const;
    FLinearColor HSVToLinearRGB() const;
    // The colour of 8-bit hue (256 steps round the circle), saturation and value (255 = full).
    static FLinearColor MakeFromHSV8(uint8 H, uint8 S, uint8 V);
    // Blends in HSV, the hue the shorter way round the circle; alpha blends linearly.
    static FLinearColor LerpUsingHSV(const FLinearColor& From, const FLinearColor& To, float Progress);

    // "(R=%f,G=%f,B=%f,A=%f)"
    FString ToString() const;
};

inline constexpr FLinearColor FLinearColor::White(1.f, 1.f, 1.f);
inline constexpr FLinearColor FLinearColor::Gray(0.5f, 0.5f, 0.5f);
inline constexpr FLinearColor FLinearColor::Black(0.f, 0.f, 0.f);
inline constexpr FLinearColor FLinearColor::Transparent(0.f, 0.f, 0.f, 0.f);
inline constexpr FLinearColor FLinearColor::Red(1.f, 0.f, 0.f);
inline constexpr FLinearColor FLinearColor::Green(0.f, 1.f, 0.f);
inline constexpr FLinearColor FLinearColor::Blue(0.f, 0.f, 1.f);
inline constexpr FLinearColor FLinearColor::Yellow(1.f, 1.f, 0.f);
