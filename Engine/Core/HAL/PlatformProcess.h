#pragma once

// The process and its threads as the platform sees them.
struct FPlatformProcess
{
    // Blocks the calling thread for at least the given time; nothing for zero, negative or NaN seconds.
    static void Sleep(float Seconds);
};
