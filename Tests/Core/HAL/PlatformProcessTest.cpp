#include "HAL/PlatformProcess.h"

#include <gtest/gtest.h>

#include <cstring>

// A library opened on first use: what the HTTP layer does with libcurl and libmicrohttpd.
TEST(PlatformProcess, OpensASystemLibraryAndFindsItsFunctions)
{
    FString Error;
    void* const Handle = FPlatformProcess::GetDllHandle("libc.so.6", Error);
    ASSERT_NE(Handle, nullptr) << *Error;
    using FLength = size_t(const char*);
    FLength* const Length = reinterpret_cast<FLength*>(FPlatformProcess::GetDllExport(Handle, "strlen"));
    ASSERT_NE(Length, nullptr);
    EXPECT_EQ(Length("bramble"), 7u);
    EXPECT_EQ(FPlatformProcess::GetDllExport(Handle, "BwNoSuchFunction"), nullptr);
}

TEST(PlatformProcess, AMissingLibraryIsRefusedWithTheLoadersReason)
{
    FString Error;
    EXPECT_EQ(FPlatformProcess::GetDllHandle("libBwNoSuchLibrary.so.1", Error), nullptr);
    EXPECT_TRUE(Error.Contains("libBwNoSuchLibrary.so.1")) << *Error;
    EXPECT_EQ(FPlatformProcess::GetDllExport(nullptr, "strlen"), nullptr);
}
