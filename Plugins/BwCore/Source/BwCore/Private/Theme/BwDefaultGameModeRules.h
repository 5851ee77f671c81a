#pragma once

#include "Text/String.h"

class UBwGameRules;

// The rules of the project's default game mode (its class default object's Rules), loaded now when they aren't
// yet: what the theme slot registry, the folder theme build and the list of switchable sounds read outside a
// match. Null with the reason ("the default game mode (%s) isn't an ABwGameMode", "couldn't load the rules %s")
// otherwise.
UBwGameRules* BwLoadDefaultRules(FString& OutError);
