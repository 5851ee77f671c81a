/*
 * Checks how a promise hands a value to its future across threads, and that a promise gives out
 * one usable future and keeps its first value.
 */
#include "Async/Future.h"

#include "Text/String.h"

#include <gtest/gtest.h>

#include <thread>

TEST(FutureTest, WaitersWakeWhenTheValueIsSet)
{
    TPromise<FString> Promise;
    TFuture<FString> Future = Promise.GetFuture();
    ASSERT_TRUE(Future.IsValid());
    EXPECT_FALSE(Future.IsReady());
    EXPECT_FALSE(Future.WaitFor(FTimespan::FromMilliseconds(1)));

    // The future stays connected although its promise moves into the thread. The 30 seconds below
    // are only an upper limit: WaitFor returns once the value arrives.
    std::thread Setter([Promise = std::move(Promise)]() mutable { Promise.SetValue(FString("done")); });
    EXPECT_TRUE(Future.WaitFor(FTimespan::FromSeconds(30)));
    Setter.join();
    EXPECT_TRUE(Future.IsReady());
    // Get may be called again; Consume moves the value out and leaves the future empty.
    EXPECT_STREQ(*Future.Get(), "done");
    EXPECT_STREQ(*Future.Get(), "done");
    EXPECT_STREQ(*Future.Consume(), "done");
    EXPECT_FALSE(Future.IsValid());
    EXPECT_FALSE(Future.IsReady());
}

TEST(FutureTest, APromiseHasOneFutureAndOneValue)
{
    TPromise<int32> Promise;
    TFuture<int32> First = Promise.GetFuture();
    EXPECT_FALSE(Promise.GetFuture().IsValid());
    Promise.SetValue(1);
    // The second value is dropped without an error, so Get still reads 1.
    Promise.SetValue(2);
    EXPECT_EQ(First.Get(), 1);

    TPromise<void> Done;
    TFuture<void> DoneFuture = Done.GetFuture();
    EXPECT_FALSE(DoneFuture.IsReady());
    Done.SetValue();
    DoneFuture.Wait();
    EXPECT_TRUE(DoneFuture.IsReady());

    // An empty future never blocks.
    TFuture<int32> Empty;
    Empty.Wait();
    EXPECT_FALSE(Empty.WaitFor(FTimespan::FromSeconds(1)));
}
