/*
 * Hands every caller the same hook table, built on first call.
 */
#include "Hud/BwCardSearchHooks.h"

FBwCardSearchHooks& BwCardSearchHooks()
{
    static FBwCardSearchHooks Hooks;
    return Hooks;
}
