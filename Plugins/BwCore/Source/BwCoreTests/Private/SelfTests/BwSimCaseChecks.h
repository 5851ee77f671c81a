#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"

#include <algorithm>
#include <cmath>

// The comparisons the simulation cases state their expectations with.

// Within the tolerance, both ends included.
inline bool BwNear(const double Value, const double Expected, const double Tolerance)
{
    return std::fabs(Value - Expected) <= Tolerance;
}

inline bool BwHolds(const TArray<int32>& Ids, const int32 Id)
{
    return std::find(Ids.begin(), Ids.end(), Id) != Ids.end();
}
