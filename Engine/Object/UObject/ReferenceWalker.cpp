/*
 * Walks the object references inside reflected values and hands each non-null one to a visitor,
 * which may substitute another object. WalkValue switches on the property kind and recurses
 * through containers, while WalkReferences applies it to the fields of a type; structure values
 * lead from the first back to the second. References in fields, arrays, optionals and map values
 * are rewritten in place. Set elements and map keys are walked as copies first, and their
 * container is changed only once that walk has finished.
 */
#include "UObject/ReferenceWalker.h"

#include "UObject/ContainerProperties.h"
#include "UObject/Object.h"
#include "UObject/ScriptStruct.h"

namespace BwReferenceWalkerPrivate
{
using BwObjectPrivate::FReferenceVisitor;
using BwObjectPrivate::WalkValue;

// Both sides are bit masks, so one shared bit is enough: kinds 3 against a visitor's 2 gives 2 and
// is walked, while 1 against 2 gives 0 and is skipped.
bool HoldsVisited(const FProperty& Property, const FReferenceVisitor& Visitor)
{
    return (Property.GetReferenceKinds() & Visitor.Kinds) != 0;
}

void WalkReference(const FObjectPropertyBase& Property, void* Value, FReferenceVisitor& Visitor)
{
    UObject* const Object = Property.GetObjectPropertyValue(Value);
    // Keeps the promise that Visit never receives null.
    if (!Object)
    {
        return;
    }
    UObject* const Replacement = Visitor.Visit(Object, Property);
    // A read-only walk ignores what Visit returns, and an unchanged reference is not stored again.
    if (Visitor.bWrites && Replacement != Object)
    {
        Property.SetObjectPropertyValue(Value, Replacement);
    }
}

// Entries of a set, or keys of a map, can't change in place: a walk that writes walks a copy of each, and
// takes out the old entry and puts in the new one when the copy changed.
struct FReplacedEntry
{
    // Both copies start equal. OldEntry stays untouched as the key for finding the entry in its
    // container later, when pointers into that container may no longer hold.
    FReplacedEntry(const FProperty& Property, const void* Old) : OldEntry(Property), NewEntry(Property)
    {
        Property.CopyValue(OldEntry.Get(), Old);
        Property.CopyValue(NewEntry.Get(), Old);
    }
    FPropertyValueScope OldEntry;
    FPropertyValueScope NewEntry;
};

// Whether a changed entry is still worth keeping: a reference that became null is not.
bool KeepsEntry(const FProperty& Property, const void* Entry)
{
    // Only an entry that is itself a reference can be dropped here. A structure entry stays even
    // if a reference inside it was cleared.
    const FObjectPropertyBase* Reference = CastField<FObjectPropertyBase>(&Property);
    return !Reference || Reference->GetObjectPropertyValue(Entry);
}

// Returns just the entries the visitor changed, as old and new pairs, and leaves the container
// itself to the caller. The result is empty for a read-only walk.
TArray<TUniquePtr<FReplacedEntry>> WalkEntries(const FProperty& EntryProperty, const TArray<const void*>& Entries,
                                               FReferenceVisitor& Visitor)
{
    TArray<TUniquePtr<FReplacedEntry>> Replaced;
    for (const void* Entry : Entries)
    {
        if (!Visitor.bWrites)
        {
            // Read-only: nothing is written through the pointer.
            WalkValue(EntryProperty, const_cast<void*>(Entry), Visitor);
            continue;
        }
        TUniquePtr<FReplacedEntry> Copy = MakeUnique<FReplacedEntry>(EntryProperty, Entry);
        WalkValue(EntryProperty, Copy->NewEntry.Get(), Visitor);
        // Compares whole values, so a change deep inside a structure entry counts too. An
        // unchanged copy is freed at the end of this pass.
        if (!EntryProperty.Identical(Copy->OldEntry.Get(), Copy->NewEntry.Get()))
        {
            Replaced.push_back(std::move(Copy));
        }
    }
    return Replaced;
}

void WalkSet(const FSetProperty& Property, void* Set, FReferenceVisitor& Visitor)
{
    const FProperty& Element = *Property.GetElementProperty();
    TArray<const void*> Entries;
    Property.ForEachElement(Set, [&Entries](const void* Entry) { Entries.push_back(Entry); });
    // WalkEntries has finished with the collected pointers before the loop body first runs, so
    // Remove and Add are free to disturb the storage they point into.
    for (const TUniquePtr<FReplacedEntry>& Entry : WalkEntries(Element, Entries, Visitor))
    {
        Property.Remove(Set, Entry->OldEntry.Get());
        if (KeepsEntry(Element, Entry->NewEntry.Get()))
        {
            Property.Add(Set, Entry->NewEntry.Get());
        }
    }
}

void WalkMap(const FMapProperty& Property, void* Map, FReferenceVisitor& Visitor)
{
    const FProperty& Key = *Property.GetKeyProperty();
    const FProperty& Value = *Property.GetValueProperty();
    // Values can change in place because they don't decide where a pair is stored. They go first,
    // so a value moved to a new key below has already been walked.
    if (HoldsVisited(Value, Visitor))
    {
        Property.ForEachMutablePair(Map, [&](const void*, void* PairValue) { WalkValue(Value, PairValue, Visitor); });
    }
    if (!HoldsVisited(Key, Visitor))
    {
        return;
    }
    TArray<const void*> Keys;
    Property.ForEachPair(Map, [&Keys](const void* PairKey, const void*) { Keys.push_back(PairKey); });
    for (const TUniquePtr<FReplacedEntry>& Entry : WalkEntries(Key, Keys, Visitor))
    {
        // Removing the old key takes its value along, so the value is moved out to a temporary
        // first and then into the new key's slot.
        FPropertyValueScope MovedValue(Value);
        Value.MoveValue(MovedValue.Get(), Property.FindValue(Map, Entry->OldEntry.Get()));
        Property.Remove(Map, Entry->OldEntry.Get());
        if (KeepsEntry(Key, Entry->NewEntry.Get()))
        {
            // If the new key is already in the map, the moved value replaces the one there: with A
            // to 1 and B to 2, changing A to B leaves B to 1.
            Value.MoveValue(Property.FindOrAdd(Map, Entry->NewEntry.Get()), MovedValue.Get());
        }
    }
}

} // namespace BwReferenceWalkerPrivate

