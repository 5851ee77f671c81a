/*
 * Reads and writes the named fields of a JSON object held in Values. The Get readers log a warning
 * for a missing field and return a default, while the TryGet ones stay silent and show failure in
 * their result. The typed setters wrap their argument in a JSON value of the matching class and
 * store it through SetField. A null pointer stored under a name counts as missing throughout.
 * Conversion between kinds is left to the value classes.
 */
#include "Json/JsonObject.h"

TSharedPtr<FJsonValue> FJsonObject::TryGetField(const FString& FieldName) const
{
    const TSharedPtr<FJsonValue>* Field = Values.Find(FieldName);
    return Field ? *Field : TSharedPtr<FJsonValue>();
}

bool FJsonObject::HasField(const FString& FieldName) const
{
    // A field set to an FJsonValueNull counts as present, as its pointer isn't null.
    return TryGetField(FieldName) != nullptr;
}

void FJsonObject::SetField(const FString& FieldName, const TSharedPtr<FJsonValue>& Value)
{
    Values.Add(FieldName, Value);
}

void FJsonObject::RemoveField(const FString& FieldName)
{
    Values.Remove(FieldName);
}

// JsonType None accepts a field of any type. The result is never a null pointer: a missing or
// mismatched field gives a new FJsonValueNull, so a caller can dereference it, but only the log
// tells the two cases apart.
TSharedPtr<FJsonValue> FJsonObject::GetFieldOfType(const FString& FieldName, EJson JsonType) const
{
    const TSharedPtr<FJsonValue> Field = TryGetField(FieldName);
    if (!Field)
    {
        UE_LOG(LogJson, Warning, "Field %s was not found.", *FieldName);
    }
    else if (JsonType != EJson::None && Field->Type != JsonType)
    {
        UE_LOG(LogJson, Warning, "Field %s is of the wrong type.", *FieldName);
    }
    else
    {
        return Field;
    }
    return MakeShared<FJsonValueNull>();
}

bool FJsonObject::HasFieldOfType(const FString& FieldName, EJson JsonType) const
{
    const TSharedPtr<FJsonValue> Field = TryGetField(FieldName);
    // None is no wildcard here, unlike in GetFieldOfType; it matches only a field whose own type
    // is None.
    return Field && Field->Type == JsonType;
}

// The public overloads differ only in T, which picks the value's TryGetNumber. A missing field
// leaves OutNumber untouched.
template <class T>
bool FJsonObject::TryGetNumberFieldAs(const FString& FieldName, T& OutNumber) const
{
    const TSharedPtr<FJsonValue> Field = TryGetField(FieldName);
    return Field && Field->TryGetNumber(OutNumber);
}

// Lends a plain pointer to the value held in Values, so the getters copy no shared pointer. It is
// good only while the field isn't replaced or removed.
const FJsonValue* FJsonObject::FindFieldOrWarn(const FString& FieldName) const
{
    const TSharedPtr<FJsonValue>* Field = Values.Find(FieldName);
    if (!Field || !*Field)
    {
        UE_LOG(LogJson, Warning, "Field %s was not found.", *FieldName);
        return nullptr;
    }
    return Field->get();
}

double FJsonObject::GetNumberField(const FString& FieldName) const
{
    const FJsonValue* Field = FindFieldOrWarn(FieldName);
    return Field ? Field->AsNumber() : 0.0;
}

int32 FJsonObject::GetIntegerField(const FString& FieldName) const
{
    const FJsonValue* Field = FindFieldOrWarn(FieldName);
    int32 Number = 0;
    // A missing field has been logged already and falls through to return 0. For an unreadable one
    // the explicit 0 keeps the result independent of what TryGetNumber left in Number.
    if (Field && !Field->TryGetNumber(Number))
    {
        UE_LOG(LogJson, Warning, "Field %s can't be read as a 32-bit integer.", *FieldName);
        return 0;
    }
    return Number;
}

bool FJsonObject::TryGetNumberField(const FString& FieldName, double& OutNumber) const
{
    return TryGetNumberFieldAs(FieldName, OutNumber);
}

bool FJsonObject::TryGetNumberField(const FString& FieldName, float& OutNumber) const
{
    return TryGetNumberFieldAs(FieldName, OutNumber);
}

bool FJsonObject::TryGetNumberField(const FString& FieldName, int32& OutNumber) const
{
    return TryGetNumberFieldAs(FieldName, OutNumber);
}

bool FJsonObject::TryGetNumberField(const FString& FieldName, uint32& OutNumber) const
{
    return TryGetNumberFieldAs(FieldName, OutNumber);
}

