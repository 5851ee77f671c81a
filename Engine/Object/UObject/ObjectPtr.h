#pragma once

#include "UObject/Object.h"

#include <cstddef>
#include <type_traits>

// A strong reference to an object: while any points at it, CollectGarbage does not free the object (unless
// it was marked for destruction, when reflected ones are cleared). The non-template part of TObjectPtr and
// TStrongObjectPtr, so that the reflection tables reach every such reference the same way.
class FObjectPtr
{
public:
    FObjectPtr() = default;
    explicit FObjectPtr(UObject* InObject) : Object(InObject) { AddRef(); }
    FObjectPtr(const FObjectPtr& Other) : Object(Other.Object) { AddRef(); }
    FObjectPtr(FObjectPtr&& Other) noexcept : Object(Other.Object) { Other.Object = nullptr; }
    ~FObjectPtr() { Release(); }
    FObjectPtr& operator=(const FObjectPtr& Other)
    {
        Reset(Other.Object);
        return *this;
    }
    FObjectPtr& operator=(FObjectPtr&& Other) noexcept
    {
        if (this != &Other)
        {
            Release();
            Object = Other.Object;
            Other.Object = nullptr;
        }
        return *this;
    }

    UObject* GetObject() const { return Object; }
    void Reset(UObject* InObject = nullptr)
    {
        if (InObject != Object)
        {
            if (InObject)
            {
                ++InObject->StrongRefCount;
            }
            Release();
            Object = InObject;
        }
    }

private:
    void AddRef() const
    {
        if (Object)
        {
            ++Object->StrongRefCount;
        }
    }
    void Release() const
    {
        if (Object)
        {
            BwObjectPrivate::GObjectsMayBeUnreachable = true;
            // The last holder of an unrooted object let it go: it is most likely garbage now.
            if (--Object->StrongRefCount == 0 && !Object->bRooted)
            {
                BwObjectPrivate::GObjectsLikelyGarbage = true;
            }
        }
    }

    UObject* Object = nullptr;
};

// The place of an object in the object table, for orders that are the same on every run (unlike addresses):
// ordered containers of object references sort by it.
inline int32 GetObjectOrderKey(const UObject* Object)
{
    return Object ? Object->GetUniqueID() : -1;
}

// The field type of an object reference: a strong reference, as FObjectPtr. T may be only declared where
// the field is; it must be complete where the pointer is made from a T* or read as one.
template <class T>
class TObjectPtr : public FObjectPtr
{
public:
    TObjectPtr() = default;
    TObjectPtr(std::nullptr_t) {}
    TObjectPtr(T* InObject) : FObjectPtr(ToObject(InObject)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> TObjectPtr(const TObjectPtr<U>& Other)
        : FObjectPtr(static_cast<const FObjectPtr&>(Other))
    {
    }
    TObjectPtr& operator=(T* InObject)
    {
        Reset(ToObject(InObject));
        return *this;
    }
    TObjectPtr& operator=(std::nullptr_t)
    {
        Reset();
        return *this;
    }

    T* Get() const { return static_cast<T*>(GetObject()); }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return GetObject() != nullptr; }

    friend bool operator==(const TObjectPtr& A, const TObjectPtr& B) { return A.GetObject() == B.GetObject(); }
    friend bool operator==(const TObjectPtr& A, std::nullptr_t) { return A.GetObject() == nullptr; }
    // U* (not const U*), so a plain pointer matches exactly and wins over comparing through operator T*.
    template <class U>
    friend bool operator==(const TObjectPtr& A, U* B)
    {
        return A.GetObject() == ToObject(B);
    }
    friend bool operator<(const TObjectPtr& A, const TObjectPtr& B)
    {
        return GetObjectOrderKey(A.GetObject()) < GetObjectOrderKey(B.GetObject());
    }

private:
    template <class U>
    static UObject* ToObject(U* Pointer)
    {
        return const_cast<UObject*>(static_cast<const UObject*>(Pointer));
    }
};
