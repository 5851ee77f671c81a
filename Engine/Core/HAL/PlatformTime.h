#pragma once

#include "CoreTypes.h"

// The platform's high-resolution clock: monotonic, so it never jumps with the wall clock, and running while
// the game is paused. Its zero is arbitrary; only differences mean anything.
struct FPlatformTime
{
    static double Seconds();
    // The same clock in cycles of GetSecondsPerCycle64() seconds each.
    static uint64 Cycles64();
    static double GetSecondsPerCycle64();
    // The clock's low 32 bits, for durations under four seconds (frame times); the difference of two readings
    // is right across a wrap.
    static uint32 Cycles() { return static_cast<uint32>(Cycles64()); }
    static double GetSecondsPerCycle() { return GetSecondsPerCycle64(); }
};
