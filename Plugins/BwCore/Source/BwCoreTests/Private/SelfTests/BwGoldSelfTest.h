#pragma once

class ABwGameMode;
class APlayerController;

// The gold self test: in a real co-operative match, once a second player has joined, gold must reach the right
// purses under the match's gold mode: a kill's gold, a wave bonus, a build the guest can't afford while the
// host is rich, and the gold a joiner splits off the host's purse and gives back. It works on the live purses
// and ledgers and puts them back. True when every check passed.
bool BwRunGoldSelfTest(ABwGameMode& GameMode, APlayerController& NewPlayer);
