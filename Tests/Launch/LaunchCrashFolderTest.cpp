/*
 * Checks the folder that a crash leaves under Saved/Crashes: its name, the XML context, the
 * backtrace and the tail of the log. The first test calls the writer directly. The others fork a
 * child that arms the handlers and crashes, while the parent waits for it and then reads what was
 * left. Each test clears the shared Crashes folder first and expects exactly one entry afterwards,
 * so these tests must not run at the same time over the same saved directory.
 */
#include "LaunchCrashFolder.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "Log/Log.h"
#include "Misc/AssertionMacros.h"
#include "Time/DateTime.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

// The sanitised build leaves the crashing signals to the sanitizers, so the crash reporter arms nothing there.
#if defined(__SANITIZE_ADDRESS__)
#define BW_UNDER_SANITIZERS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// This check is nested because a compiler without __has_feature could not parse the call in the
// same condition.
#define BW_UNDER_SANITIZERS 1
#endif
#endif

namespace
{
TEST(LaunchCrashFolder, AFatalMessageIsKeptEscapedWithTheLogSoFar)
{
    const FString Crashes = FPaths::Combine(FPaths::ProjectSavedDir(), "Crashes");
    // A folder left by an earlier run would break the count of one below; a missing Crashes folder
    // is no error.
    IFileManager::Get().DeleteDirectory(Crashes, false, true);
    // The message carries <, & and quotes, which would break the XML if they were written as they
    // are.
    BwWriteCrashFolder("Assertion failed: A < B && \"C\" [File:X.cpp] [Line: 3]");
    TArray<FString> Folders;
    IFileManager::Get().FindFiles(Folders, FPaths::Combine(Crashes, "*"), false, true);
    ASSERT_EQ(Folders.size(), 1u);
    EXPECT_TRUE(Folders[0].StartsWith("BwCrash-"));
    FString Context;
    ASSERT_TRUE(
        FFileHelper::LoadFileToString(Context, FPaths::Combine(Crashes, Folders[0], "CrashContext.runtime-xml")));
    // The type is Crash although the message opens with "Assertion failed", so the wording alone
    // doesn't make it an Assert.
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
        // Cleared for each signal, or the second round would find two folders.
        IFileManager::Get().DeleteDirectory(Crashes, false, true);
        // The crash happens in a child, so the signal ends that process and the test lives on to
        // read the folder.
        const pid_t Child = ::fork();
        ASSERT_GE(Child, 0);
        if (Child == 0)
        {
            // Armed only in the child, which leaves the test process's own handlers alone. If the
            // signal didn't end the child, _exit(0) would, without running the exit handlers
            // inherited from the parent, and the WIFSIGNALED check below would then fail.
            BwInstallCrashSignalHandlers();
            ::raise(Signal);
            ::_exit(0);
        }
        int Status = 0;
        // Waiting comes before any look at the folder, since only a finished child has finished
        // writing.
        ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
        // The process still ends by its signal, as a crash does, with no core file.
        ASSERT_TRUE(WIFSIGNALED(Status)) << Signal;
        EXPECT_EQ(WTERMSIG(Status), Signal);
        EXPECT_FALSE(WCOREDUMP(Status));
        TArray<FString> Folders;
        IFileManager::Get().FindFiles(Folders, FPaths::Combine(Crashes, "*"), false, true);
        ASSERT_EQ(Folders.size(), 1u) << Signal;
        EXPECT_TRUE(Folders[0].StartsWith("BwCrash-")) << *Folders[0];
        // The name ends in the child's process id, which ties the folder to this crash and not to
        // the parent.
        EXPECT_TRUE(Folders[0].EndsWith(FString::Printf("-%d", static_cast<int32>(Child)))) << *Folders[0];
        FString Context;
        ASSERT_TRUE(
            FFileHelper::LoadFileToString(Context, FPaths::Combine(Crashes, Folders[0], "CrashContext.runtime-xml")));
        // On Linux SIGSEGV is 11, so the first round looks for "Caught signal 11 (SIGSEGV)".
        const FString Expected = FString::Printf("<CrashType>Crash</CrashType><ErrorMessage>Caught signal %d (%s)"
                                                 "</ErrorMessage>",
                                                 Signal, Signal == SIGSEGV ? "SIGSEGV" : "SIGFPE");
        EXPECT_TRUE(Context.Contains(Expected)) << *Context;
        // Only the size is checked, as the frames differ from build to build.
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
    // Read before the fork and again after the wait, because the name holds whole seconds and the
    // clock may tick over in between; the folder may match either reading.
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
    // A child with id 4321 that crashes at 09:05:07 UTC gives a name ending in "-090507-4321".
    const auto NameAt = [Child](const FDateTime& Time)
    { return FString::Printf("BwCrash-%s-%d", *Time.ToString("%Y%m%d-%H%M%S"), static_cast<int32>(Child)); };
    EXPECT_TRUE(Folders[0] == NameAt(Before) || Folders[0] == NameAt(After))
        << *Folders[0] << " against " << *NameAt(Before);
    IFileManager::Get().DeleteDirectory(Crashes, false, true);
}
// A failed check in a child process: its folder calls it an assertion, with a backtrace and only the log's last
// megabyte (the start of a long log is left behind), and the process still ends as a crash (SIGABRT).
TEST(LaunchCrashFolder, AFailedCheckIsKeptAsAnAssertWithABacktraceAndTheLogsTail)
{
#if defined(BW_UNDER_SANITIZERS)
    GTEST_SKIP() << "The sanitizers keep the crashing signals for their own reports.";
#endif
    const FString Crashes = FPaths::Combine(FPaths::ProjectSavedDir(), "Crashes");
    IFileManager::Get().DeleteDirectory(Crashes, false, true);
    const pid_t Child = ::fork();
    ASSERT_GE(Child, 0);
    if (Child == 0)
    {
        // Armed as the game arms it: a crash written earlier in this test process doesn't count for the child.
        BwInstallCrashSignalHandlers();
        // From here a fatal log message goes to the same writer that the first test calls
        // directly.
        BwLog::SetFatalHook(&BwWriteCrashFolder);
        // Keeps the child's standard output, which the long lines below could flood, out of the
        // test's own.
        std::freopen("/dev/null", "w", stdout);
        BwLog::StartFileLog();
        UE_LOG(LogCore, Display, "The first line, which a megabyte of later lines pushes out of the tail.");
        // 1,500 lines of 1,000 characters come to at least 1,500,000, more than the 1,048,576 of a
        // megabyte, so the first line must fall out of the tail while the last one stays.
        const FString Filler = FString::ChrN(1000, 'x');
        for (int32 Line = 0; Line < 1500; ++Line)
        {
            UE_LOG(LogCore, Display, "%s", *Filler);
        }
        UE_LOG(LogCore, Display, "The last line before the check.");
        // Volatile keeps the compiler from settling the comparison in advance. The variable's name
        // is part of the expected message, so renaming it means changing the text checked below.
        volatile int32 Towers = 1;
        check(Towers == 2);
        ::_exit(0);
    }
    int Status = 0;
    ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
    ASSERT_TRUE(WIFSIGNALED(Status));
    EXPECT_EQ(WTERMSIG(Status), SIGABRT);
    TArray<FString> Folders;
    IFileManager::Get().FindFiles(Folders, FPaths::Combine(Crashes, "*"), false, true);
    ASSERT_EQ(Folders.size(), 1u);
    const FString Folder = FPaths::Combine(Crashes, Folders[0]);
    FString Context;
    ASSERT_TRUE(FFileHelper::LoadFileToString(Context, FPaths::Combine(Folder, "CrashContext.runtime-xml")));
    // The match ends at "[File:" because the path and line after it depend on the build.
    EXPECT_TRUE(Context.Contains("<CrashType>Assert</CrashType><ErrorMessage>Assertion failed: Towers == 2 [File:"))
        << *Context;
    EXPECT_GT(IFileManager::Get().FileSize(FPaths::Combine(Folder, "Backtrace.log")), 0);
    FString Log;
    ASSERT_TRUE(FFileHelper::LoadFileToString(Log, FPaths::Combine(Folder, "Brambleward.log")));
    // At most 1,048,576 characters, and more than 524,288, so a nearly empty copy of the log fails
    // as well.
    EXPECT_LE(Log.Len(), 1 << 20);
    EXPECT_GT(Log.Len(), 1 << 19);
    EXPECT_FALSE(Log.Contains("The first line"));
    EXPECT_TRUE(Log.Contains("The last line before the check."));
    IFileManager::Get().DeleteDirectory(Crashes, false, true);
}
} // namespace
