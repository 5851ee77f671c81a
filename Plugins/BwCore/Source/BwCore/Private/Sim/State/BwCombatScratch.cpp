/*
 * Lends mutable scratch from a const state, as constness stops at the non-null pointer.
 */
#include "Sim/State/BwCombatScratch.h"

#include "Sim/State/BwSimState.h"

FBwCombatScratch& BwCombatScratchOf(const FBwSimState& State)
{
    return *State.CombatScratch;
}
