#pragma once

#include "Text/String.h"

class FProperty;
class UStruct;

// The field of a structure or class (inherited ones included) whose declared name equals the name ignoring
// case, or null. Names from files are compared as text and never made into FNames, so a hostile file can't
// fill the name table.
const FProperty* FindFieldIgnoringCase(const UStruct& Struct, const FString& Name);

// The field whose name matches the name loosely: underscores dropped and A to Z read as lower case on both sides
// ("health_growth" finds HealthGrowth), and a bool also answering to its name without the leading "b"
// ("AuraGlobal" finds bAuraGlobal). Null when none matches; when several do, the first, and the second in
// OutSecondMatch (set to null when there is none).
const FProperty* FindFieldByLooseName(const UStruct& Struct, const FString& Name, const FProperty*& OutSecondMatch);
