/*
 * Saves and loads reflected values through one set of functions, where the archive's direction
 * decides whether a value is read or written. SerializeBin and SerializeFields walk a structure's
 * fields in order, and SerializeValue sends each to the function for its kind; containers come
 * back to SerializeValue for their entries, one level deeper. The plain form stores no field
 * names, so writer and reader must agree on the fields and their order. GetMinStoredSize mirrors
 * the layout SerializeValue produces and gives the lower bound against which loaded counts are
 * checked, so the two must change together. Failures are kept in the archive's error state.
 */
#include "Serialization/StructSerialization.h"

#include "Serialization/Archive.h"
#include "Serialization/PropertyReadLimits.h"
#include "Serialization/TaggedSerialization.h"
#include "UObject/Class.h"
#include "UObject/ContainerProperties.h"
#include "UObject/ObjectLog.h"
#include "UObject/ObjectProperties.h"

namespace BwStructSerializationPrivate
{
using BwStructSerialization::EStructForm;

// Both the writing and the size estimate ask this, so they can't disagree on a structure's form.
bool IsTaggedHere(const UScriptStruct* Struct, const EStructForm Form)
{
    return Form == EStructForm::Tagged && BwTaggedSerialization::IsStoredTagged(Struct);
}

// Once a structure is stored plainly, everything inside it is too: SerializeFields passes the
// untagged form on, even to structures that would be tagged elsewhere. Depth isn't raised here,
// because both branches receive the structure's own depth.
void SerializeStruct(FArchive& Ar, const UScriptStruct* Struct, void* Data, const EStructForm Form, const int32 Depth)
{
    if (IsTaggedHere(Struct, Form))
    {
        BwTaggedSerialization::SerializeTaggedFields(Ar, Struct, Data, Depth);
    }
    else
    {
        BwStructSerialization::SerializeFields(Ar, Struct, Data, Depth);
    }
}

// Past the limit the text and JSON readers keep, a value is neither read nor written: bytes that nest deeper
// were made to overflow the stack, and a value that does could not be read back.
bool CheckDepth(FArchive& Ar, const FProperty& Property, const int32 Depth)
{
    // What is always written below the value counts too: the tagged form may leave a structure's fields out.
    if (Depth + BwReflection::GetInlineNesting(Property) <= BwPropertyReadLimits::MaxDepth)
    {
        return true;
    }
    // A failed load is put down to the bytes and only warned about, while a failed save means that
    // the value in memory can't be stored. Both set the archive's error, which stops the loops of
    // the callers.
    if (Ar.IsLoading())
    {
        UE_LOG(LogObj, Warning, "The stored %s is nested more than %d deep, so the bytes are refused.",
               *Property.GetName(), BwPropertyReadLimits::MaxDepth);
    }
    else
    {
        UE_LOG(LogObj, Error, "%s is nested more than %d deep, so it can't be written.", *Property.GetName(),
               BwPropertyReadLimits::MaxDepth);
    }
    Ar.SetError();
    return false;
}

// The bytes of a number or an enumeration's underlying integer, as they lie in memory.
void SerializeNumber(FArchive& Ar, const FProperty& Property, void* Value)
{
    Ar.Serialize(Value, Property.GetSize());
}

void SerializeBool(FArchive& Ar, void* Value)
{
    // The field is a one-byte C++ bool; the archive stores four bytes.
    bool& Field = *static_cast<bool*>(Value);
    // The archive works on a local copy, and the field is assigned only when loading. Saving
    // therefore never writes to the value, which SaveConstValue relies on.
    bool Stored = Field;
    Ar << Stored;
    if (Ar.IsLoading())
    {
        Field = Stored;
    }
}

// Saving only reads the value, so the const entries of maps and sets can go through the one function.
void SaveConstValue(FArchive& Ar, const FProperty& Property, const void* Value, const EStructForm Form,
                    const int32 Depth)
{
    // Casting the const away holds only while the archive is saving, so this must not be called on
    // a loading path.
    BwStructSerialization::SerializeValue(Ar, Property, const_cast<void*>(Value), Form, Depth);
}

// Stores the count and then the entries. When loading, the count comes from the bytes, so it is
// checked before the old entries are dropped: a refused count leaves the array as it was.
void SerializeArray(FArchive& Ar, const FArrayProperty& Property, void* Array, const EStructForm Form,
                    const int32 Depth)
{
    const FProperty& Inner = *Property.GetInner();
    const int32 Count = BwArchivePrivate::SerializeCount(Ar, static_cast<size_t>(Property.Num(Array)));
    if (Ar.IsSaving())
    {
        for (int32 Index = 0; Index < Count; ++Index)
        {
            BwStructSerialization::SerializeValue(Ar, Inner, Property.GetElementPtr(Array, Index), Form, Depth + 1);
        }
        return;
    }
    const int64 MinBytes = BwStructSerialization::GetMinStoredSize(Ar, Inner, Form);
    if (!Ar.CheckLoadCount(Count, MinBytes))
    {
        return;
    }
    Property.Empty(Array);
    // The array grows entry by entry instead of being sized from the count. For three int32 the
    // checks are for 3, 2 and 1 entries of 4 bytes still to come, so a count that larger entries
    // have made impossible ends the loop early.
    for (int32 Index = 0; Index < Count && !Ar.IsError() && Ar.CheckLoadCount(Count - Index, MinBytes); ++Index)
    {
        // The element's pointer is taken anew after each addition, since growing may move the
        // block.
        const int32 Added = Property.AddValue(Array);
        BwStructSerialization::SerializeValue(Ar, Inner, Property.GetElementPtr(Array, Added), Form, Depth + 1);
    }
}

// Each pair is stored as its key followed by its value, and loading must read them in that order.
void SerializeMap(FArchive& Ar, const FMapProperty& Property, void* Map, const EStructForm Form, const int32 Depth)
{
    const FProperty& KeyProperty = *Property.GetKeyProperty();
    const FProperty& ValueProperty = *Property.GetValueProperty();
    const int32 Count = BwArchivePrivate::SerializeCount(Ar, static_cast<size_t>(Property.Num(Map)));
    if (Ar.IsSaving())
    {
        Property.ForEachPair(Map,
                             [&](const void* Key, const void* Value)
                             {
                                 SaveConstValue(Ar, KeyProperty, Key, Form, Depth + 1);
                                 SaveConstValue(Ar, ValueProperty, Value, Form, Depth + 1);
                             });
        return;
    }
    // A pair needs at least the bytes of both parts: an int32 key with a string value takes 4 plus
    // the least size of a string.
    const int64 MinBytes = BwStructSerialization::GetMinStoredSize(Ar, KeyProperty, Form) +
                           BwStructSerialization::GetMinStoredSize(Ar, ValueProperty, Form);
    if (!Ar.CheckLoadCount(Count, MinBytes))
    {
        return;
    }
    Property.Empty(Map);
    for (int32 Index = 0; Index < Count && Ar.CheckLoadCount(Count - Index, MinBytes); ++Index)
    {
        // Key and value are made afresh for each pair, because the value is moved out at the end
        // of the round and a structure read in tagged form may not store all its fields.
        const FPropertyValueScope Key(KeyProperty);
        const FPropertyValueScope Value(ValueProperty);
        BwStructSerialization::SerializeValue(Ar, KeyProperty, Key.Get(), Form, Depth + 1);
        BwStructSerialization::SerializeValue(Ar, ValueProperty, Value.Get(), Form, Depth + 1);
        // Without this check a pair that was only half read would get into the map.
        if (Ar.IsError())
        {
            return;
        }
        // A key stored twice keeps the value read last.
        ValueProperty.MoveValue(Property.FindOrAdd(Map, Key.Get()), Value.Get());
    }
}

// Follows the map's pattern with one value per entry. An element is complete before it is added,
// because its place in the set depends on its content.
void SerializeSet(FArchive& Ar, const FSetProperty& Property, void* Set, const EStructForm Form, const int32 Depth)
{
    const FProperty& ElementProperty = *Property.GetElementProperty();
    const int32 Count = BwArchivePrivate::SerializeCount(Ar, static_cast<size_t>(Property.Num(Set)));
    if (Ar.IsSaving())
    {
        Property.ForEachElement(Set, [&](const void* Element)
                                { SaveConstValue(Ar, ElementProperty, Element, Form, Depth + 1); });
        return;
    }
    const int64 MinBytes = BwStructSerialization::GetMinStoredSize(Ar, ElementProperty, Form);
    if (!Ar.CheckLoadCount(Count, MinBytes))
    {
        return;
    }
    Property.Empty(Set);
    for (int32 Index = 0; Index < Count && Ar.CheckLoadCount(Count - Index, MinBytes); ++Index)
    {
        const FPropertyValueScope Element(ElementProperty);
        BwStructSerialization::SerializeValue(Ar, ElementProperty, Element.Get(), Form, Depth + 1);
        if (Ar.IsError())
        {
            return;
        }
        // The result isn't looked at: an element stored twice is no error here, whereas the text
        // reader refuses it.
        Property.Add(Set, Element.Get());
    }
}

// Stores a flag, followed by the value only if the flag is true.
void SerializeOptional(FArchive& Ar, const FOptionalProperty& Property, void* Optional, const EStructForm Form,
                       const int32 Depth)
{
    bool bSet = Property.IsSet(Optional);
    Ar << bSet;
    if (Ar.IsSaving())
    {
        if (bSet)
        {
            BwStructSerialization::SerializeValue(Ar, *Property.GetValueProperty(), Property.GetValuePtr(Optional),
                                                  Form, Depth + 1);
        }
        return;
    }
    // After a failed read the flag says nothing, so the optional is left as it was.
    if (Ar.IsError())
    {
        return;
    }
    if (!bSet)
    {
        Property.Reset(Optional);
        return;
    }
    // A stored value is read into a fresh one with its defaults.
    BwStructSerialization::SerializeValue(Ar, *Property.GetValueProperty(), Property.Emplace(Optional), Form,
                                          Depth + 1);
}

// The object goes through the archive's own operator for object pointers, so the form of the
// reference is up to the archive. A loaded object of the wrong class becomes null with a warning
// instead of an archive error, and the values after it still load.
void SerializeObject(FArchive& Ar, const FObjectPropertyBase& Property, void* Value)
{
    UObject* Object = Ar.IsSaving() ? Property.GetObjectPropertyValue(Value) : nullptr;
    Ar << Object;
    if (Ar.IsSaving() || Ar.IsError())
    {
        return;
    }
    if (!Property.SetObjectPropertyValue(Value, Object))
    {
        UE_LOG(LogObj, Warning, "%s is not a %s, so the stored reference in %s reads as none.", *Object->GetPathName(),
               *Property.GetPropertyClass()->GetName(), *Property.GetName());
        Property.SetObjectPropertyValue(Value, nullptr);
    }
}

// TSoftObjectPtr, FSoftObjectPath and TSoftClassPtr: the path text.
template <class TSoftProperty>
void SerializeSoftPath(FArchive& Ar, const TSoftProperty& Property, void* Value)
{
    FString Path = Ar.IsSaving() ? Property.GetSoftObjectPath(Value).ToString() : FString();
    Ar << Path;
    // A failed read leaves the old path in place instead of setting one from incomplete text.
    if (Ar.IsLoading() && !Ar.IsError())
    {
        Property.SetSoftObjectPath(Value, FSoftObjectPath(Path));
    }
}

// A class is stored as its path name, and no class as an empty path. A path that finds no class,
// or one the property doesn't accept, loads as null with a warning; the archive carries on, since
// its position is still right.
void SerializeClass(FArchive& Ar, const FClassProperty& Property, void* Value)
{
    const UClass* const Saved = Ar.IsSaving() ? Property.GetClassValue(Value) : nullptr;
    FString Path = Saved ? Saved->GetPathName() : FString();
    Ar << Path;
    if (Ar.IsSaving() || Ar.IsError())
    {
        return;
    }
    if (Path.IsEmpty())
    {
        Property.SetClassValue(Value, nullptr);
        return;
    }
    UClass* const Class = UClass::FindClass(Path);
    if (Class && Property.SetClassValue(Value, Class))
    {
        return;
    }
    UE_LOG(LogObj, Warning, "%s names no class derived from %s, so the stored class in %s reads as none.", *Path,
           *Property.GetMetaClass()->GetName(), *Property.GetName());
    Property.SetClassValue(Value, nullptr);
}

// Adds up the fields that SerializeFields would store, using the same filter and the same untagged
// form. Fields left out count nothing, so a structure without any stored field gives 0.
int64 GetStructMinStoredSize(const FArchive& Ar, const UStruct* Struct)
{
    int64 Total = 0;
    for (const FProperty* Property : Struct->GetProperties())
    {
        if (ShouldSerializeProperty(Ar, *Property))
        {
            Total += BwStructSerialization::GetMinStoredSize(Ar, *Property, EStructForm::Untagged);
        }
    }
    return Total;
}
} // namespace BwStructSerializationPrivate

