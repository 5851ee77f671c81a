/*
 * Converts reflected properties to JSON and back. Writing recurses: PropertyToJsonValue picks a
 * form by property kind, and the struct, list, map and optional cases call it again for what they
 * hold. Reading hands the JSON to FJsonPropertyReader, which fills copies of the values; the
 * target changes only after everything was read. The void pointers carry no type, so each must
 * point at a value of exactly the property or struct passed with it.
 */
#include "Serialization/JsonObjectConverter.h"

#include "Serialization/JsonPropertyReader.h"
#include "Serialization/PropertyNumberValue.h"
#include "Serialization/PropertyReferenceText.h"
#include "Serialization/PropertyText.h"
#include "Serialization/PropertyValueError.h"
#include "UObject/Class.h"
#include "UObject/ContainerProperties.h"
#include "UObject/Object.h"
#include "Json/JsonObject.h"
#include "Json/JsonValue.h"

#include <cmath>

namespace BwJsonObjectConverterPrivate
{
// Whole numbers up to 2^53 are exact as JSON numbers, which are doubles.
constexpr uint64 MaxExactWholeNumber = uint64(1) << 53;

TSharedPtr<FJsonValue> MakeString(const FString& Text)
{
    return MakeShared<FJsonValueString>(Text);
}

TSharedPtr<FJsonValue> NumberToJson(const FNumericProperty& Property, const void* Value)
{
    bool bExact = true;
    if (Property.IsFloatingPoint())
    {
        // JSON has no form for NaN or the infinities, so they take the text path below.
        bExact = std::isfinite(Property.GetFloatingPointPropertyValue(Value));
    }
    else if (Property.IsUnsigned())
    {
        // Beyond 2^53 a double skips whole numbers: 2^53 + 1 would come back as 2^53, so it goes
        // as text instead.
        bExact = Property.GetUnsignedIntPropertyValue(Value) <= MaxExactWholeNumber;
    }
    else
    {
        const int64 Number = Property.GetSignedIntPropertyValue(Value);
        // The bound is cast to signed on both sides; compared unsigned, a small negative such as
        // -1 would look enormous and needlessly become text.
        bExact =
            Number >= -static_cast<int64>(MaxExactWholeNumber) && Number <= static_cast<int64>(MaxExactWholeNumber);
    }
    // What a JSON number can't hold goes as its text, which reading takes back exactly.
    return bExact ? MakeShared<FJsonValueNumber>(Property.GetFloatingPointPropertyValue(Value))
                  : MakeString(ExportNumericText(Property, Value));
}

TSharedPtr<FJsonValue> TextToJson(const FText& Text)
{
    // A text without namespace and key is fully described by its string. With either of them it
    // becomes an object, so that its identity isn't lost along with the plain string.
    if (Text.GetNamespace().IsEmpty() && Text.GetKey().IsEmpty())
    {
        return MakeString(Text.ToString());
    }
    const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
    Object->SetStringField("Namespace", Text.GetNamespace());
    Object->SetStringField("Key", Text.GetKey());
    Object->SetStringField("Source", Text.ToString());
    return MakeShared<FJsonValueObject>(Object);
}

// Key types whose export text reads back as the same key, so that it can stand as a JSON object's key.
bool WritesKeysExactly(const FProperty& Key)
{
    switch (Key.GetKind())
    {
    case EPropertyKind::Float:
    case EPropertyKind::Double:
    case EPropertyKind::Text:
    case EPropertyKind::Struct:
    case EPropertyKind::Array:
    case EPropertyKind::FixedArray:
    case EPropertyKind::Map:
    case EPropertyKind::Set:
    case EPropertyKind::Optional:
        return false;
    // Kinds not listed above count as exact, so a new kind whose text doesn't read back as the
    // same key has to be added to the list, or its maps will be written as objects.
    default:
        return true;
    }
}

FString GetJsonKeyText(const FProperty& Key, const void* Value)
{
    if (!IsReferenceProperty(Key))
    {
        return ExportText(Key, Value);
    }
    const FString Path = GetReferencePathText(Key, Value);
    // A reference with no path still needs a key, so it is written as "None"; as a value the same
    // reference becomes null.
    return Path.IsEmpty() ? FString("None") : Path;
}

TSharedPtr<FJsonValue> MapToJson(const FMapProperty& Map, const void* Value)
{
    // A map takes one of two forms: an object keyed by the keys' texts, or an array of [key,
    // value] arrays. The array form serves key kinds without exact text and maps whose key texts
    // collide. An empty map follows its key kind: {} or [].
    if (WritesKeysExactly(*Map.GetKeyProperty()))
    {
        const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
        bool bKeysDistinct = true;
        Map.ForEachPair(Value,
                        [&](const void* Key, const void* PairValue)
                        {
                            const FString KeyText = GetJsonKeyText(*Map.GetKeyProperty(), Key);
                            // The lookup must come before the Add below, or every key would find
                            // itself. Once false the flag stays false: with key texts "Door" and
                            // "door" the second finds the first, and the half-merged object is
                            // dropped for the pairs.
                            bKeysDistinct = bKeysDistinct && !Object->Values.Contains(KeyText);
                            Object->Values.Add(
                                KeyText, FJsonObjectConverter::PropertyToJsonValue(*Map.GetValueProperty(), PairValue));
                        });
        // JSON keys ignore case; should two keys' texts meet there, the pairs keep them apart.
        if (bKeysDistinct)
        {
            return MakeShared<FJsonValueObject>(Object);
        }
    }
    TArray<TSharedPtr<FJsonValue>> Pairs;
    Map.ForEachPair(Value,
                    [&](const void* Key, const void* PairValue)
                    {
                        Pairs.push_back(MakeShared<FJsonValueArray>(TArray<TSharedPtr<FJsonValue>>{
                            FJsonObjectConverter::PropertyToJsonValue(*Map.GetKeyProperty(), Key),
                            FJsonObjectConverter::PropertyToJsonValue(*Map.GetValueProperty(), PairValue)}));
                    });
    return MakeShared<FJsonValueArray>(std::move(Pairs));
}

TSharedPtr<FJsonValue> ListToJson(const FProperty& Property, const void* Value)
{
    TArray<TSharedPtr<FJsonValue>> Items;
    // Shared by the three container kinds, so that an entry is written just as a lone property of
    // its type would be, nested containers included.
    const auto Add = [&Items](const FProperty& Entry, const void* EntryValue)
    { Items.push_back(FJsonObjectConverter::PropertyToJsonValue(Entry, EntryValue)); };
    if (const FArrayProperty* Array = CastField<FArrayProperty>(&Property))
    {
        for (int32 Index = 0; Index < Array->Num(Value); ++Index)
        {
            Add(*Array->GetInner(), Array->GetElementPtr(Value, Index));
        }
    }
    else if (const FFixedArrayProperty* Fixed = CastField<FFixedArrayProperty>(&Property))
    {
        for (int32 Index = 0; Index < Fixed->GetCount(); ++Index)
        {
            Add(*Fixed->GetInner(), Fixed->GetElementPtr(Value, Index));
        }
    }
    else
    {
        // Whatever is neither array kind is taken to be a set; a new list-like kind sent here
        // needs its own branch first. Elements go out in the order ForEachElement visits them.
        const FSetProperty* const Set = CastFieldChecked<FSetProperty>(&Property);
        Set->ForEachElement(Value, [&](const void* Element) { Add(*Set->GetElementProperty(), Element); });
    }
    return MakeShared<FJsonValueArray>(std::move(Items));
}
} // namespace BwJsonObjectConverterPrivate

