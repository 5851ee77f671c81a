#pragma once

#include "CoreTypes.h"

#include <limits>

// Which ticks of a burn or poison are critical for a tower that crits: every Every-th of the status's count of
// ticks. The remainder is tested without a division, as Lemire, Kaser and Kurz's direct remainder test gives it,
// with the numbers worked out once for the tower: every burn and poison tick of a critting tower asks, and the
// division was the slowest part of a tick.
struct FBwTickCritRhythm
{
    // Every tick critical.
    FBwTickCritRhythm() = default;
    // Every Every-th tick critical; one below 1 stands for 1.
    explicit FBwTickCritRhythm(const int32 Every)
    {
        const uint64 Divisor = Every < 1 ? 1u : static_cast<uint64>(Every);
        Magic = std::numeric_limits<uint64>::max() / Divisor + 1;
        Limit = Magic - 1;
        // A multiple of the divisor at least 2^31 keeps every count's remainder and lifts it above nought, below
        // 2^33: the width the test is exact for, with a divisor under 2^31. Added as its product with Magic.
        const uint64 Lift = (uint64{1} << 31) + Divisor - 1;
        LiftTimesMagic = (Lift - Lift % Divisor) * Magic;
    }

    // Counts the tick in; whether it is critical: whether the count is a multiple of Every.
    [[gnu::always_inline]] bool IsCritTick(int32& Ticks) const
    {
        // Counted in 64 bits: the load widens the stored count as it reads it, and the test takes that sum, where
        // a count stored first and widened after took one instruction more. The two differ only past the largest
        // count, where the remainders of 2^31 and -2^31 are both nought or both not.
        const int64 Count = static_cast<int64>(Ticks) + 1;
        Ticks = static_cast<int32>(Count);
        return static_cast<uint64>(Count) * Magic + LiftTimesMagic <= Limit;
    }

    // Those of every tick critical: Magic wraps to nought, so each count passes.
    uint64 Magic = 0;
    uint64 LiftTimesMagic = 0;
    uint64 Limit = std::numeric_limits<uint64>::max();
};
