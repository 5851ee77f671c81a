#pragma once

#include "UObject/WeakObjectPtr.h"

class ABwGameMode;

// The timer callbacks the end of a match sets for the automated checks (-BwContinueOnVictory, -BwSandboxOnDefeat):
// each carries the match on as the host would, through the world's first player controller, and logs what came of
// it. A game mode that is gone by then is left alone.
void BwContinueTestCarryOn(TWeakObjectPtr<ABwGameMode> GameMode);
void BwSandboxTestCarryOn(TWeakObjectPtr<ABwGameMode> GameMode);
