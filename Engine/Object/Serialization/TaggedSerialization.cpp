/*
 * Writes a reflected structure as a list of named, typed and sized tags, and reads such a list
 * back by field name. SerializeTaggedFields picks SaveTags or LoadTags by the archive's direction,
 * and both hand each value to BwStructSerialization::SerializeValue with the Tagged form and its
 * depth. GetTagTypeName supplies the type text for both sides, so changing one of its strings
 * makes values stored under the old text be skipped. The archive must support Tell and Seek:
 * saving goes back to fill in sizes, and loading finds the next tag by the stored size.
 */
#include "Serialization/TaggedSerialization.h"

#include "Serialization/Archive.h"
#include "Serialization/StructSerialization.h"
#include "UObject/ContainerProperties.h"
#include "UObject/CoreStructs.h"
#include "UObject/Enum.h"
#include "UObject/ObjectLog.h"

#include <algorithm>
#include <array>
#include <limits>

namespace BwTaggedSerializationPrivate
{
using BwStructSerialization::EStructForm;

// Compares by identity, not by name. Moving a structure in or out of this list changes its stored
// form but not its type text, so the type check in FindTagTarget would not notice older data.
bool IsCoreStructure(const UScriptStruct* Struct)
{
    // The array size must equal the number of entries: a larger one leaves null slots, which a
    // null Struct would match.
    static const std::array<const UScriptStruct*, 13> CoreStructures = {
        TBaseStructure<FVector>::Get(),  TBaseStructure<FVector2D>::Get(),  TBaseStructure<FRotator>::Get(),
        TBaseStructure<FQuat>::Get(),    TBaseStructure<FTransform>::Get(), TBaseStructure<FLinearColor>::Get(),
        TBaseStructure<FColor>::Get(),   TBaseStructure<FIntPoint>::Get(),  TBaseStructure<FBox>::Get(),
        TBaseStructure<FBox2D>::Get(),   TBaseStructure<FGuid>::Get(),      TBaseStructure<FDateTime>::Get(),
        TBaseStructure<FTimespan>::Get()};
    return std::find(CoreStructures.begin(), CoreStructures.end(), Struct) != CoreStructures.end();
}

// These texts are stored and compared exactly, so they are part of the format. Some differ from
// the kind's name: Int32 gives IntProperty, UInt8 gives ByteProperty. Null means that the kind
// needs more than a fixed word, and GetTagTypeName goes on to build it.
const char* GetLeafTypeName(const EPropertyKind Kind)
{
    switch (Kind)
    {
    case EPropertyKind::Bool:
        return "BoolProperty";
    case EPropertyKind::Int8:
        return "Int8Property";
    case EPropertyKind::Int16:
        return "Int16Property";
    case EPropertyKind::Int32:
        return "IntProperty";
    case EPropertyKind::Int64:
        return "Int64Property";
    case EPropertyKind::UInt8:
        return "ByteProperty";
    case EPropertyKind::UInt16:
        return "UInt16Property";
    case EPropertyKind::UInt32:
        return "UInt32Property";
    case EPropertyKind::UInt64:
        return "UInt64Property";
    case EPropertyKind::Float:
        return "FloatProperty";
    case EPropertyKind::Double:
        return "DoubleProperty";
    case EPropertyKind::String:
        return "StrProperty";
    case EPropertyKind::Name:
        return "NameProperty";
    case EPropertyKind::Text:
        return "TextProperty";
    // The referenced class is not in the text, so a field that now points to another class still
    // passes the type check.
    case EPropertyKind::Object:
        return "ObjectProperty";
    case EPropertyKind::WeakObject:
        return "WeakObjectProperty";
    case EPropertyKind::SoftObject:
        return "SoftObjectProperty";
    case EPropertyKind::Class:
        return "ClassProperty";
    case EPropertyKind::SoftClass:
        return "SoftClassProperty";
    default:
        return nullptr;
    }
}

// Writes one tag: the size is filled in once the value is written.
void SaveTag(FArchive& Ar, const FProperty& Field, const FProperty& ValueProperty, int32 ArrayIndex, void* Value,
             int32 Depth)
{
    FName Name = Field.GetFName();
    FString Type = BwTaggedSerialization::GetTagTypeName(ValueProperty);
    Ar << Name;
    Ar << Type;
    Ar << ArrayIndex;
    const int64 SizePosition = Ar.Tell();
    // A placeholder that keeps four bytes for the size. For an int32 field with the size at 100,
    // the value runs from 104 to 108, and 4 is then written at 100.
    int32 Size = 0;
    Ar << Size;
    const int64 ValueStart = Ar.Tell();
    BwStructSerialization::SerializeValue(Ar, ValueProperty, Value, EStructForm::Tagged, Depth);
    const int64 ValueEnd = Ar.Tell();
    // The size field is an int32, so a longer value can't be described and fails the whole
    // archive.
    if (ValueEnd - ValueStart > std::numeric_limits<int32>::max())
    {
        Ar.SetError();
        return;
    }
    Size = static_cast<int32>(ValueEnd - ValueStart);
    Ar.Seek(SizePosition);
    Ar << Size;
    // Back to the end of the value, or the next tag would overwrite it.
    Ar.Seek(ValueEnd);
}

void SaveTags(FArchive& Ar, const UStruct* Struct, void* Data, int32 Depth)
{
    for (const FProperty* Property : Struct->GetProperties())
    {
        if (Ar.IsError())
        {
            return;
        }
        // FindTagTarget asks the same question on loading, so a field that has stopped being
        // stored is ignored in older data too.
        if (!ShouldSerializeProperty(Ar, *Property))
        {
            continue;
        }
        void* const Value = Property->ContainerPtrToValuePtr(Data);
        const FFixedArrayProperty* const Fixed = CastField<FFixedArrayProperty>(Property);
        if (!Fixed)
        {
            SaveTag(Ar, *Property, *Property, 0, Value, Depth + 1);
            continue;
        }
        // An int32 field of three entries becomes three IntProperty tags with indices 0, 1 and 2.
        // The array's length is not stored, so it can change: extra entries keep their values, and
        // stored ones past the end are skipped.
        for (int32 Index = 0; Index < Fixed->GetCount(); ++Index)
        {
            // The depths here must agree with those in LoadTagValue, or a value accepted at the
            // limit when saving could be refused when loading.
            SaveTag(Ar, *Property, *Fixed->GetInner(), Index, Fixed->GetElementPtr(Value, Index), Depth + 2);
        }
    }
    // A default FName is None, the mark at which LoadTags stops. It is written even when no field
    // was stored.
    FName End;
    Ar << End;
}

// A tag's header, read in the order in which SaveTag writes it. The name, type and index mean
// nothing until FindTagTarget has matched them to a field.
struct FStoredTag
{
    FName Name;
    FString Type;
    int32 ArrayIndex = 0;
    int32 Size = 0;
};

// The property and value that a stored tag is for, when the field is still there with the same stored form.
bool FindTagTarget(const FArchive& Ar, const UStruct* Struct, void* Data, const FStoredTag& Tag,
                   const FProperty*& OutProperty, void*& OutValue, bool& bOutEntry)
{
    const FProperty* const Field = Struct->FindPropertyByName(Tag.Name);
    if (!Field || !ShouldSerializeProperty(Ar, *Field))
    {
        return false;
    }
    void* const FieldValue = Field->ContainerPtrToValuePtr(Data);
    const FFixedArrayProperty* const Fixed = CastField<FFixedArrayProperty>(Field);
    OutProperty = Fixed ? Fixed->GetInner() : Field;
    bOutEntry = Fixed != nullptr;
    // A plain field accepts index 0 alone. If a C array of three int32 has become a single int32,
    // entry 0 still loads into it and entries 1 and 2 are skipped.
    OutValue = Fixed ? Fixed->GetElementPtr(FieldValue, Tag.ArrayIndex) : (Tag.ArrayIndex == 0 ? FieldValue : nullptr);
    if (!OutValue)
    {
        return false;
    }
    const FString Type = BwTaggedSerialization::GetTagTypeName(*OutProperty);
    // Structure and enumeration names are part of the text, so renaming one counts as a change of
    // type.
    if (!Type.Equals(Tag.Type, ESearchCase::CaseSensitive))
    {
        UE_LOG(LogObj, Warning, "The stored %s of %s was saved as %s and is now %s; it keeps its value.",
               *Field->GetName(), *Struct->GetName(), *Tag.Type, *Type);
        return false;
    }
    return true;
}

// Reads one tag's value into a copy of its field and keeps it only when it read back whole.
void LoadTagValue(FArchive& Ar, const UStruct* Struct, void* Data, const FStoredTag& Tag, const int64 ValueStart,
                  const int32 Depth)
{
    const FProperty* Property = nullptr;
    void* Value = nullptr;
    bool bEntry = false;
    if (!FindTagTarget(Ar, Struct, Data, Tag, Property, Value, bEntry))
    {
        return;
    }
    const FPropertyValueScope Staged(*Property);
    // The copy starts from the present value because a nested tagged list may lack some fields,
    // and those must keep what the object holds.
    Property->CopyValue(Staged.Get(), Value);
    // A field lies one deeper than its structure, a C array's entry one deeper again.
    BwStructSerialization::SerializeValue(Ar, *Property, Staged.Get(), EStructForm::Tagged, Depth + (bEntry ? 2 : 1));
    if (Ar.IsError())
    {
        return;
    }
    const int64 Read = Ar.Tell() - ValueStart;
    // A mismatch drops this value alone: the archive is not in error, so LoadTags goes on with the
    // next tag.
    if (Read != Tag.Size)
    {
        UE_LOG(LogObj, Warning, "The stored %s of %s read %lld bytes of the %d saved; it keeps its value.",
               *Tag.Name.ToString(), *Struct->GetName(), static_cast<long long>(Read), Tag.Size);
        return;
    }
    // The one step of loading that changes the live field, reached after every check has passed.
    Property->MoveValue(Value, Staged.Get());
}

void LoadTags(FArchive& Ar, const UStruct* Struct, void* Data, int32 Depth)
{
    // Every pass reads a whole tag header before its value, so the loop ends with the bytes.
    while (!Ar.IsError())
    {
        FStoredTag Tag;
        Ar << Tag.Name;
        if (Ar.IsError() || Tag.Name.IsNone())
        {
            return;
        }
        Ar << Tag.Type;
        Ar << Tag.ArrayIndex;
        Ar << Tag.Size;
        // Checks the size as a count of one-byte entries against the bytes left, before the Seek
        // below relies on it.
        if (Ar.IsError() || !Ar.CheckLoadCount(Tag.Size, 1))
        {
            return;
        }
        const int64 ValueStart = Ar.Tell();
        LoadTagValue(Ar, Struct, Data, Tag, ValueStart, Depth);
        if (Ar.IsError())
        {
            return;
        }
        // Skipped and refused values end where the writer put them, as do those that read whole.
        Ar.Seek(ValueStart + Tag.Size);
    }
}
} // namespace BwTaggedSerializationPrivate

