#pragma once

#include "Containers/Containers.h"
#include "Math/IntPoint.h"
#include "Text/String.h"

#include <gtest/gtest.h>

// A drawn frame (RGBA rows) compared with the golden PNG <Folder>/<Name>.png: every channel of every pixel within
// Tolerance. On a difference <Name>.actual.png and <Name>.diff.png (differing pixels red, the rest a faded copy)
// are written beside the golden. With BW_UPDATE_GOLDENS=1 in the environment the golden is written instead.
testing::AssertionResult BwMatchesGoldenImage(const FString& Folder, const FString& Name, const TArray<uint8>& Rgba,
                                              FIntPoint Size, int32 Tolerance = 0);
