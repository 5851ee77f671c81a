#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/RandomStream.h"
#include "Players/BwMatchActions.h"
#include "Rules/BwWaveTypes.h"
#include "Text/String.h"

class ABwGameMode;
class AController;
class FArchive;
class UBwEnemyDefinition;
class UBwGameRules;

// Spawn progress of one group of the running wave.
struct FBwGroupSpawn
{
    // Enemies of the group spawned so far.
    int32 Spawned = 0;
    // Simulation time of the group's next spawn.
    double NextSpawnTime = 0.0;
    // Simulation time at which the group began.
    double StartTime = 0.0;
};

// Seconds after the group's start at which its enemy of that index (from 0) spawns in clumps of the shape: the
// first and last enemy come when they would one interval apart, the clumps between spread evenly. A boss group,
// a group of one or two and a clump of less than two come one interval apart.
double BwGroupClump(const FBwWaveGroup& Group, int32 Index, const FBwClumpShape& Shape);

// The figures of the running wave that its enemies and kills read: its twist's and the pacts' factors.
struct FBwWaveFigures
{
    float HealthMultiplier = 1.0f;
    float BountyMultiplier = 1.0f;
    float KillScoreMultiplier = 1.0f;
    float SpeedMultiplier = 1.0f;
    float ArmorAdd = 0.0f;
};

// A match's waves on the host, from one to the next: scheduling the next wave (its pacts offered, its countdown),
// a player or the auto start calling it early (paid in tempo gold), its start (groups, twist and pacts, the
// spawn plan of clumps, the boss pack, the lane it takes, the save), spawning its groups step by step, and its
// clearing (income, bonus, the end-wave hold, the damage log, what comes next, the win). The match's place in
// its waves (the game mode's WaveIndex, NextWaveTime, CurrentWave and EnemiesAlive) stays the game mode's, which
// every service reads; the spawn plan and the lanes are kept here.
//
//   BwMatchWaves.cpp   scheduling, calling, starting and spawning a wave; the lanes dealt to spawns
//   BwWaveCleared.cpp  a cleared wave and what follows it
class FBwMatchWaves : public IBwWaveActions
{
public:
    explicit FBwMatchWaves(ABwGameMode& InGameMode);

    // ---- Between waves
    // The wave is next, in so many seconds: its pacts are offered and the countdown set.
    void ScheduleNextWave(int32 WaveNumber, float DelaySeconds);
    // A player (null: the automatic player) calls the next wave now.
    void CallNextWave(AController* Controller) override;
    // The tempo gold that skipping so many seconds before the next wave pays.
    int64 GetSkipGold(double Seconds) const;
    void DebugAutoStartNextWave(int32 WaveNumber, double SecondsSkipped);
    // The wave's groups as the match plays them (the map's health scale, the pacts chosen).
    FBwWave GetWaveGroups(int32 WaveNumber) const;
    // The same wave as the match would send it under other rules and another seed (a balance report's bent copy).
    FBwWave GetWaveGroups(int32 WaveNumber, const UBwGameRules* Rules, int32 Seed) const;
    UBwEnemyDefinition* PickBoss(int32 WaveNumber) const;

    // ---- The running wave
    void StartWave();
    // Spawns what is due by the time, and clears the wave once all spawned and none is left.
    void StepWave(double Time);
    // Seconds after the group's start at which its k-th enemy (from 0) spawns: evenly, or in the wave's clumps.
    double GetSpawnOffset(const FBwWaveGroup& Group, int32 Index) const { return BwGroupClump(Group, Index, Clumps); }
    const FBwClumpShape& GetClumpPlan() const { return Clumps; }
    const FBwWaveFigures& GetFigures() const { return Figures; }
    // Set by the in-match self tests to spawn under another twist's figures, and put back after.
    void SetFigures(const FBwWaveFigures& InFigures) { Figures = InFigures; }
    const TArray<FBwGroupSpawn>& GetSpawns() const { return WaveSpawns; }

    // ---- A cleared wave (BwWaveCleared.cpp)
    void OnWaveCleared();

    // ---- Lanes
    // Deals the next lane from the bag: every lane once before any again.
    int32 NextLane();
    // The lane for an enemy about to spawn.
    int32 PickLane();
    // The lane every enemy of the current wave takes; -1 when lanes are dealt per enemy.
    int32 GetWaveLane() const { return WaveLane; }
    void SetWaveLane(int32 Lane) { WaveLane = Lane; }
    // Seeded at the start of play from the match seed.
    void SeedLanes(int32 LaneSeed);
    const FRandomStream& GetLaneStream() const { return LaneStream; }

    // ---- A resume point's parts ("Mode"): the lanes, and the wave's figures
    void SerializeLanes(FArchive& Ar);
    void SerializeFigures(FArchive& Ar);

private:
    // ---- The steps of a wave's start
    void ApplyTwistAndPacts(int32 WaveNumber);
    void CheckForecast(int32 WaveNumber) const;
    void PlanSpawns(int32 WaveNumber, double StartTime);
    float StartPack();
    void RestartFromWaveSwitch(int32 WaveNumber);
    void SpawnGroupEnemy(int32 GroupIndex);

    // ---- The steps of a cleared wave
    void PayIncomeTowers(int32 WaveNumber);
    void HoldAtEndWave(int32 WaveNumber);
    void LogWaveDamage(int32 WaveNumber) const;
    void ScheduleAfterClear(int32 WaveNumber);

    ABwGameMode& GameMode;
    // Spawn progress of each group of the current wave.
    TArray<FBwGroupSpawn> WaveSpawns;
    FBwClumpShape Clumps;
    FBwWaveFigures Figures;
    bool bPackLeaderSpawned = false;
    // The lane indices not yet dealt.
    TArray<int32> LaneBag;
    FRandomStream LaneStream;
    int32 WaveLane = -1;
};
