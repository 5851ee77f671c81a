#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Serialization/JsonObjectConverter.h"
#include "Serialization/PropertyReadLimits.h"

class FArrayProperty;
class FFixedArrayProperty;
class FJsonObject;
class FJsonValue;
class FMapProperty;
class FProperty;
class FPropertyValueError;
class FSetProperty;
class FText;
class UStruct;

// Reads JSON values into reflected values for FJsonObjectConverter (the forms are listed there). What it
// reads goes straight into the value: the converter reads into copies so that a refusal changes nothing.
class FJsonPropertyReader
{
public:
    struct FMatchedField
    {
        const FProperty* Property;
        const FJsonValue* Json;
    };

    explicit FJsonPropertyReader(const FJsonObjectConverterOptions& InOptions) : Options(InOptions) {}

    bool ReadValue(const FJsonValue* Json, const FProperty& Property, void* Value, int32 Depth,
                   FPropertyValueError& Error);
    // The fields the object's keys name, in the object's order; a key that names none is refused or skipped
    // as the options say.
    bool MatchFields(const FJsonObject& Json, const UStruct& Struct, TArray<FMatchedField>& OutFields,
                     FPropertyValueError& Error) const;

private:
    bool ReadStruct(const FJsonObject& Json, const UStruct& Struct, void* Instance, int32 Depth,
                    FPropertyValueError& Error);
    bool ReadLeaf(const FJsonValue& Json, const FProperty& Property, void* Value, FPropertyValueError& Error) const;
    bool ReadText(const FJsonValue& Json, FText& OutText, FPropertyValueError& Error) const;
    bool ReadArray(const TArray<TSharedPtr<FJsonValue>>& Items, const FArrayProperty& Array, void* Value, int32 Depth,
                   FPropertyValueError& Error);
    bool ReadFixedArray(const TArray<TSharedPtr<FJsonValue>>& Items, const FFixedArrayProperty& Fixed, void* Value,
                        int32 Depth, FPropertyValueError& Error);
    bool ReadSet(const TArray<TSharedPtr<FJsonValue>>& Items, const FSetProperty& Set, void* Value, int32 Depth,
                 FPropertyValueError& Error);
    bool ReadMap(const FJsonValue& Json, const FMapProperty& Map, void* Value, int32 Depth, FPropertyValueError& Error);
    bool ReadMapEntry(const FMapProperty& Map, void* Value, const void* Key, const FJsonValue* Json, int32 Depth,
                      FPropertyValueError& Error);
    // Makes sure a list of Count entries of EntrySize bytes stays within the read's limits.
    bool ReserveEntries(int64 Count, int32 EntrySize, FPropertyValueError& Error);
    bool WarnOrRefuseUnknownField(const FString& Key, const FString& OwnerName, FPropertyValueError& Error) const;

    const FJsonObjectConverterOptions& Options;
    FPropertyReadLimiter Limiter;
};
