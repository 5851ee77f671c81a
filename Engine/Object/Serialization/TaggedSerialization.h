#pragma once

#include "CoreTypes.h"
#include "Text/String.h"
#include "UObject/ScriptStruct.h"

class FArchive;
class FProperty;
class UStruct;

// The tagged form of a reflected structure or object, which save games use so that a class can gain and
// lose fields between builds. Every field that ShouldSerializeProperty stores is written as a tag, in
// declaration order:
//
//   name        FName (the field's name)
//   type        FString, the type text of GetTagTypeName ("IntProperty", "ArrayProperty(StructProperty(X))")
//   array index int32: the entry of a C array, which has one tag per entry; 0 for every other field
//   size        int32, the bytes of the value that follows
//   value       the field's untagged archive form (StructSerialization.h), except that a structure inside it
//               (the field itself, or an entry of a container) is again a tagged list; the core structures
//               (FVector, FColor, ...) never change shape and stay in their untagged form
//
// and the list ends with the name None. Loading reads each tag's value into the field of that name when
// its type text and array index still fit, and skips it by its size otherwise (a removed field, a field
// whose type changed, a C array that shrank), so fields missing from the stream keep the values they had:
// an old file loads into a newer class keeping the defaults of the fields added since. A value is read
// into a copy of the field and kept only when it read back whole and took exactly its stored size; a tag
// that does not fit in the bytes left puts the archive into its error state and ends the list. Nesting is
// bounded as SerializeBin bounds it (a C array's entries lie one deeper than the array, as there).
void SerializeTaggedProperties(FArchive& Ar, const UStruct* Struct, void* Data);

template <BwReflection::CReflectedStruct T>
void SerializeTaggedProperties(FArchive& Ar, T& Value)
{
    SerializeTaggedProperties(Ar, StaticStruct<T>(), &Value);
}

namespace BwTaggedSerialization
{
// The type text of a tag, built from the property's kind and what it holds, so that a field whose stored
// form changed is never read as the new one: "BoolProperty", "IntProperty", "StructProperty(BwTowerStats)",
// "EnumProperty(EBwTrait,ByteProperty)", "MapProperty(NameProperty,IntProperty)", "ObjectProperty".
FString GetTagTypeName(const FProperty& Property);

// SerializeTaggedProperties for a structure whose value lies at Depth (0 at the top): its fields are one deeper.
void SerializeTaggedFields(FArchive& Ar, const UStruct* Struct, void* Data, int32 Depth);

// Whether a structure inside a tagged value is itself a tagged list: all but the core structures.
bool IsStoredTagged(const UScriptStruct* Struct);
// The fewest bytes of a tagged list: the name None that ends it.
inline constexpr int64 MinTaggedListBytes = 4;
} // namespace BwTaggedSerialization
