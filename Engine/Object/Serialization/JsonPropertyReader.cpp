/*
 * Fills reflected values from a parsed JSON tree by walking both together. ReadValue picks a
 * reader by the property's kind. The readers for structures, lists and maps call it again for
 * their parts with Depth one higher, while ReadLeaf handles the kinds without nesting. Each reader
 * returns false at the first refusal, and the callers add their field, index or key to the shared
 * error as the calls return. Arrays, sets and maps pass ReserveEntries before they are emptied, so
 * a refused count leaves the container as it was.
 */
#include "Serialization/JsonPropertyReader.h"

#include "Serialization/PropertyFieldLookup.h"
#include "Serialization/PropertyNumberValue.h"
#include "Serialization/PropertyReferenceText.h"
#include "Serialization/PropertyTextReader.h"
#include "Serialization/PropertyValueError.h"
#include "UObject/ContainerProperties.h"
#include "UObject/Enum.h"
#include "UObject/ScriptStruct.h"
#include "Json/JsonObject.h"
#include "Json/JsonValue.h"

namespace BwJsonPropertyReaderPrivate
{
// The words fit into FailKind's sentence, so they carry their own article where one is needed.
const char* DescribeJsonKind(EJson Type)
{
    switch (Type)
    {
    case EJson::Null:
        return "null";
    case EJson::String:
        return "text";
    case EJson::Number:
        return "a number";
    case EJson::Boolean:
        return "true or false";
    case EJson::Array:
        return "a list";
    case EJson::Object:
        return "an object";
    case EJson::None:
        break;
    }
    return "nothing";
}

// Returns false like Error.Failf, so a reader can return the call directly. A string where an
// array belongs gives "a list was expected, not text".
bool FailKind(const FJsonValue& Json, const FString& Expected, FPropertyValueError& Error)
{
    return Error.Failf("%s was expected, not %s", *Expected, DescribeJsonKind(Json.Type));
}

// Text the engine's accessors read from a string, a number or a boolean.
bool IsTextLike(const FJsonValue& Json)
{
    return Json.Type == EJson::String || Json.Type == EJson::Number || Json.Type == EJson::Boolean;
}

// The pointer is borrowed from the JSON value, which must outlive its use. Null stands for any
// other kind of value and also for an object value that holds no object.
const FJsonObject* GetObject(const FJsonValue& Json)
{
    const TSharedPtr<FJsonObject>* Object = nullptr;
    return Json.TryGetObject(Object) ? Object->get() : nullptr;
}

const TArray<TSharedPtr<FJsonValue>>* GetArray(const FJsonValue& Json)
{
    const TArray<TSharedPtr<FJsonValue>>* Items = nullptr;
    return Json.TryGetArray(Items) ? Items : nullptr;
}

// A failed conversion isn't reported here, so callers check the JSON type first. Without that
// check a list could pass for a text.
FString GetString(const FJsonValue& Json)
{
    FString Text;
    Json.TryGetString(Text);
    return Text;
}
} // namespace BwJsonPropertyReaderPrivate

