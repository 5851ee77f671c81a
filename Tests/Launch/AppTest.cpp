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
TEST(AppTest, WhatARunLostTurnsABatchRunsSuccessIntoFailure)
{
    const bool bWasUnattended = FApp::IsUnattended();
    ClearLostOutputs();
    // Nothing lost: the asked-for code stands.
    FApp::SetUnattended(true);
    EXPECT_EQ(FinishWithLostOutputs(0), 0);

    // A slot that failed and then saved is not lost; one that failed twice is noted once.
    NoteLostOutput("slot A", "the save slot A");
    NoteLostOutput("log", "the balance log x.jsonl");
    NoteLostOutput("slot A", "the save slot A");
    NoteLostOutput("slot B", "the save slot B");
    ForgetLostOutput("slot B");
    EXPECT_EQ(GetLostOutputs(), (TArray<FString>{"the save slot A", "the balance log x.jsonl"}));

    struct FCase
    {
        bool bUnattended;
        int32 Asked;
        int32 Expected;
    };
    // A batch run's success fails; a failure asked for keeps its own code; a player's run keeps 0.
    for (const FCase& Case : {FCase{true, 0, ExitCodeLostOutput}, FCase{true, 3, 3}, FCase{false, 0, 0}})
    {
        FApp::SetUnattended(Case.bUnattended);
        EXPECT_EQ(FinishWithLostOutputs(Case.Asked), Case.Expected) << Case.bUnattended << " " << Case.Asked;
    }
    EXPECT_EQ(ExitCodeLostOutput, 4);
    ClearLostOutputs();
    EXPECT_TRUE(GetLostOutputs().empty());
    FApp::SetUnattended(bWasUnattended);
}
} // namespace BwAppTest
