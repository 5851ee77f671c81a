/*
 * Checks the planning behind a dragged row of towers, from the press to the packed looks.
 * BwRowSpacing and BwRowSpots turn a line into spots, BwPlanAffordableRow marks each checked spot
 * as built, refused or past the gold, and the plan then feeds BwFreeRowSpots and BwRowSpotLooks.
 * The looks go through BwPackRowLooks and come back through BwGetTwoBitCell, while BwRowPoint
 * places the spots of a shown row by index. Inputs are made by hand, not taken from a map.
 */
#include "AutomationTest.h"
#include "Players/BwPlacementSubsystem.h"
#include "Players/BwRows.h"
#include "Rules/BwTowerSpec.h"

#include <cmath>

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwDragPlaceTest, "Brambleward.Placement.DragPlace",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwDragPlaceTestsPrivate
{
// The distances below are written out from this number: 663 is three spacings, 773.5 three and a
// half, 442 two and 110.5 a half. Changing it means working them out again.
constexpr double Spacing = 221.0;
constexpr int32 Most = BwMostRowSpots;
const FVector Press(1000.0, 500.0, 77.0);

double Flat(const FVector& A, const FVector& B)
{
    return std::hypot(B.X - A.X, B.Y - A.Y);
}

FBwPlacementCheck Spot(const double X, const EBwPlacement Result, const bool bReaches = true)
{
    FBwPlacementCheck Check;
    Check.Location = FVector(X, 0.0, 0.0);
    Check.Result = Result;
    Check.bReachesPath = bReaches;
    return Check;
}

bool Near(const FVector& A, const FVector& B, const double Tolerance)
{
    return std::abs(A.X - B.X) <= Tolerance && std::abs(A.Y - B.Y) <= Tolerance && std::abs(A.Z - B.Z) <= Tolerance;
}
} // namespace BwDragPlaceTestsPrivate