bool FJsonPropertyReader::ReadValue(const FJsonValue* Json, const FProperty& Property, void* Value, int32 Depth,
                                    FPropertyValueError& Error)
{
    using namespace BwJsonPropertyReaderPrivate;
    // Checked before anything else, since ReadValue calls itself through its readers and this is
    // what ends a too deeply nested read.
    if (!FPropertyReadLimiter::CheckDepth(Property, Depth, Error))
    {
        return false;
    }
    // A missing value is refused here, but a JSON null goes on to the switch, because optionals
    // and references take it as a value of their own.
    if (!Json || Json->Type == EJson::None)
    {
        return Error.Fail("no value");
    }
    switch (Property.GetKind())
    {
    case EPropertyKind::Struct:
    {
        const FJsonObject* const Object = GetObject(*Json);
        return Object ? ReadStruct(*Object, *CastFieldChecked<FStructProperty>(&Property)->GetStruct(), Value, Depth,
                                   Error)
                      : FailKind(*Json, "an object", Error);
    }
    // The three list kinds share the check for a JSON array. The casts below then tell them apart,
    // with the set as the one left over.
    case EPropertyKind::Array:
    case EPropertyKind::FixedArray:
    case EPropertyKind::Set:
    {
        const TArray<TSharedPtr<FJsonValue>>* const Items = GetArray(*Json);
        if (!Items)
        {
            return FailKind(*Json, "a list", Error);
        }
        if (const FArrayProperty* Array = CastField<FArrayProperty>(&Property))
        {
            return ReadArray(*Items, *Array, Value, Depth, Error);
        }
        if (const FFixedArrayProperty* Fixed = CastField<FFixedArrayProperty>(&Property))
        {
            return ReadFixedArray(*Items, *Fixed, Value, Depth, Error);
        }
        return ReadSet(*Items, *CastFieldChecked<FSetProperty>(&Property), Value, Depth, Error);
    }
    case EPropertyKind::Map:
        return ReadMap(*Json, *CastFieldChecked<FMapProperty>(&Property), Value, Depth, Error);
    case EPropertyKind::Optional:
    {
        const FOptionalProperty* const Optional = CastFieldChecked<FOptionalProperty>(&Property);
        // Null is taken by the optional itself and never reaches the inner property. An optional
        // reference given null therefore ends up unset, not set to an empty reference.
        if (Json->Type == EJson::Null)
        {
            Optional->Reset(Value);
            return true;
        }
        // Emplace gives the address of the inner value, which is then read in place. If that read
        // is refused, the optional has already been emplaced.
        return ReadValue(Json, *Optional->GetValueProperty(), Optional->Emplace(Value), Depth + 1, Error);
    }
    default:
        return ReadLeaf(*Json, Property, Value, Error);
    }
}

// All keys are matched before ReadStruct reads the first value, so an unknown field is refused
// before any field of this structure is written.
bool FJsonPropertyReader::MatchFields(const FJsonObject& Json, const UStruct& Struct, TArray<FMatchedField>& OutFields,
                                      FPropertyValueError& Error) const
{
    OutFields.clear();
    OutFields.reserve(static_cast<size_t>(Json.Values.Num()));
    for (const FJsonFieldMap::FField& Field : Json.Values)
    {
        const FProperty* const Property = FindFieldIgnoringCase(Struct, Field.Key);
        if (Property)
        {
            // Holds a raw pointer into Json, so the matches are usable only as long as the JSON
            // object lives. A null value is kept as well, and ReadValue then refuses it under the
            // field's name.
            OutFields.push_back({Property, Field.Value.get()});
        }
        else if (!WarnOrRefuseUnknownField(Field.Key, Struct.GetName(), Error))
        {
            return false;
        }
    }
    return true;
}

bool FJsonPropertyReader::ReadStruct(const FJsonObject& Json, const UStruct& Struct, void* Instance, int32 Depth,
                                     FPropertyValueError& Error)
{
    TArray<FMatchedField> Fields;
    if (!MatchFields(Json, Struct, Fields, Error))
    {
        return false;
    }
    for (const FMatchedField& Field : Fields)
    {
        if (!ReadValue(Field.Json, *Field.Property, Field.Property->ContainerPtrToValuePtr(Instance), Depth + 1, Error))
        {
            // Names are added from the inside out. For Waves[3].Groups[0].Count the order is
            // Count, 0, Groups, 3, Waves, each added by the reader that owns that level.
            Error.AddOuterField(Field.Property->GetName());
            return false;
        }
    }
    return true;
}

