#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Vector2D.h"
#include "SelfTests/BwSimTestBoard.h"
#include "Sim/Movement/BwGroundGrid.h"
#include "Sim/State/BwSimState.h"
#include "UObject/StrongObjectPtr.h"

class UBwEnemyDefinition;
class UBwGameRules;
struct FBwTowerSpec;

// The way-finding cases' boards and pieces: an open strip of ground 40 by 10 cells of 100 whose last column is
// the goal, walls of "Wall" towers across it, test enemies on their own ground routes, and measures of a way.

// What a nav board's simulation reported: the simulation board's record (kills, enemies through) and who broke
// through what. When an enemy breaks a tower (a key below 2^40), the tower is taken off the board as the match
// would.
class FBwNavBoardEvents : public FBwSimTestEvents
{
public:
    explicit FBwNavBoardEvents(FBwSimState& InSim) : FBwSimTestEvents(InSim) {}

    // The enemies that broke through a blocker, and the key of what each broke.
    TArray<int32> BrokeThrough;
    TArray<uint64> BrokenKeys;

    void OnEnemyBrokeThrough(const FBwSimEnemy& Enemy, uint64 BlockerKey) override;
};

// A simulation on the open strip (heights 0) with fresh rules and a "Test enemy" definition, its clock and its
// next spawn number.
struct FBwNavBoard
{
    FBwNavBoard();
    ~FBwNavBoard();
    FBwNavBoard(const FBwNavBoard&) = delete;
    FBwNavBoard& operator=(const FBwNavBoard&) = delete;

    // round(Seconds × 60) steps: purge, clock, step; one purge more after the last.
    void Run(float Seconds);
    // Per enemy in play, in id order: its id, x, y and the distance it walked on earlier routes.
    void Snapshot(TArray<double>& Out) const;

    TStrongObjectPtr<UBwGameRules> Rules;
    TStrongObjectPtr<UBwEnemyDefinition> EnemyDefinition;
    FBwSimState Sim;
    FBwNavBoardEvents Events;
    double Clock = 0.0;
    int32 NextSpawn = 0;
};

TUniquePtr<FBwNavBoard> BwMakeNavBoard();

// The strip: origin (0, 0), 40 × 10 cells of 100, all ground, column 39 the goal, rebuilt.
TSharedPtr<FBwGroundGrid> BwMakeOpenGroundGrid();
// The sum of the horizontal lengths of the route's legs.
double BwRouteLength(const TArray<FVector2D>& Route);
// Whether a point sampled every 25 or less along the route lies in a blocked cell of the grid.
bool BwRouteCrossesBlockedCell(const FBwGroundGrid& Grid, const TArray<FVector2D>& Route);
// A test enemy (MaxHealth 100, the speed) on its own ground route from the point; returns its id.
int32 BwSpawnNavEnemy(FBwNavBoard& Board, float Speed, const FVector2D& Start);

// The wall piece: a "Wall" tower that never attacks, with one primary ArmorPierce trait.
FBwTowerSpec BwMakeWallSpec();
// The wall piece's footprint radius plus 25: the reach of its blocker on the ground.
float BwWallBlockRadius();
FBwGroundBlocker BwMakeWallBlocker(double X, double Y);
int32 BwAddWallTower(FBwNavBoard& Board, float X, float Y);
// Pieces at y 150, 400, 650 and, only when closed, 900.
void BwAddWallLine(FBwNavBoard& Board, float X, bool bClosed);
// The case Deterministic's scenario: walls and eight enemies, three snapshots, then who broke what and how many
// got through.
void BwRunDeterministicNav(TArray<double>& Out);
