#pragma once

#include "Containers/Containers.h"
#include "Text/String.h"
#include "Json/JsonTypes.h"

class FJsonObject;

// One JSON value. Values are shared (TSharedPtr) and never change kind. The accessors convert the way the
// engine's do: a number or a boolean reads as text, text that holds a number reads as a number; anything else
// read as the wrong kind logs a warning and gives the kind's empty value.
class FJsonValue
{
public:
    virtual ~FJsonValue() = default;

    double AsNumber() const;
    FString AsString() const;
    bool AsBool() const;
    const TArray<TSharedPtr<FJsonValue>>& AsArray() const;
    const TSharedPtr<FJsonObject>& AsObject() const;

    virtual bool TryGetNumber(double& OutNumber) const;
    bool TryGetNumber(float& OutNumber) const;
    // Integers are the number rounded half away from zero; false when that lies outside the type.
    bool TryGetNumber(int8& OutNumber) const;
    bool TryGetNumber(int16& OutNumber) const;
    bool TryGetNumber(int32& OutNumber) const;
    bool TryGetNumber(int64& OutNumber) const;
    bool TryGetNumber(uint8& OutNumber) const;
    bool TryGetNumber(uint16& OutNumber) const;
    bool TryGetNumber(uint32& OutNumber) const;
    bool TryGetNumber(uint64& OutNumber) const;
    virtual bool TryGetString(FString& OutString) const;
    virtual bool TryGetBool(bool& OutBool) const;
    virtual bool TryGetArray(const TArray<TSharedPtr<FJsonValue>>*& OutArray) const;
    virtual bool TryGetObject(const TSharedPtr<FJsonObject>*& OutObject) const;

    bool IsNull() const { return Type == EJson::Null || Type == EJson::None; }

    const EJson Type;

protected:
    explicit FJsonValue(EJson InType) : Type(InType) {}

private:
    void LogWrongKind(const char* Wanted) const;
};

class FJsonValueString : public FJsonValue
{
public:
    explicit FJsonValueString(FString&& InValue) : FJsonValue(EJson::String), Value(std::move(InValue)) {}
    explicit FJsonValueString(const FString& InValue) : FJsonValue(EJson::String), Value(InValue) {}

    // The integer and float forms of the base read through the double form below.
    using FJsonValue::TryGetNumber;
    bool TryGetNumber(double& OutNumber) const override;
    bool TryGetString(FString& OutString) const override;

private:
    FString Value;
};

class FJsonValueNumber : public FJsonValue
{
public:
    explicit FJsonValueNumber(double InValue) : FJsonValue(EJson::Number), Value(InValue) {}

    // The integer and float forms of the base read through the double form below.
    using FJsonValue::TryGetNumber;
    bool TryGetNumber(double& OutNumber) const override;
    bool TryGetString(FString& OutString) const override;

private:
    double Value;
};

class FJsonValueBoolean : public FJsonValue
{
public:
    explicit FJsonValueBoolean(bool InValue) : FJsonValue(EJson::Boolean), Value(InValue) {}

    bool TryGetString(FString& OutString) const override;
    bool TryGetBool(bool& OutBool) const override;

private:
    bool Value;
};

class FJsonValueArray : public FJsonValue
{
public:
    explicit FJsonValueArray(TArray<TSharedPtr<FJsonValue>> InValue)
        : FJsonValue(EJson::Array), Value(std::move(InValue))
    {
    }

    bool TryGetArray(const TArray<TSharedPtr<FJsonValue>>*& OutArray) const override;

private:
    TArray<TSharedPtr<FJsonValue>> Value;
};

class FJsonValueObject : public FJsonValue
{
public:
    explicit FJsonValueObject(TSharedPtr<FJsonObject> InValue) : FJsonValue(EJson::Object), Value(std::move(InValue)) {}

    bool TryGetObject(const TSharedPtr<FJsonObject>*& OutObject) const override;

private:
    TSharedPtr<FJsonObject> Value;
};

class FJsonValueNull : public FJsonValue
{
public:
    FJsonValueNull() : FJsonValue(EJson::Null) {}
};
