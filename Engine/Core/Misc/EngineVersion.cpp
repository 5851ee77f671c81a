/*
 * Hands out BW_VERSION, so callers need not see that name themselves.
 */
#include "Misc/EngineVersion.h"

const char* BwGetBuildVersion()
{
    return BW_VERSION;
}
