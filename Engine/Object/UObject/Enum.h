#pragma once

#include "Containers/Containers.h"
#include "Text/Text.h"
#include "UObject/Field.h"

namespace BwReflection
{
struct FEnumEntryParams
{
    // As the engine writes it: "EBwTrait::Splash" for an enum class, "Splash" for a plain enum.
    const char* Name;
    int64 Value;
    FMetaDataParams MetaData;
};

struct FEnumParams;
} // namespace BwReflection

// A reflected enumeration: its entries in declaration order, each with a name, a number and metadata
// (UMETA(DisplayName = "...", Hidden)), then the hidden "<Name>_MAX" entry the engine adds, whose number is one
// more than the largest (unless the enumeration declares MAX itself). Names compare ignoring case.
class UEnum final : public UField
{
public:
    enum class ECppForm : uint8
    {
        // enum EFoo : uint8 { A }: names are "A".
        Regular,
        // enum class EFoo : uint8 { A }: names are "EFoo::A".
        EnumClass,
    };

    explicit UEnum(const BwReflection::FEnumParams& Params);

    ECppForm GetCppForm() const { return CppForm; }
    // "uint8"
    const FString& GetUnderlyingTypeName() const { return UnderlyingType; }

    // Entries, "_MAX" included.
    int32 NumEnums() const { return static_cast<int32>(Entries.size()); }
    bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < NumEnums(); }
    // "EBwTrait::Splash"; None for an index out of range.
    FName GetNameByIndex(int32 Index) const;
    // "Splash"; empty for an index out of range.
    FString GetNameStringByIndex(int32 Index) const;
    // INDEX_NONE for an index out of range.
    int64 GetValueByIndex(int32 Index) const;
    // The first entry with the number, or INDEX_NONE.
    int32 GetIndexByValue(int64 Value) const;
    FName GetNameByValue(int64 Value) const { return GetNameByIndex(GetIndexByValue(Value)); }
    FString GetNameStringByValue(int64 Value) const { return GetNameStringByIndex(GetIndexByValue(Value)); }
    // The entry named "Splash" or "EBwTrait::Splash" (in any case), or INDEX_NONE.
    int32 GetIndexByNameString(const FString& Name) const;
    int32 GetIndexByName(FName Name) const;
    int64 GetValueByNameString(const FString& Name) const { return GetValueByIndex(GetIndexByNameString(Name)); }
    int64 GetValueByName(FName Name) const { return GetValueByIndex(GetIndexByName(Name)); }
    bool IsValidEnumValue(int64 Value) const { return GetIndexByValue(Value) != INDEX_NONE; }
    bool IsValidEnumName(FName Name) const { return GetIndexByName(Name) != INDEX_NONE; }

    // The entry's DisplayName, else its short name; empty for an index out of range.
    FText GetDisplayNameTextByIndex(int32 Index) const;
    FText GetDisplayNameTextByValue(int64 Value) const { return GetDisplayNameTextByIndex(GetIndexByValue(Value)); }
    // An entry's metadata ("Hidden" is set for hidden entries and for "_MAX").
    bool HasMetaData(const FName& Key, int32 Index) const;
    const FString& GetMetaData(const FName& Key, int32 Index) const;
    using UField::GetMetaData;
    using UField::HasMetaData;

    // The number of "_MAX".
    int64 GetMaxEnumValue() const { return Entries.back().Value; }
    // Whether the enumeration declares its own MAX entry (then no "_MAX" is added).
    bool ContainsExistingMax() const { return bExistingMax; }

    // By name with or without the "E" ("EBwTrait", "BwTrait") or by path ("/Script/BwCore.EBwTrait"),
    // ignoring case; null when no enumeration has it.
    static UEnum* FindEnum(const FString& NameOrPath);

private:
    struct FEntry
    {
        FName Name;
        FString ShortName;
        FString FullName;
        int64 Value;
        FMetaData MetaData;
    };

    ECppForm CppForm;
    FString UnderlyingType;
    bool bExistingMax = false;
    TArray<FEntry> Entries;
};

namespace BwReflection
{
struct FEnumParams
{
    const char* Name;
    const char* PackageName;
    const char* UnderlyingType;
    UEnum::ECppForm CppForm;
    const FEnumEntryParams* Entries;
    int32 NumEntries;
    FMetaDataParams MetaData;
};
} // namespace BwReflection
