#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Rules/BwWaveContext.h"
#include "Rules/BwWaveTypes.h"
#include "Text/Name.h"

class UBwEnemyDefinition;
class UBwGameRules;

// The mutators the wave builders read, each made once on first use. Gold Dust is the tower numbers'
// (BwMutatorGoldDust).
const FName& BwMutatorRogueBosses();
const FName& BwMutatorAdvancedInvaders();

// The wave a wave number sends: an authored one with its open boss groups filled, an endless one, or an empty
// wave.
FBwWave GetWave(const FBwWaveContext& Context, int32 WaveNumber);
// The endless wave of a wave number, composed from the rules' endless rules and the seed.
FBwWave MakeEndlessWave(const FBwWaveContext& Context, int32 WaveNumber);
// The health multiplier of an endless wave: the rules' StartHealthMultiplier grown by HealthGrowth (times the
// difficulty's health growth) each wave past the authored ones, held at 1e12 (which also stands for a result that
// is not finite).
double BwEndlessHealthMultiplier(const UBwGameRules& Rules, float DifficultyGrowth, int32 WaveNumber);
// The boss of a boss level: the forced kind, else a seeded chain that never repeats the previous boss.
UBwEnemyDefinition* PickBoss(const FBwWaveContext& Context, int32 Level);
// The boss the Rogue Bosses mutator adds to wave 5: a kind made a boss, other than the level-1 boss.
UBwEnemyDefinition* PickRogueBoss(const FBwWaveContext& Context);

// The wave a match sends as wave WaveNumber, with everything applied: the difficulty's counts and clear bonus,
// the Rogue Bosses and Gold Dust mutators, the enemies' skills, the twist of a wave without a boss, the pacts
// chosen so far (none when PactIds is null), the context's health scale, the health overrides, and the boss
// affixes and rolled resists of the Rogue Bosses and Advanced Invaders mutators.
FBwWave BwBuildWaveGroups(const FBwWaveContext& Context, const TArray<FName>* PactIds, int32 WaveNumber);

// When the last enemy of a wave spawns, in seconds from its start.
float BwWaveLastSpawnTime(const FBwWave& Wave);
