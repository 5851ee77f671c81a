#pragma once

#include "Containers/Containers.h"
#include "UObject/Class.h"
#include "UObject/Object.h"
#include "UObject/Package.h"

// Making, finding, loading and copying objects. Game thread only.

namespace BwObjectPrivate
{
void LogWrongClass(const UClass* Class, const UClass* Wanted);
}

// Makes an object of the class (T or derived from it) in the outer. Without a name it is called
// "<ClassName>_<N>"; a name that is taken in that outer, or that holds ".", ":", "/" or "\", is refused
// with a log line, as is an abstract class: then the result is null. Without an outer (or a null one) the
// object goes in the transient package (a package has none).
UObject* StaticConstructObject(const UClass* Class, UObject* Outer, FName Name = FName(),
                               EObjectFlags Flags = RF_NoFlags);

template <class T>
T* NewObject(UObject* Outer, const UClass* Class, FName Name = FName(), EObjectFlags Flags = RF_NoFlags)
{
    if (Class && !Class->IsChildOf(T::StaticClass()))
    {
        BwObjectPrivate::LogWrongClass(Class, T::StaticClass());
        return nullptr;
    }
    return static_cast<T*>(StaticConstructObject(Class, Outer, Name, Flags));
}
template <class T>
T* NewObject(UObject* Outer = nullptr)
{
    return NewObject<T>(Outer, T::StaticClass());
}
template <class T>
T* NewObject(UObject* Outer, FName Name, EObjectFlags Flags = RF_NoFlags)
{
    return NewObject<T>(Outer, T::StaticClass(), Name, Flags);
}

// The object of that name in the outer, or with no outer the object of that path
// ("/Game/Data/DA_Rules.DA_Rules", "/Engine/Transient.BwThing_0:Part"); names and paths ignore case. Null
// when there is none, it is marked for destruction, or it is of another class (with bExactClass, exactly
// that class).
UObject* StaticFindObject(const UClass* Class, UObject* Outer, const FString& NameOrPath, bool bExactClass = false);
template <class T>
T* FindObject(UObject* Outer, const FString& NameOrPath, bool bExactClass = false)
{
    return static_cast<T*>(StaticFindObject(T::StaticClass(), Outer, NameOrPath, bExactClass));
}

// Runs on every new object after its constructor and before PostInitProperties: the content system sets the
// values that config files give a class's config fields this way (once, at start-up).
using FObjectConstructedHook = TFunction<void(UObject& Object)>;
void SetObjectConstructedHook(FObjectConstructedHook Hook);

// Loading objects that are not in memory yet is the content system's: it registers how (once, at start-up).
// The loader is given a valid object path and returns the loaded object, or null.
using FObjectLoader = TFunction<UObject*(const FString& Path)>;
void SetObjectLoader(FObjectLoader Loader);
// The object of the path, found in memory or loaded; null when the path is not valid, nothing loads, or the
// object is of another class. Nothing is logged: the caller says what failed.
UObject* StaticLoadObject(const UClass* Class, const FString& Path);
template <class T>
T* LoadObject(UObject* Outer, const FString& Path)
{
    return static_cast<T*>(Outer ? StaticFindObject(T::StaticClass(), Outer, Path)
                                 : StaticLoadObject(T::StaticClass(), Path));
}

// The class default object of T (made on first use).
template <class T>
const T* GetDefault()
{
    return static_cast<const T*>(T::StaticClass()->GetDefaultObject());
}
template <class T>
T* GetMutableDefault()
{
    return static_cast<T*>(T::StaticClass()->GetDefaultObject());
}

// A copy of the object in the outer: every reflected field is copied (those marked DuplicateTransient
// keep their defaults), and so are the objects inside it (its inners, at any depth), keeping their names,
// with every reference to the copied objects turned to their copies. Other C++ members take their
// constructor's values. Null when the name is refused (as NewObject does).
UObject* StaticDuplicateObject(const UObject* Source, UObject* Outer, FName Name = FName());
template <class T>
T* DuplicateObject(const T* Source, UObject* Outer, FName Name = FName())
{
    return static_cast<T*>(StaticDuplicateObject(Source, Outer, Name));
}

// The objects whose outer is the object (with bIncludeNestedObjects, at any depth), in table order.
void GetObjectsWithOuter(const UObject* Outer, TArray<UObject*>& Results, bool bIncludeNestedObjects = true);