void SerializeTaggedProperties(FArchive& Ar, const UStruct* const Struct, void* const Data)
{
    // SerializeTaggedFields has no such check, so its direct callers must pass both pointers.
    if (!Struct || !Data)
    {
        UE_LOG(LogObj, Error, "SerializeTaggedProperties was given no %s.", Struct ? "value" : "type");
        Ar.SetError();
        return;
    }
    BwTaggedSerialization::SerializeTaggedFields(Ar, Struct, Data, 0);
}

namespace BwTaggedSerialization
{
void SerializeTaggedFields(FArchive& Ar, const UStruct* Struct, void* Data, int32 Depth)
{
    if (Ar.IsSaving())
    {
        BwTaggedSerializationPrivate::SaveTags(Ar, Struct, Data, Depth);
    }
    else
    {
        BwTaggedSerializationPrivate::LoadTags(Ar, Struct, Data, Depth);
    }
}

// Recurses through whatever the property holds: a TMap from FName to TArray of int32 gives
// "MapProperty(NameProperty,ArrayProperty(IntProperty))".
FString GetTagTypeName(const FProperty& Property)
{
    const EPropertyKind Kind = Property.GetKind();
    if (const char* const Leaf = BwTaggedSerializationPrivate::GetLeafTypeName(Kind))
    {
        return Leaf;
    }
    switch (Kind)
    {
    case EPropertyKind::Enum:
    {
        const FEnumProperty& Enum = *CastFieldChecked<FEnumProperty>(&Property);
        // With the underlying type in the text, widening an enumeration from uint8 to int32 makes
        // old values be skipped, not misread.
        return "EnumProperty(" + Enum.GetEnum()->GetName() + "," + GetTagTypeName(*Enum.GetUnderlyingProperty()) + ")";
    }
    case EPropertyKind::Struct:
        // The name without the fields, so a structure can gain or lose fields and still match.
        return "StructProperty(" + CastFieldChecked<FStructProperty>(&Property)->GetStruct()->GetName() + ")";
    case EPropertyKind::Array:
        return "ArrayProperty(" + GetTagTypeName(*CastFieldChecked<FArrayProperty>(&Property)->GetInner()) + ")";
    case EPropertyKind::FixedArray:
    {
        // SaveTag and FindTagTarget pass a C array field's inner property, so its count stays out
        // of the tag. Here the count is part of the type.
        const FFixedArrayProperty& Fixed = *CastFieldChecked<FFixedArrayProperty>(&Property);
        return "FixedArrayProperty(" + GetTagTypeName(*Fixed.GetInner()) + "," + FString::FromInt(Fixed.GetCount()) +
               ")";
    }
    case EPropertyKind::Map:
    {
        const FMapProperty& Map = *CastFieldChecked<FMapProperty>(&Property);
        return "MapProperty(" + GetTagTypeName(*Map.GetKeyProperty()) + "," + GetTagTypeName(*Map.GetValueProperty()) +
               ")";
    }
    case EPropertyKind::Set:
        return "SetProperty(" + GetTagTypeName(*CastFieldChecked<FSetProperty>(&Property)->GetElementProperty()) + ")";
    case EPropertyKind::Optional:
        return "OptionalProperty(" +
               GetTagTypeName(*CastFieldChecked<FOptionalProperty>(&Property)->GetValueProperty()) + ")";
    default:
        return FString();
    }
}

bool IsStoredTagged(const UScriptStruct* const Struct)
{
    return !BwTaggedSerializationPrivate::IsCoreStructure(Struct);
}
} // namespace BwTaggedSerialization
