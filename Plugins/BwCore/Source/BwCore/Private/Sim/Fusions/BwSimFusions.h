#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"

class FBwCascadeTowerNumbers;
struct FBwSimState;
struct FBwSimTower;

// Fusion triggers and the cascades they set off.

// Drains every pending cascade.
void RunCascades(FBwSimState& State);
// Raises a fusion trigger of kind 0..12 of the tower on the enemy.
void RaiseFusionTrigger(FBwSimState& State, FBwSimTower& Tower, int32 Kind, int32 EnemyId);
// Queues the trigger in the tower's cascade unless the enemy already raised that kind in it or the cascade holds
// BwCascadeMaxTriggers.
void EnqueueCascadeTrigger(FBwSimState& State, int32 TowerId, int32 Kind, int32 EnemyId);
// The towers that relay fusion triggers (Aura trait and a Sunder fusion), rebuilt when the towers changed.
const TArray<int32>& RefreshAuraTowerIds(const FBwSimState& State);
// Handles the pending triggers of one cascade.
void RunCascadeStep(FBwSimState& State, int32 CascadeIndex);
void ApplyFusionEffect(FBwSimState& State, int32 CascadeIndex, int32 Effect, int32 EnemyId, int32 TriggerKind);
// Applies the effects of one trigger of the kind (0..12) in the cascade of the tower, whose numbers are given: a
// detonation first, then the others in ascending order, each on the enemy while it exists.
void ApplyFusionEffects(FBwSimState& State, int32 CascadeIndex, FBwSimTower& Tower,
                        const FBwCascadeTowerNumbers& Numbers, int32 EnemyId, int32 TriggerKind);
