#pragma once

#include "BwSimTestBoard.h"
#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Vector.h"
#include "Rules/BwWaveContext.h"
#include "Sim/State/BwSimState.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "UObject/StrongObjectPtr.h"

class FArchive;
class UBwEnemyDefinition;
class UBwGameRules;

// The ground the guard board's enemies cross.
enum class EBwGuardMap : uint8
{
    // Two lanes, one straight and one bent.
    Lanes,
    // Open ground with the towers standing on it as obstacles, entered at the lanes' starts.
    OpenGround,
};

// A fixed-seed match on the shipped rules (Content/Data/), for the determinism guard and the resume round trip:
// every shipped tower kind and a dozen merged ones (five signature fusions among them), against six waves of
// the shipped rules (one authored, five endless, the last a boss wave) under the Stampede, Arms Race, Field
// Medics, Confetti and Fatigue mutators and the Second Wind, Hardened by Victory and Advanced Invaders ones.
// Enemies spawn on the waves' timetable, segmented kinds with their bodies, and what enemies release (splits,
// summons) spawns after the step that released it, as the match does. During the run one tower moves, one is
// taken away and one is built. The fourth wave ends in a quiet spell before the fifth: the time a match takes
// a resume point.
class FBwSimGuardBoard
{
public:
    static constexpr float StepSeconds = 1.0f / 60.0f;
    // Steps between two digests.
    static constexpr int32 CheckpointSteps = 600;
    // The whole run: 200 seconds of match.
    static constexpr int32 RunSteps = 12000;
    // The wave numbers sent and when each starts, in seconds.
    static constexpr int32 WaveNumbers[] = {9, 24, 25, 27, 29, 30};
    static constexpr double WaveStarts[] = {0.0, 25.0, 45.0, 65.0, 140.0, 160.0};

    explicit FBwSimGuardBoard(EBwGuardMap Map = EBwGuardMap::Lanes);
    ~FBwSimGuardBoard();
    FBwSimGuardBoard(const FBwSimGuardBoard&) = delete;
    FBwSimGuardBoard& operator=(const FBwSimGuardBoard&) = delete;

    // One fixed step as the match takes it: the spawns that are due, the purge, the clock, the step, then what
    // the step released. A wave's towers are paid their income when the next wave starts.
    void Step();
    // Steps up to the step count.
    void StepTo(int32 StepCount);
    // Steps until the simulation is quiet (FBwSimState::WhyNotQuiet), at most up to the step count; whether it
    // got there.
    bool StepToQuiet(int32 StepCount);
    // The digest of the state and of everything spawned and told since the last digest; starts a new record.
    FString TakeDigest();
    // The digests of the checkpoints from the current step up to the step count, one every CheckpointSteps.
    TArray<FString> RunToCheckpoints(int32 StepCount);

    // A resume point, both ways: the tower ids, each tower record, then the simulation's snapshot. Loading
    // takes away the board's towers that the resume point doesn't list, as the match builds only those.
    void SerializeResumePoint(FArchive& Ar);
    // The board's own clock and spawn counters, which a resume point leaves to the match.
    void TakeClockFrom(const FBwSimGuardBoard& Other);

    int32 GetSteps() const { return Steps; }
    const FBwSimState& GetState() const { return State; }
    // How often each event was told up to the last digest, by its name ("OnEnemyKilled").
    const TMap<FString, int32>& GetTold() const { return Told; }
    // The first enemy found after a step with a kept speed that a fresh one is not (BwFirstStaleKeptSpeed), or 0:
    // a writer of what the speed reads that forgot to say so.
    int32 GetFirstStaleKeptSpeedId() const { return FirstStaleKeptSpeedId; }

private:
    struct FEvents;
    // One enemy the timetable sends.
    struct FTimedSpawn
    {
        double Time = 0.0;
        int32 WaveIndex = 0;
        int32 GroupIndex = 0;
    };
    // Enemies an enemy released, spawned after the step where it was.
    struct FReleased
    {
        UBwEnemyDefinition* Definition = nullptr;
        int32 Count = 0;
        float Distance = 0.0f;
        int32 Lane = 0;
        FVector Location = FVector::ZeroVector;
    };

    void AddTowers();
    // Builds a tower of the table; its id.
    int32 AddTower(int32 PlaceIndex);
    // The moves, sales and builds that fall on this step.
    void ChangeTowers();
    void MakeOpenGround();
    void BuildTimetable();
    void SpawnDue();
    void SpawnReleased();
    // An enemy of the wave's stats for the group's health share (and, for a segmented kind, its body); its id.
    // On open ground Distance 0 and the way from Location; on lanes the lane at Distance.
    int32 SpawnKind(UBwEnemyDefinition* Definition, int32 WaveIndex, const FBwWaveGroup* Group, float Distance,
                    int32 Lane, const FVector& Location);
    int32 SpawnOne(UBwEnemyDefinition* Definition, int32 WaveIndex, const FBwWaveGroup* Group, float Distance,
                   int32 Lane, const FVector& Location);

    EBwGuardMap Map = EBwGuardMap::Lanes;
    TStrongObjectPtr<UBwGameRules> Rules;
    TArray<FName> Mutators;
    FBwWaveContext Context;
    TArray<FBwWave> Waves;
    TArray<FTimedSpawn> Timetable;
    TUniquePtr<FEvents> Events;
    FBwSimState State;
    double Time = 0.0;
    int32 Steps = 0;
    int32 FirstStaleKeptSpeedId = 0;
    size_t NextSpawn = 0;
    int32 SpawnCount = 0;
    // The wave whose enemies spawn now: the last one started.
    int32 CurrentWave = 0;
    TArray<FReleased> Released;
    // The ids of the towers of the table, in its order.
    TArray<int32> PlacedIds;
    // What the spawns gave each new enemy since the last digest: its id and its stats, in bytes.
    TArray<uint8> SpawnRecord;
    TMap<FString, int32> Told;
};