bool FJsonPropertyReader::ReadLeaf(const FJsonValue& Json, const FProperty& Property, void* Value,
                                   FPropertyValueError& Error) const
{
    using namespace BwJsonPropertyReaderPrivate;
    // References must be handled before the switch, whose default case casts whatever is left to a
    // numeric property.
    if (IsReferenceProperty(Property))
    {
        // Numbers and booleans are refused here, although GetString could turn them into text, so
        // that 5 is not looked up as a path.
        if (Json.Type != EJson::String && Json.Type != EJson::Null)
        {
            const bool bClass =
                Property.GetKind() == EPropertyKind::Class || Property.GetKind() == EPropertyKind::SoftClass;
            return FailKind(Json, bClass ? "a class's name or path" : "an object's path", Error);
        }
        // Null becomes an empty text, which clears the reference.
        return SetReferenceFromText(Property, Value, Json.Type == EJson::Null ? FString() : GetString(Json), Error);
    }
    switch (Property.GetKind())
    {
    case EPropertyKind::Bool:
    {
        // Read into a local first, so the field is written only after the conversion has
        // succeeded.
        bool bRead = false;
        if (!Json.TryGetBool(bRead))
        {
            return FailKind(Json, "true or false", Error);
        }
        CastFieldChecked<FBoolProperty>(&Property)->SetPropertyValue(Value, bRead);
        return true;
    }
    case EPropertyKind::Enum:
    {
        const FEnumProperty* const Enum = CastFieldChecked<FEnumProperty>(&Property);
        if (Json.Type == EJson::String)
        {
            return SetEnumValueFromText(*Enum, Value, GetString(Json), Error);
        }
        if (Json.Type == EJson::Number)
        {
            // The number goes through the underlying numeric property, so it is held to that type
            // and not to the entries the enumeration names.
            return SetNumericValueFromDouble(*Enum->GetUnderlyingProperty(), Value, Json.AsNumber(), Error);
        }
        return FailKind(Json, "a name of " + Enum->GetEnum()->GetName() + " or a number", Error);
    }
    case EPropertyKind::String:
        // Must come before GetString, which would hide the failure for a null, list or object and
        // leave an empty string in the field.
        if (!IsTextLike(Json))
        {
            return FailKind(Json, "text", Error);
        }
        CastFieldChecked<FStrProperty>(&Property)->SetPropertyValue(Value, GetString(Json));
        return true;
    case EPropertyKind::Name:
        if (!IsTextLike(Json))
        {
            return FailKind(Json, "a name", Error);
        }
        CastFieldChecked<FNameProperty>(&Property)->SetPropertyValue(Value, FName(GetString(Json)));
        return true;
    case EPropertyKind::Text:
    {
        FText Read;
        if (!ReadText(Json, Read, Error))
        {
            return false;
        }
        CastFieldChecked<FTextProperty>(&Property)->SetPropertyValue(Value, Read);
        return true;
    }
    default:
    {
        // The kinds not named above are taken to be numeric. A new leaf kind needs its own case,
        // or this checked cast meets a property it doesn't fit.
        const FNumericProperty* const Number = CastFieldChecked<FNumericProperty>(&Property);
        if (Json.Type == EJson::Number)
        {
            return SetNumericValueFromDouble(*Number, Value, Json.AsNumber(), Error);
        }
        if (Json.Type == EJson::String)
        {
            // The text is parsed without passing through a double. "9007199254740993", which is
            // 2^53 + 1, would become 9007199254740992 as a JSON number.
            return SetNumericValueFromText(*Number, Value, GetString(Json), Error);
        }
        return FailKind(Json, "a number", Error);
    }
    }
}

bool FJsonPropertyReader::ReadText(const FJsonValue& Json, FText& OutText, FPropertyValueError& Error) const
{
    using namespace BwJsonPropertyReaderPrivate;
    // Only a real string counts as plain text here. A number or boolean, which an FString field
    // accepts, is refused below.
    if (Json.Type == EJson::String)
    {
        OutText = FText::FromString(GetString(Json));
        return true;
    }
    const FJsonObject* const Object = GetObject(Json);
    if (!Object)
    {
        return FailKind(Json, "text, or an object with Namespace, Key and Source", Error);
    }
    FString Parts[3];
    bool bHasSource = false;
    for (const FJsonFieldMap::FField& Field : Object->Values)
    {
        static const char* const PartNames[] = {"Namespace", "Key", "Source"};
        int32 Part = 0;
        // Part ends as the index of the matching name, or 3 when there is none. For "source" the
        // first two names fail and Part stops at 2.
        while (Part < 3 && !Field.Key.Equals(PartNames[Part], ESearchCase::IgnoreCase))
        {
            ++Part;
        }
        if (Part == 3)
        {
            if (!WarnOrRefuseUnknownField(Field.Key, "a text", Error))
            {
                return false;
            }
            continue;
        }
        if (!Field.Value || Field.Value->Type != EJson::String)
        {
            // Both branches are called only to record the error. The part's name is added next, in
            // its declared spelling whatever case the JSON used.
            Field.Value ? FailKind(*Field.Value, "text", Error) : Error.Fail("no value");
            Error.AddOuterField(PartNames[Part]);
            return false;
        }
        Parts[Part] = GetString(*Field.Value);
        // Notes that Source was present, not that it has content, so an empty Source is accepted
        // while a missing one is refused.
        bHasSource |= Part == 2;
    }
    if (!bHasSource)
    {
        return Error.Fail("a text's object needs its Source");
    }
    // Either a namespace or a key makes the text localizable. {"Key": "K", "Source": "Hi"} gives
    // AsLocalizable("", "K", "Hi"), while {"Source": "Hi"} alone gives the same plain text as the
    // string "Hi".
    OutText = Parts[0].IsEmpty() && Parts[1].IsEmpty() ? FText::FromString(Parts[2])
                                                       : FText::AsLocalizable(Parts[0], Parts[1], Parts[2]);
    return true;
}

