#pragma once

#include "Containers/Containers.h"

struct FBwRankedEnemy;
struct FBwSimState;

// Orders ranked enemies nearest first: the smaller Rank, then the smaller SpawnNumber, then the smaller id, so
// that equally near enemies come out the same way on every machine. Every ranked id must name a record.
void BwSortNearestFirst(const FBwSimState& State, TArray<FBwRankedEnemy>& Ranked);
