#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"

class UBwGameRules;
struct FBwTowerSpec;

// One kind of damage a tower has dealt: what did it, the tower kind that brought it, and its share.
struct FBwDamageSource
{
    uint8 Kind = 0;
    FString PartName;
    FString Source;
    float Damage = 0.0f;
    float Share = 0.0f;
};

// A tower's damage by kind as named shares, largest first (equal damages keep kind order); empty without damage.
TArray<FBwDamageSource> BwDamageSources(const UBwGameRules* Rules, const FBwTowerSpec& Spec,
                                        const TArray<float>& DamageByKind);
