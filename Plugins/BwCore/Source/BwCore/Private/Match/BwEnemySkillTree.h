#pragma once

#include "Text/Name.h"

// The id of the mutator that gives the enemies a skill tree of their own, made once on first use.
const FName& BwMutatorEnemySkillTree();
