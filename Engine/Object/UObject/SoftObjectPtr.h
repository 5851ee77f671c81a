#pragma once

#include "UObject/SoftObjectPath.h"
#include "UObject/WeakObjectPtr.h"

// A reference by path to an object that may not be loaded: it keeps nothing alive, reads the object once it
// is in memory, and loads it on request. The non-template part of TSoftObjectPtr.
class FSoftObjectPtr
{
public:
    FSoftObjectPtr() = default;
    FSoftObjectPtr(const FSoftObjectPath& InPath) : Path(InPath) {}
    explicit FSoftObjectPtr(const UObject* Object) : Path(Object), Cached(Object) {}

    const FSoftObjectPath& ToSoftObjectPath() const { return Path; }
    FString ToString() const { return Path.ToString(); }
    void SetPath(const FSoftObjectPath& InPath)
    {
        Path = InPath;
        Cached.Reset();
    }
    void Reset() { SetPath(FSoftObjectPath()); }
    bool IsNull() const { return Path.IsNull(); }
    // The object when it is in memory, else null.
    UObject* GetObject() const;
    // The object, loaded when it is not in memory yet.
    UObject* LoadObject() const;

    friend bool operator==(const FSoftObjectPtr& A, const FSoftObjectPtr& B) { return A.Path == B.Path; }
    friend bool operator<(const FSoftObjectPtr& A, const FSoftObjectPtr& B) { return A.Path < B.Path; }

private:
    FSoftObjectPath Path;
    mutable FWeakObjectPtr Cached;
};

// The field type of a soft reference to an object of class T (or a subclass).
template <class T>
class TSoftObjectPtr : public FSoftObjectPtr
{
public:
    TSoftObjectPtr() = default;
    TSoftObjectPtr(const FSoftObjectPath& InPath) : FSoftObjectPtr(InPath) {}
    TSoftObjectPtr(const T* Object) : FSoftObjectPtr(static_cast<const UObject*>(Object)) {}

    // The object when it is in memory and is a T, else null.
    T* Get() const { return AsT(GetObject()); }
    // The object, loaded when needed; null when it can't be, or is no T.
    T* LoadSynchronous() const { return AsT(LoadObject()); }
    bool IsValid() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }

private:
    static T* AsT(UObject* Object)
    {
        return Object && Object->IsA(T::StaticClass()) ? static_cast<T*>(Object) : nullptr;
    }
};
