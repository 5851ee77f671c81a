#pragma once

#include "CoreTypes.h"
#include "UObject/ScriptStruct.h"

class FArchive;
class FProperty;
class UStruct;

// The untagged binary form of a reflected structure or object (snapshots, resume points): its serialised
// fields one after another in declaration order, the parent's first, each in its archive form and with
// nothing between them, so the field list is the layout. One function writes and reads.
//
// Each field's form:
// - bool as 4 bytes (0 or 1); numbers as their bytes; an enumeration as its underlying integer;
//   FString, FName and FText as the archive writes them;
// - a structure as this same form, recursively; the core structures are reflected with the fields of their
//   archive forms, so FVector is three doubles and FColor the bytes B, G, R, A;
// - a C array as each entry in turn; TArray, TMap (key, then value) and TSet as an int32 count then each
//   entry; TOptional as a bool then, when set, the value;
// - an object reference (TObjectPtr, T*, TWeakObjectPtr) through the archive's operator<<(UObject*&), which
//   a plain archive refuses (FObjectAndNameAsStringProxyArchive writes the path); TSoftObjectPtr,
//   FSoftObjectPath and TSoftClassPtr as their path text; TSubclassOf and UClass* as the class's path text.
//
// Loading: a stored count is checked against the bytes left before anything is made for it, and entries
// are added as they are read, so hostile counts allocate no more than the data fills. Arrays, maps and sets
// are emptied first and get fresh entries; a map key read twice keeps the value read last. A loaded object
// or class of the wrong class, or a class path that names none, reads as none. Once the archive is in
// error, no further field is read and the rest keep their values.
//
// Nesting is bounded as the text and JSON readers bound it (FPropertyReadLimiter::CheckDepth): the structure's
// fields lie at depth 1, and each structure, container or optional puts what it holds one deeper. A value
// deeper than that (or whose fields would be) is refused with a log line and the archive's error, when reading
// (bytes made to overflow the stack) and when writing (a value that could not be read back).
void SerializeBin(FArchive& Ar, const UStruct* Struct, void* Data);

template <BwReflection::CReflectedStruct T>
void SerializeBin(FArchive& Ar, T& Value)
{
    SerializeBin(Ar, StaticStruct<T>(), &Value);
}

// Which fields both the untagged and the tagged form store, as the engine decides: never a SkipSerialization
// field, and no Transient field in an archive bound for a file (IsPersistent), whose reader would get values
// that belong to the process that wrote them. Every other field is stored, SaveGame or not.
bool ShouldSerializeProperty(const FArchive& Ar, const FProperty& Property);

namespace BwStructSerialization
{
// How the structures inside a value travel: untagged, or as tagged field lists (TaggedSerialization.h).
enum class EStructForm : uint8
{
    Untagged,
    Tagged,
};

// One value of the property's type at Value, in its archive form (see SerializeBin), at its depth of nesting.
void SerializeValue(FArchive& Ar, const FProperty& Property, void* Value, EStructForm Form, int32 Depth);
// SerializeBin for a structure whose value lies at Depth (0 at the top): its fields are one deeper.
void SerializeFields(FArchive& Ar, const UStruct* Struct, void* Data, int32 Depth);
// The fewest bytes a value of the property's type is stored in: what a stored count is bounded by.
int64 GetMinStoredSize(const FArchive& Ar, const FProperty& Property, EStructForm Form);
} // namespace BwStructSerialization
