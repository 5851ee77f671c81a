#pragma once

#include "Json/JsonFieldMap.h"
#include "Json/JsonValue.h"

// A JSON object: named fields in the order they were set, looked up ignoring case. The Get...Field forms log a
// warning and give the empty value when the field is missing or can't be read as asked; the TryGet forms
// answer false instead and leave the out value alone.
class FJsonObject
{
public:
    FJsonFieldMap Values;

    // The field's value, or null when there is none.
    TSharedPtr<FJsonValue> TryGetField(const FString& FieldName) const;
    // The field when it exists and is of the kind asked (None: any kind); otherwise a warning and a null value.
    template <EJson JsonType>
    TSharedPtr<FJsonValue> GetField(const FString& FieldName) const
    {
        return GetFieldOfType(FieldName, JsonType);
    }
    bool HasField(const FString& FieldName) const;
    template <EJson JsonType>
    bool HasTypedField(const FString& FieldName) const
    {
        return HasFieldOfType(FieldName, JsonType);
    }
    void SetField(const FString& FieldName, const TSharedPtr<FJsonValue>& Value);
    void RemoveField(const FString& FieldName);

    double GetNumberField(const FString& FieldName) const;
    // The number taken as a whole number, rounded half away from zero.
    int32 GetIntegerField(const FString& FieldName) const;
    bool TryGetNumberField(const FString& FieldName, double& OutNumber) const;
    bool TryGetNumberField(const FString& FieldName, float& OutNumber) const;
    bool TryGetNumberField(const FString& FieldName, int32& OutNumber) const;
    bool TryGetNumberField(const FString& FieldName, uint32& OutNumber) const;
    bool TryGetNumberField(const FString& FieldName, int64& OutNumber) const;
    bool TryGetNumberField(const FString& FieldName, uint64& OutNumber) const;
    void SetNumberField(const FString& FieldName, double Number);

    FString GetStringField(const FString& FieldName) const;
    bool TryGetStringField(const FString& FieldName, FString& OutString) const;
    // True when the field is an array whose every element reads as text.
    bool TryGetStringArrayField(const FString& FieldName, TArray<FString>& OutArray) const;
    void SetStringField(const FString& FieldName, const FString& StringValue);

    bool GetBoolField(const FString& FieldName) const;
    bool TryGetBoolField(const FString& FieldName, bool& OutBool) const;
    void SetBoolField(const FString& FieldName, bool bValue);

    const TArray<TSharedPtr<FJsonValue>>& GetArrayField(const FString& FieldName) const;
    bool TryGetArrayField(const FString& FieldName, const TArray<TSharedPtr<FJsonValue>>*& OutArray) const;
    void SetArrayField(const FString& FieldName, const TArray<TSharedPtr<FJsonValue>>& Array);

    const TSharedPtr<FJsonObject>& GetObjectField(const FString& FieldName) const;
    bool TryGetObjectField(const FString& FieldName, const TSharedPtr<FJsonObject>*& OutObject) const;
    void SetObjectField(const FString& FieldName, const TSharedPtr<FJsonObject>& JsonObject);

private:
    // The field's value, or null after a warning that it is missing.
    const FJsonValue* FindFieldOrWarn(const FString& FieldName) const;
    TSharedPtr<FJsonValue> GetFieldOfType(const FString& FieldName, EJson JsonType) const;
    bool HasFieldOfType(const FString& FieldName, EJson JsonType) const;
    template <class T>
    bool TryGetNumberFieldAs(const FString& FieldName, T& OutNumber) const;
};
