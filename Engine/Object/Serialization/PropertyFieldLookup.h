#pragma once

#include "Text/String.h"

class FProperty;
class UStruct;

// The field of a structure or class (inherited ones included) whose declared name equals the name ignoring
// case, or null. Names from files are compared as text and never made into FNames, so a hostile file can't
// fill the name table.
const FProperty* FindFieldIgnoringCase(const UStruct& Struct, const FString& Name);