// CPF_SkipSerialization keeps a field out of every archive, CPF_Transient only out of persistent
// ones. In the plain form the reader must come to the same answer as the writer: a field left out
// on one side alone would shift all the bytes after it.
bool ShouldSerializeProperty(const FArchive& Ar, const FProperty& Property)
{
    if (Property.HasAnyPropertyFlags(CPF_SkipSerialization))
    {
        return false;
    }
    return !(Ar.IsPersistent() && Property.HasAnyPropertyFlags(CPF_Transient));
}

// Stores a structure in the plain form all the way down, starting at depth 0, so its direct fields
// are checked at depth 1.
void SerializeBin(FArchive& Ar, const UStruct* const Struct, void* const Data)
{
    if (!Struct || !Data)
    {
        // A programming error, but one that must not write a layout the reader can't follow.
        UE_LOG(LogObj, Error, "SerializeBin was given no %s.", Struct ? "value" : "type");
        Ar.SetError();
        return;
    }
    BwStructSerialization::SerializeFields(Ar, Struct, Data, 0);
}

namespace BwStructSerialization
{
// Stops at the first error, so later fields keep their values when loading; fields already read
// keep the new ones. Depth is the structure's own, and its fields lie one deeper.
void SerializeFields(FArchive& Ar, const UStruct* const Struct, void* const Data, const int32 Depth)
{
    for (const FProperty* Property : Struct->GetProperties())
    {
        if (Ar.IsError())
        {
            return;
        }
        if (ShouldSerializeProperty(Ar, *Property))
        {
            SerializeValue(Ar, *Property, Property->ContainerPtrToValuePtr(Data), EStructForm::Untagged, Depth + 1);
        }
    }
}

void SerializeValue(FArchive& Ar, const FProperty& Property, void* const Value, const EStructForm Form,
                    const int32 Depth)
{
    using namespace BwStructSerializationPrivate;
    // The check comes before any byte of the value, and since every nested value passes here it
    // also bounds the recursion.
    if (!CheckDepth(Ar, Property, Depth))
    {
        return;
    }
    switch (Property.GetKind())
    {
    case EPropertyKind::Bool:
        SerializeBool(Ar, Value);
        return;
    case EPropertyKind::Int8:
    case EPropertyKind::Int16:
    case EPropertyKind::Int32:
    case EPropertyKind::Int64:
    case EPropertyKind::UInt8:
    case EPropertyKind::UInt16:
    case EPropertyKind::UInt32:
    case EPropertyKind::UInt64:
    case EPropertyKind::Float:
    case EPropertyKind::Double:
        SerializeNumber(Ar, Property, Value);
        return;
    case EPropertyKind::Enum:
        // An enumeration is stored as its integer, not by name, so renumbering its entries changes
        // what stored bytes mean.
        SerializeNumber(Ar, *CastFieldChecked<FEnumProperty>(&Property)->GetUnderlyingProperty(), Value);
        return;
    case EPropertyKind::String:
        Ar << *static_cast<FString*>(Value);
        return;
    case EPropertyKind::Name:
        Ar << *static_cast<FName*>(Value);
        return;
    case EPropertyKind::Text:
        Ar << *static_cast<FText*>(Value);
        return;
    case EPropertyKind::Struct:
        SerializeStruct(Ar, CastFieldChecked<FStructProperty>(&Property)->GetStruct(), Value, Form, Depth);
        return;
    case EPropertyKind::Array:
        SerializeArray(Ar, *CastFieldChecked<FArrayProperty>(&Property), Value, Form, Depth);
        return;
    // No count is stored, since the property itself knows it. Changing the size of such a field
    // therefore changes the plain layout.
    case EPropertyKind::FixedArray:
    {
        const FFixedArrayProperty& Fixed = *CastFieldChecked<FFixedArrayProperty>(&Property);
        for (int32 Index = 0; Index < Fixed.GetCount(); ++Index)
        {
            SerializeValue(Ar, *Fixed.GetInner(), Fixed.GetElementPtr(Value, Index), Form, Depth + 1);
        }
        return;
    }
    case EPropertyKind::Map:
        SerializeMap(Ar, *CastFieldChecked<FMapProperty>(&Property), Value, Form, Depth);
        return;
    case EPropertyKind::Set:
        SerializeSet(Ar, *CastFieldChecked<FSetProperty>(&Property), Value, Form, Depth);
        return;
    case EPropertyKind::Optional:
        SerializeOptional(Ar, *CastFieldChecked<FOptionalProperty>(&Property), Value, Form, Depth);
        return;
    case EPropertyKind::Object:
    case EPropertyKind::WeakObject:
        SerializeObject(Ar, *CastFieldChecked<FObjectPropertyBase>(&Property), Value);
        return;
    case EPropertyKind::SoftObject:
        SerializeSoftPath(Ar, *CastFieldChecked<FSoftObjectProperty>(&Property), Value);
        return;
    case EPropertyKind::Class:
        SerializeClass(Ar, *CastFieldChecked<FClassProperty>(&Property), Value);
        return;
    case EPropertyKind::SoftClass:
        SerializeSoftPath(Ar, *CastFieldChecked<FSoftClassProperty>(&Property), Value);
        return;
    }
}

// A lower bound for the bytes one value takes, used to test a count before its entries are made.
// It must never exceed what SerializeValue can write, or valid data would be refused. The
// recursion ends because a structure can't contain itself by value, and dynamic containers aren't
// looked into.
int64 GetMinStoredSize(const FArchive& Ar, const FProperty& Property, const EStructForm Form)
{
    switch (Property.GetKind())
    {
    case EPropertyKind::Bool:
        return ArchiveMinBytes<bool>;
    case EPropertyKind::Enum:
        return CastFieldChecked<FEnumProperty>(&Property)->GetUnderlyingProperty()->GetSize();
    case EPropertyKind::String:
        return ArchiveMinBytes<FString>;
    case EPropertyKind::Name:
        return ArchiveMinBytes<FName>;
    case EPropertyKind::Text:
        return ArchiveMinBytes<FText>;
    case EPropertyKind::Struct:
    {
        const UScriptStruct* const Struct = CastFieldChecked<FStructProperty>(&Property)->GetStruct();
        // The fields of a tagged structure may be left out, so only the least size of the list
        // itself can be counted on.
        return BwStructSerializationPrivate::IsTaggedHere(Struct, Form)
                   ? BwTaggedSerialization::MinTaggedListBytes
                   : BwStructSerializationPrivate::GetStructMinStoredSize(Ar, Struct);
    }
    case EPropertyKind::FixedArray:
    {
        const FFixedArrayProperty& Fixed = *CastFieldChecked<FFixedArrayProperty>(&Property);
        // Three int32 make 3 * 4 = 12 bytes. The product is computed in 64 bits, because the
        // element's size is an int64.
        return Fixed.GetCount() * GetMinStoredSize(Ar, *Fixed.GetInner(), Form);
    }
    case EPropertyKind::Array:
    case EPropertyKind::Map:
    case EPropertyKind::Set:
        // An empty container still stores its count, and nothing else is certain.
        return 4;
    case EPropertyKind::Optional:
        // An unset optional is its flag alone, so the value's size must not be added.
        return ArchiveMinBytes<bool>;
    case EPropertyKind::Object:
    case EPropertyKind::WeakObject:
        return ArchiveMinBytes<UObject*>;
    case EPropertyKind::SoftObject:
    // Classes are stored as path text like the soft references, hence the least size of a string.
    case EPropertyKind::Class:
    case EPropertyKind::SoftClass:
        return ArchiveMinBytes<FString>;
    default:
        // The numbers: their size.
        return Property.GetSize();
    }
}
} // namespace BwStructSerialization
