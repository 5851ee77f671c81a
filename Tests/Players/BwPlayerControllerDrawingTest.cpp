/*
 * Drives the controller's drawing by hand: a point is scripted under the cursor, the stroke is
 * begun, updated and ended, and the drawing subsystem of the same world is read for what arrived.
 * A stroke gathers points on the controller and leaves it in batches, ending up as a stroke or,
 * with a single point, as a ping. Quick chat phrases land in the same list of pings. The calls go
 * in order, since a point must be scripted before the call that reads it.
 */
#include "../Hud/BwHudRecordingMatch.h"
#include "Players/BwDrawingSubsystem.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwGameRules.h"

#include <gtest/gtest.h>

namespace BwPlayerControllerDrawingTest
{
// Ana draws on her own machine, the host's, through the scripted point under the cursor.
class PlayerControllerDrawingTest : public FBwHudRecordingMatch
{
protected:
    void SetUp() override
    {
        FBwHudRecordingMatch::SetUp();
        // The subsystem is looked up through the match's world, so the base set-up has to run
        // first.
        Drawing = UWorld::GetSubsystem<UBwDrawingSubsystem>(Match->GetWorld());
        ASSERT_NE(Drawing, nullptr);
    }
    // The scripted point under the cursor.
    void PointAt(const FVector& Point) { Controller->ScriptedDrawPoint = Point; }

    UBwDrawingSubsystem* Drawing = nullptr;
};

// The distance is measured from the last point taken, not from the last one seen: from 100 the
// cursor at 139 is 39 away and adds nothing, 140 adds one, and 179 is again 39 short of the next.
TEST_F(PlayerControllerDrawingTest, AStrokeTakesAPointEvery40UnitsAndOneOfASinglePointIsAPing)
{
    PointAt(FVector(100.0, 100.0, 0.0));
    ASSERT_TRUE(Controller->BeginStroke());
    const struct
    {
        double X;
        int32 Points;
    } Steps[] = {{139.0, 1}, {140.0, 2}, {179.0, 2}, {180.0, 3}};
    for (const auto& Step : Steps)
    {
        PointAt(FVector(Step.X, 100.0, 0.0));
        Controller->UpdateLineDrawing();
        EXPECT_EQ(Controller->PointsThisLine, Step.Points) << Step.X;
    }
    Controller->EndStroke();
    ASSERT_EQ(Drawing->Strokes.size(), 1u);
    EXPECT_EQ(Drawing->Strokes[0].Points.size(), 3u);
    EXPECT_TRUE(Drawing->Pings.empty());

    PointAt(FVector(500.0, 100.0, 0.0));
    ASSERT_TRUE(Controller->BeginStroke());
    // 20 units from the start is too near for a second point, so the ping lands where the stroke
    // began, at 500, and not where it ended.
    PointAt(FVector(520.0, 100.0, 0.0));
    Controller->UpdateLineDrawing();
    Controller->EndStroke();
    EXPECT_EQ(Drawing->Strokes.size(), 1u) << "a line of one point is never sent";
    ASSERT_EQ(Drawing->Pings.size(), 1u);
    EXPECT_DOUBLE_EQ(Drawing->Pings[0].Location.X, 500.0);
}

TEST_F(PlayerControllerDrawingTest, ABatchHoldsAtMostTheHostsOneTokenOfPointsAndTheRestFollows)
{
    PointAt(FVector(0.0, 100.0, 0.0));
    ASSERT_TRUE(Controller->BeginStroke());
    // These 29 points join the one BeginStroke took, making 30. They bypass the update that counts
    // them, so PointsThisLine is set by hand below.
    for (int32 Index = 1; Index < 30; ++Index)
    {
        Controller->PendingPoints.push_back(FVector(50.0 * Index, 100.0, 0.0));
    }
    Controller->PointsThisLine = 30;
    ASSERT_TRUE(Controller->SendDrawBatch());
    ASSERT_EQ(Drawing->Strokes.size(), 1u);
    EXPECT_EQ(static_cast<int32>(Drawing->Strokes[0].Points.size()), BwMostDrawBatchPoints);
    EXPECT_EQ(static_cast<int32>(Controller->PendingPoints.size()), 30 - BwMostDrawBatchPoints);
    Controller->EndStroke();
    EXPECT_EQ(Drawing->Strokes[0].Points.size(), 30u) << "the rest follows, no point twice";
    EXPECT_TRUE(Controller->PendingPoints.empty());
    ASSERT_EQ(Controller->DrawnLines.size(), 1u);
    EXPECT_EQ(Controller->DrawnLines[0].PointsSent, 30) << "the host counts each point of the line once";
}

TEST_F(PlayerControllerDrawingTest, TheStrokeStopsTakingPointsAtTheRulesPointsPerLine)
{
    Match->State()->Rules->DrawingMaxPointsPerLine = 3;
    PointAt(FVector(0.0, 100.0, 0.0));
    ASSERT_TRUE(Controller->BeginStroke());
    // The starting point counts as the first, so the points at 100 and 200 fill the line and those
    // at 300, 400 and 500 are turned away, though far enough apart.
    for (int32 Index = 1; Index < 6; ++Index)
    {
        PointAt(FVector(100.0 * Index, 100.0, 0.0));
        Controller->UpdateLineDrawing();
    }
    EXPECT_EQ(Controller->PointsThisLine, 3);
}
// A phrase said from the wheel marks its spot on the speaker's screen at once; the host's echo to every machine
// skips the speaker, so the mark stays one. No phrase marks nothing.
TEST_F(PlayerControllerDrawingTest, AQuickChatPhraseMarksItsSpotOnTheSpeakersScreenOnce)
{
    const ABwPlayerState* const Player = BwGetPlayerState(Controller);
    ASSERT_NE(Player, nullptr);
    Controller->SayQuickChat(5, FVector(300.0, 200.0, 0.0), nullptr);
    EXPECT_TRUE(Drawing->Pings.empty()) << "5 is no phrase";
    Controller->SayQuickChat(1, FVector(300.0, 200.0, 0.0), nullptr);
    ASSERT_EQ(Drawing->Pings.size(), 1u);
    EXPECT_DOUBLE_EQ(Drawing->Pings[0].Location.X, 300.0);
    EXPECT_EQ(Drawing->Pings[0].PlayerId, Player->GetPlayerId());
    // Gives the echo frames to come back in; checking at once would pass even if it marked the
    // spot again.
    Match->TickFrames(3);
    EXPECT_EQ(Drawing->Pings.size(), 1u) << "the host's echo doesn't mark it again here";
}
} // namespace BwPlayerControllerDrawingTest
