#include "Misc/App.h"

#include <gtest/gtest.h>

#include <cmath>

namespace BwAppTest
{
TEST(AppTest, TheFirstExitRequestCounts)
{
    ClearEngineExitRequest();
    EXPECT_FALSE(IsEngineExitRequested());
    RequestEngineExit("the test", 3);
    RequestExit(false, "a second request", 4);
    EXPECT_TRUE(IsEngineExitRequested());
    EXPECT_EQ(GetRequestedExitCode(), 3);
    ClearEngineExitRequest();
    EXPECT_FALSE(IsEngineExitRequested());
    EXPECT_EQ(GetRequestedExitCode(), 0);
}

TEST(AppTest, AForcedExitEndsTheProcessAtOnceWithItsCode)
{
    EXPECT_EXIT(RequestExit(true, "the test", 5), testing::ExitedWithCode(5), "");
}

TEST(AppTest, TheFixedStepRefusesStepsThatAreNone)
{
    const double Before = FApp::GetFixedDeltaTime();
    for (const double Step : {0.0, -1.0, std::nan("")})
    {
        FApp::SetFixedDeltaTime(Step);
        EXPECT_EQ(FApp::GetFixedDeltaTime(), Before) << Step;
    }
    FApp::SetFixedDeltaTime(0.01);
    EXPECT_EQ(FApp::GetFixedDeltaTime(), 0.01);
    FApp::SetFixedDeltaTime(Before);
}
} // namespace BwAppTest
