/*
 * Drives asynchronous load requests by ticking the core ticker by hand and watches when their
 * completion callbacks run. A request does its work on ticks and not inside the call, so each test
 * checks the state before and after ticking.
 */
#include "Assets/StreamableManager.h"

#include "Containers/Ticker.h"
#include "LogCapture.h"
#include "Materials/BasicShapes.h"
#include "UObject/SoftObjectPath.h"

#include <gtest/gtest.h>

TEST(StreamableManager, ARequestLoadsOnLaterTicksAndCompletesOnce)
{
    FStreamableManager Manager;
    int32 Completions = 0;
    const FLogCapture Log;
    const TSharedPtr<FStreamableHandle> Handle = Manager.RequestAsyncLoad(
        {FSoftObjectPath(FBasicShapes::Cube), FSoftObjectPath("/Game/Tests/Assets/DA_Nowhere.DA_Nowhere"),
         FSoftObjectPath(FBasicShapes::Sphere)},
        [&Completions] { ++Completions; });
    EXPECT_EQ(Completions, 0) << "never inside the request";
    EXPECT_FLOAT_EQ(Handle->GetProgress(), 0.0f);
    EXPECT_EQ(Manager.GetNumActiveRequests(), 1);
    // There are more ticks than paths, so a callback that ran again on a later tick would raise
    // the count above 1.
    for (int32 Tick = 0; Tick < 5; ++Tick)
    {
        FTSTicker::GetCoreTicker().Tick(0.0f);
    }
    EXPECT_EQ(Completions, 1);
    EXPECT_TRUE(Handle->HasLoadCompleted());
    // The path that failed counts as dealt with, so progress still reaches 1 with two assets out
    // of three.
    EXPECT_FLOAT_EQ(Handle->GetProgress(), 1.0f);
    EXPECT_EQ(Handle->GetLoadedAssets().size(), 2u) << "the missing one is left out";
    EXPECT_EQ(Log.Count(ELogVerbosity::Error, "DA_Nowhere"), 1);
    EXPECT_EQ(Manager.GetNumActiveRequests(), 0);
}

TEST(StreamableManager, ACancelledRequestNeverCompletesAndAnEmptyOneCompletesOnTheNextTick)
{
    FStreamableManager Manager;
    bool bCancelledCompleted = false;
    bool bEmptyCompleted = false;
    const TSharedPtr<FStreamableHandle> Cancelled = Manager.RequestAsyncLoad(
        {FSoftObjectPath(FBasicShapes::Cone)}, [&bCancelledCompleted] { bCancelledCompleted = true; });
    const TSharedPtr<FStreamableHandle> Empty =
        Manager.RequestAsyncLoad({}, [&bEmptyCompleted] { bEmptyCompleted = true; });
    // Cancelled before the first tick, so the tick below finds both requests and may complete just
    // the empty one.
    Cancelled->CancelHandle();
    EXPECT_TRUE(Cancelled->WasCanceled());
    FTSTicker::GetCoreTicker().Tick(0.0f);
    EXPECT_FALSE(bCancelledCompleted);
    EXPECT_TRUE(bEmptyCompleted);
    EXPECT_FLOAT_EQ(Empty->GetProgress(), 1.0f);
}