// Value must point at storage of exactly this property's type, since the kind alone selects the
// casts below.
void BwObjectPrivate::WalkValue(const FProperty& Property, void* Value, FReferenceVisitor& Visitor)
{
    using namespace BwReferenceWalkerPrivate;
    switch (Property.GetKind())
    {
    case EPropertyKind::Object:
    case EPropertyKind::WeakObject:
        if (HoldsVisited(Property, Visitor))
        {
            WalkReference(static_cast<const FObjectPropertyBase&>(Property), Value, Visitor);
        }
        break;
    case EPropertyKind::Struct:
        BwObjectPrivate::WalkReferences(*static_cast<const FStructProperty&>(Property).GetStruct(), Value, Visitor);
        break;
    case EPropertyKind::Array:
    {
        const FArrayProperty& Array = static_cast<const FArrayProperty&>(Property);
        const FProperty& Inner = *Array.GetInner();
        uint8* const Data = static_cast<uint8*>(Array.GetData(Value));
        for (int32 Index = 0, Count = Array.Num(Value); Index < Count; ++Index)
        {
            // Elements lie one element size apart: with a size of 8, index 3 is at byte 24.
            WalkValue(Inner, Data + Index * Inner.GetSize(), Visitor);
        }
        break;
    }
    case EPropertyKind::FixedArray:
    {
        const FFixedArrayProperty& Array = static_cast<const FFixedArrayProperty&>(Property);
        for (int32 Index = 0; Index < Array.GetCount(); ++Index)
        {
            WalkValue(*Array.GetInner(), Array.GetElementPtr(Value, Index), Visitor);
        }
        break;
    }
    case EPropertyKind::Optional:
    {
        const FOptionalProperty& Optional = static_cast<const FOptionalProperty&>(Property);
        // An optional that holds nothing gives null here and has nothing to visit.
        if (void* Held = Optional.GetValuePtr(Value))
        {
            WalkValue(*Optional.GetValueProperty(), Held, Visitor);
        }
        break;
    }
    case EPropertyKind::Map:
        WalkMap(static_cast<const FMapProperty&>(Property), Value, Visitor);
        break;
    case EPropertyKind::Set:
        WalkSet(static_cast<const FSetProperty&>(Property), Value, Visitor);
        break;
    default:
        break;
    }
}

namespace BwObjectPrivate
{
void WalkReferences(const UStruct& Type, void* Container, FReferenceVisitor& Visitor)
{
    // The type's list is already narrowed to the visitor's kinds, so fields without such
    // references cost nothing. Container must be an instance of Type, because each field is found
    // by its offset from it.
    for (const FProperty* Property : Type.GetReferenceProperties(Visitor.Kinds))
    {
        if (BwReferenceWalkerPrivate::HoldsVisited(*Property, Visitor))
        {
            WalkValue(*Property, Property->ContainerPtrToValuePtr(Container), Visitor);
        }
    }
}
} // namespace BwObjectPrivate
