#pragma once

#include "UObject/Object.h"

// The object system's own access to an object's bookkeeping (made, freed, collected). Not for game code.
struct FObjectLifetime
{
    static int32 GetStrongRefCount(const UObject& Object) { return Object.StrongRefCount; }
    // Objects marked for destruction and not freed yet: while there are any, collections clear references.
    static int32& NumGarbageObjects()
    {
        static int32 Count = 0;
        return Count;
    }
    static void SetIdentity(UObject& Object, UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags, int32 Index)
    {
        Object.ClassPrivate = Class;
        Object.OuterPrivate = Outer;
        Object.NamePrivate = Name;
        Object.ObjectFlags = Flags;
        Object.InternalIndex = Index;
    }
};

namespace BwObjectPrivate
{
// What NewObject is making: the UObject constructor takes it (and fails when there is none).
struct FPendingConstruction
{
    UClass* Class = nullptr;
    UObject* Outer = nullptr;
    FName Name;
    EObjectFlags Flags = RF_NoFlags;
    int32 Index = -1;
    bool bPending = false;
};
FPendingConstruction& GetPendingConstruction();

// The default object of a class, made in its script package.
UObject* ConstructDefaultObject(const UClass* Class, UObject* Outer, FName Name);
} // namespace BwObjectPrivate
