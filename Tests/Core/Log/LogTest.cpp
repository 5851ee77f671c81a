/*
 * Follows UE_LOG lines through the log: the category's filter, the text form, the delivery to
 * added output devices, the run's file and the end of the process on Fatal. The tests share one
 * category, LogLogTest, and one process-wide list of devices, so what a test adds or changes must
 * be undone before its locals die. Small devices that log, remove themselves or watch for late
 * calls put strain on the delivery, while FLogCapture records what arrived.
 */
#include "Log/Log.h"
#include "Files/FileHelper.h"
#include "Files/Paths.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

DECLARE_LOG_CATEGORY_EXTERN(LogLogTest, Log, All)
DEFINE_LOG_CATEGORY(LogLogTest)

namespace BwLogTestPrivate
{
// Puts a category's verbosity back after a test changed it.
class FScopedVerbosity
{
public:
    // Saved is read in the initialiser list, before the body overwrites the verbosity, so the
    // destructor has the old value to restore.
    FScopedVerbosity(FLogCategory& InCategory, ELogVerbosity Verbosity)
        : Category(InCategory), Saved(InCategory.GetVerbosity())
    {
        Category.SetVerbosity(Verbosity);
    }
    ~FScopedVerbosity() { Category.SetVerbosity(Saved); }

private:
    // Held by reference: the category must outlive this object.
    FLogCategory& Category;
    ELogVerbosity Saved;
};

// Counts the lines it receives and reacts to each.
class FReactingDevice : public FOutputDevice
{
public:
    void Serialize(const char* Message, ELogVerbosity Verbosity, const char* Category) override
    {
        (void)Message;
        (void)Verbosity;
        (void)Category;
        // Counted before React, so a device that logs or removes itself there has already recorded
        // the line.
        ++Received;
        React();
    }
    virtual void React() = 0;
    int32 Received = 0;
};

// Logs a line of its own for every line it receives: the log must not feed it for ever.
class FEchoDevice : public FReactingDevice
{
public:
    void React() override { UE_LOG(LogLogTest, Log, "echo"); }
};

// Removes itself when it receives its first line.
class FSelfRemovingDevice : public FReactingDevice
{
public:
    void React() override
    {
        // Runs inside Serialize, so the log must cope with its device list changing during a
        // delivery.
        BwLog::RemoveOutputDevice(this);
        UE_LOG(LogLogTest, Log, "after removal");
    }
};

// Counts the lines it gets after its owner said it was removed.
class FWatchedDevice : public FOutputDevice
{
public:
    void Serialize(const char* Message, ELogVerbosity Verbosity, const char* Category) override
    {
        (void)Message;
        (void)Verbosity;
        (void)Category;
        // The flag is set only after RemoveOutputDevice has returned, so true here means a call
        // that was still running or began later.
        if (bRemoved.load())
        {
            ++CallsAfterRemoval;
        }
    }
    std::atomic<bool> bRemoved{false};
    std::atomic<int32> CallsAfterRemoval{0};
};
} // namespace BwLogTestPrivate

// Display and Log add no word; the other five levels in the table put their name between category
// and text.
TEST(LogTest, FormatsLinesWithTheVerbosityExceptLogAndDisplay)
{
    struct FCase
    {
        ELogVerbosity Verbosity;
        const char* Expected;
    };
    const FCase Cases[] = {
        {ELogVerbosity::Fatal, "LogX: Fatal: text"},
        {ELogVerbosity::Error, "LogX: Error: text"},
        {ELogVerbosity::Warning, "LogX: Warning: text"},
        {ELogVerbosity::Display, "LogX: text"},
        {ELogVerbosity::Log, "LogX: text"},
        {ELogVerbosity::Verbose, "LogX: Verbose: text"},
        {ELogVerbosity::VeryVerbose, "LogX: VeryVerbose: text"},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_STREQ(*BwLog::FormatLogLine("text", Case.Verbosity, "LogX"), Case.Expected);
    }
}

TEST(LogTest, CategoryLetsThroughWhatIsAtOrAboveItsVerbosity)
{
    const BwLogTestPrivate::FScopedVerbosity Scoped(LogLogTest, ELogVerbosity::Warning);
    EXPECT_FALSE(LogLogTest.IsSuppressed(ELogVerbosity::Error));
    EXPECT_FALSE(LogLogTest.IsSuppressed(ELogVerbosity::Warning));
    EXPECT_TRUE(LogLogTest.IsSuppressed(ELogVerbosity::Display));
    EXPECT_TRUE(LogLogTest.IsSuppressed(ELogVerbosity::Log));
    // NoLogging is a setting for a category, not a level for lines, so even a line at that level
    // is suppressed.
    EXPECT_TRUE(LogLogTest.IsSuppressed(ELogVerbosity::NoLogging));
    EXPECT_TRUE(UE_LOG_ACTIVE(LogLogTest, Warning));
    EXPECT_FALSE(UE_LOG_ACTIVE(LogLogTest, Log));

    const FLogCapture Capture;
    UE_LOG(LogLogTest, Log, "hidden %d", 1);
    UE_LOG(LogLogTest, Warning, "shown %d", 2);
    const TArray<FLogCapture::FLine> Lines = Capture.GetLines();
    // ASSERT rather than EXPECT, because reading Lines[0] from an empty array would be out of
    // bounds.
    ASSERT_EQ(Lines.size(), 1u);
    EXPECT_STREQ(*Lines[0].Message, "shown 2");
    EXPECT_EQ(Lines[0].Verbosity, ELogVerbosity::Warning);
    EXPECT_STREQ(*Lines[0].Category, "LogLogTest");
}

