#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Math/Vector.h"
#include "UObject/WeakObjectPtr.h"

class ABwTowerBase;
class UObject;
struct FBwAuraSource;

// One aura (or Reach) source that reaches a tower or a spot, as the HUD's windows name it: the giving tower, its
// full bonus and the share of it that counts there. A list sums to the place's bonus as the sum of Share x Bonus.
struct FBwAuraSourceView
{
    // Empty when the giver can no longer be found: it matches no tower.
    TWeakObjectPtr<ABwTowerBase> Tower;
    float Bonus = 0.0f;
    float Share = 0.0f;
};

// Each source record's tower id resolved to its live tower (none for id 0 or a tower gone), with its bonus and
// share, in the records' order.
TArray<FBwAuraSourceView> BwMakeAuraSourceViews(const UObject* WorldContextObject,
                                                const TArray<FBwAuraSource>& Sources);
// The Reach bonus the sources make together, the sum of Share x Bonus: a tower there reaches (1 + it) x its range.
float BwSumAuraRangeBonus(const TArray<FBwAuraSourceView>& Sources);
// The Reach sources that would reach a tower standing at the point; the tower itself (when given) gives none.
TArray<FBwAuraSourceView> BwAuraSourcesAtLocation(const UObject* WorldContextObject, const FVector& Point,
                                                  const ABwTowerBase* Tower);
// The fire-rate aura that one tower gives another where they stand now, 0 without a receiver: the world's tower
// context over the simulation's own records where this machine simulates (they carry a crit Beacon's pulse), the
// mirrored ones elsewhere.
float BwAuraBetweenTowers(const ABwTowerBase& Source, const ABwTowerBase* Receiver);
