#pragma once

#include "Text/String.h"

class UObject;

// The path of an object that need not be loaded: "/Game/Data/Towers/DA_Tower_Frost.DA_Tower_Frost" (a
// package, ".", the object, and for an object inside it ":" and its name), or "/Script/BwCore.BwTowerBase"
// for a class. The engine's export form Class'/Game/X.X' is read as the path inside the quotes.
class FSoftObjectPath
{
public:
    FSoftObjectPath() = default;
    FSoftObjectPath(const FString& Path) { SetPath(Path); }
    FSoftObjectPath(const char* Path) { SetPath(FString(Path)); }
    explicit FSoftObjectPath(const UObject* Object);

    void SetPath(const FString& Path);
    void Reset() { Path.Empty(); }
    const FString& ToString() const { return Path; }
    // "/Game/Data/Towers/DA_Tower_Frost"
    FString GetLongPackageName() const;
    // "DA_Tower_Frost"
    FString GetAssetName() const;

    bool IsNull() const { return Path.IsEmpty(); }
    // Set and well formed: a package of one or more "/"-separated names (no empty one, no "." or ".."), then
    // "." and an object name, then optionally ":" and names of objects inside it. A path that is not valid
    // names no object (and never a file).
    bool IsValid() const;

    // The object when it is in memory; null otherwise (nothing is loaded).
    UObject* ResolveObject() const;
    // The object, loaded through the engine's object loading when it is not in memory yet.
    UObject* TryLoad() const;

    // Ignoring letter case, as object names do.
    friend bool operator==(const FSoftObjectPath& A, const FSoftObjectPath& B)
    {
        return A.Path.Equals(B.Path, ESearchCase::IgnoreCase);
    }
    friend bool operator<(const FSoftObjectPath& A, const FSoftObjectPath& B)
    {
        return A.Path.Compare(B.Path, ESearchCase::IgnoreCase) < 0;
    }

private:
    FString Path;
};
