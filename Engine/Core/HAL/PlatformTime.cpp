#include "HAL/PlatformTime.h"

#include "HAL/SteppedClock.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#define BW_PLATFORM_TIME_HAS_TSC 1
#else
#define BW_PLATFORM_TIME_HAS_TSC 0
#endif

// The clock reads the CPU's time-stamp counter where it runs at one constant rate on every core (about a
// third of the cost of clock_gettime, which the frame profile pays hundreds of times a step), and
// CLOCK_MONOTONIC elsewhere. The counter's rate is measured against CLOCK_MONOTONIC over the first
// CalibrationSeconds of reads, which meanwhile come from CLOCK_MONOTONIC itself; from then on the counter
// carries on from the monotonic reading it was matched with, so the switch shows no jump.
namespace BwPlatformTimePrivate
{
enum class EClockSource : int32
{
    Unchosen = 0,
    Calibrating = 1,
    Counter = 2,
    Monotonic = 3,
};

constexpr double CalibrationSeconds = 0.01;
// A counter slower or faster than these is not a time-stamp counter to trust.
constexpr double SlowestCounterHz = 1e8;
constexpr double FastestCounterHz = 1e11;
// A counter reading is matched with a monotonic one by the tightest of this many brackets.
constexpr uint64 TightestBracketTries = 8;

struct FCounterPair
{
    uint64 Ticks = 0;
    double Seconds = 0.0;
};

struct FClock
{
    std::atomic<EClockSource> Source{EClockSource::Unchosen};
    // The counter's reading at the switch, the seconds it stands for and the seconds per tick; written once,
    // before Source becomes Counter.
    uint64 BaseTicks = 0;
    double BaseSeconds = 0.0;
    double SecondsPerTick = 0.0;
    // The calibration's first pair.
    FCounterPair Start;
    std::mutex Lock;
};

static constinit FClock GClock;
// The latest reading of this thread: a counter a few ticks behind on another core never turns time back.
[[gnu::tls_model("initial-exec")]] static constinit thread_local double GLastSeconds = 0.0;

#if BW_STEPPED_CLOCK
// The calling thread's stepped clock, while it has one.
[[gnu::tls_model("initial-exec")]] static constinit thread_local bool GStepped = false;
[[gnu::tls_model("initial-exec")]] static constinit thread_local double GSteppedSeconds = 0.0;
// How far the thread's clock ran ahead of the real one while it stepped: its real readings go on from there.
[[gnu::tls_model("initial-exec")]] static constinit thread_local double GSteppedAhead = 0.0;
#endif

double MonotonicSeconds()
{
    timespec Now{};
    clock_gettime(CLOCK_MONOTONIC, &Now);
    return static_cast<double>(Now.tv_sec) + static_cast<double>(Now.tv_nsec) * 1e-9;
}

#if BW_PLATFORM_TIME_HAS_TSC
[[gnu::always_inline]] inline uint64 ReadCounter()
{
    return __rdtsc();
}

// The CPU says its counter is invariant (constant rate, running in every sleep state), and the kernel keeps
// time by it, so it has found the cores' counters in step.
bool IsCounterTrusted()
{
    unsigned int Eax = 0, Ebx = 0, Ecx = 0, Edx = 0;
    if (!__get_cpuid(0x80000000u, &Eax, &Ebx, &Ecx, &Edx) || Eax < 0x80000007u)
    {
        return false;
    }
    if (!__get_cpuid(0x80000007u, &Eax, &Ebx, &Ecx, &Edx) || (Edx & (1u << 8)) == 0)
    {
        return false;
    }
    FILE* const File = std::fopen("/sys/devices/system/clocksource/clocksource0/current_clocksource", "r");
    if (!File)
    {
        return false;
    }
    char Name[32] = {};
    const bool bRead = std::fgets(Name, sizeof(Name), File) != nullptr;
    std::fclose(File);
    return bRead && std::strncmp(Name, "tsc", 3) == 0 && (Name[3] == '\n' || Name[3] == '\0');
}
#else
uint64 ReadCounter()
{
    return 0;
}

bool IsCounterTrusted()
{
    return false;
}
#endif

// A monotonic reading and the counter's reading at the same moment: the midpoint of the tightest of a few
// brackets, so that a pre-emption between the reads doesn't skew the rate.
FCounterPair ReadCounterPair()
{
    FCounterPair Best;
    uint64 BestBracket = ~0ull;
    for (uint64 Try = 0; Try < TightestBracketTries; ++Try)
    {
        const uint64 Before = ReadCounter();
        const double Seconds = MonotonicSeconds();
        const uint64 After = ReadCounter();
        if (After - Before < BestBracket)
        {
            BestBracket = After - Before;
            Best.Ticks = Before + (After - Before) / 2;
            Best.Seconds = Seconds;
        }
    }
    return Best;
}

[[gnu::always_inline]] inline double CounterSeconds(const uint64 Ticks)
{
    return GClock.BaseSeconds +
           static_cast<double>(static_cast<int64>(Ticks - GClock.BaseTicks)) * GClock.SecondsPerTick;
}

// Takes the first pair, or once the calibration has run long enough, switches to the counter. Returns a
// monotonic reading, or the counter's when another thread has just switched.
[[gnu::noinline]] double CalibrateSeconds()
{
    const std::lock_guard<std::mutex> Guard(GClock.Lock);
    switch (GClock.Source.load(std::memory_order_acquire))
    {
    case EClockSource::Unchosen:
        if (!IsCounterTrusted())
        {
            GClock.Source.store(EClockSource::Monotonic, std::memory_order_release);
            return MonotonicSeconds();
        }
        GClock.Start = ReadCounterPair();
        GClock.Source.store(EClockSource::Calibrating, std::memory_order_release);
        return GClock.Start.Seconds;
    case EClockSource::Calibrating:
        break;
    case EClockSource::Counter:
        return CounterSeconds(ReadCounter());
    case EClockSource::Monotonic:
        return MonotonicSeconds();
    }
    const double Monotonic = MonotonicSeconds();
    if (Monotonic - GClock.Start.Seconds < CalibrationSeconds)
    {
        return Monotonic;
    }
    const FCounterPair Now = ReadCounterPair();
    const double Elapsed = Now.Seconds - GClock.Start.Seconds;
    const double Hz = static_cast<double>(Now.Ticks - GClock.Start.Ticks) / Elapsed;
    if (Now.Ticks <= GClock.Start.Ticks || Hz < SlowestCounterHz || Hz > FastestCounterHz)
    {
        GClock.Source.store(EClockSource::Monotonic, std::memory_order_release);
        return Now.Seconds;
    }
    GClock.BaseTicks = Now.Ticks;
    GClock.BaseSeconds = Now.Seconds;
    GClock.SecondsPerTick = 1.0 / Hz;
    GClock.Source.store(EClockSource::Counter, std::memory_order_release);
    return Now.Seconds;
}

[[gnu::always_inline]] inline double ReadSeconds()
{
    const EClockSource Source = GClock.Source.load(std::memory_order_acquire);
    if (Source == EClockSource::Counter)
    {
        return CounterSeconds(ReadCounter());
    }
    if (Source == EClockSource::Monotonic)
    {
        return MonotonicSeconds();
    }
    return CalibrateSeconds();
}

// A reading of this thread's clock, never behind its latest.
[[gnu::always_inline]] inline double KeepAhead(const double Now)
{
#if BW_STEPPED_CLOCK
    const double Ahead = Now + GSteppedAhead;
#else
    const double Ahead = Now;
#endif
    GLastSeconds = std::max(GLastSeconds, Ahead);
    return GLastSeconds;
}

// Every reading but the settled counter's, out of line, so that the counter's needs no stack frame.
[[gnu::noinline]] double SecondsOffCounter()
{
#if BW_STEPPED_CLOCK
    if (GStepped)
    {
        return GSteppedSeconds;
    }
#endif
    return KeepAhead(ReadSeconds());
}
} // namespace BwPlatformTimePrivate

