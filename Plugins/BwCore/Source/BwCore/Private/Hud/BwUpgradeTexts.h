#pragma once

#include "Text/String.h"

struct FBwTowerSpec;

// "Attack override: Yes" when the new spec chose another way, one that exists and changes what defines the
// tower's attack; empty otherwise.
FString BwAttackOverrideLine(const FBwTowerSpec& Before, const FBwTowerSpec& After);
// The change between two summed figures of the upgrade-all card, by half percents: " (same)" within one half
// percent, " (+%d%%)" or " (%d%%)", " (new)" from nothing.
FString BwUpgradeAllChange(float Now, float After);
