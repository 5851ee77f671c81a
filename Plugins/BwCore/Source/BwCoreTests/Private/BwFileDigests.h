#pragma once

#include "Containers/Containers.h"
#include "Text/String.h"

// Each file below the folder, by path, as "<size>:<BLAKE3 digest>" ("unreadable" for one that can't be read),
// leaving out the files below any of the folders LeftOut, once the saves being written have landed: what the guards
// compare to tell whether a run wrote somewhere it shouldn't.
TMap<FString, FString> BwDigestFilesBelow(const FString& Folder, const TArray<FString>& LeftOut = {});
