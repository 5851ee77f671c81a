#pragma once

#include "CoreTypes.h"
#include "Math/Vector.h"

class IBwSimRoute;
struct FBwSimEnemy;
struct FBwSimState;
struct FBwSimSummon;
struct FBwSimTower;

// Enemy movement: walking, getting through, breaking through on open ground, body segments, the towers'
// blockers on the ground grid and where summons take their posts. The lanes, routes and the ground grid the
// match hands over are the state's own (State/BwSimState.h).

// Whether a ground grid is set and marked changed.
bool IsGroundGridChanged(const FBwSimState& State);
// The walking part of the per-enemy step, for an alive enemy with a route: a body segment follows its
// head, a thrown enemy flies, a stunned one stands, the others walk and get through at the route's end.
void WalkEnemy(FBwSimState& State, FBwSimEnemy& Enemy, float StepSeconds);
// The same for an enemy known to be alive, on the route GetEnemyRoute has just given for it, whose length the
// caller has read (the enemy phase reads a lane's once for the file of enemies walking it).
void WalkEnemyAlong(FBwSimState& State, FBwSimEnemy& Enemy, const IBwSimRoute& Route, float RouteLength,
                    float StepSeconds);
// The speed of a walking enemy this step: its slows, the stampede, its sprint and its pack.
float GetWalkingSpeed(const FBwSimState& State, const FBwSimEnemy& Enemy);
// An enemy past the end of its route: it (and what it swallowed) reached the end and is taken out of play.
void GetEnemyThrough(FBwSimState& State, FBwSimEnemy& Enemy);
// Lets go of the enemy a swallower holds; the record when it is still there to be told and killed.
FBwSimEnemy* TakeSwallowedEnemy(FBwSimState& State, FBwSimEnemy& Swallower);
// On open ground, for an enemy with its own route: when a blocker covers the cell under its route point,
// it breaks through it and is taken out of play. Returns whether it did.
bool CheckBreakThrough(FBwSimState& State, FBwSimEnemy& Enemy);
// The ground grid's blocker of a tower (key = its id), when a grid is set.
void AddTowerBlocker(FBwSimState& State, const FBwSimTower& Tower);
void RemoveTowerBlocker(FBwSimState& State, int32 TowerId);
// The head's living segments on its route, each Spacing behind the one before.
void PlaceSegments(FBwSimState& State, FBwSimEnemy& Head);
// Where a tower's summon takes its post: spread across the nearest lane (lane and distance written out),
// or without lanes on the way from the tower toward a goal, within 85% of the reach.
FVector GetSummonPost(FBwSimState& State, const FBwSimTower& Tower, float Reach, int32 SummonIndex,
                      float& OutLaneDistance, int32& OutLane);
// Puts a new summon between its tower and the enemy it should meet, or where the enemies will come.
void PlaceSummon(FBwSimState& State, const FBwSimTower& Tower, float Reach, FBwSimSummon& Summon);
