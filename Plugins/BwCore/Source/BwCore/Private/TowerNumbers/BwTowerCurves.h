#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "TowerNumbers/BwCurveTable.h"
#include "TowerNumbers/BwLevelledTower.h"
#include "UObject/StrongObjectPtr.h"

#include <array>
#include <span>

struct FBwTowerDps;
class UBwGameRules;
class UBwTowerDefinition;

// The tower curves bench: measures the whole tower roster of a rules asset into a curve table, one bounded
// measurement a step, so that a screen can run it a little each frame. Single-threaded: it belongs to whoever
// steps it; only the cascade estimates it asks for are shared, under their own lock.

// A tower kind made at a level: its spec, its stats there with mastery rank 1, and what building it there costs.
FBwLevelledTower BwMakeLevelledTower(const UBwTowerDefinition& Definition, int32 Level, const UBwGameRules* Rules);

// A tower lifted to the benchmark at its price: its damage numbers scaled by Factor (1 when not lifted) and the
// card scenario's mix figures.
struct FBwLiftedTower
{
    FBwLevelledTower Tower;
    float Factor = 1.0f;
    FBwCurveMeasures Mix = {};
};

// An enemy point the towers are measured against.
struct FBwCurvePoint
{
    float Armor = 0.0f;
    float Share = 0.0f;
};

struct FBwCurveMergePair
{
    const UBwTowerDefinition* First = nullptr;
    const UBwTowerDefinition* Second = nullptr;
    int32 Level = 1;
};

struct FBwCurveSignatureEntry
{
    // The fusion table's row.
    int32 Row = 0;
    int32 Level = 1;
};

// The bench's states, in the order it runs them.
enum class EBwCurvesState : uint8
{
    Standard,
    Skills,
    Levels,
    Pairs,
    Power,
    Signatures,
    Webs,
    Done,
};

class FBwTowerCurves
{
public:
    explicit FBwTowerCurves(const UBwGameRules* InRules);

    // One measurement, or one move to the next state (a move counts no step).
    void Step();
    // What the bench is working on, for a progress line ("Merges, 4 of 12").
    FString GetPhaseText() const;

    // A tower's figures in every scenario, armour column and the mix; with a cascade estimate (at armour 0 and
    // 20) the cascade is added by armour. bOutDot: it has damage over time, and so three scenarios.
    void MeasureTower(const FBwTowerSpec& Spec, const FBwTowerStats& Stats, const std::array<FBwTowerDps, 2>* Cascade,
                      FBwCurveFigures& OutFigures, bool& bOutDot, bool bCardOnly);
    // A kind's figures when Gold is spent on it: levels past its tiers, or a share of one tower below its cost.
    void MeasureAtGold(const UBwTowerDefinition& Definition, double Gold, FBwCurveFigures& OutFigures,
                       float& OutLevelsPast, bool bCardOnly);
    // The card scenario's mix figures of a kind at a level (cached).
    FBwCurveMeasures GetMixFigures(const UBwTowerDefinition& Definition, int32 Level);
    // The benchmark's card mix figures at a gold (cached); zeros without a benchmark.
    FBwCurveMeasures GetBenchmarkAtGold(int64 Gold);
    // A kind at a level lifted to the benchmark at its price (cached); every lifted kind adds one lift.
    FBwLiftedTower GetLiftedTower(const UBwTowerDefinition& Definition, int32 Level);
    // The index of an enemy point, appended when missing (equal within 1e-8).
    int32 FindOrAddPoint(float Armor, float Share);
    // The wave mix of endless wave 30 and its points.
    void AddWeightedPoints();

    TStrongObjectPtr<UBwGameRules> Rules;
    FBwCurveTable Table;
    EBwCurvesState State = EBwCurvesState::Standard;
    int32 Index = 0;
    int32 StepsDone = 0;
    int32 StepsPlanned = 1;

    TArray<const UBwTowerDefinition*> AllTowers;
    TArray<const UBwTowerDefinition*> MeasuredTowers;
    TArray<const UBwTowerDefinition*> StandardTowers;
    const UBwTowerDefinition* BenchmarkTower = nullptr;
    TArray<double> Budgets;
    TArray<FBwCurveMergePair> MergePairs;
    TArray<FBwCurveSignatureEntry> SignatureEntries;
    TArray<FBwCurvePoint> Points;
    std::array<int32, 5> ColumnPoints = {};
    TArray<int32> MixPoints;
    // Signature towers and their rows, made in the signature state.
    TArray<std::pair<FBwLevelledTower, int32>> SignatureTowers;

private:
    void PlanSteps();
    int32 CountOf(EBwCurvesState InState) const;
    void MeasureStandard(int32 Budget);
    void MeasureSkills(int32 Step);
    void MeasureLevels(int32 Item);
    void MeasurePair(int32 Item);
    void MeasurePower(int32 Item);
    // False when the signature can't be built and its entry was dropped.
    bool MeasureSignature(int32 Item);
    void MeasureWeb(int32 Item);
    int32 IndexOf(const UBwTowerDefinition& Definition) const;

    // The figures at each point of the measurement in progress.
    TArray<FBwCurveMeasures> PointFigures;
    TMap<int32, FBwCurveMeasures> MixCache;
    TMap<int32, FBwLiftedTower> LiftCache;
    TMap<int64, FBwCurveMeasures> BenchmarkCache;
};

// Builds the bench and steps it to the end, a second of wall-clock time a slice; the finished table.
FBwCurveTable BwRunTowerCurvesToEnd(const UBwGameRules* Rules);

// The skill-point budgets the skill tree's lift is measured at: 0, 10, 25, .. 4,000.
std::span<const int32> BwCurveSkillPointSteps();
// The score and gold steps of the report's axes: 1,000 .. 1,000,000,000 (no 20 or 50 million).
std::span<const double> BwReportScoreSteps();

// 0..1, and 1 only once the run is complete.
float BwCurvesProgress(const FBwTowerCurves& Curves);
