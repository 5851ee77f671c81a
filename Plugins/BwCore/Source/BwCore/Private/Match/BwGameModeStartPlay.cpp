/*
 * Brings a level to life when play starts: it collects the enemy lanes and map layout, feeds them
 * to the simulation, binds the simulation's events to the game mode, and then starts, continues or
 * resumes the match. StartPlay holds the order and the other methods are its steps. Valley maps
 * use enemy paths as lanes, while grid maps hand over a walkable ground on which enemies find
 * their own routes. Command line switches are read in two rounds: those that shape the run before
 * the match start is logged, and those that alter gold or spawn showcases after it. The lane and
 * grid random streams both derive from the match's Seed.
 */
#include "BwLog.h"
#include "Components/SceneComponent.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "Hash/TypeHash.h"
#include "Match/AutoPlay/BwAutoPlayer.h"
#include "Match/BwGameMode.h"
#include "Match/BwHatShowcase.h"
#include "Match/BwHatTest.h"
#include "Match/BwMatchSave.h"
#include "Match/Purses/BwPurses.h"
#include "Match/Saves/BwMatchSaves.h"
#include "Match/Waves/BwMatchWaves.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Players/BwGameState.h"
#include "Players/BwPlacementSubsystem.h"
#include "Players/BwPlayerState.h"
#include "Rules/BwDifficulty.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwMapList.h"
#include "Rules/BwTowerDefinition.h"
#include "Sim/Movement/BwGroundGrid.h"
#include "Sim/Movement/BwSimRoute.h"
#include "Sim/State/BwSimState.h"
#include "Theme/BwTerrain.h"
#include "WorldActors/BwEnemyPath.h"
#include "WorldActors/BwMapLayout.h"
#include "WorldActors/BwSimSubsystem.h"

#include <algorithm>
#include <cmath>

namespace BwGameModeStartPlay
{
// The salts that keep the lane and grid streams apart from each other and from the waves' own draws.
constexpr uint32 LaneSalt = 0x1A9E5EED;
constexpr uint32 GridSalt = 0x5B0A5E01;

bool HasSwitch(const FString& CommandLine, const char* Name)
{
    return FParse::Param(*CommandLine, Name);
}

// A grid map: a map layout whose enemies find their own way (Chaos or Open path).
bool IsGridMap(const ABwMapLayout* Layout)
{
    // A level without a layout counts as a valley, and is then expected to have an enemy path.
    return Layout && Layout->MapType != EBwMapType::Valley;
}

// Compares with a default FBwDifficulty, which stands for the unchanged values.
bool DiffersFromOne(const FBwDifficulty& Difficulty)
{
    return !BwDifficultiesMatch(Difficulty, FBwDifficulty());
}
} // namespace BwGameModeStartPlay

