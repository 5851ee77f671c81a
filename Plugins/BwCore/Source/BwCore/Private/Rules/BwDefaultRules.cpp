/*
 * Hands out the rules class's shared default object, read-only to callers.
 */
#include "Rules/BwDefaultRules.h"

#include "Rules/BwGameRules.h"
#include "UObject/ObjectGlobals.h"

const UBwGameRules* BwDefaultRules()
{
    return GetDefault<UBwGameRules>();
}
