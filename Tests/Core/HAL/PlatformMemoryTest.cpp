/*
 * Checks the memory figures against each other, then against a block of known size.
 */
#include "HAL/PlatformMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

TEST(PlatformMemory, StatsHoldTogether)
{
    const FPlatformMemoryStats Stats = FPlatformMemory::GetStats();
    EXPECT_GT(Stats.UsedPhysical, 0u);
    EXPECT_GE(Stats.PeakUsedPhysical, Stats.UsedPhysical);
    EXPECT_GE(Stats.UsedVirtual, Stats.UsedPhysical);
    EXPECT_GT(Stats.AvailablePhysical, 0u);
    EXPECT_GE(Stats.TotalPhysical, Stats.AvailablePhysical);
}

TEST(PlatformMemory, TouchedMemoryCountsAsUsed)
{
    constexpr size_t Bytes = 64u << 20;
    const uint64 Before = FPlatformMemory::GetStats().UsedPhysical;
    const std::unique_ptr<char[]> Block(new char[Bytes]);
    // Writing to the 64 MiB makes the system back it with physical pages; merely reserved memory
    // needn't count in UsedPhysical.
    std::memset(Block.get(), 1, Bytes);
    const uint64 After = FPlatformMemory::GetStats().UsedPhysical;
    // Half is enough: the allocator may hand back pages it already held.
    EXPECT_GT(After, Before + Bytes / 2);
    // Reading the block after the measurement keeps it in use until then.
    EXPECT_EQ(Block[Bytes - 1], 1);
}
