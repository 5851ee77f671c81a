#include "UObject/GarbageCollection.h"

#include "HAL/PlatformTime.h"
#include "UObject/Class.h"
#include "UObject/ContainerProperties.h"
#include "UObject/NestedValues.h"
#include "UObject/ObjectLifetime.h"
#include "UObject/ObjectLog.h"
#include "UObject/ObjectPtr.h"
#include "UObject/ReferenceWalker.h"
#include "UObject/ScriptStruct.h"
#include "UObject/UObjectArray.h"
#include "UObject/UObjectHash.h"

#include <cstring>
#include <new>

namespace BwGarbageCollectionPrivate
{
using BwObjectPrivate::FReferenceVisitor;

// Where a class's object references lie, so that the passes read them straight from memory: fields at fixed
// offsets (structures held by value and C arrays flattened into them), arrays of TObjectPtr, arrays of
// structures (each entry read by its structure's own schema), and the other containers, which are walked
// through the tables.
struct FSchema
{
    struct FWalked
    {
        int32 Offset;
        const FProperty* Property;
        uint8 Kinds;
    };
    struct FStructArray
    {
        int32 Offset;
        const FArrayProperty* Property;
        // The entries' schema, at offsets from each entry's start.
        const FSchema* Entry;
        uint8 Kinds;
    };
    TArray<int32> StrongOffsets;
    TArray<int32> RawOffsets;
    TArray<std::pair<int32, const FArrayProperty*>> StrongArrays;
    TArray<FStructArray> StructArrays;
    TArray<FWalked> Walked;
    // The kinds of reference that lie anywhere in it: a pass that asks for none of them passes its objects over
    // without reading them.
    uint8 Kinds = BwReflection::REF_None;
};

const FSchema& EntrySchemaOf(const UStruct& Struct);

void AddToSchema(FSchema& Schema, const FProperty& Property, int32 Offset)
{
    const uint8 Kinds = Property.GetReferenceKinds();
    Schema.Kinds |= Kinds;
    switch (Property.GetKind())
    {
    case EPropertyKind::Object:
        (Kinds & BwReflection::REF_Strong ? Schema.StrongOffsets : Schema.RawOffsets).push_back(Offset);
        break;
    case EPropertyKind::Struct:
        for (const FProperty* Inner : static_cast<const FStructProperty&>(Property).GetStruct()->GetReferenceProperties(
                 BwReflection::REF_Object))
        {
            AddToSchema(Schema, *Inner, Offset + Inner->GetOffset());
        }
        break;
    case EPropertyKind::FixedArray:
    {
        const FFixedArrayProperty& Array = static_cast<const FFixedArrayProperty&>(Property);
        for (int32 Index = 0; Index < Array.GetCount(); ++Index)
        {
            AddToSchema(Schema, *Array.GetInner(), Offset + Index * Array.GetInner()->GetSize());
        }
        break;
    }
    case EPropertyKind::Array:
    {
        const FArrayProperty& Array = static_cast<const FArrayProperty&>(Property);
        const FProperty& Inner = *Array.GetInner();
        if (Inner.GetReferenceKinds() == BwReflection::REF_Strong && Inner.GetKind() == EPropertyKind::Object)
        {
            Schema.StrongArrays.emplace_back(Offset, &Array);
            break;
        }
        if (Inner.GetKind() == EPropertyKind::Struct)
        {
            Schema.StructArrays.push_back(
                {Offset, &Array, &EntrySchemaOf(*static_cast<const FStructProperty&>(Inner).GetStruct()), Kinds});
            break;
        }
        [[fallthrough]];
    }
    default:
        Schema.Walked.push_back({Offset, &Property, Kinds});
        break;
    }
}

void FillSchema(FSchema& Schema, const UStruct& Type)
{
    for (const FProperty* Property : Type.GetReferenceProperties(BwReflection::REF_Object))
    {
        AddToSchema(Schema, *Property, Property->GetOffset());
    }
}

[[gnu::noinline]] const FSchema& MakeSchema(const UClass& Class)
{
    FSchema* Schema = new FSchema();
    FillSchema(*Schema, Class);
    Class.GarbageCollectionSchema = Schema;
    return *Schema;
}

// One schema per structure, kept as long as the process, as the classes' are. It is filed before it is filled,
// so a structure that holds an array of its own kind finds its schema instead of making it again without end.
const FSchema& EntrySchemaOf(const UStruct& Struct)
{
    static TMap<const UStruct*, FSchema*> Schemas;
    if (const auto Found = Schemas.find(&Struct); Found != Schemas.end())
    {
        return *Found->second;
    }
    FSchema* const Schema = new FSchema();
    Schemas.emplace(&Struct, Schema);
    FillSchema(*Schema, Struct);
    return *Schema;
}

// Asked for every object a pass looks at: the class's schema is made once, out of the way of the passes.
inline const FSchema& SchemaOf(const UClass& Class)
{
    return Class.GarbageCollectionSchema ? *static_cast<const FSchema*>(Class.GarbageCollectionSchema)
                                         : MakeSchema(Class);
}

// A TObjectPtr field, or an entry of an array of them: its FObjectPtr starts it.
FObjectPtr& StrongSlot(uint8* Address)
{
    return *static_cast<FObjectPtr*>(static_cast<void*>(Address));
}

// A T* field: every reflected class starts with its UObject, so the pointer's bits are the object's address.
UObject* ReadRaw(const uint8* Address)
{
    UObject* Object;
    std::memcpy(&Object, Address, sizeof(Object));
    return Object;
}

void ClearRaw(uint8* Address)
{
    std::memset(Address, 0, sizeof(UObject*));
}

// The walker the schema hands containers to: each reference of the kinds it asks for goes to the function,
// which returns what the reference should hold (the same to leave it).
template <class F>
struct TWalker final : FReferenceVisitor
{
    TWalker(uint8 InKinds, bool bInWrites, F& InFunction) : FReferenceVisitor(InKinds, bInWrites), Function(InFunction)
    {
    }
    UObject* Visit(UObject* Object, const FObjectPropertyBase& Property) override
    {
        return (Property.GetReferenceKinds() & Kinds) ? Function(Object) : Object;
    }
    F& Function;
};

template <class F>
void VisitEntries(const FSchema::FStructArray& Array, uint8* Base, uint8 Kinds, bool bWrites, F& Function,
                  FReferenceVisitor& Walker);

// Shows every reference of the kinds in the schema's fields, from Base on, to the function; the walker takes
// the containers read through the tables. In line, as it runs for every object of every pass.
template <class F>
[[gnu::always_inline]] inline void VisitSchema(const FSchema& Schema, uint8* const Base, const uint8 Kinds,
                                               const bool bWrites, F& Function, FReferenceVisitor& Walker)
{
    if (Kinds & BwReflection::REF_Strong)
    {
        for (const int32 Offset : Schema.StrongOffsets)
        {
            FObjectPtr& Slot = StrongSlot(Base + Offset);
            if (UObject* Target = Slot.GetObject())
            {
                UObject* const Replacement = Function(Target);
                if (bWrites && Replacement != Target)
                {
                    Slot.Reset(Replacement);
                }
            }
        }
        for (const auto& [Offset, Array] : Schema.StrongArrays)
        {
            uint8* const Data = static_cast<uint8*>(Array->GetData(Base + Offset));
            for (int32 Index = 0, Count = Array->Num(Base + Offset); Index < Count; ++Index)
            {
                FObjectPtr& Slot = StrongSlot(Data + Index * static_cast<int32>(sizeof(FObjectPtr)));
                if (UObject* Target = Slot.GetObject())
                {
                    UObject* const Replacement = Function(Target);
                    if (bWrites && Replacement != Target)
                    {
                        Slot.Reset(Replacement);
                    }
                }
            }
        }
    }
    if (Kinds & BwReflection::REF_Raw)
    {
        for (const int32 Offset : Schema.RawOffsets)
        {
            if (UObject* Target = ReadRaw(Base + Offset))
            {
                // Plain pointers are only ever cleared.
                if (Function(Target) == nullptr && bWrites)
                {
                    ClearRaw(Base + Offset);
                }
            }
        }
    }
    for (const FSchema::FStructArray& Array : Schema.StructArrays)
    {
        if (Array.Kinds & Kinds)
        {
            VisitEntries(Array, Base, Kinds, bWrites, Function, Walker);
        }
    }
    for (const FSchema::FWalked& Walked : Schema.Walked)
    {
        if (Walked.Kinds & Kinds)
        {
            BwObjectPrivate::WalkValue(*Walked.Property, Base + Walked.Offset, Walker);
        }
    }
}

template <class F>
void VisitEntries(const FSchema::FStructArray& Array, uint8* const Base, const uint8 Kinds, const bool bWrites,
                  F& Function, FReferenceVisitor& Walker)
{
    uint8* const Data = static_cast<uint8*>(Array.Property->GetData(Base + Array.Offset));
    const int32 Stride = Array.Property->GetInner()->GetSize();
    for (int32 Index = 0, Count = Array.Property->Num(Base + Array.Offset); Index < Count; ++Index)
    {
        VisitSchema(*Array.Entry, Data + Index * Stride, Kinds, bWrites, Function, Walker);
    }
}

// Shows every reference of the kinds (strong, plain or both) in the object's reflected fields to the
// function; with bWrites each then holds what the function returns.
template <class F>
void VisitReferences(UObject& Object, uint8 Kinds, bool bWrites, F&& Function)
{
    const FSchema& Schema = SchemaOf(*Object.GetClass());
    if (!(Schema.Kinds & Kinds))
    {
        return;
    }
    TWalker<F> Walker(Kinds, bWrites, Function);
    VisitSchema(Schema, reinterpret_cast<uint8*>(&Object), Kinds, bWrites, Function, Walker);
}

template <class F>
void ForEachObject(F&& Function)
{
    for (int32 Index = 0, Num = GUObjectArray.Num(); Index < Num; ++Index)
    {
        if (UObject* Object = GUObjectArray.GetItem(Index).Object)
        {
            Function(*Object);
        }
    }
}

void FreeObject(UObject* Object)
{
    const UClass* const Class = Object->GetClass();
    const int32 Index = Object->GetUniqueID();
    if (Object->IsGarbage())
    {
        --FObjectLifetime::NumGarbageObjects();
    }
    BwObjectPrivate::FObjectNameHash::Get().Remove(Object->GetOuter(), Object->GetFName());
    BwReflection::ReleaseNestedValues(*Class, Object);
    Object->~UObject();
    ::operator delete(static_cast<void*>(Object), std::align_val_t(static_cast<size_t>(Class->GetMinAlignment())));
    GUObjectArray.Remove(Index);
    ++BwObjectPrivate::GWeakReferenceChanges;
}

FUObjectItem& ItemOf(const UObject& Object)
{
    return GUObjectArray.GetItem(Object.GetUniqueID());
}

// The objects nothing keeps, in table order. Each collection has its own number, so the scratch in the table
// needs no clearing first. With bClearGarbage, reflected references to objects marked for destruction are cleared
// first, in the same pass over the objects.
TArray<UObject*> FindUnreachable(uint32 Epoch, bool bClearGarbage)
{
    // The strong references that reflected fields hold to each object.
    const auto Count = [Epoch](UObject* Target)
    {
        FUObjectItem& Item = ItemOf(*Target);
        if (Item.GcRefsEpoch != Epoch)
        {
            Item.GcRefsEpoch = Epoch;
            Item.GcReflectedRefs = 0;
        }
        ++Item.GcReflectedRefs;
        return Target;
    };
    ForEachObject(
        [&Count, bClearGarbage](UObject& Object)
        {
            if (!bClearGarbage)
            {
                VisitReferences(Object, BwReflection::REF_Strong, false, Count);
                return;
            }
            // An object's clearing changes only its own fields: counting what each strong reference still holds
            // as it is cleared is counting once every object is cleared.
            VisitReferences(Object, BwReflection::REF_Strong, true,
                            [&Count](UObject* Target) { return Target->IsGarbage() ? nullptr : Count(Target); });
            VisitReferences(Object, BwReflection::REF_Raw, true,
                            [](UObject* Target) { return Target->IsGarbage() ? nullptr : Target; });
        });

    // Kept from one collection to the next, so that marking makes no allocations once it has grown.
    static TArray<UObject*> Pending;
    Pending.clear();
    // An object is a root when it is rooted or held by more strong references than the reflected fields
    // account for; what a kept object holds, and its outer, are kept.
    const auto Keep = [Epoch](UObject* Object)
    {
        FUObjectItem& Item = ItemOf(*Object);
        if (Item.GcKeepEpoch != Epoch)
        {
            Item.GcKeepEpoch = Epoch;
            Pending.push_back(Object);
        }
        return Object;
    };
    // Read by place, so that an object already kept is passed over without reading its own memory again.
    for (int32 Index = 0, Num = GUObjectArray.Num(); Index < Num; ++Index)
    {
        const FUObjectItem& Item = GUObjectArray.GetItem(Index);
        if (!Item.Object || Item.GcKeepEpoch == Epoch)
        {
            continue;
        }
        UObject& Object = *Item.Object;
        const int32 Reflected = Item.GcRefsEpoch == Epoch ? Item.GcReflectedRefs : 0;
        if (!(Object.IsRooted() || FObjectLifetime::GetStrongRefCount(Object) > Reflected))
        {
            continue;
        }
        Keep(&Object);
        while (!Pending.empty())
        {
            UObject* const Kept = Pending.back();
            Pending.pop_back();
            if (Kept->GetOuter())
            {
                Keep(Kept->GetOuter());
            }
            VisitReferences(*Kept, BwReflection::REF_Strong, false, Keep);
        }
    }

    TArray<UObject*> Unreachable;
    for (int32 Index = 0, Num = GUObjectArray.Num(); Index < Num; ++Index)
    {
        const FUObjectItem& Item = GUObjectArray.GetItem(Index);
        if (Item.Object && Item.GcKeepEpoch != Epoch)
        {
            Unreachable.push_back(Item.Object);
        }
    }
    return Unreachable;
}

void Free(const TArray<UObject*>& Doomed, uint32 Epoch)
{
    const auto IsKept = [Epoch](const UObject* Object) { return ItemOf(*Object).GcKeepEpoch == Epoch; };
    // Plain pointers of the objects that stay must not point at freed memory (strong ones can't: what a kept
    // object holds is kept).
    ForEachObject(
        [&IsKept](UObject& Object)
        {
            if (IsKept(&Object))
            {
                VisitReferences(Object, BwReflection::REF_Raw, true,
                                [&IsKept](UObject* Target) { return IsKept(Target) ? Target : nullptr; });
            }
        });
    for (UObject* Object : Doomed)
    {
        if (!Object->HasAnyFlags(RF_BeginDestroyed))
        {
            Object->SetFlags(RF_BeginDestroyed);
            Object->BeginDestroy();
        }
    }
    // Each lets go of what it holds while every object is still in memory. That leaves nothing else
    // unreachable (this collection saw those references), so it doesn't call for another collection.
    const bool bMayBeUnreachable = BwObjectPrivate::GObjectsMayBeUnreachable;
    const bool bLikelyGarbage = BwObjectPrivate::GObjectsLikelyGarbage;
    for (UObject* Object : Doomed)
    {
        VisitReferences(*Object, BwReflection::REF_Strong, true, [](UObject*) -> UObject* { return nullptr; });
    }
    BwObjectPrivate::GObjectsMayBeUnreachable = bMayBeUnreachable;
    BwObjectPrivate::GObjectsLikelyGarbage = bLikelyGarbage;
    for (UObject* Object : Doomed)
    {
        FreeObject(Object);
    }
}
} // namespace BwGarbageCollectionPrivate

