#pragma once

#include "Containers/Containers.h"
#include "Rules/BwGameTypes.h"
#include "Text/String.h"

class UBwGameRules;
class UBwTowerDefinition;
struct FBwNamingRules;
struct FBwSkillNode;
struct FBwThemeVoice;
struct FBwTowerSpec;

// What the active theme brings to the tower texts; either may be null (no theme active). Callers in a world
// hand in the active theme's voice and combined naming rules.
struct FBwActiveTheme
{
    const FBwThemeVoice* Voice = nullptr;
    const FBwNamingRules* Naming = nullptr;
};

// A tower's name in the active theme: the voice's name for its look when it isn't merged, else its DisplayName.
FString BwGetTowerDisplayName(const FBwTowerSpec& Spec, const FBwActiveTheme& ActiveTheme = {});

// The first tower of the rules named Name, ignoring case: by its name in the given theme when one is given, else by
// its DisplayName. Among, when given, is the order of tower indices to walk instead of the rules' own; indices
// outside Towers and empty definitions are skipped. -1 when none is.
int32 BwFindTowerNamed(const UBwGameRules* Rules, const FString& Name, const FBwActiveTheme& ActiveTheme = {},
                       const TArray<int32>* Among = nullptr);

// The first tower definition whose spec leads with the node's trait; null when none does.
const UBwTowerDefinition* BwFindTowerOfTrait(const TArray<const UBwTowerDefinition*>& Towers, const FBwSkillNode& Node);

// "Focus Fire", "Cluster Shell", ...; empty for None and values outside the enumeration.
FString BwAttackModifierName(EBwAttackModifier Modifier);