TSharedPtr<FJsonValue> FJsonObjectConverter::PropertyToJsonValue(const FProperty& Property, const void* Value)
{
    using namespace BwJsonObjectConverterPrivate;
    // References are handled before the switch, which has no case of its own for them. An empty
    // path is written as null, so it can't be mistaken for a string.
    if (IsReferenceProperty(Property))
    {
        const FString Path = GetReferencePathText(Property, Value);
        return Path.IsEmpty() ? MakeShared<FJsonValueNull>() : MakeString(Path);
    }
    switch (Property.GetKind())
    {
    case EPropertyKind::Bool:
        return MakeShared<FJsonValueBoolean>(CastFieldChecked<FBoolProperty>(&Property)->GetPropertyValue(Value));
    case EPropertyKind::Enum:
    {
        const FEnumProperty* const Enum = CastFieldChecked<FEnumProperty>(&Property);
        const FString Name = GetEnumEntryName(*Enum, Value);
        // A value that matches no named entry has an empty name and is written as its underlying
        // number, so it isn't lost.
        return Name.IsEmpty() ? NumberToJson(*Enum->GetUnderlyingProperty(), Value) : MakeString(Name);
    }
    case EPropertyKind::String:
        return MakeString(CastFieldChecked<FStrProperty>(&Property)->GetPropertyValue(Value));
    case EPropertyKind::Name:
        return MakeString(CastFieldChecked<FNameProperty>(&Property)->GetPropertyValue(Value).ToString());
    case EPropertyKind::Text:
        return TextToJson(CastFieldChecked<FTextProperty>(&Property)->GetPropertyValue(Value));
    case EPropertyKind::Struct:
        return MakeShared<FJsonValueObject>(
            UStructToJsonObject(*CastFieldChecked<FStructProperty>(&Property)->GetStruct(), Value));
    case EPropertyKind::Array:
    case EPropertyKind::FixedArray:
    case EPropertyKind::Set:
        return ListToJson(Property, Value);
    case EPropertyKind::Map:
        return MapToJson(*CastFieldChecked<FMapProperty>(&Property), Value);
    case EPropertyKind::Optional:
    {
        const FOptionalProperty* const Optional = CastFieldChecked<FOptionalProperty>(&Property);
        // An unset optional is null; a set one is written as its bare value, with no wrapper
        // around it.
        return Optional->IsSet(Value) ? PropertyToJsonValue(*Optional->GetValueProperty(), Optional->GetValuePtr(Value))
                                      : MakeShared<FJsonValueNull>();
    }
    default:
        // Every kind without a case ends here and must be numeric, since the cast is a checked
        // one.
        return NumberToJson(*CastFieldChecked<FNumericProperty>(&Property), Value);
    }
}

