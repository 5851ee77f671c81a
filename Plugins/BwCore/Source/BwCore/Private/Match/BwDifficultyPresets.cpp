#include "Rules/BwDifficulty.h"

#include "Match/BwGameMode.h"

// Filled by the difficulty presets and values: the requested difficulty resolved.
void ABwGameMode::ResolveDifficulty()
{
    Difficulty = FBwDifficulty();
    DifficultyName = "Medium";
    DifficultySkillLevel = 0;
}

// Filled by the difficulty presets and values: the score multiplier.
float BwDifficultyScoreMultiplier(const FBwDifficulty&, const FBwDifficulty&)
{
    return 1.0f;
}
