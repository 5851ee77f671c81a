#include "HAL/PlatformProcess.h"

#include <gtest/gtest.h>

#include <cstring>

// A library opened on first use: what the platform does with SDL and libcrypto, the HTTP layer with libcurl and
// libmicrohttpd, the font check with FreeType.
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

// The sentence a library opened on first use answers with when it is missing (SDL_GetError's, without SDL).
TEST(PlatformProcess, AMissingLibraryOpenedOnFirstUseSaysWhichAndWhy)
{
    FString Error;
    EXPECT_EQ(FPlatformProcess::GetDllHandleOnFirstUse("libBwNoSuchLibrary.so.1", &Error), nullptr);
    EXPECT_TRUE(Error.StartsWith("libBwNoSuchLibrary.so.1 could not be opened: ")) << *Error;
    EXPECT_TRUE(Error.Contains("No such file")) << *Error;
    EXPECT_EQ(FPlatformProcess::GetDllFunction<size_t(const char*)>(nullptr, "strlen"), nullptr);
    FString Untouched = "kept";
    EXPECT_NE(FPlatformProcess::GetDllHandleOnFirstUse("libc.so.6", &Untouched), nullptr);
    EXPECT_EQ(Untouched, "kept");
}
