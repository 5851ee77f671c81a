#pragma once

#include "UObject/Object.h"

#include "Package.generated.h"

// The outermost object of a path: "/Game/Data/DA_Rules" for an asset's package, "/Script/BwCore" for the
// default objects of a library's classes, "/Engine/Transient" for objects that belong nowhere. A package
// does not keep the objects in it alive; they keep it.
UCLASS()
class UPackage : public UObject
{
    GENERATED_BODY()
};

// The package of objects made without an outer. Rooted; it keeps none of its objects.
UPackage* GetTransientPackage();

// A package name is "/" then names separated by "/" ("/Game/Data/DA_Rules"): none empty, and no ".", ":",
// "\", quote, space or control character anywhere, so that a name never walks out of its folder.
bool IsValidPackageName(const FString& PackageName);

// The package of that name, made when there is none; null (with a log line) for a name that is not valid.
UPackage* CreatePackage(const FString& PackageName);
