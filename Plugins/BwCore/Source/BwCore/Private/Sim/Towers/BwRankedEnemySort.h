#pragma once

#include "Containers/Containers.h"

struct FBwRankedEnemy;
struct FBwSimState;

// The orders ranked enemies are taken in. Both are total orders, so equal ranks come out the same way on every
// machine, and both sort in place (a stable sort would borrow heap room).

// The smaller Rank first, then the smaller id.
void BwSortByRank(TArray<FBwRankedEnemy>& Ranked);

// Nearest first: the smaller Rank, then the earlier spawn (the smaller SpawnNumber), then the smaller id. Every
// ranked id must name a record.
void BwSortNearestFirst(const FBwSimState& State, TArray<FBwRankedEnemy>& Ranked);
