#pragma once

#include "CoreTypes.h"
#include "Text/String.h"

// Copies the last bytes of Source (all of it when it is smaller than Limit) as they are into Destination, while
// others may still write Source; false when it can't be read or Destination can't be written.
bool BwReadFileTail(const FString& Source, const FString& Destination, int64 Limit);
