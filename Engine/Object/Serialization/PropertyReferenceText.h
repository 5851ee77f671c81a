#pragma once

#include "Text/String.h"

class FProperty;
class FPropertyValueError;

// References to objects and classes as text, for the text form and for JSON: the fields of kind Object,
// WeakObject, SoftObject, Class and SoftClass.

bool IsReferenceProperty(const FProperty& Property);

// The path of what the field refers to ("/Game/Data/Towers/DA_Tower_Frost.DA_Tower_Frost", a soft
// reference's path, "/Script/BwCore.BwTowerBase" for a class); empty when it refers to nothing.
FString GetReferencePathText(const FProperty& Property, const void* Value);

// The engine's export text: an object with its class,
// "/Script/BwCore.BwTowerDefinition'/Game/Data/Towers/DA_Tower_Frost.DA_Tower_Frost'", other references as
// their path, and "None" for no reference.
FString ExportReferenceText(const FProperty& Property, const void* Value);

// Sets the field from a text. Empty or "None" (any case) clears it. An object is named by its path or by
// the export form Class'Path' (then it must be of that class too); it is found in memory or loaded through
// the engine's object loading (LoadObject and the loader the content system registers), and must be of the
// field's class. A soft reference takes any well-formed object path, loaded or not. A class is named by its
// name or path and must be the field's class or derived from it. Anything else is refused and the field
// keeps its value.
bool SetReferenceFromText(const FProperty& Property, void* Value, const FString& Text, FPropertyValueError& Error);
