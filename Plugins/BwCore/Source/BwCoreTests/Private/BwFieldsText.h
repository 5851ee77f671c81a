#pragma once

#include "Text/String.h"

class UObject;
class UStruct;

// Every field of a reflected value, one "Name=Text" line each, in field order: what the checks' guards compare
// to tell whether something was left changed.
FString BwFieldsText(const UStruct& Type, const void* Value);
FString BwObjectFieldsText(const UObject& Object);
