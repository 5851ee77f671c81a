#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"
#include "UObject/ScriptStruct.h"

class FJsonObject;
class FJsonValue;
class FProperty;
class UObject;
class UStruct;

// What reading does with a JSON key that names no field of the structure or class.
enum class EJsonUnknownFields : uint8
{
    // Refused: "unknown field Foo in BwGameRules", so that a typo in a hand-written file is an error.
    Refuse,
    // Skipped, with a warning in the log.
    Skip,
};

struct FJsonObjectConverterOptions
{
    EJsonUnknownFields UnknownFields = EJsonUnknownFields::Refuse;
};

// Reflected values as JSON values and back, from the reflection tables alone, the engine's way:
//
//   bool                   true, false
//   whole numbers          numbers; refused with a fractional part or outside the type's range. A 64-bit
//                          value beyond 2^53, which a JSON number can't hold exactly, is written as a
//                          string of its digits, and a string holding a number is read as the number.
//   float, double          numbers; "inf", "-inf" and "nan" as strings (JSON has no such numbers)
//   enumeration            the entry's short name, "Splash" (read also "EBwTrait::Splash", any case), or the
//                          number when the enumeration names none (read: any number the type holds)
//   FString, FName         strings (a number or boolean is read as its text)
//   FText                  a string for a text without a key, else {"Namespace": ..., "Key": ..., "Source": ...}
//   structure, object      an object of fields under their declared names ("bAuraGlobal", not the engine's
//                          "standardised" "auraGlobal": our files are written by hand against the
//                          declarations); read ignoring case. Fields the JSON leaves out keep their values.
//   TArray, TSet, T[N]     arrays (a C array's entries that the JSON leaves out keep theirs)
//   TMap                   an object keyed by the keys' export text (PropertyText.h) when the key type
//                          writes exactly (whole numbers, enumerations, strings, names, references), else an
//                          array of [key, value] pairs; both forms are read
//   TOptional              the value, or null when unset
//   references             the path ("/Game/Data/Towers/DA_Tower_X.DA_Tower_X", "/Script/BwCore.BwTowerBase"),
//                          or null for none; read as SetReferenceFromText reads a text (null, "" and "None"
//                          clear it; objects are found or loaded through the engine's object loading)
//
// Reading refuses with a sentence that names where the bad value lies ("Waves[3].Groups[0].Count: the value
// 2.5 is no whole number"); a refused read changes nothing. Nesting, entry counts and the memory a read may
// fill are bounded (BwPropertyReadLimits). Game thread only (objects may be loaded).
class FJsonObjectConverter
{
public:
    static TSharedPtr<FJsonValue> PropertyToJsonValue(const FProperty& Property, const void* Value);
    // Every field of the structure or class, in field order. Instance is the structure or object.
    static TSharedRef<FJsonObject> UStructToJsonObject(const UStruct& Struct, const void* Instance);
    template <class T>
    static TSharedRef<FJsonObject> UStructToJsonObject(const T& Struct)
    {
        return UStructToJsonObject(*StaticStruct<T>(), &Struct);
    }
    static TSharedRef<FJsonObject> UObjectToJsonObject(const UObject& Object);

    // Value is the address of the field's value (Property.ContainerPtrToValuePtr of its container).
    static bool JsonValueToProperty(const TSharedPtr<FJsonValue>& JsonValue, const FProperty& Property, void* Value,
                                    FString& OutError, const FJsonObjectConverterOptions& Options = {});
    static bool JsonObjectToUStruct(const FJsonObject& JsonObject, const UStruct& Struct, void* Instance,
                                    FString& OutError, const FJsonObjectConverterOptions& Options = {});
    template <class T>
    static bool JsonObjectToUStruct(const FJsonObject& JsonObject, T& OutStruct, FString& OutError,
                                    const FJsonObjectConverterOptions& Options = {})
    {
        return JsonObjectToUStruct(JsonObject, *StaticStruct<T>(), &OutStruct, OutError, Options);
    }
    // Once the fields went in, the object hears of it (UObject::PostEditImport).
    static bool JsonObjectToUObject(const FJsonObject& JsonObject, UObject& Object, FString& OutError,
                                    const FJsonObjectConverterOptions& Options = {});
};