namespace BwGarbageCollectionPrivate
{
int64 GCollections = 0;
// When the last full collection started, and the main loop's calls since.
double GLastCollectionSeconds = 0.0;
int32 GCallsSinceCollection = 0;
} // namespace BwGarbageCollectionPrivate

int64 GetGarbageCollectionCount()
{
    return BwGarbageCollectionPrivate::GCollections;
}

int32 CollectGarbageIfDue()
{
    using namespace BwGarbageCollectionPrivate;
    ++GCallsSinceCollection;
    if (FObjectLifetime::NumGarbageObjects() >= GarbageCollectionMaxMarkedObjects)
    {
        return CollectGarbage();
    }
    if (BwObjectPrivate::GObjectsLikelyGarbage || FObjectLifetime::NumGarbageObjects() > 0)
    {
        return GCallsSinceCollection >= GarbageCollectionIntervalFrames ? CollectGarbage() : 0;
    }
    if (!BwObjectPrivate::GObjectsMayBeUnreachable ||
        FPlatformTime::Seconds() - GLastCollectionSeconds < GarbageCollectionIntervalSeconds)
    {
        return 0;
    }
    return CollectGarbage();
}

int32 CollectGarbage()
{
    using namespace BwGarbageCollectionPrivate;
    static bool bCollecting = false;
    static uint32 Epoch = 0;
    if (bCollecting)
    {
        UE_LOG(LogObj, Error, "CollectGarbage was called while collecting (from BeginDestroy?): refused");
        return 0;
    }
    if (!BwObjectPrivate::GObjectsMayBeUnreachable && FObjectLifetime::NumGarbageObjects() == 0)
    {
        return 0;
    }
    bCollecting = true;
    ++GCollections;
    BwObjectPrivate::GObjectsMayBeUnreachable = false;
    BwObjectPrivate::GObjectsLikelyGarbage = false;
    Epoch = Epoch == 0xffffffffu ? 1 : Epoch + 1;
    const double StartSeconds = FPlatformTime::Seconds();
    GLastCollectionSeconds = StartSeconds;
    GCallsSinceCollection = 0;

    const TArray<UObject*> Doomed = FindUnreachable(Epoch, FObjectLifetime::NumGarbageObjects() > 0);
    if (!Doomed.empty())
    {
        Free(Doomed, Epoch);
    }

    bCollecting = false;
    UE_LOG(LogObj, Verbose, "CollectGarbage freed %d objects, kept %d, in %.3f ms", static_cast<int32>(Doomed.size()),
           GUObjectArray.GetObjectCount(), (FPlatformTime::Seconds() - StartSeconds) * 1000.0);
    return static_cast<int32>(Doomed.size());
}
