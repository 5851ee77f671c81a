#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Engine/NetSerialization.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"

#include "BwSavingList.generated.h"

class ABwTowerBase;
class UBwGameRules;

// One goal of a player's savings list: a tower (or combo) to build at a spot, or a level-up of a tower.
USTRUCT()
struct FBwSavingFor
{
    GENERATED_BODY()

    // The gold the planned build costs: a level-up its tower's next level; a combo its parts' base costs; a
    // tower its kind bought straight to the planned level and way. 0 for a kind the rules don't have.
    int64 GetBuildPrice(const UBwGameRules* Rules) const;

    UPROPERTY() int32 TowerIndex = -1;
    UPROPERTY() int32 Level = 1;
    UPROPERTY() int32 Branch = -1;
    UPROPERTY() TArray<int32> ComboParts;
    UPROPERTY() FVector_NetQuantize Location;
    // A level-up of Tower rather than a new build.
    UPROPERTY() bool bLevelUp = false;
    UPROPERTY() TObjectPtr<ABwTowerBase> Tower;
    UPROPERTY() int32 Id = 0;
};

// A player's savings goals, first goal first.
USTRUCT()
struct FBwSavingList
{
    GENERATED_BODY()

    UPROPERTY() TArray<FBwSavingFor> Items;
};

// The savings entry of a build: the kind, the level within the cap (a kind that branches and is built without a
// way is planned up to the level before its branch point) and the way. A blank entry for a kind outside the
// rules.
FBwSavingFor BwMakeBuildSavingFor(const UBwGameRules* Rules, int32 TowerIndex, int32 Level, int32 Branch,
                                  int32 LevelCap);
// The savings entry of a combo: its first part and all its parts; blank with fewer than two parts.
FBwSavingFor BwMakeComboSavingFor(const TArray<int32>& Parts);
