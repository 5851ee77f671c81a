#include "Match/BwGameMode.h"

// Filled by the enemy skill tree: the match's enemy skill scales.
void ABwGameMode::SetUpEnemySkillTree() {}
