#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwWaveContext.h"
#include "Rules/BwWaveTypes.h"
#include "Text/Name.h"

// The mutators the wave builders read, each made once on first use. Gold Dust is the tower numbers'
// (BwMutatorGoldDust).
const FName& BwMutatorRogueBosses();
const FName& BwMutatorAdvancedInvaders();

// The wave a match sends as wave WaveNumber, with everything applied: the difficulty's counts and clear bonus,
// the Rogue Bosses and Gold Dust mutators, the enemies' skills, the twist of a wave without a boss, the pacts
// chosen so far (none when PactIds is null), the context's health scale, the health overrides, and the boss
// affixes and rolled resists of the Rogue Bosses and Advanced Invaders mutators.
FBwWave BwBuildWaveGroups(const FBwWaveContext& Context, const TArray<FName>* PactIds, int32 WaveNumber);

// When the last enemy of a wave spawns, in seconds from its start.
float BwWaveLastSpawnTime(const FBwWave& Wave);