// The order matters: lanes and layout are found before the simulation is set up, and the
// simulation stands before a saved match is continued or a showcase spawns enemies. The check for
// a level without enemies comes last, when everything that could change the answer has run.
void ABwGameMode::StartPlay()
{
    using namespace BwGameModeStartPlay;
    Super::StartPlay();
    BwHatTest::Begin(*this);
    GetSaves().ReadResumeSwitches();

    LogRefusedPaths();
    // Emptied first so that the list holds just the paths found by this call.
    EnemyLanes.clear();
    for (ABwEnemyPath* const Path : BwGetEnemyPaths(this))
    {
        EnemyLanes.push_back(Path);
    }
    // The first lane doubles as the main path; null means that the level has no usable path.
    EnemyPath = EnemyLanes.empty() ? nullptr : EnemyLanes.front().Get();
    // Derived from Seed, so the same match seed gives the lane draws the same starting point.
    const int32 LaneSeed = static_cast<int32>(HashCombine(static_cast<uint32>(Seed), LaneSalt));
    GetWaves().SeedLanes(LaneSeed);
    MapLayout = BwFindMapLayout(this);
    const bool bGridMap = IsGridMap(MapLayout);

    // A grid map can do without a path, so the missing path error and the tower reach check are
    // for valleys only.
    if (!bGridMap)
    {
        WarnIfNoWayToSpawn();
    }
    if (UBwSimSubsystem* const Simulation = UBwSimSubsystem::Get(this))
    {
        SetUpSimulation(*Simulation, bGridMap);
    }
    ScatterFoliage();
    ABwGameState* const State = GetBwGameState();
    // Continuing needs both the loaded rules and the game state; without either one the saved
    // match is left aside.
    if (ContinueFrom && LoadedRules && State)
    {
        GetSaves().ContinueSavedMatch(*ContinueFrom);
    }
    if (!AIPlayers.IsEmpty() && LoadedRules && State)
    {
        AddAIPlayers();
    }
    // Must run before ReadRunSwitches, which reads the auto player's switches to work out
    // bAutoPlay.
    GetAutoPlayer().ReadSwitches();
    BwMatchStartedEvent().Broadcast(this);
    ReadRunSwitches();
    ApplyGameSpeed();

    FString ResumeFrom;
    FParse::Value(*FCommandLine::Get(), "BwResumeFrom=", ResumeFrom);
    // Only a fresh match is logged as starting and begins a balance log; a continued or resumed
    // one is not new.
    if (LoadedRules && !ContinueFrom && ResumeFrom.IsEmpty())
    {
        LogMatchStart();
        StartBalanceLog(false);
    }
    ApplyStartSwitches();
    GetSaves().ResumeFromFile();
    EndIfNothingCanSpawn();
}

// Goes over every path actor in the level, not over EnemyLanes, so that the paths with a problem
// are named along with the reason.
void ABwGameMode::LogRefusedPaths() const
{
    const UWorld* const World = GetWorld();
    if (!World)
    {
        return;
    }
    for (TActorIterator<ABwEnemyPath> It(World); It; ++It)
    {
        if (const FString Problem = BwGetEnemyPathProblem(**It); !Problem.IsEmpty())
        {
            UE_LOG(LogBwCore, Error, "The enemy path %s is left out: %s.", *It->GetName(), *Problem);
        }
    }
}

// Without rules or a game state nothing is ended here, and a match that is already over, perhaps
// because it was resumed that way, is not ended a second time.
void ABwGameMode::EndIfNothingCanSpawn()
{
    // A level on which no enemy can ever walk would wait for ever: the match ends at once instead, so that an
    // unattended run finishes and says why (the error line above).
    if (LoadedRules && GetBwGameState() && !IsMatchOver() && !CanStep())
    {
        EndMatch(false);
    }
}

// Without a path the error is enough: the tower check is skipped, since there is no path for a
// tower to reach.
void ABwGameMode::WarnIfNoWayToSpawn() const
{
    if (!EnemyPath)
    {
        UE_LOG(LogBwCore, Error, "This level has no ABwEnemyPath and no ABwMapLayout, so no enemies can spawn.");
        return;
    }
    WarnTowersWithoutReach();
}

void ABwGameMode::WarnTowersWithoutReach() const
{
    const UBwPlacementSubsystem* const Placement = UWorld::GetSubsystem<UBwPlacementSubsystem>(GetWorld());
    if (!LoadedRules || !Placement)
    {
        return;
    }
    for (const TObjectPtr<UBwTowerDefinition>& Tower : LoadedRules->Towers)
    {
        // Empty entries in the rules' tower list are skipped. A tower without a spot only earns a
        // warning; the match still goes ahead.
        if (Tower && !Placement->HasNearbySpot(LoadedRules, Tower->Spec))
        {
            UE_LOG(LogBwCore, Warning, "%s (range %.0f) has nowhere on this level to stand and reach the path.",
                   *Tower->Spec.DisplayName.ToString(), Tower->Spec.Stats.Range);
        }
    }
}

