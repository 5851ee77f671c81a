/*
 * Hands out references into the given rules, or into the class defaults when Rules is null.
 */
#include "Rules/BwFusionRules.h"

#include "Rules/BwGameRules.h"

const FBwSignatureFusions& BwGetSignatureFusions(const UBwGameRules* const Rules)
{
    return BwGetRulesOrDefaults(Rules).SignatureFusions;
}

const FBwCritVariants& BwGetCritVariants(const UBwGameRules* const Rules)
{
    return BwGetRulesOrDefaults(Rules).CritVariants;
}
