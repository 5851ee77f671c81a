#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Reports/BwReportContext.h"
#include "Rules/BwSkillTypes.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTraining.h"

struct FBwNamingRules;
class UBwGameRules;

// The measures the merge sweep and the stack standard take: a tower's damage a second against a mix of enemy
// kinds (BwMixWorth), per 1,000 gold for the sweep, for a budget of gold for the stack.

// One tower or merge the sweep scored.
struct FBwSweepEntry
{
    // The display names of the kinds that went in, in merge order, joined by " + ".
    FString Label;
    // The resulting spec's display name.
    FString Name;
    FBwTowerSpec Spec;
    // Damage a second per 1,000 gold.
    float Score = 0.0f;
    // One of the kinds that went in is the sweep's reference tower, the Marksman.
    uint8 bHasMarksman = 0;
};

class FBwMergeSweep
{
public:
    FBwMergeSweep(const UBwGameRules& InRules, TArray<FBwMixEnemy> InMix) : Rules(InRules), Mix(std::move(InMix)) {}

    // Appends one entry: the spec at tier 1 (mastery rank 1) against the mix, per 1,000 gold of its cost (at least
    // 1 gold).
    void MeasureVariant(const FString& Label, const FBwTowerSpec& Spec, bool bMark);

    const UBwGameRules& Rules;
    const TArray<FBwMixEnemy> Mix;
    TArray<FBwSweepEntry> Entries;
};

// What a stack's numbers are worked out with: the planned skill ranks (a node not in the list counts at rank 1),
// the rules and the training those ranks give.
struct FBwStackTraining
{
    TArray<FBwSkillRank> Ranks;
    const UBwGameRules* Rules = nullptr;
    FBwTraining Training;
};

// A stack measured for a budget: its damage a second against the mix (0 when the gold doesn't pay for it or a
// kind is missing) and a line naming what it became.
struct FBwComboMeasure
{
    double Dps = 0.0;
    FString Line;
};

class FBwStackStandard
{
public:
    // Count towers of kind Tower (an index into the rules' towers) merged, then each extra kind named (display
    // names, case ignored) fed in, the rest of the gold spent on levels (at most level 400).
    FBwComboMeasure MeasureCombo(int32 Tower, int32 Count, const TArray<FString>& Extras, double Gold) const;

    const UBwGameRules* Rules = nullptr;
    // The active theme's naming rules the merged stacks are named by; null for the game's own.
    const FBwNamingRules* Naming = nullptr;
    TArray<FBwMixEnemy> Mix;
    // The first set measures; the second works out the numbers the line shows.
    FBwStackTraining Measure;
    FBwStackTraining Shown;
};

// The rank of a node in a planned list; 1 when the plan doesn't hold it.
int32 BwPlannedRank(const TArray<FBwSkillRank>& Ranks, FName Node);
// The index in the rules' towers of the first kind whose display name is the name, case ignored; -1 when none.
int32 BwFindTowerIndexByName(const UBwGameRules& Rules, const FString& Name);
