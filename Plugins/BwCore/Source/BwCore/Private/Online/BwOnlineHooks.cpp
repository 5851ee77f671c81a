/*
 * Hands every caller the same hooks object, built on first use.
 */
#include "Online/BwOnlineHooks.h"

FBwOnlineHooks& BwOnlineHooks()
{
    static FBwOnlineHooks Hooks;
    return Hooks;
}
