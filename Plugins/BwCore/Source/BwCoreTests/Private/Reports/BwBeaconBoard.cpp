/*
 * Times how long it takes to find the beams between many Beacons while a crowd of enemies is on
 * the road. It places a grid of towers beside the road, spreads tough, slow enemies along it, then
 * calls BwGetBeaconBeams over and over and logs the average. This happens in the running match, so
 * gold and enemy counts are noted before the first spawn and put back after the last removal. Keep
 * that order when adding anything to the board.
 */
#include "BwLog.h"
#include "EngineUtils.h"
#include "HAL/PlatformTime.h"
#include "Match/BwGameMode.h"
#include "Match/Waves/BwMatchWaves.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Reports/BwReportContext.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "SelfTests/BwKeptGold.h"
#include "Sim/Effects/BwBeaconBeams.h"
#include "Sim/Movement/BwSimRoute.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwEnemyPath.h"
#include "WorldActors/BwTowerBase.h"
#include "WorldActors/BwTowerQueries.h"

#include <algorithm>

namespace BwBeaconBoardPrivate
{
constexpr int32 DefaultBeacons = 40;
constexpr int32 DefaultEnemies = 150;
// The grid: eight to a row, 350 apart, the first row 600 off the road's middle.
constexpr int32 RowLength = 8;
constexpr double Spacing = 350.0;
constexpr double FirstRowOffset = 600.0;
// A late wave's kinds, made very tough and slow so they crawl the whole measurement long.
constexpr int32 BoardWave = 52;
// Together with the low speed this keeps the crowd alive and on the road while the calls are
// timed.
constexpr float BoardHealthScale = 1000.0f;
constexpr float BoardSpeed = 20.0f;
// The enemies stand over the middle 60% of the road.
constexpr float RoadStart = 0.2f;
constexpr float RoadShare = 0.6f;
// One call may be too short to time well, so the time is taken over this many and divided.
constexpr int32 Calls = 200;

// The switch is passed with its equals sign. Without it on the command line, Count keeps the
// default it started with.
int32 ReadCount(const char* const Switch, const int32 Default)
{
    int32 Count = Default;
    FParse::Value(FCommandLine::Get(), Switch, Count);
    return Count;
}

const UBwTowerDefinition* FindBeaconKind(const UBwGameRules& Rules)
{
    for (const TObjectPtr<UBwTowerDefinition>& Definition : Rules.Towers)
    {
        if (Definition && Definition->Spec.HasTrait(EBwTrait::Aura))
        {
            return Definition.Get();
        }
    }
    return nullptr;
}

// Where the grid's tower I stands: centred across the road's middle, rows running out from it.
FVector GridSpot(const FVector& Middle, const int32 Index)
{
    // The 3.5 is half the span of eight columns, which centres a row. Index 0 stands at -1225 and
    // index 7 at +1225 from the middle. Index 8 starts the second row, 600 + 350 = 950 out, as the
    // whole-number division steps up by one.
    return FVector(Middle.X + ((Index % RowLength) - (RowLength - 1) * 0.5) * Spacing,
                   Middle.Y + FirstRowOffset + (Index / RowLength) * Spacing, Middle.Z);
}

// One entry a group that has an enemy, in group order.
TArray<UBwEnemyDefinition*> BoardKinds(const FBwWave& Wave)
{
    TArray<UBwEnemyDefinition*> Kinds;
    for (const FBwWaveGroup& Group : Wave.Groups)
    {
        if (Group.Enemy)
        {
            Kinds.push_back(Group.Enemy.Get());
        }
    }
    return Kinds;
}
} // namespace BwBeaconBoardPrivate

