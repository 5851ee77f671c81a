/*
 * Checks the store behind the players' drawn lines and pings. AddLinePoints either extends the
 * line with that player and line id or starts a new one, and it keeps both the points of a line
 * and the number of lines within fixed limits. Prune removes what is older than the two times it
 * is given, one for lines and one for pings.
 */
#include "Players/BwDrawingSubsystem.h"
#include "../Hud/BwHudRecordingMatch.h"
#include "Players/BwGameState.h"
#include "Players/BwPlayerController.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwGameRules.h"

#include <gtest/gtest.h>

namespace BwDrawingSubsystemTest
{
// The lines and pings kept on the host's machine.
class DrawingSubsystemTest : public FBwHudRecordingMatch
{
protected:
    void SetUp() override
    {
        FBwHudRecordingMatch::SetUp();
        Drawing = UWorld::GetSubsystem<UBwDrawingSubsystem>(Match->GetWorld());
        ASSERT_NE(Drawing, nullptr);
    }
    UBwDrawingSubsystem* Drawing = nullptr;
};

// A line is found by player and line id together. The blue point joins player 1's red line, which
// then has 2 + 1 = 3 points and stays red.
TEST_F(DrawingSubsystemTest, LinesGrowPerPlayerAndLineKeepTheirFirstColourAndStayBounded)
{
    const FLinearColor Red(1.0f, 0.0f, 0.0f, 1.0f);
    const FLinearColor Blue(0.0f, 0.0f, 1.0f, 1.0f);
    Drawing->AddLinePoints(1, 1, Red, {FVector(0.0), FVector(50.0, 0.0, 0.0)});
    Drawing->AddLinePoints(1, 1, Blue, {FVector(100.0, 0.0, 0.0)});
    Drawing->AddLinePoints(2, 1, Blue, {FVector(0.0)});
    ASSERT_EQ(Drawing->Strokes.size(), 2u) << "the same line id of another player is another line";
    EXPECT_EQ(Drawing->Strokes[0].Points.size(), 3u);
    EXPECT_EQ(Drawing->Strokes[0].Colour, Red);

    // The line already has three points, so a full load on top would pass the limit by three.
    Drawing->AddLinePoints(1, 1, Red, TArray<FVector>(BwMostStrokePoints, FVector(0.0)));
    EXPECT_EQ(static_cast<int32>(Drawing->Strokes[0].Points.size()), BwMostStrokePoints);
    // Adds BwMostStrokes + 3 lines to the two already there, five more than are kept.
    for (int32 Line = 2; Line < BwMostStrokes + 5; ++Line)
    {
        Drawing->AddLinePoints(3, Line, Red, {FVector(0.0)});
    }
    EXPECT_EQ(static_cast<int32>(Drawing->Strokes.size()), BwMostStrokes) << "the oldest lines go";
}

TEST_F(DrawingSubsystemTest, PruningDropsWhatOutlivedItsTimeAndKeepsWhatIsExactlyThatOld)
{
    Drawing->Strokes = {{1, 1, {}, {FVector(0.0)}, 0.0}, {1, 2, {}, {FVector(0.0)}, 0.0}};
    Drawing->Pings = {{FVector(0.0), {}, 1, 0.0}};
    const double Now = Match->GetWorld()->GetRealTimeSeconds();
    // The ages are counted back from one reading of the world's clock, and no frame runs before
    // Prune, so the second line is exactly 4 s old. The 4.5 s line goes, and the 2.4 s ping is
    // within its own limit of 2.5 s.
    Drawing->Strokes[0].Time = Now - 4.5;
    Drawing->Strokes[1].Time = Now - 4.0;
    Drawing->Pings[0].Time = Now - 2.4;
    Drawing->Prune(4.0f, 2.5f);
    ASSERT_EQ(Drawing->Strokes.size(), 1u);
    EXPECT_EQ(Drawing->Strokes[0].LineId, 2) << "a line exactly as old as its time still shows";
    EXPECT_EQ(Drawing->Pings.size(), 1u);
}

} // namespace BwDrawingSubsystemTest
