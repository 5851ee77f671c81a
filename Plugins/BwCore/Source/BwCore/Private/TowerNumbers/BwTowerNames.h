#pragma once

#include "Containers/Containers.h"
#include "Rules/BwGameTypes.h"
#include "Text/String.h"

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

// The first tower definition whose spec leads with the node's trait; null when none does.
const UBwTowerDefinition* BwFindTowerOfTrait(const TArray<const UBwTowerDefinition*>& Towers, const FBwSkillNode& Node);

// "Focus Fire", "Cluster Shell", ...; empty for None and values outside the enumeration.
FString BwAttackModifierName(EBwAttackModifier Modifier);
