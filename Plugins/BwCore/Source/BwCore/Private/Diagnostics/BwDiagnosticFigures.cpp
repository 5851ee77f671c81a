/*
 * Turns measured values into short decimal figures; apart from the float conversion, each result
 * is rounded by adding 0.5 and taking the floor, so halves go up.
 */
#include "Diagnostics/BwDiagnosticFigures.h"

#include <charconv>
#include <cmath>

double BwRoundDecimals(const double Value, const int32 Decimals)
{
    const double Scale = std::pow(10.0, Decimals);
    return std::floor(Value * Scale + 0.5) / Scale;
}

double BwSecondsToMs(const double Seconds)
{
    return std::floor(Seconds * 10000.0 + 0.5) / 10.0;
}

double BwFloatFigure(const float Value)
{
    if (!std::isfinite(Value))
    {
        return Value;
    }
    char Text[32];
    const std::to_chars_result Written = std::to_chars(Text, Text + sizeof(Text), Value);
    double Figure = Value;
    std::from_chars(Text, Written.ptr, Figure);
    return Figure;
}

double BwWholeMiB(const double Bytes)
{
    return std::floor(Bytes / 1048576.0 + 0.5);
}

double BwLostPercent(const double Lost, const double Sent)
{
    if (Sent < 1.0)
    {
        return 0.0;
    }
    // 1 lost of 3 sent: 333.33 plus 0.5, floored, is 333, and a tenth of that is 33.3.
    return std::floor(Lost * 100.0 / Sent * 10.0 + 0.5) / 10.0;
}
