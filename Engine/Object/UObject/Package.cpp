/*
 * Validates package names and finds or makes the packages that carry them. The transient package
 * takes the same route once, on first use, and is then rooted.
 */
#include "UObject/Package.h"

#include "UObject/ObjectGlobals.h"
#include "UObject/ObjectLog.h"

bool IsValidPackageName(const FString& PackageName)
{
    // The length test comes first, so both index reads are in range; it also refuses "/" alone.
    if (PackageName.Len() < 2 || PackageName[0] != '/' || PackageName[PackageName.Len() - 1] == '/')
    {
        return false;
    }
    for (int32 Index = 0; Index < PackageName.Len(); ++Index)
    {
        const char Character = PackageName[Index];
        // In "/Game//Data" the slash at index 5 is followed by another at 6, so the name is
        // refused.
        const bool bEmptyName = Character == '/' && Index + 1 < PackageName.Len() && PackageName[Index + 1] == '/';
        if (bEmptyName || Character == '.' || Character == ':' || Character == '\\' || Character == '"' ||
            Character == '\'' || Character == ' ' || static_cast<unsigned char>(Character) < 0x20 || Character == 0x7f)
        {
            return false;
        }
    }
    return true;
}

UPackage* CreatePackage(const FString& PackageName)
{
    if (!IsValidPackageName(PackageName))
    {
        UE_LOG(LogObj, Error, "CreatePackage: \"%s\" is not a package name.", *PackageName);
        return nullptr;
    }
    if (UPackage* Existing = FindObject<UPackage>(nullptr, PackageName))
    {
        return Existing;
    }
    return NewObject<UPackage>(nullptr, FName(PackageName));
}

UPackage* GetTransientPackage()
{
    // Relies on packages having no outer: a NewObject that asked for this package here would
    // re-enter the unfinished static.
    static UPackage* const Package = []()
    {
        UPackage* Made = CreatePackage("/Engine/Transient");
        Made->SetFlags(RF_Transient);
        Made->AddToRoot();
        return Made;
    }();
    return Package;
}
