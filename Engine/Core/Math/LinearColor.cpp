/*
 * Converts colours between sRGB bytes, linear floats and hue, saturation and value. Bytes enter
 * through a lookup table that the first conversion builds; floats leave through the two channel
 * helpers, which settle out-of-range values and NaN before casting. HSV values travel in the same
 * struct with nothing marking them, so callers must track which form they hold. The 8-bit HSV
 * constructor and the HSV blend both finish in HSVToLinearRGB.
 */
#include "Math/LinearColor.h"

#include <array>

namespace BwLinearColorPrivate
{
double DecodeSRGB(const double Encoded)
{
    return Encoded <= 0.04045 ? Encoded / 12.92 : std::pow((Encoded + 0.055) / 1.055, 2.4);
}

double EncodeSRGB(const double Linear)
{
    return Linear <= 0.0031308 ? Linear * 12.92 : 1.055 * std::pow(Linear, 1.0 / 2.4) - 0.055;
}

// Each byte's linear value, worked out once in double precision.
const std::array<float, 256>& SRGBToLinearTable()
{
    static const std::array<float, 256> Table = []
    {
        std::array<float, 256> Values{};
        for (int32 Byte = 0; Byte < 256; ++Byte)
        {
            Values[Byte] = static_cast<float>(DecodeSRGB(Byte / 255.0));
        }
        return Values;
    }();
    return Table;
}

// A channel clamped to 0..1 (NaN counting as 0) as the nearest of 256 steps.
uint8 QuantizeChannel(const double Value)
{
    // Written as a negated test because NaN fails every comparison; Value <= 0.0 would let NaN
    // through to the cast below, which is undefined for it.
    if (!(Value > 0.0))
    {
        return 0;
    }
    if (Value >= 1.0)
    {
        return 255;
    }
    return static_cast<uint8>(std::floor(Value * 255.0 + 0.5));
}

uint8 EncodeChannel(const float Value)
{
    // NaN has to stop here: FMath::Min returns its second argument for NaN, so it would come out
    // as 255.
    if (!(Value > 0.f))
    {
        return 0;
    }
    // Linear 0.5 encodes to about 0.7354 and gives 188, where QuantizeRound would give 128.
    return QuantizeChannel(EncodeSRGB(FMath::Min(static_cast<double>(Value), 1.0)));
}
} // namespace BwLinearColorPrivate

FLinearColor::FLinearColor(const FColor& Color)
{
    const std::array<float, 256>& Table = BwLinearColorPrivate::SRGBToLinearTable();
    R = Table[Color.R];
    G = Table[Color.G];
    B = Table[Color.B];
    A = Color.A / 255.f;
}

bool FLinearColor::Equals(const FLinearColor& C, const float Tolerance) const
{
    // A NaN channel makes its comparison false, so such a colour equals nothing, itself included.
    return std::fabs(R - C.R) <= Tolerance && std::fabs(G - C.G) <= Tolerance && std::fabs(B - C.B) <= Tolerance &&
           std::fabs(A - C.A) <= Tolerance;
}

FLinearColor FLinearColor::GetClamped(const float InMin, const float InMax) const
{
    // Clamp returns its upper bound for NaN, so NaN becomes InMax here, not 0 as in the byte
    // conversions.
    return FLinearColor(FMath::Clamp(R, InMin, InMax), FMath::Clamp(G, InMin, InMax), FMath::Clamp(B, InMin, InMax),
                        FMath::Clamp(A, InMin, InMax));
}

FColor FLinearColor::ToFColorSRGB() const
{
    using namespace BwLinearColorPrivate;
    return FColor(EncodeChannel(R), EncodeChannel(G), EncodeChannel(B), QuantizeChannel(A));
}

FColor FLinearColor::QuantizeRound() const
{
    using namespace BwLinearColorPrivate;
    return FColor(QuantizeChannel(R), QuantizeChannel(G), QuantizeChannel(B), QuantizeChannel(A));
}

