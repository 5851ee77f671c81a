#pragma once

#include "UObject/Class.h"
#include "UObject/SoftObjectPath.h"

// A class by path ("/Script/BwCore.BwTowerBase"). Classes are always in memory, so it is only looked up.
// The non-template part of TSoftClassPtr.
class FSoftClassPtr
{
public:
    FSoftClassPtr() = default;
    FSoftClassPtr(const FSoftObjectPath& InPath) : Path(InPath) {}

    const FSoftObjectPath& ToSoftObjectPath() const { return Path; }
    FString ToString() const { return Path.ToString(); }
    void SetPath(const FSoftObjectPath& InPath) { Path = InPath; }
    void Reset() { Path.Reset(); }
    bool IsNull() const { return Path.IsNull(); }
    // The class of the path, or null.
    UClass* GetClass() const { return Path.IsNull() ? nullptr : UClass::FindClass(Path.ToString()); }

    friend bool operator==(const FSoftClassPtr& A, const FSoftClassPtr& B) { return A.Path == B.Path; }
    friend bool operator<(const FSoftClassPtr& A, const FSoftClassPtr& B) { return A.Path < B.Path; }

private:
    FSoftObjectPath Path;
};

// The field type of a soft class reference: T or a class derived from it.
template <class T>
class TSoftClassPtr : public FSoftClassPtr
{
public:
    TSoftClassPtr() = default;
    TSoftClassPtr(const FSoftObjectPath& InPath) : FSoftClassPtr(InPath) {}
    TSoftClassPtr(const UClass* Class)
        : FSoftClassPtr(Class ? FSoftObjectPath(Class->GetPathName()) : FSoftObjectPath())
    {
    }

    // The class when it is T or derived from it, else null.
    UClass* Get() const
    {
        UClass* Class = GetClass();
        return Class && Class->IsChildOf(::StaticClass<T>()) ? Class : nullptr;
    }
    UClass* LoadSynchronous() const { return Get(); }
    bool IsValid() const { return Get() != nullptr; }
};
