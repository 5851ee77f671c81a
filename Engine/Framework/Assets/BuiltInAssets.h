#pragma once

#include "Containers/Containers.h"
#include "Text/Name.h"
#include "Text/String.h"

class UObject;
class UPackage;

// Assets that the engine makes in code rather than reading from Content/ ("/Engine/BasicShapes/Cube.Cube"),
// each made on its first load. A maker is registered once, from a static initialiser of the code that owns the
// asset; it makes the object of the given name in the given package and fills it.
class FBuiltInAssets
{
public:
    using FMaker = TFunction<UObject*(UPackage& Package, FName Name)>;

    // ObjectPath is the asset's full path; a second registration of a path replaces the first.
    static void Register(const FString& ObjectPath, FMaker Maker);
    // The maker of the path, or null when no built-in asset has it.
    static const FMaker* Find(const FString& ObjectPath);
};