TEST(LogTest, RemovedDeviceGetsNothingMore)
{
    FLogCapture Capture;
    UE_LOG(LogLogTest, Log, "first");
    BwLog::RemoveOutputDevice(&Capture);
    EXPECT_FALSE(BwLog::IsOutputDeviceAdded(&Capture));
    UE_LOG(LogLogTest, Log, "second");
    ASSERT_EQ(Capture.GetLines().size(), 1u);
    EXPECT_STREQ(*Capture.GetLines()[0].Message, "first");
}

TEST(LogTest, LinesLoggedByADeviceArriveAfterTheLineInHandAndAreBounded)
{
    const FLogCapture Capture;
    BwLogTestPrivate::FEchoDevice Echo;
    BwLog::AddOutputDevice(&Echo);
    UE_LOG(LogLogTest, Log, "start");
    // Echo is a local, so it must leave the list before it is destroyed.
    BwLog::RemoveOutputDevice(&Echo);

    const TArray<FLogCapture::FLine> Lines = Capture.GetLines();
    ASSERT_GE(Lines.size(), 2u);
    EXPECT_STREQ(*Lines[0].Message, "start");
    EXPECT_STREQ(*Lines[1].Message, "echo");
    // Every echo echoes again; the log cuts the chain off instead of recursing or looping for ever.
    EXPECT_LE(Echo.Received, 1002);
    // More than one line means the device was also fed its own echo, not just "start".
    EXPECT_GT(Echo.Received, 1);
}

TEST(LogTest, DeviceThatRemovesItselfIsNotCalledAgainAndOthersStillGetTheLine)
{
    BwLogTestPrivate::FSelfRemovingDevice SelfRemoving;
    // Added before the capture: if devices are served in that order, a removal that upset the loop
    // would make the capture miss "one".
    BwLog::AddOutputDevice(&SelfRemoving);
    const FLogCapture Capture;
    UE_LOG(LogLogTest, Log, "one");
    UE_LOG(LogLogTest, Log, "two");
    EXPECT_EQ(SelfRemoving.Received, 1);
    EXPECT_FALSE(BwLog::IsOutputDeviceAdded(&SelfRemoving));
    EXPECT_EQ(Capture.Count(ELogVerbosity::Log, "one"), 1);
    EXPECT_EQ(Capture.Count(ELogVerbosity::Log, "after removal"), 1);
    EXPECT_EQ(Capture.Count(ELogVerbosity::Log, "two"), 1);
}

TEST(LogTest, DeviceRemovedWhileOtherThreadsLogIsNeverCalledAfterRemoval)
{
    // As a constexpr it can be read in the lambda without being captured.
    constexpr int32 LinesPerWorker = 500;
    std::atomic<int32> WorkersDone{0};
    TArray<std::thread> Loggers;
    for (int32 Index = 0; Index < 4; ++Index)
    {
        Loggers.emplace_back(
            [&WorkersDone]()
            {
                for (int32 Line = 0; Line < LinesPerWorker; ++Line)
                {
                    UE_LOG(LogLogTest, Log, "from a worker %d", static_cast<int>(Line));
                }
                // Counted last, so the loop below keeps adding and removing devices until all four
                // workers have logged their 500 lines.
                ++WorkersDone;
            });
    }
    int32 Violations = 0;
    int32 Rounds = 0;
    while (WorkersDone.load() < 4)
    {
        // A new device each round, destroyed at the round's end: a late call from a worker would
        // reach a dead object.
        BwLogTestPrivate::FWatchedDevice Device;
        BwLog::AddOutputDevice(&Device);
        std::this_thread::yield();
        BwLog::RemoveOutputDevice(&Device);
        Device.bRemoved.store(true);
        // Leaves the workers a chance to make a late call before the count is read.
        std::this_thread::yield();
        Violations += Device.CallsAfterRemoval.load();
        ++Rounds;
    }
    for (std::thread& Logger : Loggers)
    {
        Logger.join();
    }
    // Without a single round the zero violations would prove nothing.
    EXPECT_GT(Rounds, 0);
    EXPECT_EQ(Violations, 0);
}

TEST(LogTest, FileLogOfTheRunHoldsTheLinesAndLiesInTheSavedFolder)
{
    const FString Filename = BwLog::GetLogFilename();
    ASSERT_FALSE(Filename.IsEmpty());
    EXPECT_STREQ(*Filename, *FPaths::Combine(FPaths::ProjectLogDir(), "Brambleward.log"));

    UE_LOG(LogLogTest, Warning, "a line for the file %d", 42);
    // Lines still held in a buffer would be missing from the text read below.
    BwLog::Flush();
    FString Text;
    ASSERT_TRUE(FFileHelper::LoadFileToString(Text, Filename));
    EXPECT_TRUE(Text.Contains("LogLogTest: Warning: a line for the file 42\n"));
}

TEST(LogDeathTest, FatalLineStopsTheProcessWhateverTheCategoryVerbosity)
{
    // This style runs the test binary afresh for each death test, which suits a process that may
    // have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(UE_LOG(LogLogTest, Fatal, "the end %d", 7), "LogLogTest: Fatal: the end 7");
    // The statement runs in a child process, so NoLogging never reaches this process's category
    // and needs no restoring.
    EXPECT_DEATH(
        {
            LogLogTest.SetVerbosity(ELogVerbosity::NoLogging);
            UE_LOG(LogLogTest, Fatal, "silenced yet fatal");
        },
        "silenced yet fatal");
    // The expected text is a regular expression, hence the escaped brackets.
    EXPECT_DEATH(BwLog::FatalError("Here.cpp", 12, "gave up"), "gave up \\[File:Here.cpp\\] \\[Line: 12\\]");
}
