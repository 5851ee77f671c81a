/*
 * Builds and drives a small simulation for the way-finding cases. The board's constructor ties its
 * rules, open ground and event record to the simulation; the free helpers then put walls and
 * enemies on it, and Run moves it on in fixed steps of 1/60 second. Snapshot flattens the enemies
 * into plain numbers, so that two runs can be compared. The route measures work on the points
 * alone and need no board.
 */
#include "SelfTests/BwNavBoard.h"

#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTraining.h"
#include "Sim/State/BwSimEnemy.h"
#include "Text/Text.h"
#include "UObject/ObjectGlobals.h"

#include <cmath>

namespace BwNavBoardPrivate
{
// Keys of obstacles start here; below it a key is a tower's id.
constexpr uint64 ObstacleKeys = uint64{1} << 40;
// 250 apart across a strip 1,000 deep. The last row, 900, is the one an open wall leaves out.
constexpr float WallRows[] = {150.0f, 400.0f, 650.0f, 900.0f};
} // namespace BwNavBoardPrivate

void FBwNavBoardEvents::OnEnemyBrokeThrough(const FBwSimEnemy& Enemy, const uint64 BlockerKey)
{
    BrokeThrough.push_back(Enemy.Id);
    BrokenKeys.push_back(BlockerKey);
    // An obstacle's key is recorded above like a tower's, but takes nothing off the board.
    if (Sim && BlockerKey < BwNavBoardPrivate::ObstacleKeys)
    {
        Sim->RemoveTower(static_cast<int32>(BlockerKey));
    }
}

FBwNavBoard::FBwNavBoard()
    : Rules(NewObject<UBwGameRules>()), EnemyDefinition(NewObject<UBwEnemyDefinition>()), Events(Sim)
{
    check(Rules.IsValid() && EnemyDefinition.IsValid());
    EnemyDefinition->DisplayName = FText::FromString("Test enemy");
    Sim.Rules = Rules.Get();
    Sim.SetWalkableGround(BwMakeOpenGroundGrid(), [](const FVector2D&) { return 0.0f; });
    Sim.Events = &Events;
}

FBwNavBoard::~FBwNavBoard()
{
    // Members are destroyed in reverse order, so Events goes before Sim; without this Sim would
    // hold a dangling pointer while it is torn down.
    Sim.Events = nullptr;
}

void FBwNavBoard::Run(const float Seconds)
{
    // Rounded, not truncated: Run(1/60) must give one step even if the float product falls just
    // below 1.
    const int32 Steps = static_cast<int32>(std::lround(Seconds * 60.0f));
    for (int32 Index = 0; Index < Steps; ++Index)
    {
        Sim.PurgeRemovedEnemies();
        // The clock moves before the step and is kept between calls, so Run(3) and then Run(4)
        // continue one timeline.
        Clock += 1.0 / 60.0;
        Sim.SimTime = Clock;
        Sim.Step(1.0f / 60.0f, Clock);
    }
    // Enemies removed in the last step are gone too when the caller looks at the board.
    Sim.PurgeRemovedEnemies();
}

void FBwNavBoard::Snapshot(TArray<double>& Out) const
{
    for (const int32 Id : Sim.WalkingIds)
    {
        const FBwSimEnemy* const Enemy = Sim.FindEnemy(Id);
        // An id without a record adds nothing, so the output holds four numbers per enemy found.
        if (Enemy == nullptr)
        {
            continue;
        }
        Out.push_back(static_cast<double>(Enemy->Id));
        Out.push_back(Enemy->Location.X);
        Out.push_back(Enemy->Location.Y);
        Out.push_back(static_cast<double>(Enemy->Travelled));
    }
}

TUniquePtr<FBwNavBoard> BwMakeNavBoard()
{
    return MakeUnique<FBwNavBoard>();
}

TSharedPtr<FBwGroundGrid> BwMakeOpenGroundGrid()
{
    TSharedPtr<FBwGroundGrid> Grid = MakeShared<FBwGroundGrid>();
    Grid->Init(FVector2D(0.0, 0.0), 40, 10, 100.0f);
    for (int32 Y = 0; Y < 10; ++Y)
    {
        for (int32 X = 0; X < 40; ++X)
        {
            Grid->SetCell(FIntPoint(X, Y), 1);
        }
        Grid->MarkCell(FIntPoint(39, Y));
    }
    // Comes after the cells and goals are set, so that the field is worked out from the finished
    // strip.
    Grid->Rebuild();
    return Grid;
}