bool FJsonPropertyReader::ReadArray(const TArray<TSharedPtr<FJsonValue>>& Items, const FArrayProperty& Array,
                                    void* Value, int32 Depth, FPropertyValueError& Error)
{
    const int32 Count = static_cast<int32>(Items.size());
    if (!ReserveEntries(static_cast<int64>(Items.size()), Array.GetInner()->GetSize(), Error))
    {
        return false;
    }
    // Every entry starts from its defaults, as a list read from a file replaces the list.
    Array.Empty(Value);
    // Sized once before the loop, so the addresses from GetElementPtr don't move while the entries
    // are read into them.
    Array.Resize(Value, Count);
    for (int32 Index = 0; Index < Count; ++Index)
    {
        if (!ReadValue(Items[Index].get(), *Array.GetInner(), Array.GetElementPtr(Value, Index), Depth + 1, Error))
        {
            Error.AddOuterIndex(Index);
            return false;
        }
    }
    return true;
}

bool FJsonPropertyReader::ReadFixedArray(const TArray<TSharedPtr<FJsonValue>>& Items, const FFixedArrayProperty& Fixed,
                                         void* Value, int32 Depth, FPropertyValueError& Error)
{
    // No ReserveEntries is needed, because the entries lie in storage the field already has. A
    // list of 3 for a field of 5 writes entries 0 to 2 and leaves 3 and 4 alone.
    if (Items.size() > static_cast<size_t>(Fixed.GetCount()))
    {
        return Error.Failf("the list has %d entries, and this field holds %d", static_cast<int32>(Items.size()),
                           Fixed.GetCount());
    }
    for (int32 Index = 0; Index < static_cast<int32>(Items.size()); ++Index)
    {
        if (!ReadValue(Items[Index].get(), *Fixed.GetInner(), Fixed.GetElementPtr(Value, Index), Depth + 1, Error))
        {
            Error.AddOuterIndex(Index);
            return false;
        }
    }
    return true;
}

bool FJsonPropertyReader::ReadSet(const TArray<TSharedPtr<FJsonValue>>& Items, const FSetProperty& Set, void* Value,
                                  int32 Depth, FPropertyValueError& Error)
{
    if (!ReserveEntries(static_cast<int64>(Items.size()), Set.GetElementProperty()->GetSize(), Error))
    {
        return false;
    }
    Set.Empty(Value);
    for (int32 Index = 0; Index < static_cast<int32>(Items.size()); ++Index)
    {
        // Each entry is read into a temporary value and then added, since its place in the set
        // depends on its finished content.
        const FPropertyValueScope Entry(*Set.GetElementProperty());
        // Error.Fail returns false, so a failed Add makes the second half true and enters the
        // refusal branch with its message recorded.
        if (!ReadValue(Items[Index].get(), *Set.GetElementProperty(), Entry.Get(), Depth + 1, Error) ||
            (!Set.Add(Value, Entry.Get()) && !Error.Fail("the entry is given twice")))
        {
            Error.AddOuterIndex(Index);
            return false;
        }
    }
    return true;
}

