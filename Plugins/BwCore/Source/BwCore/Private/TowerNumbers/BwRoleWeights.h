#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"

struct FBwTowerSpec;
struct FBwTowerStats;
class UBwGameRules;

// What a tower is good at on six axes, each measure turned into a weight against a half point so that towers of
// very different kinds share one set of bars.
struct FBwRoleWeight
{
    // The axis: "Damage", "Crowd", "Range", "Speed", "Control" or "Support".
    const char* Name = "";
    // The measure, never below 0.
    float Value = 0.0f;
    // Value / (HalfPoint + Value): 0 for nothing, 0.5 at the half point.
    float Weight = 0.0f;
    float HalfPoint = 1.0f;
};

// The number of axes, always listed in the same order.
inline constexpr int32 BwRoleAxisCount = 6;

// The six axes of a tower's spec with its stats: damage against one enemy and summed over the crowd (signature
// cascades included), range, attacks a second, how much it holds enemies back, and what it gives others.
TArray<FBwRoleWeight> BwDescribeTowerRoles(const FBwTowerSpec& Spec, const FBwTowerStats& Stats,
                                           const UBwGameRules* Rules, float RateScale);
