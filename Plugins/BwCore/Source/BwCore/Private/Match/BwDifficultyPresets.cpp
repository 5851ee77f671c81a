#include "Match/BwGameMode.h"

// Filled by the difficulty presets and values: the requested difficulty resolved.
void ABwGameMode::ResolveDifficulty()
{
    Difficulty = FBwDifficulty();
    DifficultyName = "Medium";
    DifficultySkillLevel = 0;
}
