#pragma once

#include "CoreTypes.h"

struct FBwDifficulty;

// The score multiplier of a difficulty under the rules' weights.
float BwDifficultyScoreMultiplier(const FBwDifficulty& Values, const FBwDifficulty& Weights);
