#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"

// The mark of a mega rank in a merged tower's name: empty for rank 0 and below; the rank-th mega word; past
// the words the letters "A" to "Z", then "0x0" to "0xFF", then symbols counted in bijective base 36.
FString BwMegaRankMark(int32 MegaRank, const TArray<FString>& MegaWords);