bool FJsonObject::TryGetNumberField(const FString& FieldName, int64& OutNumber) const
{
    return TryGetNumberFieldAs(FieldName, OutNumber);
}

bool FJsonObject::TryGetNumberField(const FString& FieldName, uint64& OutNumber) const
{
    return TryGetNumberFieldAs(FieldName, OutNumber);
}

// The number comes in as a double, so whole numbers past 2^53 can change: 9007199254740993 arrives
// as 9007199254740992.
void FJsonObject::SetNumberField(const FString& FieldName, double Number)
{
    SetField(FieldName, MakeShared<FJsonValueNumber>(Number));
}

FString FJsonObject::GetStringField(const FString& FieldName) const
{
    const FJsonValue* Field = FindFieldOrWarn(FieldName);
    return Field ? Field->AsString() : FString();
}

bool FJsonObject::TryGetStringField(const FString& FieldName, FString& OutString) const
{
    const TSharedPtr<FJsonValue> Field = TryGetField(FieldName);
    return Field && Field->TryGetString(OutString);
}

bool FJsonObject::TryGetStringArrayField(const FString& FieldName, TArray<FString>& OutArray) const
{
    const TArray<TSharedPtr<FJsonValue>>* Array = nullptr;
    if (!TryGetArrayField(FieldName, Array))
    {
        return false;
    }
    // Built aside and moved over at the end, so a failure halfway leaves OutArray as it was. One
    // element that is null or won't read as a string fails the whole call, while an empty array
    // succeeds and empties OutArray.
    TArray<FString> Texts;
    Texts.reserve(Array->size());
    for (const TSharedPtr<FJsonValue>& Element : *Array)
    {
        FString Text;
        if (!Element || !Element->TryGetString(Text))
        {
            return false;
        }
        Texts.push_back(std::move(Text));
    }
    OutArray = std::move(Texts);
    return true;
}

void FJsonObject::SetStringField(const FString& FieldName, const FString& StringValue)
{
    SetField(FieldName, MakeShared<FJsonValueString>(StringValue));
}

bool FJsonObject::GetBoolField(const FString& FieldName) const
{
    const FJsonValue* Field = FindFieldOrWarn(FieldName);
    return Field && Field->AsBool();
}

bool FJsonObject::TryGetBoolField(const FString& FieldName, bool& OutBool) const
{
    const TSharedPtr<FJsonValue> Field = TryGetField(FieldName);
    return Field && Field->TryGetBool(OutBool);
}

void FJsonObject::SetBoolField(const FString& FieldName, bool bValue)
{
    SetField(FieldName, MakeShared<FJsonValueBoolean>(bValue));
}

const TArray<TSharedPtr<FJsonValue>>& FJsonObject::GetArrayField(const FString& FieldName) const
{
    // The result is a reference, so the fallback must outlive the call; one static array serves
    // every missing field.
    static const TArray<TSharedPtr<FJsonValue>> EmptyArray;
    const FJsonValue* Field = FindFieldOrWarn(FieldName);
    return Field ? Field->AsArray() : EmptyArray;
}

bool FJsonObject::TryGetArrayField(const FString& FieldName, const TArray<TSharedPtr<FJsonValue>>*& OutArray) const
{
    const TSharedPtr<FJsonValue>* Field = Values.Find(FieldName);
    return Field && *Field && (*Field)->TryGetArray(OutArray);
}

void FJsonObject::SetArrayField(const FString& FieldName, const TArray<TSharedPtr<FJsonValue>>& Array)
{
    SetField(FieldName, MakeShared<FJsonValueArray>(Array));
}

const TSharedPtr<FJsonObject>& FJsonObject::GetObjectField(const FString& FieldName) const
{
    // Static for the same reason as in GetArrayField. It is a null pointer, so a caller must test
    // the result before using it.
    static const TSharedPtr<FJsonObject> NoObject;
    const FJsonValue* Field = FindFieldOrWarn(FieldName);
    return Field ? Field->AsObject() : NoObject;
}

bool FJsonObject::TryGetObjectField(const FString& FieldName, const TSharedPtr<FJsonObject>*& OutObject) const
{
    const TSharedPtr<FJsonValue>* Field = Values.Find(FieldName);
    return Field && *Field && (*Field)->TryGetObject(OutObject);
}

void FJsonObject::SetObjectField(const FString& FieldName, const TSharedPtr<FJsonObject>& JsonObject)
{
    SetField(FieldName, MakeShared<FJsonValueObject>(JsonObject));
}
