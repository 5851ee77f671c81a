/*
 * Runs the enemy checks one after another on the match's own game mode and holds the helpers they
 * share for finding kinds, spawning, stepping time and cleaning up. Run keeps the gold, seed,
 * endless flag and mutators before the checks change them, and looks up Grunt, Glutton and Warlord
 * before the checks that spawn them. Checks report through Check into one tally, which gives the
 * final result. Both ways out after the first checks go through CleanUp.
 */
#include "SelfTests/BwEnemySelfTest.h"

#include "BwLog.h"
#include "Components/SplineComponent.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "Match/BwGameMode.h"
#include "Rules/BwEndlessRules.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwGameTypes.h"
#include "SelfTests/BwEnemySelfTestRun.h"
#include "Sim/State/BwSimulationClock.h"
#include "WorldActors/BwEnemy.h"
#include "WorldActors/BwEnemyPath.h"

#include <cmath>

// Searches only the endless boss list, so a kind that is elsewhere in the rules but not there
// comes back null.
UBwEnemyDefinition* FBwEnemySelfTest::FindByName(const FString& Name) const
{
    for (UBwEnemyDefinition* const Kind : LoadedRules->Endless.Bosses)
    {
        if (Kind && Kind->DisplayName.ToString().Equals(Name, ESearchCase::IgnoreCase))
        {
            return Kind;
        }
    }
    return nullptr;
}

FBwEnemyStats FBwEnemySelfTest::MakeSpawnStats(const UBwEnemyDefinition* const Definition, const float HealthScale,
                                               const bool bBoss, const TArray<FName>& Affixes) const
{
    return GameMode->MakeSpawnStats(Definition, HealthScale, bBoss, Affixes, {});
}

void FBwEnemySelfTest::Check(const bool bPassed, const FString& Text)
{
    Tally.Check(bPassed, Text);
}

// Unlike CleanUp, which destroys the actors outright, this puts every enemy in the world through
// Kill, whichever check spawned it.
void FBwEnemySelfTest::DamageAllEnemies()
{
    for (TActorIterator<ABwEnemy> It(GameMode->GetWorld()); It; ++It)
    {
        Kill(*It);
    }
}

// Needs Grunt to be set, which Run does only after the boss and miniboss checks.
float FBwEnemySelfTest::GetGruntHealth() const
{
    return MakeSpawnStats(Grunt, 1.0f, false, {}).MaxHealth;
}

// The leader comes first in the result, followed by the Grunts that spawned. With a leader at 500,
// an offset of -80 puts a Grunt at 420. A failed follower is skipped, so later entries needn't
// line up with Offsets; an empty result means the leader failed.
TArray<ABwEnemy*> FBwEnemySelfTest::SpawnEnemyAt(UBwEnemyDefinition* const Leader, const float Distance,
                                                 const TArray<float>& Offsets)
{
    TArray<ABwEnemy*> Spawned;
    TSharedPtr<IBwSimRoute> Route;
    ABwEnemy* const Head = GameMode->SpawnEnemy(Leader, MakeSpawnStats(Leader, 1.0f, false, {}), Distance, Route, -1);
    if (!Head)
    {
        return Spawned;
    }
    Spawned.push_back(Head);
    for (const float Offset : Offsets)
    {
        FBwEnemyStats Stats = MakeSpawnStats(Grunt, 1.0f, false, {});
        // Followers take the leader's speed, so the gaps between them don't change through a
        // difference in base speed.
        Stats.Speed = Head->Stats.Speed;
        TSharedPtr<IBwSimRoute> FollowerRoute;
        if (ABwEnemy* const Follower = GameMode->SpawnEnemy(Grunt, Stats, Distance + Offset, FollowerRoute, -1))
        {
            Spawned.push_back(Follower);
        }
    }
    return Spawned;
}

// Steps the clock and the enemies only; no tower attacks here. 0.1 s comes to 6 steps.
void FBwEnemySelfTest::RunSeconds(const double Seconds)
{
    constexpr double Step = 1.0 / 60.0;
    UBwSimulationClock* const Clock = UWorld::GetSubsystem<UBwSimulationClock>(GameMode->GetWorld());
    const int64 Steps = static_cast<int64>(std::floor(Seconds / Step + 0.5));
    for (int64 Index = 0; Index < Steps; ++Index)
    {
        double Now = 0.0;
        if (Clock)
        {
            Clock->SimTime += Step;
            Now = Clock->SimTime;
        }
        // The enemies are listed afresh each step and stepped from the list, so that a spawn or
        // removal during a step doesn't disturb the iterator.
        TArray<ABwEnemy*> Enemies;
        for (TActorIterator<ABwEnemy> It(GameMode->GetWorld()); It; ++It)
        {
            Enemies.push_back(*It);
        }
        for (ABwEnemy* const Enemy : Enemies)
        {
            Enemy->DebugStep(static_cast<float>(Step), Now);
        }
    }
}

float FBwEnemySelfTest::GetPathLength() const
{
    return EnemyPath && EnemyPath->Spline ? EnemyPath->Spline->GetSplineLength() : 0.0f;
}

void FBwEnemySelfTest::CleanUp()
{
    // The iterator leaves out actors already being destroyed.
    for (TActorIterator<ABwEnemy> It(GameMode->GetWorld()); It; ++It)
    {
        It->Destroy();
    }
    // Zeroed after the actors are destroyed, so the final counts don't depend on what destroying
    // them does.
    EnemiesAlive = 0;
    EnemiesSpawned = 0;
    BwPutBackGold(*GameMode, KeptGold);
}

bool FBwEnemySelfTest::Run()
{
    KeptGold = BwKeepGold(*GameMode);
    // Kept first, because the checks below try other seeds; it also serves as the first seed
    // tried.
    RunSeed = Seed;
    for (const int32 TestSeed : {RunSeed, 12345, 777})
    {
        CheckBossChoice(TestSeed);
    }
    // The match's own flag and mutators are kept before endless play is switched on for the
    // rogue-boss and miniboss checks.
    bRunEndless = bEndless;
    RunMutators = Mutators;
    bEndless = true;
    for (const int32 TestSeed : {RunSeed, 12345, 777})
    {
        CheckRogueBosses(TestSeed);
    }
    Seed = RunSeed;
    CheckMinibosses();

    Grunt = FindByName("Grunt");
    Glutton = FindByName("Glutton");
    Warlord = FindByName("Warlord");
    if (!Grunt || !Glutton || !Warlord)
    {
        UE_LOG(LogBwCore, Error, "EnemySelfTest: the rules' boss kinds need a Grunt, a Glutton and a Warlord.");
        // Cut short, it still leaves the match as it found it.
        CleanUp();
        return false;
    }
    CheckBossKinds();
    CheckPlayers();
    CheckEnemyTree();
    CheckEscorts();
    CheckTwists();
    CheckWaveCalling();
    CheckGlutton();
    CheckArmour();
    CheckDifficulty();
    CheckSupportKinds();
    CheckPowers();
    CheckWater();
    CheckBalanceLog();

    CleanUp();
    return Tally.Finish("checks passed");
}

bool BwRunEnemySelfTest(ABwGameMode& GameMode)
{
    FBwEnemySelfTest Suite(GameMode);
    return Suite.Run();
}
