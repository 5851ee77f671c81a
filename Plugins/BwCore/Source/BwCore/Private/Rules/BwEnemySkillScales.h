#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwGameTypes.h"
#include "Text/Name.h"
#include "Text/String.h"

struct FBwEnemyStats;
struct FBwWaveGroup;
class UBwEnemyDefinition;

// Which scale of the enemies' skill tree: a skill, and for Frequency the enemy kind (a definition's
// VisualId) it is for. The kind is None for every other skill.
struct FBwEnemySkillKey
{
    EBwEnemySkill Skill = EBwEnemySkill::None;
    FName Kind;

    friend bool operator==(const FBwEnemySkillKey& A, const FBwEnemySkillKey& B) = default;
};

// What the enemies' skill tree adds in a match. Plain data: the match flow builds it from the rules and the
// ranks, the wave builders and the enemy stats at spawn apply it.
struct FBwEnemySkillScales
{
    // Applies the scales to one enemy's stats; the definition is the enemy's kind (may be null).
    void ApplyToStats(FBwEnemyStats& Stats, const UBwEnemyDefinition* Definition) const;
    // Applies the horde skills to the groups of one wave; boss groups are left as they are.
    void ApplyToWaveGroups(TArray<FBwWaveGroup>& Groups) const;
    // The Frequency scale of the definition's kind, at least 1.
    float GetFrequencyScale(const UBwEnemyDefinition* Definition) const;

    // The stored scale of a key, or null.
    const float* FindScale(const FBwEnemySkillKey& Key) const;
    // Stores a scale, replacing what an earlier node stored under the same key (in that key's place).
    void SetScale(const FBwEnemySkillKey& Key, float Scale);

    // A map from key to scale, kept in the order the keys were first stored (the order of the tree's nodes),
    // which the skill tree's log line follows.
    TArray<std::pair<FBwEnemySkillKey, float>> Scales;
    // At least one node of the tree is owned above rank 1; while false, applying the scales changes nothing.
    bool bHasSkills = false;
};

// The skills whose scale is added to a number; the others multiply it.
bool BwEnemySkillHasFlatBonus(EBwEnemySkill Skill);

// The value stored for a skill (and, for Frequency only, the kind), else its neutral value: 0 for a skill that
// adds, 1 for one that multiplies.
float BwGetEnemySkillValue(const FBwEnemySkillScales& Scales, EBwEnemySkill Skill, FName Kind);

// The scales for the log, in the order they were stored: "Health x1.20, Armor +3, Frequency Wolf x1.50"; a
// skill that adds is left out at 0 or below, one that multiplies at 1; "untrained" when nothing is left.
FString BwDescribeEnemySkillScales(const FBwEnemySkillScales& Scales);
