/*
 * Holds the single set of hooks, made on the first call and shared by all callers.
 */
#include "Players/BwHostTravelHooks.h"

FBwHostTravelHooks& BwHostTravelHooks()
{
    static FBwHostTravelHooks Hooks;
    return Hooks;
}
