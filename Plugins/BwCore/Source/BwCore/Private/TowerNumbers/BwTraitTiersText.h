#pragma once

#include "Text/String.h"

struct FBwTowerSpec;

// A merged tower's traits as the merge lines write them: "Primary Splash, Secondary Slow".
FString BwDescribeTraitTiers(const FBwTowerSpec& Spec);
