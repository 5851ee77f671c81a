#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"

// The lines of the HUD's savings rows: what a teammate saves for, and which goals wait behind the current one.

// "Ann is saving for Frost Spire: 120 / 300 (+2)", or "Ann is about to buy Frost Spire (300 / 300)" once the gold
// in hand (below 0 counted as 0) covers the cost; the "(+n)" counts the further goals, shown from 1 on.
FString BwTeammateSavingText(const FString& PlayerName, const FString& TowerName, int64 GoldInHand, int64 Cost,
                             int32 FurtherGoals);

// "Then: A, B +3 more": the queued goals shown, then how many are not, when there are any.
FString BwSavingQueueText(const TArray<FString>& ShownNames, int32 HiddenCount);
