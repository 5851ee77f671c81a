#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"
#include "TowerNumbers/BwTowerNames.h"

struct FBwFusionRow;
struct FBwTowerSpec;
struct FBwTowerStats;
class UBwGameRules;

// The fusions a tower makes, where they come from and what they do, for the tower card, the combos panel, the
// merge self test and the checks.

// The thirteen kinds of cascade trigger, each bound to the trait of the tower kind of the same number.
enum class EBwCascadeKind : uint8
{
    MarkedShot,
    Shell,
    Chill,
    Arc,
    BurnStack,
    PoisonStack,
    Lance,
    Spirit,
    SunderLink,
    Leech,
    Take,
    Detonation,
    Cut,
};

// One working fusion of a tower.
struct FBwSignatureLine
{
    FString Name;
    // The names of the traits it comes from, joined by " + ".
    FString Sources;
    FString Sentence;
    bool bSignature = false;
};

// One entry for each row of the fusion table, in table order, whose fusion works for the tower.
TArray<FBwSignatureLine> BwDescribeSignatureFusions(const FBwTowerSpec& Spec, const FBwTowerStats& Stats,
                                                    const UBwGameRules* Rules, const FBwActiveTheme& ActiveTheme = {});

// "%s (from %s): %s" for each of them.
TArray<FString> BwDescribeSignatureSources(const FBwTowerSpec& Spec, const FBwTowerStats& Stats,
                                           const UBwGameRules* Rules, const FBwActiveTheme& ActiveTheme = {});

// A fusion's name in the active theme: its signature name there when it has one that isn't blank, else its
// display name.
FString BwActiveThemeFusionName(const FBwFusionRow& Fusion, const FBwActiveTheme& ActiveTheme = {});

// How a fusion's cascade runs: which trigger lands what on the enemy.
FString BwDescribeCascade(const FBwFusionRow& Fusion);
