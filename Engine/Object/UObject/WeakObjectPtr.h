#pragma once

#include "UObject/Object.h"
#include "UObject/UObjectArray.h"

#include <cstddef>
#include <type_traits>

// Changes each time an object is freed or marked for destruction (or unmarked): while it stays the same, every
// weak reference reads as it last did, so a list of them needs no new look for gone objects.
inline uint64 GetWeakReferenceChanges()
{
    return BwObjectPrivate::GWeakReferenceChanges;
}

// Something worked out from weak references (what one reads, a cast of it), kept while nothing was freed or
// marked for destruction: until then every weak reference reads as it did, so it needs no working out again.
template <class T>
class TKeptWhileNothingFreed
{
public:
    // Nothing was freed or marked since the value was kept.
    bool IsKept() const { return KeptAt == GetWeakReferenceChanges(); }
    // The value kept last, whether or not it still holds.
    const T& GetKept() const { return Value; }
    void Keep(const T& InValue)
    {
        Value = InValue;
        KeptAt = GetWeakReferenceChanges();
    }
    // Nothing was kept since it was made or last forgotten.
    bool IsForgotten() const { return KeptAt == Never; }
    void Forget() { *this = TKeptWhileNothingFreed(); }

private:
    // No count of weak reference changes gets this high.
    static constexpr uint64 Never = ~uint64{0};

    T Value{};
    uint64 KeptAt = Never;
};

// A reference that does not keep its object: it reads null once the object is freed or marked for
// destruction, and never reads another object that took the same place.
class FWeakObjectPtr
{
public:
    FWeakObjectPtr() = default;
    FWeakObjectPtr(const UObject* Object) { *this = Object; }
    FWeakObjectPtr& operator=(const UObject* Object)
    {
        ObjectIndex = Object ? Object->GetUniqueID() : -1;
        ObjectSerialNumber = Object ? GUObjectArray.GetItem(ObjectIndex).SerialNumber : 0;
        return *this;
    }

    // Null once the object is gone or marked for destruction; with bEvenIfGarbage, also a marked object
    // that is not freed yet.
    UObject* Get(bool bEvenIfGarbage = false) const
    {
        UObject* Object = GUObjectArray.FindObject(ObjectIndex, ObjectSerialNumber);
        return Object && (bEvenIfGarbage || !Object->IsGarbage()) ? Object : nullptr;
    }
    bool IsValid() const { return Get() != nullptr; }
    // It was set to an object that is now gone.
    bool IsStale() const { return ObjectSerialNumber != 0 && !IsValid(); }
    // It was never set to an object (or was reset).
    bool IsExplicitlyNull() const { return ObjectSerialNumber == 0; }
    void Reset()
    {
        ObjectIndex = -1;
        ObjectSerialNumber = 0;
    }

    friend bool operator==(const FWeakObjectPtr& A, const FWeakObjectPtr& B)
    {
        return A.ObjectIndex == B.ObjectIndex && A.ObjectSerialNumber == B.ObjectSerialNumber;
    }
    // By place, then serial: the same on every run, so ordered containers of weak references keep one order.
    friend bool operator<(const FWeakObjectPtr& A, const FWeakObjectPtr& B)
    {
        return A.ObjectIndex != B.ObjectIndex ? A.ObjectIndex < B.ObjectIndex
                                              : A.ObjectSerialNumber < B.ObjectSerialNumber;
    }

private:
    int32 ObjectIndex = -1;
    int32 ObjectSerialNumber = 0;
};

template <class T>
class TWeakObjectPtr : public FWeakObjectPtr
{
public:
    TWeakObjectPtr() = default;
    TWeakObjectPtr(std::nullptr_t) {}
    TWeakObjectPtr(const T* Object) : FWeakObjectPtr(ToObject(Object)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> TWeakObjectPtr(const TWeakObjectPtr<U>& Other)
        : FWeakObjectPtr(static_cast<const FWeakObjectPtr&>(Other))
    {
    }
    TWeakObjectPtr& operator=(const T* Object)
    {
        FWeakObjectPtr::operator=(ToObject(Object));
        return *this;
    }

    T* Get(bool bEvenIfGarbage = false) const { return static_cast<T*>(FWeakObjectPtr::Get(bEvenIfGarbage)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return IsValid(); }

private:
    static const UObject* ToObject(const T* Object) { return Object; }
};
