#pragma once

#include "CoreTypes.h"
#include "Text/Name.h"
#include "Text/String.h"
#include "UObject/ObjectMacros.h"

#include <cstddef>
#include <new>

#include "Object.generated.h"

class UPackage;

// Where a remote call runs, as flags (a multicast on a server runs both here and remotely).
namespace FunctionCallspace
{
enum Type : uint8
{
    // Nowhere: the call has no machine to run on (a server call of an object this client doesn't own).
    Absorbed = 0x0,
    Remote = 0x1,
    Local = 0x2,
};
} // namespace FunctionCallspace

// The base of every reflected class. An object has a class, a name unique within its outer (the object it
// lives in: a package at the top) and flags. Objects are made with NewObject, never with new or on the
// stack, and freed by CollectGarbage once nothing keeps them (README.md: "Lifetime"). Game thread only.
UCLASS()
class UObject
{
    GENERATED_BODY()
public:
    // Reads what NewObject is making; an object made any other way stops the process.
    UObject();
    virtual ~UObject();
    UObject(const UObject&) = delete;
    UObject& operator=(const UObject&) = delete;

    // After the constructor, before NewObject returns.
    virtual void PostInitProperties() {}
    // Once, before the object is freed (or when ConditionalBeginDestroy asks): let go of what it holds.
    virtual void BeginDestroy() {}
    // After a reflective writer (JSON, as a map or an asset sets fields) changed the fields of this object, which
    // existed before: an object that keeps something worked out from its fields lets it go here.
    virtual void PostEditImport() {}

    UClass* GetClass() const { return ClassPrivate; }
    UObject* GetOuter() const { return OuterPrivate; }
    FName GetFName() const { return NamePrivate; }
    FString GetName() const { return NamePrivate.ToString(); }
    // The outers' names from the package down: "/Game/Data/DA_Rules.DA_Rules" for an asset; the first level
    // below an object that sits in a package is joined with ":", deeper ones with ".". Stops below StopOuter.
    FString GetPathName(const UObject* StopOuter = nullptr) const;
    // "ClassName PathName", as "BwGameRules /Game/Data/DA_Rules.DA_Rules".
    FString GetFullName() const;
    // The package at the top of the outer chain (the object itself for a package).
    UPackage* GetPackage() const;
    // The object's place in the object table: unique among the living objects.
    int32 GetUniqueID() const { return InternalIndex; }

    EObjectFlags GetFlags() const { return ObjectFlags; }
    bool HasAnyFlags(EObjectFlags Mask) const { return (ObjectFlags & Mask) != 0; }
    bool HasAllFlags(EObjectFlags Mask) const { return (ObjectFlags & Mask) == Mask; }
    void SetFlags(EObjectFlags NewFlags);
    void ClearFlags(EObjectFlags OldFlags);
    // The class default object or an archetype: what instances are made from, no instance itself.
    bool IsTemplate() const { return HasAnyFlags(RF_ClassDefaultObject | RF_ArchetypeObject); }

    bool IsA(const UClass* SomeBase) const;
    template <class T>
    bool IsA() const
    {
        return IsA(T::StaticClass());
    }

    // A rooted object is never freed, whatever holds it.
    void AddToRoot();
    void RemoveFromRoot();
    bool IsRooted() const { return bRooted; }
    // Marks the object for destruction: it reads as gone at once (IsValid, weak pointers), and the next
    // CollectGarbage clears the reflected references to it and frees it. The default object can't be.
    void MarkAsGarbage();
    bool IsGarbage() const { return HasAnyFlags(RF_MirroredGarbage); }
    // Marks the object for destruction and runs BeginDestroy now; false when that had already happened.
    bool ConditionalBeginDestroy();

    // The class's reflected function of that name (inherited ones included), or null.
    UFunction* FindFunction(FName Name) const;
    // Calls a reflected function of this object's class with its parameter block (null for a function
    // without parameters); a function of another class, or a missing block, is refused with a log line. A
    // remote call (Server, Client, NetMulticast) runs where GetFunctionCallspace says: here, on the other
    // side of the connection through CallRemoteFunction, both, or nowhere.
    void ProcessEvent(UFunction* Function, void* Parameters);
    // FunctionCallspace flags for a remote call of this object: a plain object runs every call here.
    virtual int32 GetFunctionCallspace(UFunction* Function);
    // Sends a remote call away; the parameter block stays the caller's. True when it was sent.
    virtual bool CallRemoteFunction(UFunction* Function, void* Parameters);

    // Objects come from NewObject alone.
    static void* operator new(std::size_t, void* Place) { return Place; }
    static void operator delete(void*, void*) {}
    static void* operator new(std::size_t) = delete;
    static void* operator new[](std::size_t) = delete;

protected:
    static void operator delete(void* Memory) { ::operator delete(Memory); }

private:
    friend class FObjectPtr;
    friend struct FObjectLifetime;

    UClass* ClassPrivate = nullptr;
    UObject* OuterPrivate = nullptr;
    FName NamePrivate;
    EObjectFlags ObjectFlags = RF_NoFlags;
    int32 InternalIndex = -1;
    // TObjectPtr and TStrongObjectPtr holders; see CollectGarbage.
    int32 StrongRefCount = 0;
    bool bRooted = false;
};

namespace BwObjectPrivate
{
// Set by whatever may leave an object unreachable (a new object, a strong reference let go, an object
// unrooted or marked for destruction); CollectGarbage has nothing to do while it is clear.
extern bool GObjectsMayBeUnreachable;
// Set where garbage is all but sure (an object marked for destruction or unrooted, an unrooted object's last
// strong reference let go): CollectGarbageIfDue collects at once then, and otherwise only now and again.
extern bool GObjectsLikelyGarbage;
// Counts the objects freed and the marks for destruction set or cleared: see GetWeakReferenceChanges.
extern uint64 GWeakReferenceChanges;
} // namespace BwObjectPrivate

// Not null and not marked for destruction.
inline bool IsValid(const UObject* Object)
{
    return Object && !Object->IsGarbage();
}
