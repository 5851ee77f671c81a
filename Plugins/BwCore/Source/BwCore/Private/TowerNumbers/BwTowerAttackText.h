#pragma once

#include "Text/String.h"

struct FBwTowerSpec;
struct FBwTowerStats;
class UBwGameRules;

// The first line of every tower card: what the tower fires at, how hard, how often and how far, or that it
// doesn't attack and what it does instead. Rules may be null.
FString BwDescribeTowerAttack(const FBwTowerSpec& Spec, const FBwTowerStats& Stats, const UBwGameRules* Rules);

// The tail an eater's line ends with: what each take also does (statuses, crits, ropes, a boss's rend); may be
// empty.
FString BwDescribeEaterTake(const FBwTowerSpec& Spec, const FBwTowerStats& Stats, const UBwGameRules* Rules);

// What an eater-summoner's summons do, as its attack line tells it.
FString BwDescribeEatingSummons(const FBwTowerStats& Stats);