bool FBwReportContext::BeaconBoard()
{
    using namespace BwBeaconBoardPrivate;
    const int32 Beacons = ReadCount("BwBeaconCount=", DefaultBeacons);
    const int32 Enemies = ReadCount("BwBoardEnemies=", DefaultEnemies);
    const UBwTowerDefinition* const Beacon = FindBeaconKind(*GetRules());
    // This leaves before anything is spawned, so there is nothing to put back.
    if (!Beacon || !EnemyPath)
    {
        UE_LOG(LogBwCore, Warning, "BeaconBoard: no Beacon in the rules, or no road.");
        return false;
    }
    // The board is the report's: what it spawns goes again once measured, so the match plays on as it was.
    const FBwKeptGold Gold = BwKeepGold(*GameMode);
    const int32 AliveBefore = EnemiesAlive;
    const int32 SpawnedBefore = EnemiesSpawned;
    TArray<ABwTowerBase*> Placed;
    TArray<ABwEnemy*> Crawling;

    const float Length = EnemyPath->GetLength();
    const FVector Middle = EnemyPath->GetLocationAtDistance(Length * 0.5f);
    for (int32 Index = 0; Index < Beacons; ++Index)
    {
        // A spawn can give back null. Just the towers that were really made are listed, and that
        // list is what gets destroyed below.
        if (ABwTowerBase* const Tower =
                GameMode->SpawnTower(Beacon->Spec, Beacon->TowerClass.Get(), GridSpot(Middle, Index),
                                     GameMode->GetHostPlayerState(), 1, -1, Beacon->Spec.Cost, true))
        {
            Placed.push_back(Tower);
        }
    }
    const TArray<UBwEnemyDefinition*> Kinds = BoardKinds(GameMode->GetWaves().GetWaveGroups(BoardWave));
    // A wave with no usable kinds gives a board of no enemies, which also keeps the loop from
    // dividing by a list size of zero. A negative count from the command line becomes 0.
    const int32 Board = Kinds.empty() ? 0 : std::max(Enemies, 0);
    for (int32 Index = 0; Index < Board; ++Index)
    {
        UBwEnemyDefinition* const Kind = Kinds[Index % Kinds.size()];
        FBwEnemyStats Stats = GameMode->MakeSpawnStats(Kind, BoardHealthScale, false, {}, {});
        // Set after MakeSpawnStats so that it replaces whatever speed the kind came with.
        Stats.Speed = BoardSpeed;
        TSharedPtr<IBwSimRoute> Route;
        // Spreads the crowd evenly from 20% of the road towards 80%. On a road of 10000 with 150
        // enemies they stand 40 apart, from 2000 to 7960.
        const float Start = Index * (Length * RoadShare) / std::max(Board, 1) + Length * RoadStart;
        if (ABwEnemy* const Enemy = GameMode->SpawnEnemy(Kind, Stats, Start, Route, -1))
        {
            Crawling.push_back(Enemy);
        }
    }

    const double Started = FPlatformTime::Seconds();
    int32 Beams = 0;
    for (int32 Call = 0; Call < Calls; ++Call)
    {
        // Each call does the full search again, and the last count is the one logged.
        Beams = static_cast<int32>(BwGetBeaconBeams(GameMode, GetRules()->Merge).size());
    }
    // Half a second for the 200 calls comes to 2.5 ms a call.
    const double Milliseconds = (FPlatformTime::Seconds() - Started) * 1000.0 / Calls;
    UE_LOG(LogBwCore, Log,
           "BeaconBoard: %d Beacons make %d beams; finding them takes %.3f ms a call. %d enemies crawl the road.",
           Beacons, Beams, Milliseconds, Board);

    for (ABwTowerBase* const Tower : Placed)
    {
        // A tower may have gone by other means since it was placed.
        if (IsValid(Tower))
        {
            Tower->Destroy();
        }
    }
    for (ABwEnemy* const Enemy : Crawling)
    {
        if (IsValid(Enemy))
        {
            Enemy->Destroy();
        }
    }
    // Done after the actors are destroyed, so it overrides whatever spawning and removing them did
    // to the counters.
    EnemiesAlive = AliveBefore;
    EnemiesSpawned = SpawnedBefore;
    BwPutBackGold(*GameMode, Gold);
    return true;
}
