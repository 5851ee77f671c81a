/*
 * Fills, saves and loads a record with many kinds of field, and writes and reads small named
 * sections. One Serialize serves both directions: the helpers ask the archive whether it is
 * loading and only then put values back into the record. The order of the calls is the format, so
 * a field moved in Serialize changes what earlier bytes mean. The section functions are one writer
 * and three readers, two of which ask for something other than what was written.
 */
#include "Checks/BwResumeSample.h"

#include "Profile/BwArchiveSection.h"
#include "Rules/BwBoundedSerialize.h"
#include "Serialization/Archive.h"
#include "Serialization/ArchiveCoreTypes.h"
#include "UObject/Object.h"

namespace BwResumeSamplePrivate
{
// The stream's two seeds as they lie, so a loaded stream draws on from where the saved one stood.
void SerializeStream(FArchive& Ar, FRandomStream& Stream)
{
    // The getters only hand out values, so both seeds pass through locals: a save sends them out,
    // a load overwrites them and then restores the stream.
    int32 Initial = Stream.GetInitialSeed();
    int32 Current = Stream.GetCurrentSeed();
    Ar << Initial << Current;
    if (Ar.IsLoading())
    {
        Stream.Restore(Initial, Current);
    }
}

void SerializeOptional(FArchive& Ar, TOptional<float>& Value)
{
    bool bSet = Value.has_value();
    Ar << bSet;
    float Stored = Value.value_or(0.0f);
    // The flag goes first, so a load knows whether a float follows; an unset optional takes up its
    // flag alone.
    if (bSet)
    {
        Ar << Stored;
    }
    if (Ar.IsLoading())
    {
        // An unset flag clears the value, so a record that held one before the load does not keep
        // it.
        Value = bSet ? TOptional<float>(Stored) : TOptional<float>();
    }
}

void SerializeWords(FArchive& Ar, TArray<FString>& Words)
{
    int32 Count = static_cast<int32>(Words.size());
    Ar << Count;
    if (Ar.IsLoading())
    {
        // The count comes from the stream, so it is checked before the resize. A refused count
        // leaves Words as it was.
        if (Count < 0 || static_cast<uint32>(Count) > BwMaxSerialCount)
        {
            BwNoteSerialRefusal(FString::Printf("an array of %d", Count));
            return;
        }
        Words.clear();
        Words.resize(static_cast<size_t>(Count));
    }
    for (FString& Word : Words)
    {
        Ar << Word;
    }
}
} // namespace BwResumeSamplePrivate

void FBwResumeSample::FInner::Serialize(FArchive& Ar)
{
    Ar << Number;
    BwBoundedSerializeFloatArray(Ar, List);
}

FBwResumeSample FBwResumeSample::MakeFilled(UObject* const Object)
{
    FBwResumeSample Sample;
    Sample.bFlag = true;
    Sample.Int = -7;
    Sample.BigInt = 9000000000LL;
    Sample.Fraction = 0.1;
    Sample.Text = "Marksman+Frost";
    Sample.Name = "Beacon";
    Sample.Offset = FVector(1.5, -2.5, 3.5);
    Sample.Kind = 2;
    Sample.Numbers = {3, 1, 4, 1, 5};
    Sample.Words = {"a", "bc"};
    Sample.Shares = {{2, 0.25}, {9, -1.0}};
    Sample.Lists = {{"x", {1, 2}}};
    Sample.Ids = {5, 6, 7};
    Sample.MaybeScale = 2.5f;
    Sample.Pair = {4, "four"};
    Sample.Stream.Initialize(12345);
    // One draw moves the current seed away from the initial one, so restoring only the initial
    // seed would show in the next draw.
    Sample.Stream.GetFraction();
    Sample.Inner.Number = 3;
    Sample.Inner.List = {0.5f, 1.5f};
    Sample.Target = Object;
    return Sample;
}

void FBwResumeSample::Serialize(FArchive& Ar)
{
    using namespace BwResumeSamplePrivate;
    Ar << bFlag << Int << BigInt << Fraction << Text << Name << Offset << Kind;
    BwBoundedSerializeIntArray(Ar, Numbers);
    SerializeWords(Ar, Words);
    BwBoundedSerializeIntDoubleMap(Ar, Shares);
    BwSerializeTextIntListMap(Ar, Lists);
    BwSerializeIntSet(Ar, Ids);
    SerializeOptional(Ar, MaybeScale);
    Ar << Pair.first << Pair.second;
    SerializeStream(Ar, Stream);
    Inner.Serialize(Ar);
    BwSerializeObjectRef(Ar, Target);
}

void BwSerializeTextIntListMap(FArchive& Ar, TMap<FString, TArray<int32>>& Map)
{
    BwBoundedSerialize(Ar, Map);
}

void BwSerializeIntSet(FArchive& Ar, TSet<int32>& Set)
{
    BwBoundedSerialize(Ar, Set);
}

void BwWriteLeftRight(FArchive& Ar)
{
    int32 Left = 11;
    int32 Right = 22;
    BwArchiveSection(Ar, "Left", [&Left](FArchive& Body) { Body << Left; });
    BwArchiveSection(Ar, "Right", [&Right](FArchive& Body) { Body << Right; });
}

void BwReadLeftRight(FArchive& Ar, int32& OutLeft, int32& OutRight)
{
    BwArchiveSection(Ar, "Left", [&OutLeft](FArchive& Body) { Body << OutLeft; });
    BwArchiveSection(Ar, "Right", [&OutRight](FArchive& Body) { Body << OutRight; });
}

void BwReadLeftEmpty(FArchive& Ar, int32& OutRight)
{
    BwArchiveSection(Ar, "Left", [](FArchive& /*Body*/) {});
    BwArchiveSection(Ar, "Right", [&OutRight](FArchive& Body) { Body << OutRight; });
}

void BwReadOther(FArchive& Ar, int32& OutOther)
{
    BwArchiveSection(Ar, "Other", [&OutOther](FArchive& Body) { Body << OutOther; });
}
