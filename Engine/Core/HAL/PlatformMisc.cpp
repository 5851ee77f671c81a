/*
 * Describes the machine from uname and from the text of /proc/cpuinfo. The two cpuinfo readers go
 * through the file line by line, test a line's label first and only then take the text after its
 * colon. If the file can't be opened, the brand is empty and the core count falls back to hardware
 * threads.
 */
#include "HAL/PlatformMisc.h"

#include <sys/utsname.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <thread>
#include <utility>

namespace BwPlatformMiscPrivate
{
// The text after the colon of a "name\t: value" line of /proc/cpuinfo, trimmed.
FString CpuInfoValue(const char* Line)
{
    const char* const Colon = std::strchr(Line, ':');
    return Colon ? FString(Colon + 1).TrimStartAndEnd() : FString();
}

bool IsCpuInfoField(const char* Line, const char* Name)
{
    const size_t Length = std::strlen(Name);
    // Equal starts mean the line has at least Length characters, so the index reaches its
    // terminator at the farthest.
    return std::strncmp(Line, Name, Length) == 0 &&
           (Line[Length] == '\t' || Line[Length] == ' ' || Line[Length] == ':');
}
} // namespace BwPlatformMiscPrivate

FString FPlatformMisc::GetOSVersion()
{
    utsname Name{};
    if (uname(&Name) != 0)
    {
        return FString();
    }
    return FString::Printf("%s %s", Name.sysname, Name.release);
}

FString FPlatformMisc::GetCPUBrand()
{
    FILE* const File = std::fopen("/proc/cpuinfo", "r");
    if (!File)
    {
        return FString();
    }
    FString Brand;
    char Line[512];
    // The file repeats the brand for each logical processor, so reading stops at the first one
    // that isn't empty.
    while (Brand.IsEmpty() && std::fgets(Line, sizeof(Line), File))
    {
        if (BwPlatformMiscPrivate::IsCpuInfoField(Line, "model name"))
        {
            Brand = BwPlatformMiscPrivate::CpuInfoValue(Line);
        }
    }
    std::fclose(File);
    return Brand;
}

int32 FPlatformMisc::NumberOfCores()
{
    // One core per distinct (package, core) pair; machines that don't list them count hardware threads.
    std::set<std::pair<FString, FString>> Cores;
    if (FILE* const File = std::fopen("/proc/cpuinfo", "r"))
    {
        FString Package;
        char Line[512];
        while (std::fgets(Line, sizeof(Line), File))
        {
            if (BwPlatformMiscPrivate::IsCpuInfoField(Line, "physical id"))
            {
                Package = BwPlatformMiscPrivate::CpuInfoValue(Line);
            }
            else if (BwPlatformMiscPrivate::IsCpuInfoField(Line, "core id"))
            {
                // Pairs with the latest "physical id" read, which comes earlier in the same
                // processor's block. Two threads of one core give the same pair and count once,
                // while core 0 of two packages counts twice.
                Cores.emplace(Package, BwPlatformMiscPrivate::CpuInfoValue(Line));
            }
        }
        std::fclose(File);
    }
    if (!Cores.empty())
    {
        return static_cast<int32>(Cores.size());
    }
    const unsigned Threads = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the number is unknown.
    return Threads > 0 ? static_cast<int32>(Threads) : 1;
}
