/*
 * Creates the state's combat scratch on first use and returns that same object afterwards.
 */
#include "Sim/BwCombatScratch.h"

#include "Sim/BwSimState.h"

FBwCombatScratch& BwCombatScratchOf(FBwSimState& State)
{
    if (!State.CombatScratch)
    {
        State.CombatScratch = MakeShared<FBwCombatScratch>();
    }
    return *State.CombatScratch;
}
