/*
 * Fills the memory figures from two /proc text files, using tables that pair a line's label with
 * the address of the field to write, so a label that isn't found leaves its field at zero.
 */
#include "HAL/PlatformMemory.h"

#include <cstdio>
#include <cstring>

namespace BwPlatformMemoryPrivate
{
// Reads "Name:   1234 kB" lines of a /proc file into the fields that ask for them, in bytes.
struct FProcField
{
    const char* Name;
    uint64* Bytes;
};

template <size_t Count>
void ReadProcFile(const char* Path, const FProcField (&Fields)[Count])
{
    FILE* const File = std::fopen(Path, "r");
    if (!File)
    {
        return;
    }
    char Line[256];
    while (std::fgets(Line, sizeof(Line), File))
    {
        for (const FProcField& Field : Fields)
        {
            const size_t NameLength = std::strlen(Field.Name);
            unsigned long long KiB = 0;
            // The colon must follow the name at once, so a longer label with the same start
            // doesn't match. "VmRSS:   1234 kB" parses as 1234 and is stored as 1263616 bytes.
            if (std::strncmp(Line, Field.Name, NameLength) == 0 && Line[NameLength] == ':' &&
                std::sscanf(Line + NameLength + 1, "%llu", &KiB) == 1)
            {
                *Field.Bytes = static_cast<uint64>(KiB) * 1024u;
            }
        }
    }
    std::fclose(File);
}
} // namespace BwPlatformMemoryPrivate

FPlatformMemoryStats FPlatformMemory::GetStats()
{
    using namespace BwPlatformMemoryPrivate;
    FPlatformMemoryStats Stats;
    ReadProcFile("/proc/self/status",
                 {FProcField{"VmRSS", &Stats.UsedPhysical}, FProcField{"VmHWM", &Stats.PeakUsedPhysical},
                  FProcField{"VmSize", &Stats.UsedVirtual}});
    ReadProcFile("/proc/meminfo",
                 {FProcField{"MemAvailable", &Stats.AvailablePhysical}, FProcField{"MemTotal", &Stats.TotalPhysical}});
    return Stats;
}
