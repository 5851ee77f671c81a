#pragma once

#include "Text/String.h"

// The names of the save slots. The switch "-BwProfileSlot=V" gives automated runs and tests a set of files of
// their own: the profile's slot becomes V and every other slot its usual name, "_" and V. The switch is read
// again at every call; nothing caches the names.

// "BwPlayerProfile", or V.
FString BwPlayerProfileSlotName();
// "BwScoreLedger", or "BwScoreLedger_" and V.
FString BwScoreLedgerSlotName();
// "BwBestScores", or "BwBestScores_" and V.
FString BwBestScoresSlotName();
// The base name, or the base name, "_" and V: the name of every slot but the profile's.
FString BwSlotNameWithProfileSwitch(const FString& BaseName);
