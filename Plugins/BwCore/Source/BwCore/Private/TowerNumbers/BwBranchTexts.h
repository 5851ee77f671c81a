#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"

struct FBwTowerSpec;
struct FBwTowerStats;
class UBwGameRules;

// What the way picker says about a tower's branches.

// The lines that describe one branch of the spec: its summary, and "Attack override: Yes" when it sets a stat
// that shapes the attack. Empty for an index outside Branches.
TArray<FString> DescribeBranch(const FBwTowerSpec& Spec, int32 Branch);

// What choosing a branch changed: an attack override, the traits lost and gained, and the stat rows (the
// numbers of a lost trait shown falling).
TArray<FString> BwDescribeBranchChanges(const FBwTowerSpec& Before, const FBwTowerStats& BeforeStats,
                                        const FBwTowerSpec& After, const FBwTowerStats& AfterStats,
                                        const UBwGameRules* Rules);