// Lanes go in first, then the ground, then the event handlers.
void ABwGameMode::SetUpSimulation(UBwSimSubsystem& Simulation, const bool bGridMap)
{
    TArray<ABwEnemyPath*> Lanes;
    for (const TObjectPtr<ABwEnemyPath>& Lane : EnemyLanes)
    {
        Lanes.push_back(Lane.Get());
    }
    // Called on grid maps too, where the list may be empty.
    Simulation.SetLanes(LoadedRules, Lanes);
    if (Lanes.size() > 1)
    {
        UE_LOG(LogBwCore, Log, "This valley has %d lanes: enemies are dealt out among them.",
               static_cast<int32>(Lanes.size()));
    }
    if (bGridMap)
    {
        HandOverGround(Simulation);
        const int32 GridSeed =
            static_cast<int32>(HashCombine(static_cast<uint32>(Seed), BwGameModeStartPlay::GridSalt));
        // Seeded on grid maps only, where SpawnEnemy uses this stream to pick the points at which
        // enemies enter.
        MatchStream.Initialize(GridSeed);
    }
    BindSimulationEvents(Simulation);
}

// MapLayout must not be null; the caller makes sure of it by calling this for grid maps only.
void ABwGameMode::HandOverGround(UBwSimSubsystem& Simulation) const
{
    const TSharedPtr<FBwGroundGrid> Grid = MapLayout->BuildGroundGrid();
    // Without a grid the simulation gets no ground from here, and SpawnEnemy searches for a route
    // only when there is one.
    if (!Grid)
    {
        UE_LOG(LogBwCore, Error, "This level's map layout has no ground to walk (Open path needs an ABwEnemyPath).");
        return;
    }
    // The level's terrain answers the ground's height while it stands; else the ground lies at the layout's own
    // height.
    const USceneComponent* const Root = MapLayout->GetRootComponent();
    const float Height = Root ? static_cast<float>(Root->GetComponentLocation().Z) : 0.0f;
    TWeakObjectPtr<ABwTerrain> Terrain;
    // Takes the first terrain found. It is held weakly because the height function below outlives
    // this call and may outlast the terrain.
    if (TActorIterator<ABwTerrain> It(GetWorld()); It)
    {
        Terrain = *It;
    }
    // The function captures the weak pointer and the height by value, so it needs nothing from
    // this call's stack and does not touch the layout later.
    Simulation.Sim.SetWalkableGround(
        Grid,
        [Terrain, Height](const FVector2D& Point)
        {
            const ABwTerrain* const Ground = Terrain.Get();
            return Ground ? Ground->GetHeightAt(static_cast<float>(Point.X), static_cast<float>(Point.Y)) : Height;
        });
    UE_LOG(LogBwCore, Log, "%s: enemies find their own way over a %d x %d grid of %.0f cm cells.",
           *BwMapDisplayName(MapLayout->MapType).ToString(), Grid->Width, Grid->Height, Grid->CellSize);
}

// The handlers are bound weakly to the game mode, so they stop firing once it is gone. Call this
// once per simulation: a second call would add a second set, and each kill would be handled twice.
void ABwGameMode::BindSimulationEvents(UBwSimSubsystem& Simulation)
{
    Simulation.EnemyBrokeThrough.AddWeakLambda(this,
                                               [this](const FBwSimEnemy& Enemy, const uint64 Target, const bool bGone)
                                               { OnEnemyBrokeThrough(Enemy, Target, bGone); });
    Simulation.EnemyKilled.AddWeakLambda(this, [this](const FBwSimEnemy& Enemy) { OnEnemyKilled(Enemy); });
    Simulation.EnemyDamaged.AddWeakLambda(this, [this](const FBwSimEnemy& Enemy, const int32 TowerId,
                                                       const float Amount) { OnLeechDamage(Enemy, TowerId, Amount); });
    Simulation.ExtraBounty.AddWeakLambda(this, [this](const FBwSimEnemy& Enemy, const int32 TowerId, const float Share)
                                         { OnLeechShare(Enemy, TowerId, Share); });
    Simulation.LivesEarned.AddWeakLambda(this, [this](const int32 TowerId, const int32 InLives)
                                         { OnLivesGivenBack(TowerId, InLives); });
    Simulation.EnemyReachedEnd.AddWeakLambda(this, [this](const FBwSimEnemy& Enemy) { OnEnemyGotThrough(Enemy); });
    // An enemy gone without a kill or a leak only leaves the count of the living.
    Simulation.EnemyVanished.AddWeakLambda(this, [this](const FBwSimEnemy&)
                                           { EnemiesAlive = std::max(EnemiesAlive - 1, 0); });
    Simulation.EnemySpawnsEnemies.AddWeakLambda(
        this, [this](const FBwSimEnemy& Summoner, UBwEnemyDefinition* Kind, const int32 Count, const bool bAtStart)
        { OnEnemySummons(Summoner, Kind, Count, bAtStart); });
    Simulation.EnemyDigested.AddWeakLambda(this, [this](const FBwSimEnemy& Eater, const FBwSimEnemy* Swallowed)
                                           { OnEnemySpitsOut(Eater, Swallowed); });
}