bool FBwDragPlaceTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwDragPlaceTestsPrivate;
    using EPl = EBwPlacement;

    // 1. The spacing the drag uses, from the planner's own rule and a tower's footprint.
    const float Radius = FBwTowerSpec().FootprintRadius;
    const double Planned = BwRowSpacing(Radius);
    TestTrue("a row's towers don't overlap", Planned >= 2.0 * Radius);
    TestTrue("and are as close as they can be, to within a few centimetres", Planned <= 2.0 * Radius + 2.0);
    // Ties the constant to the footprint: with the two bounds above, the radius has to lie between
    // 109.5 and 110.5.
    TestEqual("the check's rows use the planner's spacing", Planned, Spacing);

    // 2. Spots of a dragged row.
    const auto Row = [](const FVector& End, const double Gap = Spacing, const int32 Cap = Most)
    { return BwRowSpots(Press, End, Gap, Cap); };
    // 663 / 221 is exactly 3 gaps, and both ends hold a tower: X is 1000, 1221, 1442 and 1663. The
    // end sits right on a spot, so losing a hair to rounding would lose the fourth.
    const TArray<FVector> Four = Row(FVector(1663.0, 500.0, 77.0));
    TestEqual("a line exactly three spacings long holds four towers", static_cast<int32>(Four.size()), 4);
    // A failed TestEqual is recorded and the test goes on, so an empty row must not reach the
    // indexing.
    if (!Four.empty())
    {
        TestTrue("the first is where the press began", Near(Four[0], Press, 0.01));
        for (size_t Index = 1; Index < Four.size(); ++Index)
        {
            TestEqual(FString::Printf("tower %d is a spacing from the one before", static_cast<int32>(Index)),
                      Flat(Four[Index - 1], Four[Index]), Spacing, 0.05);
        }
        TestEqual("all stand at the press's height (the placement check finds the ground)", Four.back().Z, 77.0,
                  0.0001);
    }
    TestEqual("three and a half spacings: still four, none past the cursor",
              static_cast<int32>(Row(Press + FVector(773.5, 0.0, 0.0)).size()), 4);
    // This is 2.99 spacings, so whatever slack lets the exact line above keep its fourth tower has
    // to be under a hundredth of a spacing.
    TestEqual("just short of the fourth: three",
              static_cast<int32>(Row(Press + FVector(660.78997802734375, 0.0, 0.0)).size()), 3);
    // 442 along the ground is two gaps, so three towers. With the rise of 500 counted the line
    // would be about 667 long, just over three gaps, and hold four.
    const TArray<FVector> Back = Row(Press + FVector(-442.0, 0.0, 500.0));
    TestEqual("dragged the other way, and up a hill: height doesn't lengthen the row", static_cast<int32>(Back.size()),
              3);
    TestTrue("and it runs the way it was dragged", Back.size() == 3 && Back[0].X > Back[1].X && Back[1].X > Back[2].X);
    // The line is about 312.5 long, 1.41 spacings, so the second tower stands about 156.3 along
    // each axis. Stepping 221 on each axis would put it 312.5 away and fail the distance check.
    const TArray<FVector> Diagonal = Row(Press + FVector(221.0, 221.0, 0.0));
    TestEqual("a diagonal's spacing is along the diagonal", static_cast<int32>(Diagonal.size()), 2);
    TestEqual("whose second tower is a spacing away", Diagonal.size() == 2 ? Flat(Diagonal[0], Diagonal[1]) : 0.0,
              Spacing, 0.05);
    struct FCountCase
    {
        const char* Message;
        FVector Past;
        double Gap;
        int32 Cap;
        int32 Expected;
    };
    // The zero gap must not be used to divide the line. The 10000000 line has room for over 45000
    // spacings, so there the cap decides the count; the row of 100 also pins BwMostRowSpots to
    // that number.
    const FCountCase Counts[] = {
        {"a line shorter than a spacing is a row of one", FVector(110.5, 0.0, 0.0), Spacing, Most, 1},
        {"no line at all is a row of one", FVector::ZeroVector, Spacing, Most, 1},
        {"a spacing of no distance is a row of one, not endless", FVector(5000.0, 0.0, 0.0), 0.0, Most, 1},
        {"a row stops at the most a drag may place", FVector(10000000.0, 0.0, 0.0), Spacing, Most, 100},
        {"or at a smaller most", FVector(10000000.0, 0.0, 0.0), Spacing, 7, 7},
    };
    for (const FCountCase& Case : Counts)
    {
        TestEqual(Case.Message, static_cast<int32>(Row(Press + Case.Past, Case.Gap, Case.Cap).size()), Case.Expected);
    }

    // 3. Paying for the row.
    const TArray<FBwPlacementCheck> Six = {Spot(0, EPl::Ok), Spot(1, EPl::OnPath),   Spot(2, EPl::Ok),
                                           Spot(3, EPl::Ok), Spot(4, EPl::Overlaps), Spot(5, EPl::Ok)};
    // Spots 0, 2, 3 and 5 are good and 1 and 4 are not. Refused spots cost nothing: 4 * 100 = 400
    // of the 1000 gold.
    const FBwRowPlan Rich = BwPlanAffordableRow(Six, 100, 1000);
    TestEqual("with gold to spare every good spot is built", Rich.Affordable, 4);
    TestEqual("the bad ones are skipped, and the row went on past them", Rich.Refused, 2);
    TestEqual("none unpaid", Rich.PastGold, 0);
    TestEqual("the cost is each one's", Rich.TotalCost, int64{400});
    TestTrue("the first refusal is told", Rich.FirstRefusal == EPl::OnPath);
    TestEqual("a slot for every spot, in order", static_cast<int32>(Rich.Spots.size()), 6);
    TestTrue("the skipped says why", Rich.Spots.size() == 6 && Rich.Spots[1].State == FBwRowSpot::Refused &&
                                         Rich.Spots[1].Result == EPl::OnPath && Rich.Spots[4].Result == EPl::Overlaps);

    const FBwRowPlan Short = BwPlanAffordableRow(Six, 100, 250);
    TestEqual("250 gold at 100 each pays for two", Short.Affordable, 2);
    TestEqual("the good spots after are unpaid, not refused", Short.PastGold, 2);
    TestEqual("what's built costs what it costs, not the purse", Short.TotalCost, int64{200});
    TestTrue("the first good spots are the ones built, the row ending where the gold does",
             Short.Spots.size() == 6 && Short.Spots[0].State == FBwRowSpot::Build &&
                 Short.Spots[2].State == FBwRowSpot::Build && Short.Spots[3].State == FBwRowSpot::PastGold &&
                 Short.Spots[5].State == FBwRowSpot::PastGold);
    const TArray<FVector> Free = BwFreeRowSpots(Short);
    TestTrue("built in the row's order", Free.size() == 2 && Free[0].X == 0.0 && Free[1].X == 2.0);

    const FBwRowPlan OneShort = BwPlanAffordableRow(Six, 100, 99);
    TestTrue("one gold short of one tower builds none",
             OneShort.Affordable == 0 && OneShort.PastGold == 4 && OneShort.TotalCost == 0);
    struct FPurseCase
    {
        const char* Message;
        int64 Price;
        int64 Gold;
        int32 Built;
    };
    // A debt must give no towers rather than a negative count, and a price of 0 can't be used to
    // divide the purse.
    const FPurseCase Purses[] = {
        {"exactly enough for one builds one", 100, 100, 1},
        {"a purse in debt builds none", 100, -50, 0},
        {"towers that cost nothing (sandbox) are all built whatever the gold", 0, 0, 4},
    };
    for (const FPurseCase& Case : Purses)
    {
        TestEqual(Case.Message, BwPlanAffordableRow(Six, Case.Price, Case.Gold).Affordable, Case.Built);
    }
    const FBwRowPlan Nothing = BwPlanAffordableRow({Spot(0, EPl::OffMap), Spot(1, EPl::OnPath)}, 10, 1000);
    TestTrue("a row with nothing buildable builds nothing and says why",
             Nothing.Affordable == 0 && Nothing.Refused == 2 && Nothing.FirstRefusal == EPl::OffMap);
    // Reach is a flag beside the result: spots 0 and 2 are Ok without reaching the path, and
    // NotReaching counts just those two.
    const FBwRowPlan Reach =
        BwPlanAffordableRow({Spot(0, EPl::Ok, false), Spot(1, EPl::Ok), Spot(2, EPl::Ok, false)}, 10, 1000);
    TestEqual("spots out of the route's reach are built (as a click would) and counted", Reach.NotReaching, 2);
    TestEqual("an empty row is an empty plan", static_cast<int32>(BwPlanAffordableRow({}, 10, 1000).Spots.size()), 0);

    // 4. Looks and their packing.
    const FBwRowPlan Five = BwPlanAffordableRow(
        {Spot(0, EPl::Ok), Spot(1, EPl::OnPath), Spot(2, EPl::OffMap), Spot(3, EPl::Ok, false), Spot(4, EPl::Ok)}, 100,
        200);
    // 200 gold pays for spots 0 and 3. Spot 3 is bought but looks blocked since it is out of
    // reach, and spot 4 looks blocked since spot 3 took the last of the gold.
    const TArray<uint8> Looks = BwRowSpotLooks(Five);
    TestEqual("a look for every spot", static_cast<int32>(Looks.size()), 5);
    TestTrue("built is allowed, refused is blocked, off the map is hidden, out of reach is blocked, past the gold is "
             "blocked",
             Looks == TArray<uint8>{2, 1, 0, 1, 1});
    const TArray<uint8> Packed = BwPackRowLooks(Looks);
    TestEqual("two bits a spot: five spots are two bytes", static_cast<int32>(Packed.size()), 2);
    // Four spots fit in one byte, so two bytes suit a count of 5, while 9 needs three and 4 needs
    // one.
    TestTrue("the row's holds exactly its spots",
             BwRowLooksMatchCount(Packed, 5) && !BwRowLooksMatchCount(Packed, 9) && !BwRowLooksMatchCount(Packed, 4));
    for (int32 Index = 0; Index < static_cast<int32>(Looks.size()); ++Index)
    {
        TestEqual(FString::Printf("spot %d comes back as it went in", Index), BwGetTwoBitCell(Packed, 5, Index),
                  Looks[static_cast<size_t>(Index)]);
    }
    // Index 5 still falls inside the second byte, so it is the count and not the array's length
    // that has to rule it out.
    TestTrue("a spot past the row is hidden",
             BwGetTwoBitCell(Packed, 5, 5) == 0 && BwGetTwoBitCell(Packed, 5, -1) == 0);
    const TArray<uint8> Full = BwPackRowLooks(TArray<uint8>(100, 2));
    TestTrue("a full row of 100 packs into 25 bytes and checks out",
             Full.size() == 25 && BwRowLooksMatchCount(Full, 100));
    TestFalse("a row past the cap is refused", BwRowLooksMatchCount(BwPackRowLooks(TArray<uint8>(101, 2)), 101));
    TestFalse("so is a negative count", BwRowLooksMatchCount({}, -1));
    TestTrue("no row is a valid row of none", BwRowLooksMatchCount({}, 0) && BwPackRowLooks({}).empty());
    // Two bits can hold 3 although the looks stop at 2, so the reader must turn it into 0.
    TestEqual("the bit pattern 3 is no look: hidden", BwGetTwoBitCell({3}, 1, 0), uint8{0});

    // 5. Spots of a shown row.
    const FVector First(0.0, 0.0, 10.0);
    // Four spots leave three gaps, so each step is 100 along X and 10 up: height is spread along
    // the line as well.
    const FVector Last(300.0, 0.0, 40.0);
    TestTrue("the first spot is the line's start and the last its end",
             Near(BwRowPoint(First, Last, 4, 0), First, 0.0001) && Near(BwRowPoint(First, Last, 4, 3), Last, 0.0001));
    TestTrue("the ones between are evenly spaced",
             Near(BwRowPoint(First, Last, 4, 1), FVector(100.0, 0.0, 20.0), 0.01) &&
                 Near(BwRowPoint(First, Last, 4, 2), FVector(200.0, 0.0, 30.0), 0.01));
    // One spot means no gaps, so dividing the line by count minus one would divide by zero.
    TestTrue("a row of one stands at the start whatever the end", Near(BwRowPoint(First, Last, 1, 0), First, 0.0001));
    TestTrue("an index past the row is held at its end", Near(BwRowPoint(First, Last, 4, 9), Last, 0.0001));
    return true;
}
