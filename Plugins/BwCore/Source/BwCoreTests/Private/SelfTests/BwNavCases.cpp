/*
 * Checks way-finding on small boards: the open route, the way round a wall, breaking through a
 * sealed one, rerouting, target order, repeatability and the preview of walling off. A case sets
 * up its own ground or board, places towers, then either walks enemies with Run or asks the grid
 * directly, and reports to the tally. Placing a tower doesn't bring the grid up to date by itself,
 * so the cases that question the grid call BringGridUpToDate after building. The private functions
 * are the parts of WallOffWarning.
 */
#include "SelfTests/BwNavCases.h"

#include "Rules/BwTowerSpec.h"
#include "SelfTests/BwNavBoard.h"
#include "SelfTests/BwSelfTestTally.h"
#include "Sim/State/BwSimEnemy.h"
#include "Sim/Towers/BwSimTowers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace BwNavCasesPrivate
{
// The middle of the first column and halfway across the strip.
const FVector2D Start(50.0, 500.0);

// The route from the start, asked once so that the grid is rebuilt with what stands on it.
void BringGridUpToDate(FBwNavBoard& Board)
{
    Board.Sim.FindRouteFrom(Start);
}

FBwGroundGrid& GridOf(FBwNavBoard& Board)
{
    return *Board.Sim.GroundGrid;
}

bool IsGoalCell(const FBwGroundGrid& Grid, const FIntPoint& Cell)
{
    // Goals is stored row by row: cell (39, 5) on a grid 40 wide is entry 39 + 5 × 40 = 239. The
    // inside test comes first because it guards that index.
    return Grid.IsInside(Cell) && Grid.Goals[static_cast<size_t>(Cell.X + Cell.Y * Grid.Width)] != 0;
}

// Asks what would be sealed if the towers in TowersAway were gone and Pieces stood. With the
// default single probe the counts can only be 0 or 1.
FBwWallOffReport Preview(FBwNavBoard& Board, const TArray<FBwGroundBlocker>& Pieces,
                         const TArray<int32>& TowersAway = {}, const TArray<FVector2D>& Probes = {Start})
{
    return GridOf(Board).PreviewWallOff(Probes, TowersAway, Pieces);
}

// Strictly more: a path sealed both before and after (1 and 1) doesn't count as newly walled off.
bool Grows(const FBwWallOffReport& Report)
{
    return Report.CutOffAfter > Report.CutOffBefore;
}

void WallOffOnOpenGround(FBwSelfTestTally& Tally)
{
    const TUniquePtr<FBwNavBoard> Board = BwMakeNavBoard();
    BringGridUpToDate(*Board);
    const FBwWallOffReport Lone = Preview(*Board, {BwMakeWallBlocker(2000.0, 500.0)});
    Tally.Check(Lone.PointsTested == 1 && Lone.CutOffBefore == 0 && Lone.CutOffAfter == 0,
                "a lone tower on open ground walls nothing off");
}

void WallOffByTheGap(FBwSelfTestTally& Tally)
{
    const TUniquePtr<FBwNavBoard> Board = BwMakeNavBoard();
    BwAddWallLine(*Board, 2000.0f, false);
    BringGridUpToDate(*Board);
    FBwGroundGrid& Grid = GridOf(*Board);
    const FIntPoint GapCell = Grid.CellOf(FVector2D(2000.0, 900.0));
    // Read before the first preview, to be compared with the same cell once the previews are done.
    const bool bGapCoveredBefore = Grid.IsCellSet(GapCell);
    const FBwGroundBlocker Gap = BwMakeWallBlocker(2000.0, 900.0);

    // The wall stands at y 150, 400 and 650; this piece fills the missing row at 900.
    const FBwWallOffReport Into = Preview(*Board, {Gap});
    Tally.Check(Grows(Into) && Into.PointsTested >= 1 && Into.CutOffAfter >= Into.PointsTested &&
                    Into.CutOffBefore == 0 && Into.CutOffAfter == 1,
                FString::Printf("the fourth tower into the wall's gap walls the path off (%d sealed now, %d after)",
                                Into.CutOffBefore, Into.CutOffAfter));
    Tally.Check(Grows(Preview(*Board, {Gap, BwMakeWallBlocker(3000.0, 300.0)})),
                "and so does that one among others (a dragged row)");
    Tally.Check(!Grows(Preview(*Board, {BwMakeWallBlocker(1000.0, 500.0)})),
                "a tower that leaves the gap open walls nothing off");
    // Checked after three previews, two of which sealed the path: had one left its pieces behind,
    // the start would be walled off, the gap cell set or the grid dirty.
    Tally.Check(!bGapCoveredBefore && !Grid.IsWalledOffAt(Start) && !Grid.IsCellSet(GapCell) && !Grid.bDirty,
                "asking leaves the grid as it was: still open, nothing standing in the gap, its field not dirtied");
    // The second probe, at x 3000, is already past the wall at 2000 and still reaches the goal, so
    // one of the two is sealed.
    const FBwWallOffReport Part = Preview(*Board, {Gap}, {}, {Start, FVector2D(3000.0, 500.0)});
    Tally.Check(Part.PointsTested == 2 && Part.CutOffAfter == 1 && Grows(Part) && Part.CutOffAfter < Part.PointsTested,
                FString::Printf("a wall with one way in behind it and one past it walls off part of the path (%d of "
                                "%d sealed after)",
                                Part.CutOffAfter, Part.PointsTested));
}

void WallOffWhenSealed(FBwSelfTestTally& Tally)
{
    const TUniquePtr<FBwNavBoard> Board = BwMakeNavBoard();
    BwAddWallLine(*Board, 2000.0f, true);
    // A fifth tower, standing clear of the wall and added after its four pieces.
    BwAddWallTower(*Board, 500.0f, 500.0f);
    BringGridUpToDate(*Board);
    // The new piece stands past the wall, at x 2600, so the start is sealed with or without it.
    const FBwWallOffReport Again = Preview(*Board, {BwMakeWallBlocker(2600.0, 500.0)});
    Tally.Check(Again.CutOffBefore == 1 && Again.CutOffAfter == 1,
                "a path already walled off is not walled off again by one more tower");
    // Relies on TowerIds keeping the order of adding: entry 3 is then the wall's piece at y 900.
    // The loose tower's id here would leave the wall shut and fail the check below.
    const int32 FourthTower = Board->Sim.TowerIds.size() >= 4 ? Board->Sim.TowerIds[3] : 0;
    // The count before takes the wall as it stands, sealed; the count after leaves out the moved
    // tower, which reopens its row.
    const FBwWallOffReport Moved = Preview(*Board, {BwMakeWallBlocker(1000.0, 500.0)}, {FourthTower});
    Tally.Check(Moved.CutOffBefore == 1 && Moved.CutOffAfter == 0,
                "a tower of the wall moved elsewhere opens it (and says nothing)");
}

void WallOffByMoving(FBwSelfTestTally& Tally)
{
    const TUniquePtr<FBwNavBoard> Board = BwMakeNavBoard();
    BwAddWallLine(*Board, 2000.0f, false);
    // Not part of the wall, so taking it away opens nothing; only where it is put down matters.
    const int32 Tower = BwAddWallTower(*Board, 500.0f, 500.0f);
    BringGridUpToDate(*Board);
    Tally.Check(Grows(Preview(*Board, {BwMakeWallBlocker(2000.0, 900.0)}, {Tower})),
                "moving a tower into the gap walls the path off");
    // Just 200 from where it stands. Naming it in TowersAway keeps its old place from counting as
    // a second tower.
    Tally.Check(!Grows(Preview(*Board, {BwMakeWallBlocker(700.0, 500.0)}, {Tower})),
                "moving it a little way on open ground does not");
}

void WallOffByARow(FBwSelfTestTally& Tally)
{
    const TUniquePtr<FBwNavBoard> Board = BwMakeNavBoard();
    BringGridUpToDate(*Board);
    TArray<FBwGroundBlocker> Row;
    bool bAnyAlone = false;
    for (const double Y : {150.0, 400.0, 650.0, 900.0})
    {
        Row.push_back(BwMakeWallBlocker(2000.0, Y));
        // Each piece is asked about alone on an empty board, since a preview leaves nothing
        // standing for the next one.
        bAnyAlone = bAnyAlone || Grows(Preview(*Board, {Row.back()}));
    }
    Tally.Check(Grows(Preview(*Board, Row)) && !bAnyAlone,
                "a row of four across the strip walls it off together, though none of them does alone");
}
} // namespace BwNavCasesPrivate

