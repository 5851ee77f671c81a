#pragma once

class ABwPlayerState;
class ABwTowerBase;
struct FBwPartRebuilding;

// How the parts of a merged tower are made again, the same on the host and in the player's take-out choices: with
// the asking player's ranks, else the owner's, and towers merged again from several parts named in the active
// theme's words, as the rest of the player's screen is.
FBwPartRebuilding BwTakeOutRebuilding(const ABwTowerBase& Tower, const ABwPlayerState* Player);

// Installs the take-apart planning as the player controller's take-out planner (BwTakeOutPlanner), at start-up.
void BwInstallTakeOutPlanner();
