/*
 * Checks what FPlatformMisc reports about the running machine: system name, processor brand and
 * core count.
 */
#include "HAL/PlatformMisc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

TEST(PlatformMisc, DescribesTheMachine)
{
    EXPECT_TRUE(FPlatformMisc::GetOSVersion().StartsWith("Linux ")) << *FPlatformMisc::GetOSVersion();
    const FString Brand = FPlatformMisc::GetCPUBrand();
    EXPECT_EQ(Brand, Brand.TrimStartAndEnd());
    const int32 Cores = FPlatformMisc::NumberOfCores();
    EXPECT_GE(Cores, 1);
    // hardware_concurrency may return 0 when it can't tell, hence the floor of 1.
    EXPECT_LE(static_cast<unsigned>(Cores), std::max(std::thread::hardware_concurrency(), 1u));
}
