#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Players/BwPermissionKind.h"
#include "Text/String.h"

struct FBwBeaconBeam;
struct FBwMergeRules;
struct FBwSimTower;
struct FBwTowerContext;
class UWorld;

// Which merges are allowed and which towers a merge takes. Everything here only plans: it reads tower
// records (each tower actor carries a copy of its own), beams and rules and returns a verdict or a plan; the
// match flow, the controllers, the HUD and the AI carry plans out. Runs on the game thread, host or client
// (clients use the checks for previews).

// One selected tower as the caller judged it with the permission rules for the "merge" action.
struct FBwSelectedTower
{
    // The tower's record; null when the tower is gone or being destroyed.
    const FBwSimTower* Tower = nullptr;
    // The permission verdict: a text means a refusal.
    EBwPermissionKind VerdictKind = EBwPermissionKind::Allowed;
    FString VerdictText;
    // The tower is part of a merge waiting for approval.
    bool bWaitingOnMerge = false;
};

// What merging a selection of towers would take.
struct FBwMergeSelection
{
    // The tower that leads the merge, or none.
    const FBwSimTower* Leader = nullptr;
    // The other towers that go in, in selection order.
    TArray<const FBwSimTower*> Feeders;
    // One line per group of selected towers that cannot join.
    TArray<FString> LeftOut;
    // Why no merge can be made; empty when one can.
    FString Refusal;
    // The refusal is that no tower stands in a Beacon beam.
    bool bNoLeaderInBeam = false;
};

// A tower has a spec once it has traits.
bool BwHasTowerSpec(const FBwSimTower* Tower);

// Whether Feeder may merge into Leader: empty when allowed, else the refusal (a missing tower or spec, the
// same tower twice, a leader outside every Beacon beam).
FString BwCheckMergePair(const FBwSimTower* Leader, const FBwSimTower* Feeder, const TArray<FBwBeaconBeam>& Beams,
                         const FBwMergeRules& Merge);

// The tutor's question: may Other merge into the tower the player picked? The picked tower itself is no.
bool BwTutorCanMergeInBeam(const FBwSimTower* Picked, const TArray<FBwBeaconBeam>& Beams, const FBwMergeRules& Merge,
                           const FBwSimTower* Other);

// The pair the automatic merge takes among the context's towers that have a spec and attack: merged towers
// when at least two stand (bOutMergedOnly), else unmerged ones. The leader is the first by location (y, then
// x) that stands in a beam, the feeder the one nearest to it. False when no feeder was found.
bool BwFindAutoMergePair(const FBwTowerContext& Context, const FBwMergeRules& Merge, const FBwSimTower*& OutLeader,
                         const FBwSimTower*& OutFeeder, bool& bOutMergedOnly);

// The leader and feeders of a merge of all the selected towers. The preferred leader leads when it can join
// and stands in a beam; otherwise the first such tower in selection order.
FBwMergeSelection BwFindMergePartners(const TArray<FBwSelectedTower>& Selection, const FBwSimTower* PreferredLeader,
                                      const TArray<FBwBeaconBeam>& Beams, const FBwMergeRules& Merge);

// The change counter of the world's tower registry, 0 without a world or registry: callers keep what they
// worked out from the towers until it changes.
int64 BwGetTowerRegistryVersion(const UWorld* World);
