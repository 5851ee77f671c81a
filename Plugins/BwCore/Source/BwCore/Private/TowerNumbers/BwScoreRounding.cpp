/*
 * Rounds a score to the nearest whole number, halves going up: 2.5 gives 3 and -2.5 gives -2.
 */
#include "TowerNumbers/BwScoreRounding.h"

#include "Math/MathUtility.h"

int32 BwRoundScore(const double Value)
{
    return FMath::RoundToInt32(Value);
}