double BwRouteLength(const TArray<FVector2D>& Route)
{
    double Length = 0.0;
    // A route of no points or one has no leg and measures 0.
    for (size_t Index = 1; Index < Route.size(); ++Index)
    {
        Length += (Route[Index] - Route[Index - 1]).Size();
    }
    return Length;
}

bool BwRouteCrossesBlockedCell(const FBwGroundGrid& Grid, const TArray<FVector2D>& Route)
{
    for (size_t Index = 1; Index < Route.size(); ++Index)
    {
        const FVector2D From = Route[Index - 1];
        const FVector2D Leg = Route[Index] - From;
        // A leg of 100 gives 4 samples, so 5 points 25 apart. The minimum of 1 keeps a leg of zero
        // length from dividing by zero below.
        const int32 Samples = std::max(1, static_cast<int32>(std::ceil(Leg.Size() / 25.0)));
        for (int32 Sample = 0; Sample <= Samples; ++Sample)
        {
            const FIntPoint Cell = Grid.CellOf(From + Leg * (static_cast<double>(Sample) / Samples));
            // A point off the grid doesn't count as blocked.
            if (Grid.IsInside(Cell) && Grid.IsCellSet(Cell))
            {
                return true;
            }
        }
    }
    return false;
}

int32 BwSpawnNavEnemy(FBwNavBoard& Board, const float Speed, const FVector2D& Start)
{
    FBwEnemyStats Stats;
    Stats.MaxHealth = 100.0f;
    Stats.Speed = Speed;
    // The route is asked for at the moment of spawning, so it reflects the towers standing then.
    return Board.Sim.SpawnEnemy(Board.EnemyDefinition.Get(), Stats, 0.0f, Board.NextSpawn++,
                                Board.Sim.FindRouteFrom(Start), 0);
}

FBwTowerSpec BwMakeWallSpec()
{
    FBwTowerSpec Spec;
    Spec.DisplayName = FText::FromString("Wall");
    Spec.Delivery = EBwDelivery::None;
    FBwTowerTrait Trait;
    Trait.Trait = EBwTrait::ArmorPierce;
    Trait.Tier = EBwTraitTier::Primary;
    Spec.Traits.push_back(Trait);
    return Spec;
}

float BwWallBlockRadius()
{
    return BwMakeWallSpec().FootprintRadius + 25.0f;
}

FBwGroundBlocker BwMakeWallBlocker(const double X, const double Y)
{
    FBwGroundBlocker Blocker;
    Blocker.Location = FVector2D(X, Y);
    Blocker.Radius = BwWallBlockRadius();
    return Blocker;
}

int32 BwAddWallTower(FBwNavBoard& Board, const float X, const float Y)
{
    return Board.Sim.AddTower(BwMakeWallSpec(), FVector(X, Y, 0.0f), 0, FBwTraining(), 0);
}

void BwAddWallLine(FBwNavBoard& Board, const float X, const bool bClosed)
{
    for (const float Y : BwNavBoardPrivate::WallRows)
    {
        // The exact float comparison holds because Y is copied from this same array.
        if (bClosed || Y != BwNavBoardPrivate::WallRows[3])
        {
            BwAddWallTower(Board, X, Y);
        }
    }
}

void BwRunDeterministicNav(TArray<double>& Out)
{
    const TUniquePtr<FBwNavBoard> Board = BwMakeNavBoard();
    BwAddWallLine(*Board, 1500.0f, false);
    for (int32 Index = 0; Index < 8; ++Index)
    {
        // Speeds run from 200 to 459 and starting y from 100 to 870, so the eight differ in both.
        BwSpawnNavEnemy(*Board, 200.0f + 37.0f * Index, FVector2D(50.0, 100.0 + 110.0 * Index));
    }
    Board->Run(3.0f);
    Board->Snapshot(Out);
    // The closed line goes up with enemies already under way, so the later snapshots cover
    // rerouting as well.
    BwAddWallLine(*Board, 2800.0f, true);
    Board->Run(4.0f);
    Board->Snapshot(Out);
    Board->Run(11.0f);
    Board->Snapshot(Out);
    for (const int32 Id : Board->Events.BrokeThrough)
    {
        Out.push_back(static_cast<double>(Id));
    }
    Out.push_back(static_cast<double>(Board->Events.GotThrough.size()));
}
