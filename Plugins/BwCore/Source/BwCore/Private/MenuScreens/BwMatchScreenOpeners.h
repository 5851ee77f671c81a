#pragma once

#include "MenuScreens/SBwSkillsPanel.h"
#include "MenuScreens/SBwTowerBookPanel.h"

class ABwGameState;
class ABwPlayerController;
class ABwPlayerState;

// Installs, once per process, how the match's player controller opens the menu screens over the match.
void BwInstallMatchScreenHooks();

// The skills screen's view of a seat of this match: its ranks (1 for every node once the seat has left), pure or
// not, and for another seat than the player's own the title, the line of what it spent and the help; the player's
// own seat gets only the random tree's notice when that mutator is on and trees are. Needs the state's rules.
FBwSkillsView BwMakeSkillsSeatView(const ABwGameState& State, ABwPlayerState& Seat, bool bOwnSeat);

// What the tower book asks of the match, each holding the controller weakly: the standing towers and the bench
// always; the gate's buttons, line, mutators and seats only when it opens at the start gate for a player who plays.
FBwTowerBookHooks MakeTowerBookHooks(ABwPlayerController& Controller);