// Each value is set or given its default before its switch is parsed, because FParse::Value leaves
// the number alone when the switch is missing. RestartFromWave then stays 0 and SpawnBossAt stays
// -1.
void ABwGameMode::ReadRunSwitches()
{
    using namespace BwGameModeStartPlay;
    const FString CommandLine = FCommandLine::Get();
    // Either of the auto player's own modes turns on auto play, even without the BwAutoPlay
    // switch.
    bAutoPlay = GetAutoPlayer().Switches.bAutoPlayAll || GetAutoPlayer().Switches.bAutoMerge ||
                HasSwitch(CommandLine, "BwAutoPlay");
    bQuitOnEnd = HasSwitch(CommandLine, "BwQuitOnEnd");
    bCheckForecast = HasSwitch(CommandLine, "BwCheckForecast");
    bRestartOnEnd = HasSwitch(CommandLine, "BwRestartOnEnd");
    RestartFromWave = 0;
    FParse::Value(*CommandLine, "BwRestartFromWave=", RestartFromWave);
    SpawnBossAt = -1.0f;
    FParse::Value(*CommandLine, "BwSpawnBossAt=", SpawnBossAt);
    float Scale = 0.0f;
    // Only a positive scale counts: BwTimeScale=4 runs at 4.0, while 0, a negative number or no
    // switch gives 1.0.
    if (FParse::Value(*CommandLine, "BwTimeScale=", Scale) && Scale > 0.0f)
    {
        TimeScale = Scale;
        UE_LOG(LogBwCore, Log, "Running the match at %.1fx speed.", TimeScale);
    }
    else
    {
        TimeScale = 1.0f;
    }
}

// LoadedRules must not be null; StartPlay checks it before calling.
void ABwGameMode::LogMatchStart() const
{
    using namespace BwGameModeStartPlay;
    const ABwGameState* const State = GetBwGameState();
    const int64 Gold = GetPurses().GetTeamStartingGold();
    const FString Endless = bEndless ? FString::Printf(" then endless (seed %d)", Seed) : FString();
    const FString DifficultyText = DifficultySkillLevel >= 1 ? FString::Printf("%s (scaled to %d skill points)",
                                                                               *DifficultyName, DifficultySkillLevel)
                                                             : DifficultyName;
    // The difficulty's separate values are printed only when at least one differs from the
    // default.
    const bool bValues = DiffersFromOne(Difficulty);
    // The wait for the first wave is shown after scaling: 30 seconds with a WaveGap of 0.5 is
    // logged as 15. Without a game state the lives come from the rules and the score multiplier
    // reads 1.
    UE_LOG(LogBwCore, Log,
           "Match starting: %d waves%s, %lld gold, %d lives, first wave in %.0f s, %s difficulty "
           "(score x%.2f%s%s)%s%s.",
           static_cast<int32>(LoadedRules->Waves.size()), *Endless, static_cast<long long>(Gold),
           State ? State->Lives : LoadedRules->StartingLives, LoadedRules->TimeBeforeFirstWave * Difficulty.WaveGap,
           *DifficultyText, State ? State->DifficultyScoreMultiplier : 1.0f, bValues ? ": " : "",
           bValues ? *BwFormatDifficultyValues(Difficulty) : "", bPure ? ", pure (skill trees off)" : "",
           bSandbox ? ", sandbox" : "");
}