namespace BwNavSelfTest
{
void OpenGround(FBwSelfTestTally& Tally)
{
    using namespace BwNavCasesPrivate;
    const TSharedPtr<FBwGroundGrid> Grid = BwMakeOpenGroundGrid();
    const TArray<FVector2D> Way = Grid->FindPath(Start);
    // Two points mean the start and the end with no turn between them.
    Tally.Check(Way.size() == 2 && IsGoalCell(*Grid, Grid->CellOf(Way.back())),
                FString::Printf("on open ground the way is one straight leg to the goal (%d points)",
                                static_cast<int32>(Way.size())));
    const double Length = BwRouteLength(Way);
    // From x 50 to the middle of the goal column at 3950 is 3,900; the tolerance of 5 allows for
    // where exactly the route ends.
    Tally.Check(std::fabs(Length - 3900.0) <= 5.0,
                FString::Printf("3,900 cm long (%.0f): straight along the strip", Length));
}

void AroundAWall(FBwSelfTestTally& Tally)
{
    using namespace BwNavCasesPrivate;
    const TUniquePtr<FBwNavBoard> Board = BwMakeNavBoard();
    BwAddWallLine(*Board, 2000.0f, false);
    BringGridUpToDate(*Board);
    const FBwGroundGrid& Grid = GridOf(*Board);
    const TArray<FVector2D> Way = Grid.FindPath(Start);
    // The open wall's last piece is at y 650 and the missing one at 900, so a way round by the gap
    // has a point beyond y 800.
    const bool bByTheGap = std::any_of(Way.begin(), Way.end(), [](const FVector2D& Point) { return Point.Y > 800.0; });
    Tally.Check(!Grid.IsWalledOffAt(Start) && bByTheGap && !BwRouteCrossesBlockedCell(Grid, Way),
                FString::Printf("a wall with a gap at the far side: the way goes round by the gap, crossing no tower "
                                "(%d points, %.0f cm)",
                                static_cast<int32>(Way.size()), BwRouteLength(Way)));

    const int32 Enemy = BwSpawnNavEnemy(*Board, 400.0f, Start);
    // At speed 400, 20 seconds allow for about 8,000 of walking, about twice the strip's length,
    // so the detour fits in.
    Board->Run(20.0f);
    const FBwNavBoardEvents& Events = Board->Events;
    // Three towers are the whole of the open wall, so none was lost.
    Tally.Check(Events.GotThrough == TArray<int32>{Enemy} && Events.BrokeThrough.empty() &&
                    Board->Sim.Towers.size() == 3,
                "an enemy walks it to the goal and gets through, breaking nothing");
}

void BreakThrough(FBwSelfTestTally& Tally)
{
    using namespace BwNavCasesPrivate;
    const TUniquePtr<FBwNavBoard> Board = BwMakeNavBoard();
    BwAddWallLine(*Board, 2000.0f, true);
    BringGridUpToDate(*Board);
    Tally.Check(GridOf(*Board).IsWalledOffAt(Start), "four towers across the strip seal it");

    const int32 First = BwSpawnNavEnemy(*Board, 400.0f, Start);
    Board->Run(10.0f);
    // Spawned only after the first has had 10 seconds to reach the wall. Its route is asked for at
    // spawning, and by then the board's events have taken the broken tower away; spawned together
    // with the first, it would start out walled in.
    const int32 Second = BwSpawnNavEnemy(*Board, 400.0f, FVector2D(50.0, 150.0));
    Board->Run(15.0f);
    const FBwNavBoardEvents& Events = Board->Events;
    const auto Holds = [](const TArray<int32>& Ids, const int32 Id)
    { return std::find(Ids.begin(), Ids.end(), Id) != Ids.end(); };
    // Four towers less the one removed by OnEnemyBrokeThrough leaves three. The enemy itself must
    // show up in neither of the other two lists.
    Tally.Check(Events.BrokeThrough == TArray<int32>{First} && Events.BrokenKeys.size() == 1 &&
                    Board->Sim.Towers.size() == 3 && !Holds(Events.Killed, First) && !Holds(Events.GotThrough, First),
                FString::Printf("walled in, the first to reach the wall annihilates with one tower (%d broke, %d "
                                "towers left), neither killed nor through",
                                static_cast<int32>(Events.BrokeThrough.size()),
                                static_cast<int32>(Board->Sim.Towers.size())));
    Tally.Check(Events.GotThrough == TArray<int32>{Second}, "the next finds the way open and walks through the gap it "
                                                            "left");
}

void Rerouted(FBwSelfTestTally& Tally)
{
    using namespace BwNavCasesPrivate;
    const TUniquePtr<FBwNavBoard> Board = BwMakeNavBoard();
    const int32 Enemy = BwSpawnNavEnemy(*Board, 300.0f, Start);
    Board->Run(2.0f);
    const FBwSimEnemy* Record = Board->Sim.FindEnemy(Enemy);
    // Distance and location are copied out now, because the step below changes the record.
    const float Before = Record ? Record->Distance : 0.0f;
    const FVector Where = Record ? Record->Location : FVector::ZeroVector;
    // Straight ahead: after 2 seconds at speed 300 the enemy is near x 650, so the tower lands
    // near x 1050 on the same line.
    BwAddWallTower(*Board, static_cast<float>(Where.X) + 400.0f, static_cast<float>(Where.Y));
    // Exactly one step, so that what is read next is the state right after the reroute.
    Board->Run(1.0f / 60.0f);
    Record = Board->Sim.FindEnemy(Enemy);
    // On a new route the distance walked so far moves into Travelled and Distance starts again.
    // One step at speed 300 covers 5, hence the limit of 10.
    Tally.Check(Record && Record->RouteRevision == 1 && std::fabs(Record->Travelled - Before) <= 1.0f &&
                    Record->Distance < 10.0f,
                FString::Printf("a tower built in its way gives it a new route from where it stands (%.0f cm come "
                                "before, %.0f along the new one)",
                                Record ? Record->Travelled : -1.0f, Record ? Record->Distance : -1.0f));
    // The distance is squared: 100 means less than 10 units, room for one step but not for a jump.
    Tally.Check(Record && FVector::DistSquared2D(Record->Location, Where) < 100.0,
                "without a jump: the new route starts where it was");
}

void FirstByWhatsLeft(FBwSelfTestTally& Tally)
{
    using namespace BwNavCasesPrivate;
    const TUniquePtr<FBwNavBoard> Board = BwMakeNavBoard();
    // Speed 0 and no Run: both stay where they spawn and have walked nothing, so only the way left
    // can tell them apart, about 950 here against 3,350 for the other.
    const int32 A = BwSpawnNavEnemy(*Board, 0.0f, FVector2D(3000.0, 500.0));
    const int32 B = BwSpawnNavEnemy(*Board, 0.0f, FVector2D(600.0, 500.0));
    // Both enemies are 1,200 from this point and within the range of 5,000, so nearness can't
    // decide the pick.
    const FVector From(1800.0f, 500.0f, 0.0f);
    const FBwTowerSpec NoTraits;
    Tally.Check(PickTarget(Board->Sim, From, 5000.0f, EBwTargetingMode::First, nullptr, NoTraits) == A &&
                    PickTarget(Board->Sim, From, 5000.0f, EBwTargetingMode::Last, nullptr, NoTraits) == B,
                "where each walks its own way, First targets the one with least left to go, Last the one with most");
}

void Deterministic(FBwSelfTestTally& Tally)
{
    TArray<double> First;
    TArray<double> Second;
    BwRunDeterministicNav(First);
    BwRunDeterministicNav(Second);
    // The sizes are compared first so that memcmp never reads past the shorter array. A run always
    // writes at least the count of those who got through, so more than one number shows that
    // something else was recorded too. The bytes must match exactly, with no tolerance.
    const bool bSame = First.size() == Second.size() && First.size() > 1 &&
                       std::memcmp(First.data(), Second.data(), First.size() * sizeof(double)) == 0;
    Tally.Check(bSame, FString::Printf("the same walls and enemies twice end the same (%d numbers compared)",
                                       static_cast<int32>(First.size())));
}

void WallOffWarning(FBwSelfTestTally& Tally)
{
    using namespace BwNavCasesPrivate;
    // Each part makes its own board, so none depends on what another left standing.
    WallOffOnOpenGround(Tally);
    WallOffByTheGap(Tally);
    WallOffWhenSealed(Tally);
    WallOffByMoving(Tally);
    WallOffByARow(Tally);
}
} // namespace BwNavSelfTest
