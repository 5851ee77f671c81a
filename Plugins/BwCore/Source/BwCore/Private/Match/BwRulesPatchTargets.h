#pragma once

#include "Text/String.h"

class UObject;

// The tower or enemy definition a rules-patch target names ("tower:Archer", "enemy:Grunt", the kind without
// regard to case); null for another kind, a target without ":" or a name, a name that is more than letters,
// digits, "_" and "-", or a definition that doesn't load.
UObject* BwLoadRulesPatchTarget(const FString& Target);
