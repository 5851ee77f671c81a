/*
 * Weighs a cap against a value: 60 against 120 gives 0.5.
 */
#include "WorldActors/BwShareOf.h"

float BwShareOf(const float Cap, const float Value)
{
    return Cap > 0.0f && Cap < Value ? Cap / Value : 1.0f;
}
