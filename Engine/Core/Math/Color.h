#pragma once

#include "CoreTypes.h"
#include "Math/MathFwd.h"
#include "Text/String.h"

// A colour as four bytes, normally sRGB-encoded red, green and blue with linear alpha. The bytes sit in
// memory as blue, green, red, alpha, as textures of the B8G8R8A8 format and packed 0xAARRGGBB values hold them.
struct FColor
{
    uint8 B = 0;
    uint8 G = 0;
    uint8 R = 0;
    uint8 A = 0;

    static const FColor White;
    static const FColor Black;
    static const FColor Transparent;
    static const FColor Red;
    static const FColor Green;
    static const FColor Blue;
    static const FColor Yellow;

    constexpr FColor() = default;
    constexpr FColor(const uint8 InR, const uint8 InG, const uint8 InB, const uint8 InA = 255)
        : B(InB), G(InG), R(InR), A(InA)
    {
    }
    // From a packed 0xAARRGGBB value.
    explicit constexpr FColor(const uint32 PackedARGB)
        : B(static_cast<uint8>(PackedARGB)), G(static_cast<uint8>(PackedARGB >> 8)),
          R(static_cast<uint8>(PackedARGB >> 16)), A(static_cast<uint8>(PackedARGB >> 24))
    {
    }

    constexpr uint32 ToPackedARGB() const
    {
        return (uint32(A) << 24) | (uint32(R) << 16) | (uint32(G) << 8) | uint32(B);
    }
    constexpr bool operator==(const FColor& Other) const
    {
        return R == Other.R && G == Other.G && B == Other.B && A == Other.A;
    }
    constexpr bool operator!=(const FColor& Other) const { return !(*this == Other); }

    // Each byte over 255, with no sRGB decoding (for bytes that already hold linear values).
    FLinearColor ReinterpretAsLinear() const;
    // Eight upper-case hexadecimal digits in the order red, green, blue, alpha: "FF8000FF".
    FString ToHex() const;
    // "(R=%i,G=%i,B=%i,A=%i)"
    FString ToString() const;
};

inline constexpr FColor FColor::White(255, 255, 255);
inline constexpr FColor FColor::Black(0, 0, 0);
inline constexpr FColor FColor::Transparent(0, 0, 0, 0);
inline constexpr FColor FColor::Red(255, 0, 0);
inline constexpr FColor FColor::Green(0, 255, 0);
inline constexpr FColor FColor::Blue(0, 0, 255);
inline constexpr FColor FColor::Yellow(255, 255, 0);
