#pragma once

#include "Text/String.h"

// The full path of a game data file: the relative path under the saved folder (with bSaved) or under the project
// folder ("Curves/ladder.json" in the saved folder, "Data/Reports/ladder.json" in the project's).
FString BwDataFilePath(const FString& RelativePath, bool bSaved);
