#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Vector.h"
#include "Rules/BwGameTypes.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTraining.h"
#include "Text/String.h"
#include "UObject/ObjectMacros.h"

#include "BwSavedTower.generated.h"

// A tower as the match save keeps it, so that a continued game builds it again as it stood.
USTRUCT()
struct FBwSavedTower
{
    GENERATED_BODY()

    // Object name of the rules' tower definition it was built from; empty for a merged tower.
    UPROPERTY(SaveGame) FString Definition;
    UPROPERTY(SaveGame) FBwTowerSpec Spec;
    UPROPERTY(SaveGame) FVector Location = FVector(0.0, 0.0, 0.0);
    UPROPERTY(SaveGame) int32 Tier = 1;
    // -1: no branch taken.
    UPROPERTY(SaveGame) int32 Branch = -1;
    UPROPERTY(SaveGame) EBwTargetingMode Targeting = EBwTargetingMode::First;
    UPROPERTY(SaveGame) FString OwnerKey;
    UPROPERTY(SaveGame) FString OwnerName;
    UPROPERTY(SaveGame) int64 TotalSpent = 0;
    UPROPERTY(SaveGame) int32 WavesStood = 0;
    UPROPERTY(SaveGame) int32 MasteryRank = 1;
    UPROPERTY(SaveGame) FBwTraining Training;
    // By damage kind number.
    UPROPERTY(SaveGame) TArray<float> DamageByKind;
    UPROPERTY(SaveGame) int64 GoldEarned = 0;
    UPROPERTY(SaveGame) int64 Slows = 0;
    UPROPERTY(SaveGame) int64 Freezes = 0;
    UPROPERTY(SaveGame) int64 Kills = 0;
    // Keys of the players who merged towers into it.
    UPROPERTY(SaveGame) TArray<FString> MergedByKeys;
};
