#include "LaunchCrashFolder.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "Time/DateTime.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

// The sanitised build leaves the crashing signals to the sanitizers, so the crash reporter arms nothing there.
#if defined(__SANITIZE_ADDRESS__)
#define BW_UNDER_SANITIZERS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BW_UNDER_SANITIZERS 1
#endif
#endif

namespace
{
TEST(LaunchCrashFolder, AFatalMessageIsKeptEscapedWithTheLogSoFar)
{
    const FString Crashes = FPaths::Combine(FPaths::ProjectSavedDir(), "Crashes");
    IFileManager::Get().DeleteDirectory(Crashes, false, true);
    BwWriteCrashFolder("Assertion failed: A < B && \"C\" [File:X.cpp] [Line: 3]");
    TArray<FString> Folders;
    IFileManager::Get().FindFiles(Folders, FPaths::Combine(Crashes, "*"), false, true);
    ASSERT_EQ(Folders.size(), 1u);
    EXPECT_TRUE(Folders[0].StartsWith("Crash-"));
    FString Context;
    ASSERT_TRUE(
        FFileHelper::LoadFileToString(Context, FPaths::Combine(Crashes, Folders[0], "CrashContext.runtime-xml")));
    EXPECT_TRUE(Context.Contains("<CrashType>Crash</CrashType><ErrorMessage>Assertion failed: A &lt; B &amp;&amp; "
                                 "&quot;C&quot; [File:X.cpp] [Line: 3]</ErrorMessage>"));
    IFileManager::Get().DeleteDirectory(Crashes, false, true);
}

TEST(LaunchCrashFolder, ACrashingSignalIsKeptAndStillEndsTheProcess)
{
#if defined(BW_UNDER_SANITIZERS)
    GTEST_SKIP() << "The sanitizers keep the crashing signals for their own reports.";
#endif
    const FString Crashes = FPaths::Combine(FPaths::ProjectSavedDir(), "Crashes");
    for (const int Signal : {SIGSEGV, SIGFPE})
    {
        IFileManager::Get().DeleteDirectory(Crashes, false, true);
        const pid_t Child = ::fork();
        ASSERT_GE(Child, 0);
        if (Child == 0)
        {
            BwInstallCrashSignalHandlers();
            ::raise(Signal);
            ::_exit(0);
        }
        int Status = 0;
        ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
        // The process still ends by its signal, as a crash does, with no core file.
        ASSERT_TRUE(WIFSIGNALED(Status)) << Signal;
        EXPECT_EQ(WTERMSIG(Status), Signal);
        EXPECT_FALSE(WCOREDUMP(Status));
        TArray<FString> Folders;
        IFileManager::Get().FindFiles(Folders, FPaths::Combine(Crashes, "*"), false, true);
        ASSERT_EQ(Folders.size(), 1u) << Signal;
        EXPECT_TRUE(Folders[0].StartsWith("Crash-")) << *Folders[0];
        EXPECT_TRUE(Folders[0].EndsWith(FString::Printf("-%d", static_cast<int32>(Child)))) << *Folders[0];
        FString Context;
        ASSERT_TRUE(
            FFileHelper::LoadFileToString(Context, FPaths::Combine(Crashes, Folders[0], "CrashContext.runtime-xml")));
        const FString Expected = FString::Printf("<CrashType>Crash</CrashType><ErrorMessage>Caught signal %d (%s)"
                                                 "</ErrorMessage>",
                                                 Signal, Signal == SIGSEGV ? "SIGSEGV" : "SIGFPE");
        EXPECT_TRUE(Context.Contains(Expected)) << *Context;
        EXPECT_GT(IFileManager::Get().FileSize(FPaths::Combine(Crashes, Folders[0], "Backtrace.log")), 0);
    }
    IFileManager::Get().DeleteDirectory(Crashes, false, true);
}

TEST(LaunchCrashFolder, TheFolderIsNamedForTheUtcSecondAndTheProcess)
{
#if defined(BW_UNDER_SANITIZERS)
    GTEST_SKIP() << "The sanitizers keep the crashing signals for their own reports.";
#endif
    // The handler's own date arithmetic against the engine's clock.
    const FString Crashes = FPaths::Combine(FPaths::ProjectSavedDir(), "Crashes");
    IFileManager::Get().DeleteDirectory(Crashes, false, true);
    const FDateTime Before = FDateTime::UtcNow();
    const pid_t Child = ::fork();
    ASSERT_GE(Child, 0);
    if (Child == 0)
    {
        BwInstallCrashSignalHandlers();
        ::raise(SIGBUS);
        ::_exit(0);
    }
    int Status = 0;
    ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
    const FDateTime After = FDateTime::UtcNow();
    TArray<FString> Folders;
    IFileManager::Get().FindFiles(Folders, FPaths::Combine(Crashes, "*"), false, true);
    ASSERT_EQ(Folders.size(), 1u);
    const auto NameAt = [Child](const FDateTime& Time)
    { return FString::Printf("Crash-%s-%d", *Time.ToString("%Y%m%d-%H%M%S"), static_cast<int32>(Child)); };
    EXPECT_TRUE(Folders[0] == NameAt(Before) || Folders[0] == NameAt(After))
        << *Folders[0] << " against " << *NameAt(Before);
    IFileManager::Get().DeleteDirectory(Crashes, false, true);
}
} // namespace
