/*
 * Moves game state through an archive while checking list counts and object pointers. Pointers
 * travel as places in a table that a scope object installs, so writer and reader need tables in
 * the same order. A refusal neither throws nor stops the archive here: it leaves a note that stays
 * until cleared, so callers clear it before a run and ask for it afterwards.
 */
#include "Rules/BwBoundedSerialize.h"

#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "Serialization/StructSerialization.h"
#include "UObject/ContainerProperties.h"
#include "UObject/Object.h"
#include "UObject/Property.h"

namespace BwBoundedSerializePrivate
{
// Process-wide and unguarded: snapshots are written and read on the game thread, one at a time.
struct FRefusalRecord
{
    bool bRefused = false;
    FString Reason;
};

FRefusalRecord& GetRefusalRecord()
{
    static FRefusalRecord Record;
    return Record;
}

// Unset while no scope has installed a table. Writing and reading then see a length of 0, so a
// live object, or a stored place other than -1, is refused.
TOptional<TArray<FWeakObjectPtr>>& GetPointerTable()
{
    static TOptional<TArray<FWeakObjectPtr>> Table;
    return Table;
}

// A null or stale reference is written as -1 without a refusal. Otherwise the first place holding
// the object is written.
void WritePointerIndex(FArchive& Ar, const FWeakObjectPtr& Reference)
{
    int32 Place = -1;
    if (const UObject* const Object = Reference.Get())
    {
        const TOptional<TArray<FWeakObjectPtr>>& Table = GetPointerTable();
        const int32 Length = Table ? static_cast<int32>(Table->size()) : 0;
        for (int32 Index = 0; Index < Length && Place < 0; ++Index)
        {
            if ((*Table)[static_cast<size_t>(Index)].Get() == Object)
            {
                Place = Index;
            }
        }
        if (Place < 0)
        {
            BwNoteSerialRefusal(FString::Printf("a pointer to %s that has no place in the table", *Object->GetName()));
        }
    }
    // Written even after a refusal, as -1, so the reader still finds one number per pointer.
    Ar << Place;
}

void ReadPointerIndex(FArchive& Ar, FWeakObjectPtr& Reference)
{
    int32 Place = -1;
    Ar << Place;
    // Cleared before the checks, so a refused place leaves null rather than the old object.
    Reference.Reset();
    if (Place == -1)
    {
        return;
    }
    const TOptional<TArray<FWeakObjectPtr>>& Table = GetPointerTable();
    const int32 Length = Table ? static_cast<int32>(Table->size()) : 0;
    // A table of 3 takes places 0 to 2; 3 and -2 are refused.
    if (Place < 0 || Place >= Length)
    {
        BwNoteSerialRefusal(FString::Printf("a pointer to place %d of a table of %d", Place, Length));
        return;
    }
    // The table holds weak pointers, so the result can still resolve to null if that object is
    // gone.
    Reference = (*Table)[static_cast<size_t>(Place)];
}

// The texts of a refused count, by container.
const char* CountNoun(const EBoundedContainer Kind)
{
    switch (Kind)
    {
    case EBoundedContainer::Map:
        return "a map";
    case EBoundedContainer::Set:
        return "a set";
    default:
        return "an array";
    }
}
} // namespace BwBoundedSerializePrivate

void BwNoteSerialRefusal(const FString& Reason)
{
    BwBoundedSerializePrivate::FRefusalRecord& Record = BwBoundedSerializePrivate::GetRefusalRecord();
    // Keeps the first reason when several refusals follow each other.
    if (!Record.bRefused)
    {
        Record.Reason = Reason;
    }
    Record.bRefused = true;
}

void BwClearSerialRefusal()
{
    BwBoundedSerializePrivate::GetRefusalRecord() = {};
}

bool BwWasSerialRefused()
{
    return BwBoundedSerializePrivate::GetRefusalRecord().bRefused;
}

// Refers to the shared record, so clearing the refusal also empties this text; copy it to keep it.
const FString& BwGetSerialRefusalReason()
{
    return BwBoundedSerializePrivate::GetRefusalRecord().Reason;
}

// Sets the current table aside before installing the new one, so scopes can nest. They must end in
// reverse order, or an older table is put back too early.
FBwPointerTableScope::FBwPointerTableScope(TArray<FWeakObjectPtr> Table)
    : Previous(std::move(BwBoundedSerializePrivate::GetPointerTable()))
{
    BwBoundedSerializePrivate::GetPointerTable() = std::move(Table);
}

FBwPointerTableScope::~FBwPointerTableScope()
{
    BwBoundedSerializePrivate::GetPointerTable() = std::move(Previous);
}

