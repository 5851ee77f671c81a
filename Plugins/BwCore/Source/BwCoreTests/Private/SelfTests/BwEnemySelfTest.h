#pragma once

class ABwGameMode;

// The enemy self test: on the host, at match start, that the enemy rules act as the game applies them: which kind
// is each wave's boss, the rogue-bosses mutator, minibosses and their affixes, boss kinds and the lives a leak
// costs. It builds waves through the game mode and puts back the seed, the endless flag and the mutators it
// changes; at its end every enemy actor is gone and the match's enemy counts are 0. True when every check passed.
bool BwRunEnemySelfTest(ABwGameMode& GameMode);
