#pragma once

#include "CoreTypes.h"

// The platform's high-resolution clock: monotonic, so it never jumps with the wall clock, and running while
// the game is paused. Its zero is arbitrary; only differences mean anything. Where the CPU's time-stamp
// counter is invariant it is read from that counter (cheap enough for the frame profile to read around every
// tower's step), its rate measured against CLOCK_MONOTONIC over the process's first 10 ms of reads.
struct FPlatformTime
{
    static double Seconds();
    // The same clock in cycles of GetSecondsPerCycle64() seconds each.
    static uint64 Cycles64();
    static double GetSecondsPerCycle64();
    // The clock's low 32 bits, for durations under four seconds (frame times); the difference of two readings
    // is right across a wrap.
    static uint32 Cycles() { return static_cast<uint32>(Cycles64()); }
    // A reading of Seconds() as Cycles() would have read it at that moment: one read serves both.
    static uint32 ToCycles(const double InSeconds) { return static_cast<uint32>(ToCycles64(InSeconds)); }
    static uint64 ToCycles64(const double InSeconds) { return static_cast<uint64>(InSeconds * 1e9); }
    static double GetSecondsPerCycle() { return GetSecondsPerCycle64(); }

    // Waits until the clock has settled on its source (at most the 10 ms calibration, once per process), so
    // that timing reads now times the reads that come later.
    static void FinishCalibration();
    // Whether the clock now reads the time-stamp counter (else CLOCK_MONOTONIC, or still calibrating).
    static bool IsCounterClock();
};
