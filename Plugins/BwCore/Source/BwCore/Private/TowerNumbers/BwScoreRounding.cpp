#include "TowerNumbers/BwScoreRounding.h"

#include <cmath>
#include <limits>

int32 BwRoundScore(const double Value)
{
    const double Rounded = std::floor(Value + 0.5);
    if (std::isnan(Rounded))
    {
        return 0;
    }
    if (Rounded >= 2147483647.0)
    {
        return std::numeric_limits<int32>::max();
    }
    return Rounded <= -2147483648.0 ? std::numeric_limits<int32>::min() : static_cast<int32>(Rounded);
}
