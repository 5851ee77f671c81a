#pragma once

#include "Sim/State/BwSimState.h"

// The state's fields that a snapshot carries, in their stored order: the one list the snapshot is written and
// read by (BwSerializeSimSnapshot) and its round-trip test checks. Each is handed to Visit as a pointer to the
// member. Towers are their records' own (FBwSimTower::Serialize), and enemies are no part of it.
template <class TVisit>
void BwVisitSimSnapshotFields(TVisit&& Visit)
{
    Visit(&FBwSimState::SimTime);
    Visit(&FBwSimState::NextTowerId);
    Visit(&FBwSimState::NextEnemyId);
    Visit(&FBwSimState::NextSummonId);
    Visit(&FBwSimState::ArmsRaceCount);
    Visit(&FBwSimState::SurgeUntil);
    Visit(&FBwSimState::SurgeMultiplier);
    Visit(&FBwSimState::MedicsHealPerSecond);
    Visit(&FBwSimState::MedicsNextLook);
    Visit(&FBwSimState::NextConfettiTick);
    Visit(&FBwSimState::Summons);
    Visit(&FBwSimState::BurningGround);
    Visit(&FBwSimState::ConfettiPatches);
    // The lives eating has earned price the next one for the rest of the match.
    Visit(&FBwSimState::LivesEarnedByEating);
}
