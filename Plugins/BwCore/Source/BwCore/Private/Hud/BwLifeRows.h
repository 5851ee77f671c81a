#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"

struct FBwLifeLog;

// One row of the life history window: a change of the lives, or older waves added up.
struct FBwLifeRow
{
    // "Wave %d", or "Waves %d-%d" for a summary over several waves.
    FString Label;
    // The cause, "%s x%d" for a change that came several times; "earlier, added up" for a summary.
    FString Text;
    int64 Lost = 0;
    int64 Gained = 0;
    bool bSummary = false;
};

// The log's changes newest first, then its summaries newest first.
TArray<FBwLifeRow> BwLifeRows(const FBwLifeLog& Log);
// A row's figures: "+N" with nothing lost, "-N +M" with both, else "-N".
FString BwLifeRowNumbers(const FBwLifeRow& Row);
// A key of everything the rows are made from: any entry or summary added, merged or changed changes it.
uint32 BwLifeLogKey(const FBwLifeLog& Log);