bool FJsonPropertyReader::ReadMap(const FJsonValue& Json, const FMapProperty& Map, void* Value, int32 Depth,
                                  FPropertyValueError& Error)
{
    using namespace BwJsonPropertyReaderPrivate;
    const FProperty& KeyProperty = *Map.GetKeyProperty();
    // Key and value are counted together, so a 4-byte key with a 16-byte value reserves 20 bytes
    // per entry.
    const int32 PairSize = KeyProperty.GetSize() + Map.GetValueProperty()->GetSize();
    if (const FJsonObject* Object = GetObject(Json))
    {
        if (!ReserveEntries(Object->Values.Num(), PairSize, Error))
        {
            return false;
        }
        Map.Empty(Value);
        // Keys are the keys' export text.
        for (const FJsonFieldMap::FField& Field : Object->Values)
        {
            const FPropertyValueScope Key(KeyProperty);
            FPropertyTextReader KeyReader(Field.Key);
            // The key must take up the whole text. It is read into a temporary first, because the
            // map can be searched only with a finished key.
            if (!KeyReader.ReadAll(KeyProperty, Key.Get(), false, Error) ||
                !ReadMapEntry(Map, Value, Key.Get(), Field.Value.get(), Depth, Error))
            {
                Error.AddOuterKey(Field.Key);
                return false;
            }
        }
        return true;
    }
    const TArray<TSharedPtr<FJsonValue>>* const Pairs = GetArray(Json);
    if (!Pairs)
    {
        return FailKind(Json, "an object, or a list of [key, value] pairs", Error);
    }
    if (!ReserveEntries(static_cast<int64>(Pairs->size()), PairSize, Error))
    {
        return false;
    }
    Map.Empty(Value);
    for (int32 Index = 0; Index < static_cast<int32>(Pairs->size()); ++Index)
    {
        const FJsonValue* const Pair = (*Pairs)[Index].get();
        const TArray<TSharedPtr<FJsonValue>>* const Parts = Pair ? GetArray(*Pair) : nullptr;
        const FPropertyValueScope Key(KeyProperty);
        // Anything but a list of exactly two parts is refused, including a missing pair. The key
        // is read at Depth + 1, and ReadMapEntry adds the same step for the value, so both count
        // as one level down.
        const bool bRead = Parts && Parts->size() == 2
                               ? ReadValue((*Parts)[0].get(), KeyProperty, Key.Get(), Depth + 1, Error) &&
                                     ReadMapEntry(Map, Value, Key.Get(), (*Parts)[1].get(), Depth, Error)
                               : Error.Fail("a pair [key, value] was expected");
        if (!bRead)
        {
            Error.AddOuterIndex(Index);
            return false;
        }
    }
    return true;
}

bool FJsonPropertyReader::ReadMapEntry(const FMapProperty& Map, void* Value, const void* Key, const FJsonValue* Json,
                                       int32 Depth, FPropertyValueError& Error)
{
    // Looked up before FindOrAdd, which would return the earlier entry and let the second value
    // overwrite it. Typed keys are compared, so two different JSON spellings of one key also
    // clash.
    if (Map.FindValue(Value, Key))
    {
        return Error.Fail("the key is given twice");
    }
    // The key enters the map before its value is read, so a refused value leaves a partly read
    // entry behind.
    return ReadValue(Json, *Map.GetValueProperty(), Map.FindOrAdd(Value, Key), Depth + 1, Error);
}

bool FJsonPropertyReader::ReserveEntries(int64 Count, int32 EntrySize, FPropertyValueError& Error)
{
    // The count is checked first, and Reserve runs only for a count that passed.
    return FPropertyReadLimiter::CheckEntryCount(Count, Error) && Limiter.Reserve(Count, EntrySize, Error);
}

bool FJsonPropertyReader::WarnOrRefuseUnknownField(const FString& Key, const FString& OwnerName,
                                                   FPropertyValueError& Error) const
{
    // True tells the caller to go on without the field. False means the error is recorded and the
    // read must stop.
    if (Options.UnknownFields == EJsonUnknownFields::Refuse)
    {
        return Error.Failf("unknown field %s in %s", *Key, *OwnerName);
    }
    UE_LOG(LogJson, Warning, "unknown field %s in %s, skipped.", *Key, *OwnerName);
    return true;
}
