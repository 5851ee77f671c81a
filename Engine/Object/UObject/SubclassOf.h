#pragma once

#include "UObject/Class.h"

#include <cstddef>
#include <type_traits>

// The field type of a class reference: T or a class derived from it. A class that is neither makes it null.
template <class T>
class TSubclassOf
{
public:
    TSubclassOf() = default;
    TSubclassOf(std::nullptr_t) {}
    TSubclassOf(UClass* InClass) { *this = InClass; }
    template <class U>
    requires std::is_convertible_v<U*, T*> TSubclassOf(const TSubclassOf<U>& Other) : Class(Other.Get()) {}
    TSubclassOf& operator=(UClass* InClass)
    {
        Class = InClass && InClass->IsChildOf(::StaticClass<T>()) ? InClass : nullptr;
        return *this;
    }

    UClass* Get() const { return Class; }
    UClass* operator*() const { return Class; }
    UClass* operator->() const { return Class; }
    operator UClass*() const { return Class; }
    // The class's default object as a T.
    T* GetDefaultObject() const { return Class ? static_cast<T*>(Class->GetDefaultObject()) : nullptr; }

    friend bool operator==(const TSubclassOf& A, const TSubclassOf& B) { return A.Class == B.Class; }
    // By path, the same on every run.
    friend bool operator<(const TSubclassOf& A, const TSubclassOf& B)
    {
        return BwReflection::CompareClassPaths(A.Class, B.Class) < 0;
    }

private:
    UClass* Class = nullptr;
};
