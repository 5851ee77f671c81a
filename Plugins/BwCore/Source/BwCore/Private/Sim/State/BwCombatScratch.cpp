#include "Sim/State/BwCombatScratch.h"

#include "Sim/State/BwSimState.h"

FBwCombatScratch& BwCombatScratchOf(FBwSimState& State)
{
    if (!State.CombatScratch)
    {
        State.CombatScratch = MakeShared<FBwCombatScratch>();
    }
    return *State.CombatScratch;
}