void BwSerializePointerIndex(FArchive& Ar, FWeakObjectPtr& Reference)
{
    if (Ar.IsSaving())
    {
        BwBoundedSerializePrivate::WritePointerIndex(Ar, Reference);
    }
    else
    {
        BwBoundedSerializePrivate::ReadPointerIndex(Ar, Reference);
    }
}

void FBwSerialPolicy::RefuseCount(const EBoundedContainer Kind, const int32 Count)
{
    BwNoteSerialRefusal(FString::Printf("%s of %d", BwBoundedSerializePrivate::CountNoun(Kind), Count));
}

void BwBoundedSerializeIntArray(FArchive& Ar, TArray<int32>& List)
{
    BwBoundedSerialize(Ar, List);
}

void BwBoundedSerializeFloatArray(FArchive& Ar, TArray<float>& List)
{
    BwBoundedSerialize(Ar, List);
}

void BwBoundedSerializeIntDoubleMap(FArchive& Ar, TMap<int32, double>& Map)
{
    BwBoundedSerialize(Ar, Map);
}

void BwSerializeRandomStream(FArchive& Ar, FRandomStream& Stream)
{
    int32 Initial = Stream.GetInitialSeed();
    int32 Current = Stream.GetCurrentSeed();
    Ar << Initial;
    Ar << Current;
    // Both seeds must be read, in the order written, before the stream can be restored.
    if (Ar.IsLoading())
    {
        Stream.Restore(Initial, Current);
    }
}

// Fields follow each other in property order, so writer and reader must agree on the struct's
// properties and on which of them are skipped.
void BwSerializeRecord(FArchive& Ar, const UStruct* const Struct, void* const Record)
{
    using BwStructSerialization::EStructForm;
    for (const FProperty* const Property : Struct->GetProperties())
    {
        // Checked before each field: once the archive fails, the remaining fields keep their
        // values.
        if (Ar.IsError())
        {
            return;
        }
        if (!ShouldSerializeProperty(Ar, *Property))
        {
            continue;
        }
        void* const Value = Property->ContainerPtrToValuePtr(Record);
        const FArrayProperty* const List = CastField<FArrayProperty>(Property);
        if (!List)
        {
            // A record stands at the top: its fields are one deep, the entries of its lists two.
            BwStructSerialization::SerializeValue(Ar, *Property, Value, EStructForm::Untagged, 1);
            continue;
        }
        const FProperty& Inner = *List->GetInner();
        int32 Count = 0;
        const int64 MinBytesEach = BwStructSerialization::GetMinStoredSize(Ar, Inner, EStructForm::Untagged);
        if (!BoundedSerializationPrivate::SerializeCount(Ar, static_cast<size_t>(List->Num(Value)), MinBytesEach,
                                                         BwMaxSerialCount, Count))
        {
            // The list is skipped before Resize, so on loading it keeps its old entries, and the
            // walk goes on with the next field. Only the refusal note tells the caller that the
            // record is incomplete.
            FBwSerialPolicy::RefuseCount(EBoundedContainer::List, Count);
            continue;
        }
        if (Ar.IsLoading())
        {
            // The entries are read in place, so they must exist before the loop asks for their
            // addresses.
            List->Resize(Value, Count);
        }
        for (int32 Index = 0; Index < Count; ++Index)
        {
            BwStructSerialization::SerializeValue(Ar, Inner, List->GetElementPtr(Value, Index), EStructForm::Untagged,
                                                  2);
        }
    }
}

// The order of the parts is the format: spec, stats, three numbers, a flag, then the optional
// stats if the flag is set.
void BwSerializeTowerSpecAndStats(FArchive& Ar, FBwTowerSpec& Spec, FBwTowerStats& Stats, int64& Value,
                                  int32& FirstNumber, int32& SecondNumber, TOptional<FBwTowerStats>& OptionalStats)
{
    SerializeBin(Ar, Spec);
    SerializeBin(Ar, Stats);
    Ar << Value << FirstNumber << SecondNumber;
    bool bHasOptionalStats = OptionalStats.has_value();
    Ar << bHasOptionalStats;
    if (Ar.IsLoading())
    {
        // Read into fresh defaults, not over what the optional held.
        OptionalStats.reset();
        if (bHasOptionalStats)
        {
            OptionalStats.emplace();
        }
    }
    // By now the optional matches the flag in both directions, so one test serves saving and
    // loading; a false flag means nothing more is read.
    if (OptionalStats)
    {
        SerializeBin(Ar, *OptionalStats);
    }
}
