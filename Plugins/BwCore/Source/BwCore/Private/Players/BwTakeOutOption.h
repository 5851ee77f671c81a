#pragma once

#include "CoreTypes.h"
#include "Math/Vector.h"
#include "Rules/BwGameTypes.h"
#include "Rules/BwTowerSpec.h"
#include "Text/String.h"

class ABwPlayerState;
class ABwTowerBase;
class UBwGameRules;

// What taking one kind of part out of a merged tower would make, as the tower extractor's chooser shows it.
struct FBwTakeOutOption
{
    // The kind of part.
    EBwTowerRole Role = EBwTowerRole::SingleTarget;
    // Why that kind can't come out; empty when it can.
    FString Why;
    // The tower that would come out, and what would stay, with the rules' towers behind each (0: none).
    FBwTowerSpec Part;
    int32 PartLevel = 1;
    int32 PartCount = 0;
    FBwTowerSpec Rest;
    int32 RestCount = 0;
};

// Plans taking that kind out of the tower for the player (null: any rank counts as 1). The match, which owns the
// take-apart planning, installs it at start-up; without it every kind is refused.
using FBwTakeOutPlanner = FBwTakeOutOption (*)(const ABwTowerBase& Tower, EBwTowerRole Role, const UBwGameRules& Rules,
                                               const ABwPlayerState* Player);
FBwTakeOutPlanner& BwTakeOutPlanner();
// The installed planner's option for that kind; refused without a planner.
FBwTakeOutOption BwPlanTakeOut(const ABwTowerBase& Tower, EBwTowerRole Role, const UBwGameRules& Rules,
                               const ABwPlayerState* Player);
// One option per kind of part of the tower, in the order of its spec's CountPartsByRole.
TArray<FBwTakeOutOption> BwPlanTakeOutOptions(const ABwTowerBase& Tower, const UBwGameRules& Rules,
                                              const ABwPlayerState* Player);
// Whether a part taken out to NewSpot clears what stays of the merged tower at OldSpot: their ground-plane
// distance is at least the two footprints' radii together, so the footprints don't overlap.
bool BwIsBeyondMoveReach(const FBwTowerSpec& Part, const FBwTowerSpec& Rest, const FVector& NewSpot,
                         const FVector& OldSpot);
