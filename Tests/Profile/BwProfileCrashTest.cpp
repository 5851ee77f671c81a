// A writer killed at any moment leaves the profile it had or the one it was writing, never a reset or damaged one.
// The test starts this program again as a writer that saves the profile in a loop, kills it with SIGKILL at a
// random moment, and reads what it left; once with each save written before it returns, once with the saves left
// to the worker, which passes over those a newer one overtakes. BW_PROFILE_CRASH_KILLS sets how many times in
// each (the full run is 1000).
#include "Profile/BwPlayerProfile.h"

#include "BwProfileTestFolder.h"
#include "Files/Paths.h"
#include "LogCapture.h"
#include "Misc/CommandLine.h"
#include "Profile/BwPlayerNotices.h"
#include "Profile/BwProfileStore.h"
#include "UObject/Casts.h"
#include "UObject/GarbageCollection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace BwProfileCrashTestPrivate
{
const char* const SavedDirVariable = "BW_PROFILE_CRASH_SAVED";
const char* const ReportVariable = "BW_PROFILE_CRASH_FD";
const char* const KillsVariable = "BW_PROFILE_CRASH_KILLS";
const char* const BackgroundVariable = "BW_PROFILE_CRASH_BACKGROUND";
// With the saves left to the worker, how many the writer makes before it waits for them and says they are saved.
constexpr int32 SavesPerWait = 8;
// Enough kills for CI to cross every step of a save a few times within seconds.
constexpr int32 DefaultKills = 24;
// The longest a writer runs before it is killed, once it has said it is ready.
constexpr int32 MaxRunMicroseconds = 60000;

void Report(const int Handle, const FString& Line)
{
    const FString Text = Line + "\n";
    [[maybe_unused]] const ssize_t Written = ::write(Handle, *Text, static_cast<size_t>(Text.Len()));
}

// What a killed writer said: the last value it began to save and the last one it finished saving.
struct FWriterReport
{
    bool bReady = false;
    long long Started = 0;
    long long Saved = 0;
};

FWriterReport ReadReport(const FString& Text)
{
    FWriterReport Parsed;
    TArray<FString> Lines;
    Text.ParseIntoArrayLines(Lines);
    for (const FString& Line : Lines)
    {
        long long Value = 0;
        Parsed.bReady |= Line == "ready";
        if (std::sscanf(*Line, "start %lld", &Value) == 1)
        {
            Parsed.Started = Value;
        }
        else if (std::sscanf(*Line, "saved %lld", &Value) == 1)
        {
            Parsed.Saved = Value;
        }
    }
    return Parsed;
}

FString DescribeLog(const FLogCapture& Log)
{
    FString Text;
    for (const FLogCapture::FLine& Line : Log.GetLines())
    {
        Text += Line.Message + " / ";
    }
    return Text;
}

class BwProfileCrashTest : public FBwProfileTest
{
protected:
    // Starts this program as a writer into the test's saved folder; its reports come through the pipe. All
    // that the child needs is made before the fork, so that it only calls what is safe between fork and exec.
    pid_t StartWriter(const int ReportHandle, const bool bInBackground) const
    {
        TArray<std::string> Environment;
        for (char** Entry = environ; *Entry; ++Entry)
        {
            Environment.emplace_back(*Entry);
        }
        Environment.push_back(std::string(SavedDirVariable) + "=" + (Folder / "Saved").ToStdString());
        Environment.push_back(std::string(ReportVariable) + "=" + std::to_string(ReportHandle));
        if (bInBackground)
        {
            Environment.push_back(std::string(BackgroundVariable) + "=1");
        }
        TArray<char*> EnvironmentPointers;
        for (std::string& Entry : Environment)
        {
            EnvironmentPointers.push_back(Entry.data());
        }
        EnvironmentPointers.push_back(nullptr);
        const char* const Arguments[] = {"writer", "--gtest_filter=BwProfileCrashWriter.DISABLED_SavesUntilKilled",
                                         "--gtest_also_run_disabled_tests", nullptr};
        const int Quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        const pid_t Child = ::fork();
        if (Child == 0)
        {
            ::dup2(Quiet, STDOUT_FILENO);
            ::dup2(Quiet, STDERR_FILENO);
            ::execve("/proc/self/exe", const_cast<char* const*>(Arguments), EnvironmentPointers.data());
            ::_exit(127);
        }
        ::close(Quiet);
        return Child;
    }

    // Reads the pipe until the writer says it is ready (or ends).
    static FString WaitForReady(const int ReadHandle)
    {
        FString Text;
        char Buffer[256];
        while (!Text.Contains("ready\n"))
        {
            const ssize_t Read = ::read(ReadHandle, Buffer, sizeof(Buffer));
            if (Read <= 0)
            {
                break;
            }
            Text += FString(Buffer, static_cast<int32>(Read));
        }
        return Text;
    }

    static FString ReadToEnd(const int ReadHandle)
    {
        FString Text;
        char Buffer[4096];
        for (ssize_t Read = ::read(ReadHandle, Buffer, sizeof(Buffer)); Read > 0;
             Read = ::read(ReadHandle, Buffer, sizeof(Buffer)))
        {
            Text += FString(Buffer, static_cast<int32>(Read));
        }
        return Text;
    }

    // The writer's run: started, killed at the moment given, its reports read once it is gone.
    FWriterReport RunAndKill(const int32 RunMicroseconds, const bool bInBackground) const
    {
        int Pipe[2];
        EXPECT_EQ(::pipe2(Pipe, O_CLOEXEC), 0);
        // The writer inherits the writing end only.
        ::fcntl(Pipe[1], F_SETFD, 0);
        const pid_t Child = StartWriter(Pipe[1], bInBackground);
        ::close(Pipe[1]);
        FString Text = WaitForReady(Pipe[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(RunMicroseconds));
        ::kill(Child, SIGKILL);
        int Status = 0;
        ::waitpid(Child, &Status, 0);
        Text += ReadToEnd(Pipe[0]);
        ::close(Pipe[0]);
        EXPECT_TRUE(WIFSIGNALED(Status) && WTERMSIG(Status) == SIGKILL) << "the writer stopped by itself";
        return ReadReport(Text);
    }

    // The slot as the killed writer left it: the old profile or the new one, its sidecar and backup with it.
    // Before is the value the slot held when the writer started; the value found is returned.
    long long ExpectOldOrNew(const FWriterReport& Report, const long long Before, const bool bInBackground) const
    {
        const FString Slot = "BwPlayerProfile";
        const FLogCapture Log;
        UBwPlayerProfile* const Loaded =
            Cast<UBwPlayerProfile>(FBwProfileStore::Get().Load(Slot, UBwPlayerProfile::StaticClass()));
        EXPECT_TRUE(BwPlayerNotices().empty())
            << "nothing had to be recovered: " << *DescribeLog(Log) << " in " << *SaveGamesNames();
        TArray<FString> SetAside;
        IFileManager::Get().FindFiles(SetAside, SaveGamesFile("*.unreadable-*"), true, false);
        EXPECT_TRUE(SetAside.empty());
        if (!Loaded)
        {
            EXPECT_EQ(std::max(Before, Report.Saved), 0) << "a profile once saved is never lost";
            return 0;
        }
        const long long Value = Loaded->LifetimeScore;
        EXPECT_GE(Value, std::max(Before, Report.Saved)) << "never older than the last save that finished";
        EXPECT_LE(Value, std::max(Before, Report.Started)) << "never newer than the last save that began";
        EXPECT_TRUE(FBwProfileStore::ChecksumHolds(ReadBytes(FBwProfileStore::SavePath(Slot)), Slot,
                                                   FBwProfileStore::SavePath(Slot)));
        // The first profile ever saved has no earlier one to back up until its save is done.
        if (Value == 1 && !FPaths::FileExists(FBwProfileStore::BackupPath(Slot)))
        {
            return Value;
        }
        USaveGame* Backup = nullptr;
        if (FBwProfileStore::ReadSlotFile(FBwProfileStore::BackupPath(Slot), Slot, UBwPlayerProfile::StaticClass(),
                                          false, Backup) != EBwSlotRead::Loaded)
        {
            ADD_FAILURE() << "the backup doesn't read";
            return Value;
        }
        const long long BackupValue = CastChecked<UBwPlayerProfile>(Backup)->LifetimeScore;
        // A save passed over never reached the disk, so the profile before the last one written may be older.
        const bool bBackupFits =
            bInBackground ? BackupValue <= Value : BackupValue >= Value - 1 && BackupValue <= Value;
        EXPECT_TRUE(bBackupFits) << "the backup is the profile before the last save written, or the profile itself: "
                                 << BackupValue << " for " << Value;
        return Value;
    }
};
} // namespace BwProfileCrashTestPrivate

using BwProfileCrashTestPrivate::BwProfileCrashTest;

// The writer the crash test starts; it does nothing unless started by it.
TEST(BwProfileCrashWriter, DISABLED_SavesUntilKilled)
{
    using namespace BwProfileCrashTestPrivate;
    const char* const SavedDir = std::getenv(SavedDirVariable);
    const char* const Handle = std::getenv(ReportVariable);
    if (!SavedDir || !Handle)
    {
        GTEST_SKIP() << "started by the crash test only";
    }
    FCommandLine::Set(FString::Printf("-saveddir=\"%s\" -unattended", SavedDir));
    const int Out = std::atoi(Handle);
    const bool bInBackground = std::getenv(BackgroundVariable) != nullptr;
    FBwProfileStore::SetWritesInBackground(bInBackground);
    Report(Out, "ready");
    for (int32 Round = 1;; ++Round)
    {
        UBwPlayerProfile* const Profile = UBwPlayerProfile::Get();
        const long long Next = Profile->LifetimeScore + 1;
        Profile->LifetimeScore = Next;
        // Enough content that a save takes several writes.
        Profile->Combos.assign(64, FString::Printf("Burn+Splash+%lld", Next));
        Report(Out, FString::Printf("start %lld", Next));
        const bool bSaved = UBwPlayerProfile::Save(Profile);
        // A save handed to the worker is only on the disk once the worker says so.
        if (bInBackground && Round % SavesPerWait == 0)
        {
            FBwProfileStore::FinishWrites();
            Report(Out, FString::Printf("saved %lld", Next));
        }
        else if (bSaved && !bInBackground)
        {
            Report(Out, FString::Printf("saved %lld", Next));
        }
        if (Round % 64 == 0)
        {
            CollectGarbage();
        }
    }
}

TEST_F(BwProfileCrashTest, KilledWriterLeavesTheOldProfileOrTheNewOne)
{
    using namespace BwProfileCrashTestPrivate;
    const char* const KillsText = std::getenv(KillsVariable);
    const int32 Kills = KillsText ? std::max(std::atoi(KillsText), 1) : DefaultKills;
    std::mt19937 Random(20260101u);
    std::uniform_int_distribution<int32> Moment(0, MaxRunMicroseconds);
    for (const bool bInBackground : {false, true})
    {
        SCOPED_TRACE(bInBackground ? "saves left to the worker" : "saves written at once");
        // Each way of saving starts from a slot that was never written.
        IFileManager::Get().DeleteDirectory(SaveGamesDir(), false, true);
        long long Value = 0;
        for (int32 Kill = 0; Kill < Kills && !HasFailure(); ++Kill)
        {
            SCOPED_TRACE(FString::Printf("kill %d", Kill + 1).ToStdString());
            const FWriterReport Report = RunAndKill(Moment(Random), bInBackground);
            ASSERT_TRUE(Report.bReady) << "the writer didn't start";
            Value = ExpectOldOrNew(Report, Value, bInBackground);
        }
        const long long Furthest = Value;
        EXPECT_GT(Furthest, 0) << "the writers saved something";
        if (!HasFailure())
        {
            std::printf("%d writers killed (%s); the profile read back whole after every kill (%lld saves reached).\n",
                        Kills, bInBackground ? "saves left to the worker" : "saves written at once", Furthest);
        }
    }
}
