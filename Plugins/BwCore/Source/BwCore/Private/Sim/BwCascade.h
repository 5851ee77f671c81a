#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Vector.h"

// A fusion trigger: the tower's trait Kind (0..12, the fusion trait numbering) acted on the enemy.
struct FBwCascadeTrigger
{
    uint8 Kind = 0;
    int32 EnemyId = 0;
};

// What happened to one enemy in one cascade (all zero when added).
struct FBwCascadeEnemy
{
    // One bit per trigger kind already raised on this enemy in this cascade.
    uint16 RaisedKinds = 0;
    // Splash shells centred on this enemy, and shells that hit it.
    uint8 ShellsCentred = 0;
    uint16 ShellHits = 0;
    // The once-only effects already applied to it.
    bool bMarked = false;
    bool bLanced = false;
    bool bLinked = false;
    bool bDetonated = false;
    bool bCut = false;
};

// One tower's cascade: the triggers its hits raised and what their effects have done so far.
struct FBwCascade
{
    // The tower whose fusions act.
    int32 TowerId = 0;
    // In the order raised.
    TArray<FBwCascadeTrigger> Triggers;
    // How many triggers have been handled.
    int32 Processed = 0;
    TMap<int32, FBwCascadeEnemy> Enemies;
    // Enemies already reached by the Chain effect's arcs.
    TArray<int32> ArcVisited;
    // Arcs the Chain effect may still make; -1 until first set.
    int32 ChainJumpsLeft = -1;
    // Hits made by the Summon effect.
    int32 SpiritsSent = 0;
    // Enemies already reached by the Sunder effect's links.
    TArray<int32> LinkVisited;
    // Where the cascade began: the enemy of its first handled trigger.
    TOptional<FVector> Centre;
    // Centres of the Splash effect's shells, at most 12.
    TArray<FVector> Shells;
    // Arcs, lances, links and Income jumps as pairs of points, at most 24 points.
    TArray<FVector> Arcs;
    // Locations of the triggers handled after the first batch, at most 12.
    TArray<FVector> Points;
};
