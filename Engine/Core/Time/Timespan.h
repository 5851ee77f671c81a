#pragma once

#include "CoreTypes.h"

#include <compare>

// Lengths of time in the engine's 100-nanosecond ticks.
namespace ETimespan
{
inline constexpr int64 TicksPerMillisecond = 10'000;
inline constexpr int64 TicksPerSecond = 10'000'000;
inline constexpr int64 TicksPerMinute = 600'000'000;
inline constexpr int64 TicksPerHour = 36'000'000'000;
inline constexpr int64 TicksPerDay = 864'000'000'000;
} // namespace ETimespan

// A signed length of time as a count of ticks.
struct FTimespan
{
    FTimespan() = default;
    explicit constexpr FTimespan(int64 InTicks) : Ticks(InTicks) {}

    // Rounded to the nearest tick, halves away from zero; held within the int64 range (NaN gives zero).
    static FTimespan FromDays(double Days) { return FromUnits(Days, ETimespan::TicksPerDay); }
    static FTimespan FromHours(double Hours) { return FromUnits(Hours, ETimespan::TicksPerHour); }
    static FTimespan FromMinutes(double Minutes) { return FromUnits(Minutes, ETimespan::TicksPerMinute); }
    static FTimespan FromSeconds(double Seconds) { return FromUnits(Seconds, ETimespan::TicksPerSecond); }
    static FTimespan FromMilliseconds(double Milliseconds)
    {
        return FromUnits(Milliseconds, ETimespan::TicksPerMillisecond);
    }

    constexpr int64 GetTicks() const { return Ticks; }
    double GetTotalDays() const { return static_cast<double>(Ticks) / ETimespan::TicksPerDay; }
    double GetTotalHours() const { return static_cast<double>(Ticks) / ETimespan::TicksPerHour; }
    double GetTotalMinutes() const { return static_cast<double>(Ticks) / ETimespan::TicksPerMinute; }
    double GetTotalSeconds() const { return static_cast<double>(Ticks) / ETimespan::TicksPerSecond; }
    double GetTotalMilliseconds() const { return static_cast<double>(Ticks) / ETimespan::TicksPerMillisecond; }

    // The parts of the span, each truncated toward zero, so a negative span has negative parts.
    constexpr int32 GetDays() const { return static_cast<int32>(Ticks / ETimespan::TicksPerDay); }
    constexpr int32 GetHours() const { return static_cast<int32>((Ticks / ETimespan::TicksPerHour) % 24); }
    constexpr int32 GetMinutes() const { return static_cast<int32>((Ticks / ETimespan::TicksPerMinute) % 60); }
    constexpr int32 GetSeconds() const { return static_cast<int32>((Ticks / ETimespan::TicksPerSecond) % 60); }
    constexpr int32 GetFractionMilli() const
    {
        return static_cast<int32>((Ticks % ETimespan::TicksPerSecond) / ETimespan::TicksPerMillisecond);
    }

    constexpr FTimespan operator-() const { return FTimespan(-Ticks); }
    friend constexpr FTimespan operator+(FTimespan X, FTimespan Y) { return FTimespan(X.Ticks + Y.Ticks); }
    friend constexpr FTimespan operator-(FTimespan X, FTimespan Y) { return FTimespan(X.Ticks - Y.Ticks); }
    friend constexpr auto operator<=>(FTimespan X, FTimespan Y) = default;

private:
    static FTimespan FromUnits(double Count, int64 TicksPerUnit);

    int64 Ticks = 0;
};
