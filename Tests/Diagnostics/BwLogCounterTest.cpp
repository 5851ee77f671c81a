/*
 * Logs lines into an FBwLogCounter and checks the JSON object that Take returns: totals for
 * warnings and errors, plus an entry for each category that had one. Serialize adds to the counts
 * and Take hands them over and starts again from zero, so each Take covers just the lines since
 * the one before. The last test logs from several threads at once, so Serialize has to bear
 * concurrent calls.
 */
#include "Diagnostics/BwLogCounter.h"

#include "Json/JsonObject.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace BwLogCounterTestPrivate
{
double Number(const FJsonObject& Object, const char* Key)
{
    return Object.GetNumberField(Key);
}

// Names come in the order the object stores them, so comparing with a list pins the order of the
// fields as well as their presence.
TArray<FString> Keys(const FJsonObject& Object)
{
    TArray<FString> Names;
    for (const FJsonFieldMap::FField& Field : Object.Values)
    {
        Names.push_back(Field.Key);
    }
    return Names;
}
} // namespace BwLogCounterTestPrivate

TEST(BwLogCounter, CountsWarningsAndErrorsByCategoryAndStartsAgainAtEachTake)
{
    using namespace BwLogCounterTestPrivate;
    FBwLogCounter Counter;
    Counter.Serialize("first trouble", ELogVerbosity::Warning, "LogBwCore");
    Counter.Serialize("broken", ELogVerbosity::Error, "LogBwCore");
    Counter.Serialize("second trouble", ELogVerbosity::Warning, "LogBwCore");
    Counter.Serialize("plain", ELogVerbosity::Log, "LogOther");
    Counter.Serialize("chatter", ELogVerbosity::Verbose, "LogOther");
    // Fatal counts as an error, which makes the total 2 with the one from LogBwCore. The Log and
    // Verbose lines count nowhere, so LogOther gets no entry.
    Counter.Serialize("fatal", ELogVerbosity::Fatal, "LogFatal");

    const TSharedRef<FJsonObject> Counts = Counter.Take();
    EXPECT_EQ(Keys(*Counts), (TArray<FString>{"warnings", "errors", "categories"}));
    EXPECT_EQ(Number(*Counts, "warnings"), 2);
    EXPECT_EQ(Number(*Counts, "errors"), 2);
    const FJsonObject& Categories = *Counts->GetObjectField("categories");
    EXPECT_EQ(Keys(Categories), (TArray<FString>{"LogBwCore", "LogFatal"}));
    const FJsonObject& Core = *Categories.GetObjectField("LogBwCore");
    EXPECT_EQ(Keys(Core), (TArray<FString>{"warnings", "errors", "first"}));
    EXPECT_EQ(Number(Core, "warnings"), 2);
    EXPECT_EQ(Number(Core, "errors"), 1);
    EXPECT_EQ(Core.GetStringField("first"), "first trouble");

    // Nothing was logged in between, so whatever shows up here would be left over from the first
    // Take.
    const TSharedRef<FJsonObject> Again = Counter.Take();
    EXPECT_EQ(Number(*Again, "warnings"), 0);
    EXPECT_EQ(Number(*Again, "errors"), 0);
    EXPECT_TRUE(Again->GetObjectField("categories")->Values.IsEmpty());
}

TEST(BwLogCounter, KeepsTwentyCategoriesAndTheFirst200CharactersOfEach)
{
    using namespace BwLogCounterTestPrivate;
    FBwLogCounter Counter;
    for (int32 Category = 0; Category < 25; ++Category)
    {
        Counter.Serialize("warned", ELogVerbosity::Warning, *FString::Printf("LogCategory%d", Category));
    }
    const TSharedRef<FJsonObject> Counts = Counter.Take();
    // The total still counts all 25 warnings; the limit of 20 applies to the category entries
    // alone, and those seen first keep their places.
    EXPECT_EQ(Number(*Counts, "warnings"), 25);
    const TArray<FString> Names = Keys(*Counts->GetObjectField("categories"));
    ASSERT_EQ(Names.size(), 20u);
    EXPECT_EQ(Names.front(), "LogCategory0");
    EXPECT_EQ(Names.back(), "LogCategory19");

    // The Take above emptied the categories, so these two new ones find room again.
    Counter.Serialize(*FString::ChrN(300, 'w'), ELogVerbosity::Warning, "LogLong");
    // Characters, not bytes: a two-byte character at the cut stays whole.
    Counter.Serialize(*(FString::ChrN(199, 'a') + "éé"), ELogVerbosity::Error, "LogWide");
    // Categories below is a reference into this object, so Taken has to stay in scope while it is
    // used.
    const TSharedRef<FJsonObject> Taken = Counter.Take();
    const FJsonObject& Categories = *Taken->GetObjectField("categories");
    EXPECT_EQ(Categories.GetObjectField("LogLong")->GetStringField("first"), FString::ChrN(200, 'w'));
    EXPECT_EQ(Categories.GetObjectField("LogWide")->GetStringField("first"), FString::ChrN(199, 'a') + "é");
}

TEST(BwLogCounter, CountsWhatManyThreadsLogAtOnce)
{
    FBwLogCounter Counter;
    std::vector<std::thread> Threads;
    for (int32 Thread = 0; Thread < 8; ++Thread)
    {
        // Thread is captured by value because the loop goes on changing it, while Counter is
        // shared by reference and outlives the threads, which are joined below.
        Threads.emplace_back(
            [&Counter, Thread]
            {
                const FString Category = FString::Printf("LogThread%d", Thread);
                for (int32 Line = 0; Line < 1000; ++Line)
                {
                    // Odd lines are warnings and even ones errors: 500 of each per thread, 4000 of
                    // each over 8 threads.
                    Counter.Serialize("busy", Line % 2 ? ELogVerbosity::Warning : ELogVerbosity::Error, *Category);
                }
            });
    }
    // Take must wait for the joins, or lines still being logged would be missing from the totals.
    for (std::thread& Thread : Threads)
    {
        Thread.join();
    }
    const TSharedRef<FJsonObject> Counts = Counter.Take();
    EXPECT_EQ(Counts->GetNumberField("warnings"), 4000);
    EXPECT_EQ(Counts->GetNumberField("errors"), 4000);
    EXPECT_EQ(Counts->GetObjectField("categories")->Values.Num(), 8);
}