// Runs after a continued match has been loaded and the start has been logged, so the gold set here
// replaces what was there and does not show in that log line.
void ABwGameMode::ApplyStartSwitches()
{
    const FString CommandLine = FCommandLine::Get();
    int64 Gold = 0;
    if (ABwGameState* const State = GetBwGameState(); State && FParse::Value(*CommandLine, "BwGold=", Gold))
    {
        State->SetGold(Gold);
        for (const TObjectPtr<APlayerState>& Player : State->PlayerArray)
        {
            if (ABwPlayerState* const Own = Cast<ABwPlayerState>(Player.Get()))
            {
                // Each player gets the full amount, not a share of it, and never less than 0:
                // BwGold=-50 leaves every player with 0.
                Own->SetGold(std::max<int64>(Gold, 0));
            }
        }
    }
    if (BwGameModeStartPlay::HasSwitch(CommandLine, "BwImmortalEnemies"))
    {
        if (FBwSimState* const Sim = BwGetSimState(this))
        {
            Sim->bImmortalEnemies = true;
        }
        UE_LOG(LogBwCore, Log, "ImmortalEnemies: enemies take no damage this run.");
    }
    if (BwGameModeStartPlay::HasSwitch(CommandLine, "BwEnemyShowcase"))
    {
        SpawnEnemyShowcase();
    }
    if (BwGameModeStartPlay::HasSwitch(CommandLine, "BwHatShowcase"))
    {
        BwHatShowcase::Begin(*this);
    }
    // Called whichever switches were given, unlike the showcases above.
    BwHatShowcase::BeginHatTowers(*this);
}

// Lines up one of each enemy kind from the endless rules along the main path. Without rules or a
// path, or on a grid map, it does nothing.
void ABwGameMode::SpawnEnemyShowcase()
{
    if (!LoadedRules || !EnemyPath || BwGameModeStartPlay::IsGridMap(MapLayout))
    {
        return;
    }
    TArray<UBwEnemyDefinition*> Kinds;
    // Drops empty entries and repeats, so a kind listed both as an enemy and as a boss stands
    // there once, at the place of its first mention.
    const auto AddKind = [&Kinds](UBwEnemyDefinition* Kind)
    {
        if (Kind && std::find(Kinds.begin(), Kinds.end(), Kind) == Kinds.end())
        {
            Kinds.push_back(Kind);
        }
    };
    for (const FBwEndlessEnemy& Entry : LoadedRules->Endless.Enemies)
    {
        AddKind(Entry.Enemy);
    }
    for (const TObjectPtr<UBwEnemyDefinition>& Boss : LoadedRules->Endless.Bosses)
    {
        AddKind(Boss);
    }
    const float Length = EnemyPath->GetLength();
    for (size_t Index = 0; Index < Kinds.size(); ++Index)
    {
        // Bosses are shown with ordinary stats too: scale 1, no boss flag, no affixes and no
        // resistances.
        const FBwEnemyStats Stats = MakeSpawnStats(Kinds[Index], 1.0f, false, {}, {});
        // A new empty route for each enemy, because SpawnEnemy empties the one it is given.
        TSharedPtr<IBwSimRoute> Route;
        // On a path of length 10000 the first three stand at 4500, 4760 and 5020. Lane 0 is named
        // outright, so the showcase draws nothing from the lane stream.
        SpawnEnemy(Kinds[Index], Stats, 0.45f * Length + static_cast<float>(Index) * 260.0f, Route, 0);
    }
    // Counts the kinds in the line; the segments that some of them may bring along are not
    // included.
    ShowcaseCount = static_cast<int32>(Kinds.size());
    UE_LOG(LogBwCore, Log, "EnemyShowcase: %d kinds standing along the route.", ShowcaseCount);
}