TSharedRef<FJsonObject> FJsonObjectConverter::UStructToJsonObject(const UStruct& Struct, const void* Instance)
{
    const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
    for (const FProperty* Field : Struct.GetProperties())
    {
        // The field's address is worked out from Instance, so Instance must really be of type
        // Struct. Values are written even when they equal their defaults.
        Object->Values.Add(Field->GetName(), PropertyToJsonValue(*Field, Field->ContainerPtrToValuePtr(Instance)));
    }
    return Object;
}

TSharedRef<FJsonObject> FJsonObjectConverter::UObjectToJsonObject(const UObject& Object)
{
    // GetClass gives the object's own class at run time, so a derived object passed as a UObject
    // is written by its derived class.
    return UStructToJsonObject(*Object.GetClass(), &Object);
}

bool FJsonObjectConverter::JsonValueToProperty(const TSharedPtr<FJsonValue>& JsonValue, const FProperty& Property,
                                               void* Value, FString& OutError,
                                               const FJsonObjectConverterOptions& Options)
{
    FJsonPropertyReader Reader(Options);
    // The reader is given Copy, not Value, so a failure halfway through an array or struct isn't
    // written straight into the caller's value.
    return ReadPropertyValueIntoCopy(Property, Value, OutError,
                                     [&](void* Copy, FPropertyValueError& Error)
                                     { return Reader.ReadValue(JsonValue.get(), Property, Copy, 0, Error); });
}

bool FJsonObjectConverter::JsonObjectToUStruct(const FJsonObject& JsonObject, const UStruct& Struct, void* Instance,
                                               FString& OutError, const FJsonObjectConverterOptions& Options)
{
    FJsonPropertyReader Reader(Options);
    FPropertyValueError Error;
    TArray<FJsonPropertyReader::FMatchedField> Fields;
    // Matching comes first, so an object whose fields are refused fails before a single value is
    // copied.
    if (!Reader.MatchFields(JsonObject, Struct, Fields, Error))
    {
        OutError = Error.ToString();
        return false;
    }
    // Every field is read into a copy, and the copies go in only once all were read: a refused object (an
    // asset, a patch) changes nothing. An object can't be copied whole, so this works field by field.
    TArray<TUniquePtr<FPropertyValueScope>> Copies;
    for (const FJsonPropertyReader::FMatchedField& Field : Fields)
    {
        // Copies gains one entry per field in the order of Fields; the final loop relies on this
        // to pair the two by index. The scopes own the copied values, so an early return cleans
        // them up.
        Copies.push_back(MakeUnique<FPropertyValueScope>(*Field.Property));
        // The copy starts from the current value, so whatever ReadValue leaves alone keeps what
        // the instance held instead of falling back to a default.
        Field.Property->CopyValue(Copies.back()->Get(), Field.Property->ContainerPtrToValuePtr(Instance));
        if (!Reader.ReadValue(Field.Json, *Field.Property, Copies.back()->Get(), 1, Error))
        {
            // The error arises inside the field's value; adding the field's name tells the caller
            // which field of this struct it came from.
            Error.AddOuterField(Field.Property->GetName());
            OutError = Error.ToString();
            return false;
        }
    }
    // From here on there is no failing return: the instance gets all the matched fields. Fields
    // the JSON didn't match are not touched.
    for (size_t Index = 0; Index < Fields.size(); ++Index)
    {
        Fields[Index].Property->MoveValue(Fields[Index].Property->ContainerPtrToValuePtr(Instance),
                                          Copies[Index]->Get());
    }
    return true;
}

bool FJsonObjectConverter::JsonObjectToUObject(const FJsonObject& JsonObject, UObject& Object, FString& OutError,
                                               const FJsonObjectConverterOptions& Options)
{
    if (!JsonObjectToUStruct(JsonObject, *Object.GetClass(), &Object, OutError, Options))
    {
        return false;
    }
    // Runs only after every field is in place, so the object never reacts to a refused import.
    // JsonObjectToUStruct doesn't make this call, so filling a UObject through it directly would
    // skip the notice.
    Object.PostEditImport();
    return true;
}
