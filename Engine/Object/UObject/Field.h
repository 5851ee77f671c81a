#pragma once

#include "CoreTypes.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "UObject/MetaData.h"

// What the reflected types have in common: a name, the script package of the library that declares them
// ("/Script/BwCore"; the engine's own are "/Script/CoreUObject") and metadata. Types live as long as the
// process and are not objects: find them by name or path with UClass::FindClass, UScriptStruct::FindStruct
// and UEnum::FindEnum.
class UField
{
public:
    UField(const UField&) = delete;
    UField& operator=(const UField&) = delete;
    virtual ~UField() = default;

    // Without the one-letter prefix for structures and classes ("BwTowerStats", "BwGameRules"), with it for
    // enumerations ("EBwTrait"), as the engine names them.
    const FString& GetName() const { return Name; }
    FName GetFName() const { return NameFName; }
    // "/Script/BwCore"
    const FString& GetPackageName() const { return PackageName; }
    // "/Script/BwCore.BwTowerStats"
    FString GetPathName() const { return PackageName + "." + Name; }

    bool HasMetaData(const FName& Key) const { return MetaData.Has(Key); }
    const FString& GetMetaData(const FName& Key) const { return MetaData.Get(Key); }
    const FString* FindMetaData(const FName& Key) const { return MetaData.Find(Key); }
    const FMetaData& GetAllMetaData() const { return MetaData; }

protected:
    UField(const char* InName, const char* InPackageName, const BwReflection::FMetaDataParams& InMetaData)
        : Name(InName), NameFName(InName), PackageName(InPackageName), MetaData(InMetaData)
    {
    }

private:
    FString Name;
    FName NameFName;
    FString PackageName;
    FMetaData MetaData;
};
