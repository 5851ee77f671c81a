#include "Rules/BwMoneyRounding.h"

#include "Math/MathUtility.h"

#include <limits>

int64 BwSaturatingAdd(const int64 A, const int64 B)
{
    int64 Sum = 0;
    if (__builtin_add_overflow(A, B, &Sum))
    {
        return B > 0 ? std::numeric_limits<int64>::max() : std::numeric_limits<int64>::min();
    }
    return Sum;
}

int64 BwRoundToInt64(const double X)
{
    return FMath::RoundToInt64(X);
}
