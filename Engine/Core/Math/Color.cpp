/*
 * Scales bytes to floats without decoding and formats colours as text in red, green, blue, alpha
 * order.
 */
#include "Math/Color.h"

#include "Math/LinearColor.h"

FLinearColor FColor::ReinterpretAsLinear() const
{
    return FLinearColor(R / 255.f, G / 255.f, B / 255.f, A / 255.f);
}

FString FColor::ToHex() const
{
    return FString::Printf("%02X%02X%02X%02X", R, G, B, A);
}

FString FColor::ToString() const
{
    return FString::Printf("(R=%i,G=%i,B=%i,A=%i)", R, G, B, A);
}
