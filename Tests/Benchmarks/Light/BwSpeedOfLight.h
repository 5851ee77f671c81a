#pragma once

#include "CoreTypes.h"

#include "Containers/Containers.h"

struct FBwSimState;

// The late-game board's irreducible work in flat arrays: the enemies walk the folded lane, a counting sort files
// them in a flat grid, and every tower takes the enemy furthest along within its reach and strikes it. Made from
// a board, with its enemies, towers, reaches and intervals.
//
// Its loops are compiled in a file of their own, aligned to the cache line, so that the benchmarks timed beside it
// do not move its speed: a tight loop's speed shifts with where it lands, and inlined into its caller it landed
// wherever the caller's code left it.
class FSpeedOfLight
{
public:
    // bOnlyWhenReady: towers search only when ready to fire, as the simulation's do; else every tower searches
    // every step.
    FSpeedOfLight(const FBwSimState& State, bool bOnlyWhenReady);

    void Step(float StepSeconds);
    // Steps times Step, in one call: no caller's loop stands around the light's.
    void Run(int32 Steps, float StepSeconds);

    float Checksum() const;

private:
    struct FEnemy
    {
        float Distance;
        float X;
        float Y;
        float Speed;
        float Health;
    };
    struct FTower
    {
        float X;
        float Y;
        float Range;
        float Interval;
        float Cooldown;
        float Damage;
    };

    void Walk(float StepSeconds);
    int32 CellIndex(float X, float Y) const;
    void FileInGrid();
    // The enemy furthest along within reach, or -1.
    int32 FindTarget(const FTower& Tower) const;

    bool bOnlyWhenReady = false;
    TArray<FEnemy> Enemies;
    TArray<FTower> Towers;
    float MinY = 0.0f;
    int32 CellsX = 0;
    int32 CellsY = 0;
    // Counting-sort grid: cell c holds Filed[CellStart[c] .. CellStart[c + 1]).
    TArray<int32> CellStart;
    TArray<int32> Cursor;
    TArray<int32> CellOf;
    TArray<int32> Filed;
};
