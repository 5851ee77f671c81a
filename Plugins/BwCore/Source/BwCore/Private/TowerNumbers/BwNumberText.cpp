#include "TowerNumbers/BwNumberText.h"

#include "Rules/BwMoneyRounding.h"
#include "Text/NumberFormatting.h"
#include "Text/Text.h"
#include "TowerNumbers/BwShortScaleText.h"

#include <algorithm>
#include <cmath>

namespace BwNumberTextPrivate
{
// The single-precision value nearest 1e12: from it on numbers take the short scale.
constexpr float ShortScaleFrom = 999999995904.0f;
constexpr int32 MaxDecimals = 9;
constexpr double PowersOfTen[MaxDecimals + 1] = {1.0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

enum class EHalves : uint8
{
    // printf's own rounding: an exact half goes to the even digit.
    ToEven,
    AwayFromZero,
};

FString FormatTrimmed(const float Value, const int32 Precision, const EHalves Halves)
{
    if (std::fabs(Value) >= ShortScaleFrom)
    {
        return BwShortScaleText(Value, 3);
    }
    const int32 Decimals = std::clamp(Precision, 0, MaxDecimals);
    double Rounded = Value;
    if (Halves == EHalves::AwayFromZero)
    {
        // A float times a small power of ten is exact in a double, so a half is seen as a half.
        const double Scale = PowersOfTen[Decimals];
        Rounded = std::round(static_cast<double>(Value) * Scale) / Scale;
    }
    FString Text(BwFixedString(Rounded, Decimals));
    // No "-0" for a small negative number.
    return Text == "-0" ? FString("0") : Text;
}
} // namespace BwNumberTextPrivate

FString BwFormatNumber(const float Value, const int32 Precision)
{
    using namespace BwNumberTextPrivate;
    return FormatTrimmed(Value, Precision, EHalves::ToEven);
}

FString BwSecondsText(const float Value)
{
    return BwFormatNumber(Value, 1) + " s";
}

FString BwMultiplierText(const float Value)
{
    return "x" + BwFormatNumber(Value, 2);
}

FString BwAbilitySecondsText(const float Value)
{
    using namespace BwNumberTextPrivate;
    return FormatTrimmed(Value, 1, EHalves::AwayFromZero) + " s";
}

FString BwAbilityMultiplierText(const float Value)
{
    using namespace BwNumberTextPrivate;
    return "x" + FormatTrimmed(Value, 2, EHalves::AwayFromZero);
}

FString BwNumberText(const float Value)
{
    using namespace BwNumberTextPrivate;
    const float Size = std::fabs(Value);
    return FormatTrimmed(Value, Size >= 100.0f ? 0 : (Size >= 10.0f ? 1 : 2), EHalves::ToEven);
}

FString BwWholeNumberString(const double Value)
{
    if (std::fabs(Value) >= 1e12)
    {
        return BwShortScaleText(Value, 3);
    }
    // FText::AsNumber's digits without the text around them: the HUD writes these every frame.
    return FastDecimalFormat::NumberToString(BwRoundToInt64(Value), FNumberFormattingOptions::DefaultWithGrouping());
}

FString BwFormatNumber5(const double Value)
{
    return std::isfinite(Value) ? FString::Printf("%.5g", Value) : FString("0");
}
