/*
 * Checks the simulation's radius searches against a plain walk over the enemies that works out the
 * same answers the slow way. A fixed seed places enemies and circles, so each run compares the
 * same cases. The comparison is made after spawning, movement, deaths and more movement, since
 * each changes what the searches must find, and one check judges the gathered results at the end.
 */
#include "Math/RandomStream.h"
#include "Rules/BwEnemyDefinition.h"
#include "Rules/BwEnemyStats.h"
#include "Rules/BwTowerSpec.h"
#include "SelfTests/BwSelfTestTally.h"
#include "SelfTests/BwSimCases.h"
#include "SelfTests/BwSimTestBoard.h"
#include "Sim/State/BwSimEnemy.h"
#include "Sim/Towers/BwSimTowers.h"

#include <limits>

namespace BwSimGridCasesPrivate
{
// One mismatch turns bAllSame false for good, whichever round it came in.
struct FGridComparison
{
    bool bAllSame = true;
    int32 Found = 0;
    int32 Searches = 0;
};

// What a walk over every enemy in play finds in the circle: the ids in walk order, the nearest and the leader.
struct FWalkResult
{
    TArray<int32> Ids;
    // 0 means none found, and the searches must give the same for an empty circle.
    int32 Nearest = 0;
    int32 Leader = 0;
};

// The edge rules here are part of the expected answer: height is ignored, an enemy exactly on the
// radius counts, and among equals the first in walk order is the leader but the last is the
// nearest.
FWalkResult WalkAll(const FBwSimState& Sim, const FVector& Centre, const float Radius)
{
    FWalkResult Result;
    const float RadiusSquared = Radius * Radius;
    float NearestSquared = std::numeric_limits<float>::max();
    float LeaderDistance = -std::numeric_limits<float>::max();
    for (const int32 Id : Sim.WalkingIds)
    {
        const FBwSimEnemy* const Enemy = Sim.FindEnemy(Id);
        if (Enemy == nullptr || Enemy->bDead || Enemy->bHeld || Enemy->Definition == nullptr)
        {
            continue;
        }
        const double Dx = Enemy->Location.X - Centre.X;
        const double Dy = Enemy->Location.Y - Centre.Y;
        const float DistanceSquared = static_cast<float>(Dx * Dx + Dy * Dy);
        if (DistanceSquared > RadiusSquared)
        {
            continue;
        }
        Result.Ids.push_back(Id);
        if (Result.Leader == 0 || Enemy->Distance > LeaderDistance)
        {
            Result.Leader = Id;
            LeaderDistance = Enemy->Distance;
        }
        if (DistanceSquared <= NearestSquared)
        {
            Result.Nearest = Id;
            NearestSquared = DistanceSquared;
        }
    }
    return Result;
}

void CompareGridSearches(const FBwSimTestBoard& Board, FRandomStream& Random, FGridComparison& Comparison)
{
    const FBwTowerSpec NoTower;
    for (int32 Search = 0; Search < 40; ++Search)
    {
        // Drawn in separate statements because C++ does not fix the order in which call arguments
        // are evaluated, and the sequence must stay the same.
        const float G1 = Random.GetFraction();
        const float G2 = Random.GetFraction();
        const float G3 = Random.GetFraction();
        // Three fractions of 0.5, for example, give a circle round (2500, 100) with radius 1275.
        const FVector Centre(G2 * 5400.0f - 200.0f, G1 * 1400.0f - 600.0f, 0.0f);
        const float Radius = G3 * 2450.0f + 50.0f;
        TArray<int32> Grid;
        Board.Sim.FindEnemiesInRadius(Centre, Radius, Grid);
        const FWalkResult Walk = WalkAll(Board.Sim, Centre, Radius);
        // The id lists must agree in order as well as content.
        const bool bSame =
            Grid == Walk.Ids && FindNearestEnemy(Board.Sim, Centre, Radius, nullptr) == Walk.Nearest &&
            PickTarget(Board.Sim, Centre, Radius, EBwTargetingMode::First, nullptr, NoTower) == Walk.Leader;
        Comparison.bAllSame = Comparison.bAllSame && bSame;
        Comparison.Found += static_cast<int32>(Walk.Ids.size());
        ++Comparison.Searches;
    }
}
} // namespace BwSimGridCasesPrivate

void EnemyGridMatchesScan(FBwSelfTestTally& Tally)
{
    using namespace BwSimGridCasesPrivate;
    FBwSimTestBoard Board;
    FRandomStream Random(1234);
    TArray<int32> Ids;
    for (int32 Index = 0; Index < 80; ++Index)
    {
        const float F1 = Random.GetFraction();
        const float F2 = Random.GetFraction();
        FBwEnemyStats Stats;
        Stats.MaxHealth = 100.0f + static_cast<float>(Index);
        Stats.Speed = F2 * 400.0f;
        Stats.Armor = 0.0f;
        Ids.push_back(
            Board.Sim.SpawnEnemy(Board.EnemyDefinition.Get(), Stats, F1 * 4000.0f, Board.EnemyCount++, nullptr, 0));
    }
    FGridComparison Comparison;
    // No step has run yet, so spawning alone must make the enemies findable.
    CompareGridSearches(Board, Random, Comparison);
    Board.Advance(1.5f);
    CompareGridSearches(Board, Random, Comparison);
    // Hits 27 of the 80 with far more than their 100 to 179 health, so the dead must drop out of
    // the searches.
    for (size_t Index = 0; Index < Ids.size(); Index += 3)
    {
        Board.Sim.ApplyDamage(Ids[Index], 1000000.0f, EBwDamageKind::Hit, 0, false);
    }
    Board.Advance(0.1f);
    CompareGridSearches(Board, Random, Comparison);
    Board.Advance(2.0f);
    CompareGridSearches(Board, Random, Comparison);
    // Four rounds of 40 searches make 160. The floor of 200 finds stops a run of nearly empty
    // circles from passing.
    Tally.Check(Comparison.bAllSame && Comparison.Searches == 160 && Comparison.Found > 200,
                FString::Printf("the enemy grid finds what a walk of all of them finds: %d searches, %d enemies found "
                                "in all, %s",
                                Comparison.Searches, Comparison.Found,
                                Comparison.bAllSame ? "all the same" : "SOME DIFFERENT"));
}
