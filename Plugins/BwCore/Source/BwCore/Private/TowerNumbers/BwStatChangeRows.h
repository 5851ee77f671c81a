#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"

struct FBwTowerSpec;
struct FBwTowerStats;
class UBwGameRules;

// The numbers a change makes to a tower, one short row each ("damage 10 > 12 (+2)"): the attack numbers first,
// then each trait's in the order of the tower's traits by tier. Only numbers that change get a row.

// Fills Rows (left empty first) from the stats before and after, both in their held form. bShowChange adds the
// change to every row.
void BwTowerStatRows(TArray<FString>& Rows, const FBwTowerSpec& Spec, const FBwTowerStats& Before,
                     const FBwTowerStats& After, bool bShowChange, const UBwGameRules* Rules);

// "label prefix before suffix > prefix after suffix (sign change suffix)", nothing when the two are within 1e-8.
void BwAddStatChangeRow(TArray<FString>& Rows, bool bShowChange, const char* Label, float Before, float After,
                        const char* Prefix = "", const char* Suffix = "");

// The same for whole numbers in the gold form; nothing when they are equal.
void BwAddWholeStatChangeRow(TArray<FString>& Rows, bool bShowChange, const char* Label, int64 Before, int64 After,
                             const char* Prefix = "");