FLinearColor FLinearColor::LinearRGBToHSV() const
{
    const float Max = FMath::Max3(R, G, B);
    const float Min = FMath::Min3(R, G, B);
    const float Range = Max - Min;
    float Hue = 0.f;
    // Greys have no range to divide by and keep hue 0.
    if (Range != 0.f)
    {
        if (Max == R)
        {
            // Adding 360 before the remainder keeps the hue from going negative when blue exceeds
            // green: (1, 0, 0.5) gives -30, then 330.
            Hue = FMath::Fmod((G - B) / Range * 60.f + 360.f, 360.f);
        }
        else if (Max == G)
        {
            Hue = (B - R) / Range * 60.f + 120.f;
        }
        else
        {
            Hue = (R - G) / Range * 60.f + 240.f;
        }
    }
    const float Saturation = Max == 0.f ? 0.f : Range / Max;
    return FLinearColor(Hue, Saturation, Max, A);
}

FLinearColor FLinearColor::HSVToLinearRGB() const
{
    const float Hue = R;
    const float Saturation = G;
    const float Value = B;
    const float Sixths = Hue / 60.f;
    // Floor, not truncation, keeps the fraction from going negative for hues below 0: -30 gives
    // -0.5, floor -1, fraction 0.5 and sector 5, just as 330 does.
    const float SixthsFloor = std::floor(Sixths);
    const float Fraction = Sixths - SixthsFloor;
    // Hues outside [0, 360) wrap round the circle.
    const int64 Sector = ((FMath::TruncToInt64(SixthsFloor) % 6) + 6) % 6;
    const float Low = Value * (1.f - Saturation);
    const float Falling = Value * (1.f - Fraction * Saturation);
    const float Rising = Value * (1.f - (1.f - Fraction) * Saturation);
    // Hue 90 at full saturation and value is sector 1 with fraction 0.5, giving (0.5, 1, 0).
    switch (Sector)
    {
    case 0:
        return FLinearColor(Value, Rising, Low, A);
    case 1:
        return FLinearColor(Falling, Value, Low, A);
    case 2:
        return FLinearColor(Low, Value, Rising, A);
    case 3:
        return FLinearColor(Low, Falling, Value, A);
    case 4:
        return FLinearColor(Rising, Low, Value, A);
    default:
        return FLinearColor(Value, Low, Falling, A);
    }
}

FLinearColor FLinearColor::MakeFromHSV8(const uint8 H, const uint8 S, const uint8 V)
{
    // Hue divides by 256 because the circle closes on itself: 255 gives about 358.6, while 360
    // would repeat hue 0. Saturation and value divide by 255 so that they reach 1.
    return FLinearColor(H * 360.f / 256.f, S / 255.f, V / 255.f).HSVToLinearRGB();
}

FLinearColor FLinearColor::LerpUsingHSV(const FLinearColor& From, const FLinearColor& To, const float Progress)
{
    const FLinearColor FromHSV = From.LinearRGBToHSV();
    const FLinearColor ToHSV = To.LinearRGBToHSV();
    float FromHue = FromHSV.R;
    float ToHue = ToHSV.R;
    // More than half a turn apart: go the other way round, through 360.
    if (std::fabs(FromHue - ToHue) > 180.f)
    {
        if (ToHue > FromHue)
        {
            FromHue += 360.f;
        }
        else
        {
            // From 350 to 10, the target becomes 370; halfway is 360, which the remainder below
            // turns into 0.
            ToHue += 360.f;
        }
    }
    float Hue = FMath::Fmod(FMath::Lerp(FromHue, ToHue, Progress), 360.f);
    // Fmod keeps the sign, and a Progress outside 0..1 can carry the hue below 0.
    if (Hue < 0.f)
    {
        Hue += 360.f;
    }
    FLinearColor Result =
        FLinearColor(Hue, FMath::Lerp(FromHSV.G, ToHSV.G, Progress), FMath::Lerp(FromHSV.B, ToHSV.B, Progress))
            .HSVToLinearRGB();
    // The HSV colour above was built with the default alpha of 1, so the blended alpha is set
    // afterwards.
    Result.A = FMath::Lerp(From.A, To.A, Progress);
    return Result;
}

FString FLinearColor::ToString() const
{
    return FString::Printf("(R=%f,G=%f,B=%f,A=%f)", R, G, B, A);
}
