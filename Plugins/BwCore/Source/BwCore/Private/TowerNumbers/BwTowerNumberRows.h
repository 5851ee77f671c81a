#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"

struct FBwTowerSpec;
struct FBwTowerStats;
class UBwGameRules;

// A tower's numbers as labelled rows with raw values, so that two lists (before and after a change) can be
// compared row by row: the HUD's tower numbers window and the simulation's self-test cases read them.
struct FBwTowerNumberRow
{
    // What the comparison matches rows by.
    FString Label;
    float Value = 0.0f;
    // Digits after the point when shown: 0, 1 or 2.
    int32 Decimals = 0;
    FString Prefix;
    FString Suffix;
    // A larger value is an improvement.
    bool bHigherIsBetter = true;

    // The prefix, the value with its decimals, then the suffix: what two rows compare as.
    FString ValueText() const;
};

// The rows: the attack rows for a tower that attacks, then each trait's in the order the spec stores them.
// ChewSpeed is how much faster something makes an eater chew (1 for nothing); rules may be null.
TArray<FBwTowerNumberRow> BwTowerNumberRows(const FBwTowerSpec& Spec, const FBwTowerStats& Stats, float ChewSpeed,
                                            const UBwGameRules* Rules);

void BwAddTowerNumberRow(TArray<FBwTowerNumberRow>& Rows, const FString& Label, float Value, int32 Decimals,
                         const FString& Prefix, const FString& Suffix, bool bHigherIsBetter);

// Frees a run of Count rows from the front of the list.
void BwDestroyTowerNumberRows(TArray<FBwTowerNumberRow>& Rows, int32 Count);
