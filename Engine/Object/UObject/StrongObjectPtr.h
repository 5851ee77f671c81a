#pragma once

#include "UObject/ObjectPtr.h"

// A strong reference held by something that is no object (a widget, a subsystem's C++ member, a test): the
// object stays alive while it is held. Reflected fields use TObjectPtr instead.
template <class T>
class TStrongObjectPtr
{
public:
    TStrongObjectPtr() = default;
    explicit TStrongObjectPtr(T* InObject) : Pointer(InObject) {}

    T* Get() const { return Pointer.Get(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    bool IsValid() const { return Get() != nullptr; }
    explicit operator bool() const { return IsValid(); }
    void Reset(T* NewObject = nullptr) { Pointer = NewObject; }

    friend bool operator==(const TStrongObjectPtr& A, const TStrongObjectPtr& B) { return A.Pointer == B.Pointer; }

private:
    TObjectPtr<T> Pointer;
};
