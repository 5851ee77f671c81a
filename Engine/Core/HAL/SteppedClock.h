#pragma once

// A high-resolution clock of the calling thread's own that stands still but for FPlatformProcess::Sleep, which
// moves it on by exactly the time asked and returns at once: a check that times real waits reads exact times
// however slowly a sanitised build runs. While it is on, FPlatformTime::Seconds on this thread reads it; other
// threads keep the real clock, and this one never reads a time before one it has read: once off, its readings go
// on from the stepped time. Only builds with the seam (the sanitised ones) have it: there SetOn returns true, and
// elsewhere it does nothing and returns false.
struct FSteppedClock
{
    static bool SetOn(bool bOn);
    static bool IsOn();
    // Moves the calling thread's stepped clock on by the seconds; false (and nothing moved) while it is off.
    static bool Advance(double Seconds);
};
