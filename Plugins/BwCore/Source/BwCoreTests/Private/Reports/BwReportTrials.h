#pragma once

#include "Math/Rotator.h"
#include "Math/Vector.h"
#include "Sim/Movement/BwSimRoute.h"

#include <algorithm>

struct FBwTowerSpec;
struct FBwTowerStats;

// What the reports' own small simulations share: a straight lane and a tower that plays exactly the stats given.

// A straight lane along +X from the origin, with no heading and no point list.
class FBwStraightLane final : public IBwSimRoute
{
public:
    explicit FBwStraightLane(const float InLength) : Length(InLength) {}
    float GetLength() const override { return Length; }
    FVector GetLocationAtDistance(const float Distance) const override
    {
        return FVector(std::clamp(Distance, 0.0f, Length), 0.0, 0.0);
    }
    FRotator GetRotationAtDistance(float) const override { return FRotator::ZeroRotator; }

private:
    float Length;
};

// A copy of the spec that plays Stats as they are: no upgrades, no merged masteries, its own mastery at level 3
// on no skill node.
FBwTowerSpec BwSpecPlayingStats(const FBwTowerSpec& Spec, const FBwTowerStats& Stats);