double FPlatformTime::Seconds()
{
    using namespace BwPlatformTimePrivate;
#if BW_STEPPED_CLOCK
    const bool bCounter = !GStepped && GClock.Source.load(std::memory_order_acquire) == EClockSource::Counter;
#else
    const bool bCounter = GClock.Source.load(std::memory_order_acquire) == EClockSource::Counter;
#endif
    if (bCounter) [[likely]]
    {
        return KeepAhead(CounterSeconds(ReadCounter()));
    }
    return SecondsOffCounter();
}

uint64 FPlatformTime::Cycles64()
{
    // One cycle is one nanosecond, of the same clock as Seconds().
    return ToCycles64(Seconds());
}

double FPlatformTime::GetSecondsPerCycle64()
{
    return 1e-9;
}

void FPlatformTime::FinishCalibration()
{
    using namespace BwPlatformTimePrivate;
    while (true)
    {
        const EClockSource Source = GClock.Source.load(std::memory_order_acquire);
        if (Source == EClockSource::Counter || Source == EClockSource::Monotonic)
        {
            return;
        }
        Seconds();
    }
}

bool FPlatformTime::IsCounterClock()
{
    return BwPlatformTimePrivate::GClock.Source.load(std::memory_order_acquire) ==
           BwPlatformTimePrivate::EClockSource::Counter;
}

bool FSteppedClock::SetOn(const bool bOn)
{
#if BW_STEPPED_CLOCK
    using namespace BwPlatformTimePrivate;
    if (bOn && !GStepped)
    {
        GSteppedSeconds = FPlatformTime::Seconds();
        GStepped = true;
    }
    else if (!bOn && GStepped)
    {
        // The stepped clock ran ahead of the real one: this thread's readings go on from where it stopped, so time
        // neither reads backwards nor stands still.
        GStepped = false;
        GSteppedAhead += std::max(0.0, GSteppedSeconds - (ReadSeconds() + GSteppedAhead));
        GLastSeconds = std::max(GLastSeconds, GSteppedSeconds);
    }
    return true;
#else
    (void)bOn;
    return false;
#endif
}

bool FSteppedClock::IsOn()
{
#if BW_STEPPED_CLOCK
    return BwPlatformTimePrivate::GStepped;
#else
    return false;
#endif
}

bool FSteppedClock::Advance(const double Seconds)
{
#if BW_STEPPED_CLOCK
    using namespace BwPlatformTimePrivate;
    if (!GStepped)
    {
        return false;
    }
    if (Seconds > 0.0)
    {
        GSteppedSeconds += Seconds;
    }
    return true;
#else
    (void)Seconds;
    return false;
#endif
}
