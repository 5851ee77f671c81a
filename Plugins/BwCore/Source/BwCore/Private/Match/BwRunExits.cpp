/*
 * Asks the engine to exit, with a different reason text for each function.
 */
#include "Match/BwRunExits.h"

#include "Misc/App.h"

void BwExitAtEndWave()
{
    RequestEngineExit("BwEndAtWave");
}

void BwExitOnMatchEnd()
{
    RequestEngineExit("BwQuitOnEnd");
}
