/*
 * Checks the nav self test from two sides. The first test runs cases by name, through the self
 * test's own entry and through the automation framework, and reads what they log or report. The
 * second calls the route and wall helpers directly, on small routes and on a board with a wall
 * built across it.
 */
#include "SelfTests/BwNavTests.h"
#include "AutomationTest.h"
#include "BwCheckErrors.h"
#include "LogCapture.h"
#include "SelfTests/BwNavBoard.h"

#include <gtest/gtest.h>

namespace BwNavTestsTest
{
TEST(BwNavTestsTest, TheSevenCasesRunByNameAndAnUnknownNameFails)
{
    const std::span<const FBwNavCase> Cases = BwNavCases();
    ASSERT_EQ(Cases.size(), 7u);
    EXPECT_STREQ(Cases.front().Name, "OpenGround");
    EXPECT_STREQ(Cases.back().Name, "WallOffWarning");

    // The capture has to exist before the run whose lines it counts. The name is given in lower
    // case and still finds OpenGround.
    FLogCapture Log;
    EXPECT_TRUE(BwRunNavSelfTest(FString("openground")));
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "NavSelfTest: 2 of 2 checks passed."), 1);
    FAutomationTestExecutionInfo Info;
    // Open is only the beginning of a case's name, and that isn't enough: the run fails with an
    // error and doesn't pass for having had nothing to do.
    FAutomationTestFramework::Get().RunTest("FBwNavAutomationTest", "Open", Info);
    EXPECT_FALSE(Info.bSuccessful);
    EXPECT_EQ(BwCheckErrors(Info), std::vector<std::string>{"No nav case Open."});
}

TEST(BwNavTestsTest, RouteMeasuresAndWallPieces)
{
    EXPECT_EQ(BwRouteLength({}), 0.0);
    // The legs are 10 and, for 30 across and 40 up, 50.
    EXPECT_EQ(BwRouteLength({FVector2D(0, 0), FVector2D(0, 10), FVector2D(30, 50)}), 60.0);
    EXPECT_EQ(BwWallBlockRadius(), 135.0f);
    const FBwGroundBlocker Piece = BwMakeWallBlocker(2000.0, 900.0);
    EXPECT_EQ(Piece.Location, FVector2D(2000.0, 900.0));
    EXPECT_EQ(Piece.Radius, 135.0f);

    const TUniquePtr<FBwNavBoard> Board = BwMakeNavBoard();
    BwAddWallLine(*Board, 2000.0f, false);
    EXPECT_EQ(Board->Sim.Towers.size(), 3u);
    // The route found is dropped, as the checks below read only the grid.
    Board->Sim.FindRouteFrom(FVector2D(50.0, 500.0));
    const FBwGroundGrid& Grid = *Board->Sim.GroundGrid;
    // Both routes go from one side of the wall at x 2000 to the other, so only their height
    // decides: 400 meets a piece, and 950 passes clear.
    EXPECT_TRUE(BwRouteCrossesBlockedCell(Grid, {FVector2D(1000, 400), FVector2D(3000, 400)}));
    EXPECT_FALSE(BwRouteCrossesBlockedCell(Grid, {FVector2D(1000, 950), FVector2D(3000, 950)}));
    // A point alone, and points off the grid, cross nothing.
    EXPECT_FALSE(BwRouteCrossesBlockedCell(Grid, {FVector2D(2000, 400)}));
    EXPECT_FALSE(BwRouteCrossesBlockedCell(Grid, {FVector2D(2000, -500), FVector2D(2000, -900)}));
}
} // namespace BwNavTestsTest
