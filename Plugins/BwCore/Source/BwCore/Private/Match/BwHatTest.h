#pragma once

#include "CoreTypes.h"

class ABwGameMode;

// A measurement run (-BwHatTest=0,50,200): rows of towers wearing each number of hats in turn stand before the
// camera while the frame times are measured, one log line per count. It runs on the core ticker, so it goes on
// while the game is paused; one run per process at a time.
namespace BwHatTest
{
// Starts the run at the start of play when -BwHatTest= is given and no run is going.
void Begin(ABwGameMode& GameMode);
// A run is going.
bool IsRunning();

// Towers per hat count, 1 to 64 (-BwHatTowers=).
inline int32 HatTowers = 3;
} // namespace BwHatTest
