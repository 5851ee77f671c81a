/*
 * Makes the one set of AI hooks on first use.
 */
#include "Players/BwAIHooks.h"

FBwAIHooks& BwAIHooks()
{
    static FBwAIHooks Hooks;
    return Hooks;
}
