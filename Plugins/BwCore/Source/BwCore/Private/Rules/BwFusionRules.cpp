#include "Rules/BwFusionRules.h"

#include "Rules/BwGameRules.h"

const FBwSignatureFusions& BwGetSignatureFusions(const UBwGameRules* const Rules)
{
    static const FBwSignatureFusions BuiltIn;
    return Rules ? Rules->SignatureFusions : BuiltIn;
}

const FBwCritVariants& BwGetCritVariants(const UBwGameRules* const Rules)
{
    static const FBwCritVariants BuiltIn;
    return Rules ? Rules->CritVariants : BuiltIn;
}
