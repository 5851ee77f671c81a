/*
 * Checks the box a player drags across towers. BwIsPointInBox decides whether a point lies within
 * two corners, and BwBoxSelect applies the box to a list of candidates, filters them by the kind
 * of box and orders them by distance from the press. BwCheckBoxMerge then turns the resulting
 * outcome into the message for the player, empty when the box adds something. The functions are
 * given plain values, so no world or controller is needed.
 */
#include "Players/BwBoxSelect.h"

#include <gtest/gtest.h>

#include <limits>

namespace BwBoxSelectTest
{
// Four towers on a row and one below: ids 0 to 3 are the player's at x 10, 20, 30, 40 (y 10); id 4 a teammate's at
// (20, 30); id 5 the player's, far off.
TArray<FBwBoxCandidate> Board()
{
    return {{0, 10.0, 10.0, true}, {1, 20.0, 10.0, true},  {2, 30.0, 10.0, true},
            {3, 40.0, 10.0, true}, {4, 20.0, 30.0, false}, {5, 500.0, 500.0, true}};
}

// The edges belong to the box, so 300 is in and 301 is out, and a box without any size still holds
// its one point.
TEST(BwBoxSelect, APointIsInTheBoxWithItsEdgesWhicheverCornerComesFirstAndNeverForNaN)
{
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    struct FCase
    {
        FVector2D A;
        FVector2D B;
        FVector2D P;
        bool bIn;
        const char* Name;
    };
    // The NaN corners guard against a minimum or maximum that skips NaN. Corners (100, 100) and
    // (NaN, 300) would then shrink to the line x = 100, and the point (100, 200) would wrongly lie
    // on it.
    const FCase Cases[] = {
        {{100, 100}, {300, 300}, {200, 200}, true, "inside"},
        {{300, 300}, {100, 100}, {200, 200}, true, "corners the other way round"},
        {{300, 100}, {100, 300}, {200, 200}, true, "corners across"},
        {{100, 100}, {300, 300}, {100, 300}, true, "a corner"},
        {{100, 100}, {300, 300}, {300, 200}, true, "an edge"},
        {{100, 100}, {300, 300}, {301, 200}, false, "just past the right"},
        {{100, 100}, {300, 300}, {200, 99.999}, false, "just above"},
        {{100, 100}, {100, 100}, {100, 100}, true, "a box of one point holds it"},
        {{100, 100}, {300, 300}, {NaN, 200}, false, "a NaN point"},
        {{100, 100}, {NaN, 300}, {100, 200}, false, "a NaN corner is no line at the other corner"},
        {{NaN, 100}, {300, 300}, {300, 200}, false, "nor the first"},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(BwIsPointInBox(Case.A, Case.B, Case.P), Case.bIn) << Case.Name;
    }
}

// Both drags cover the same area, so they find the same towers, but the order follows the press:
// from (0, 0) tower 0 is nearest, from (45, 40) tower 3. Tower 4 lies inside as well and is left
// out, being a teammate's. The -1 and the empty list stand for no merge base and nothing merged
// yet.
TEST(BwBoxSelect, TheBoxIsTheSameFromEitherCornerButTakesTheNearestThePressFirst)
{
    const TArray<FBwBoxCandidate> Candidates = Board();
    const FBwBoxSelection FromLeft =
        BwBoxSelect(Candidates, FVector2D(0.0, 0.0), FVector2D(45.0, 40.0), EBwBoxKind::Select, -1, {});
    const FBwBoxSelection FromRight =
        BwBoxSelect(Candidates, FVector2D(45.0, 40.0), FVector2D(0.0, 0.0), EBwBoxKind::Select, -1, {});
    EXPECT_EQ(FromLeft.NewIds, (TArray<int32>{0, 1, 2, 3}));
    EXPECT_EQ(FromRight.NewIds, (TArray<int32>{3, 2, 1, 0}));
    EXPECT_EQ(FromLeft.Outcome, EBwBoxOutcome::Some);
    // At equal distance the lower id comes first.
    const FBwBoxSelection Middle =
        BwBoxSelect(Candidates, FVector2D(25.0, 0.0), FVector2D(0.0, 20.0), EBwBoxKind::Select, -1, {});
    // From the press at (25, 0) the squared distance to tower 1 is 25 + 100 = 125 and to tower 0
    // it is 225 + 100 = 325, so 1 leads. Tower 2 is as near as tower 1, but at x 30 it is outside
    // the box.
    EXPECT_EQ(Middle.NewIds, (TArray<int32>{1, 0}));
}

// The box from (15, 25) to (25, 35) holds just tower 4. Stretched to (300, 300) it still does,
// because the row at y 10 lies above it and tower 5 at 500 beyond it, so Select finds nothing
// either way.
TEST(BwBoxSelect, ATeammatesTowerCountsOnlyForThePicker)
{
    const TArray<FBwBoxCandidate> Candidates = Board();
    struct FCase
    {
        EBwBoxKind Kind;
        FVector2D Release;
        TArray<int32> Expected;
        EBwBoxOutcome Outcome;
        const char* Message;
    };
    const FCase Cases[] = {
        {EBwBoxKind::Select, FVector2D(25.0, 35.0), {}, EBwBoxOutcome::Nothing, "No towers of yours in the box."},
        {EBwBoxKind::Pick, FVector2D(25.0, 35.0), {4}, EBwBoxOutcome::Some, ""},
        {EBwBoxKind::Select, FVector2D(300.0, 300.0), {}, EBwBoxOutcome::Nothing, "No towers of yours in the box."},
    };
    for (const FCase& Case : Cases)
    {
        const FBwBoxSelection Box = BwBoxSelect(Candidates, FVector2D(15.0, 25.0), Case.Release, Case.Kind, -1, {});
        EXPECT_EQ(Box.NewIds, Case.Expected) << static_cast<int32>(Case.Kind);
        EXPECT_EQ(Box.Outcome, Case.Outcome) << static_cast<int32>(Case.Kind);
        EXPECT_EQ(BwCheckBoxMerge(Box, Case.Kind).ToStdString(), Case.Message) << static_cast<int32>(Case.Kind);
    }
}

TEST(BwBoxSelect, AMergeBoxSaysWhatItHoldsWhenItAddsNothing)
{
    const TArray<FBwBoxCandidate> Candidates = Board();
    // The base, id 0, is passed on its own and is not in this list, which is how a box with just
    // the base gets another outcome and message than one with merged towers.
    const int32 InMerge[] = {1, 2};
    struct FCase
    {
        FVector2D Press;
        FVector2D Release;
        EBwBoxOutcome Outcome;
        const char* Message;
    };
    // The row of towers is 10 apart and the boxes end halfway between two of them, so moving the
    // release from x 25 to 35 to 45 adds one tower at a time. Tower 3 is the first that is not yet
    // in the merge, and one such tower is enough for Some, even with 1 and 2 beside it.
    const FCase Cases[] = {
        // Only the base (id 0).
        {FVector2D(5.0, 5.0), FVector2D(15.0, 15.0), EBwBoxOutcome::OnlyBase,
         "The box holds only the tower the others merge into: drag across the towers to add."},
        {FVector2D(15.0, 5.0), FVector2D(25.0, 15.0), EBwBoxOutcome::AllIn, "That tower is already in the merge."},
        {FVector2D(15.0, 5.0), FVector2D(35.0, 15.0), EBwBoxOutcome::AllIn,
         "All 2 towers in the box are already in the merge."},
        {FVector2D(15.0, 5.0), FVector2D(45.0, 15.0), EBwBoxOutcome::Some, ""},
    };
    for (const FCase& Case : Cases)
    {
        const FBwBoxSelection Box = BwBoxSelect(Candidates, Case.Press, Case.Release, EBwBoxKind::Merge, 0, InMerge);
        EXPECT_EQ(Box.Outcome, Case.Outcome) << Case.Release.X;
        EXPECT_EQ(BwCheckBoxMerge(Box, EBwBoxKind::Merge).ToStdString(), Case.Message) << Case.Release.X;
    }
}

TEST(BwBoxSelect, ATowerListedTwiceIsTakenOnce)
{
    TArray<FBwBoxCandidate> Candidates = Board();
    // The same id at the same place, so the distance can't tell the two entries apart; the id has
    // to. Both result lists must be free of the repeat.
    Candidates.push_back({1, 20.0, 10.0, true});
    const FBwBoxSelection Box =
        BwBoxSelect(Candidates, FVector2D(0.0, 0.0), FVector2D(25.0, 15.0), EBwBoxKind::Select, -1, {});
    EXPECT_EQ(Box.Ids, (TArray<int32>{0, 1}));
    EXPECT_EQ(Box.NewIds, (TArray<int32>{0, 1}));
}
} // namespace BwBoxSelectTest
