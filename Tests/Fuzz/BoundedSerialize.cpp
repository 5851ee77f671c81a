// The game's bounded containers in snapshot bytes (resume points, self-test boards): the input's first bytes
// choose a list of containers to read, the rest is read as them. What reads without a refusal is written, and
// the bytes written read back whole to containers that write the same bytes.
#include "BwFuzz.h"
#include "Math/Vector.h"
#include "Rules/BwBoundedSerialize.h"
#include "Rules/BwTowerSpec.h"
#include "Rules/BwTowerStats.h"
#include "Serialization/MemoryReader.h"
#include "Serialization/MemoryWriter.h"
#include "Text/Name.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <tuple>
#include <utility>

namespace BwFuzzBoundedSerializePrivate
{
// Gathers what BwSerializeTowerSpecAndStats takes as separate arguments, so that a tower can be
// one element of a list like the other containers.
struct FSpecAndStats
{
    FBwTowerSpec Spec;
    FBwTowerStats Stats;
    int64 Value = 0;
    int32 FirstNumber = 0;
    int32 SecondNumber = 0;
    TOptional<FBwTowerStats> OptionalStats;
};

// One list per container type; the steps say in which order they are read.
struct FValues
{
    TArray<TArray<int32>> Ints;
    TArray<TArray<float>> Floats;
    TArray<TMap<int32, double>> IntDoubles;
    TArray<TArray<uint8>> Bytes;
    TArray<TArray<FString>> Strings;
    TArray<TSet<FName>> Names;
    TArray<TMap<FString, TArray<int32>>> Lists;
    TArray<TArray<TArray<float>>> Tables;
    TArray<TArray<std::pair<int32, FVector>>> Places;
    TArray<TArray<TWeakObjectPtr<UObject>>> References;
    TArray<TArray<std::tuple<uint8, bool, FString>>> Records;
    TArray<FSpecAndStats> Towers;
};

// Matches the switch in SerializeSteps, with cases 0 to 10 and a default for 11, and sizes its
// counters. It has to change together with them and with FValues.
constexpr uint8 StepKinds = 12;
constexpr size_t MaxSteps = 8;

// Loading appends an empty element and fills it, saving passes the next one there is. As a load
// adds one element per step, Next stays inside the list in both directions, provided the lists
// were empty when loading began.
template <class T, class FSerialize>
void Step(FArchive& Ar, TArray<T>& Values, size_t& Next, FSerialize Serialize)
{
    if (Ar.IsLoading())
    {
        Values.emplace_back();
    }
    Serialize(Ar, Values[Next++]);
}

template <class T>
void Step(FArchive& Ar, TArray<T>& Values, size_t& Next)
{
    // BwBoundedSerialize takes many types, so its bare name can't be passed as an argument to be
    // deduced; inside the lambda T is known and the right form is picked. Kinds 0 to 2 and the
    // towers pass a named function to the other overload instead.
    Step(Ar, Values, Next, [](FArchive& Archive, T& Value) { BwBoundedSerialize(Archive, Value); });
}

void SerializeTower(FArchive& Ar, FSpecAndStats& Tower)
{
    BwSerializeTowerSpecAndStats(Ar, Tower.Spec, Tower.Stats, Tower.Value, Tower.FirstNumber, Tower.SecondNumber,
                                 Tower.OptionalStats);
}

void SerializeSteps(FArchive& Ar, const TArray<uint8>& Steps, FValues& Values)
{
    // Starts at zero in each call, so saving meets the elements in the order in which loading
    // added them.
    size_t Next[StepKinds] = {};
    for (const uint8 Kind : Steps)
    {
        switch (Kind)
        {
        case 0:
            Step(Ar, Values.Ints, Next[0], BwBoundedSerializeIntArray);
            break;
        case 1:
            Step(Ar, Values.Floats, Next[1], BwBoundedSerializeFloatArray);
            break;
        case 2:
            Step(Ar, Values.IntDoubles, Next[2], BwBoundedSerializeIntDoubleMap);
            break;
        case 3:
            Step(Ar, Values.Bytes, Next[3]);
            break;
        case 4:
            Step(Ar, Values.Strings, Next[4]);
            break;
        case 5:
            Step(Ar, Values.Names, Next[5]);
            break;
        case 6:
            Step(Ar, Values.Lists, Next[6]);
            break;
        case 7:
            Step(Ar, Values.Tables, Next[7]);
            break;
        case 8:
            Step(Ar, Values.Places, Next[8]);
            break;
        case 9:
            Step(Ar, Values.References, Next[9]);
            break;
        case 10:
            Step(Ar, Values.Records, Next[10]);
            break;
        default:
            Step(Ar, Values.Towers, Next[11], SerializeTower);
            break;
        }
        // There are two signs of failure, the archive's own error and the refusal record kept
        // outside it, and either ends the run. Going on would read the next container from a
        // position that means nothing, and could cover the first cause with a later one.
        if (Ar.IsError() || BwWasSerialRefused())
        {
            return;
        }
    }
}

// The objects references may name: made once, kept for the run.
TArray<FWeakObjectPtr> MakePointerTable()
{
    // Made on the first call and held by strong pointers, as the table's weak ones wouldn't keep
    // the objects from being collected. The order is fixed, so a given place in the table names
    // the same object for each input and for both halves of the round trip.
    static const TStrongObjectPtr<UObject> Objects[] = {TStrongObjectPtr<UObject>(NewObject<UObject>()),
                                                        TStrongObjectPtr<UObject>(NewObject<UObject>()),
                                                        TStrongObjectPtr<UObject>(NewObject<UObject>())};
    TArray<FWeakObjectPtr> Table;
    for (const TStrongObjectPtr<UObject>& Object : Objects)
    {
        Table.emplace_back(Object.Get());
    }
    return Table;
}

// Reads the bytes as the steps; false when the archive or the refusal record refused them.
bool Load(const TArray<uint8>& Bytes, const TArray<uint8>& Steps, FValues& OutValues, int64& OutRead)
{
    // The record outlives a single read. Left from an earlier refusal, it would end this one after
    // its first step and make good bytes look refused.
    BwClearSerialRefusal();
    FMemoryReader Reader(Bytes, true);
    SerializeSteps(Reader, Steps, OutValues);
    OutRead = Reader.Tell();
    // A refusal has to say why, even for bytes that are rightly refused, so this is checked before
    // the result is returned.
    BW_FUZZ_CHECK(!BwWasSerialRefused() || !BwGetSerialRefusalReason().IsEmpty(), "a refusal without a reason");
    // Both signs have to be clear: a container may be turned down for its contents although the
    // archive could read the bytes.
    return !Reader.IsError() && !BwWasSerialRefused();
}

TArray<uint8> Save(const TArray<uint8>& Steps, FValues& Values)
{
    // Cleared here as well, so that a refusal found after writing comes from this write.
    BwClearSerialRefusal();
    TArray<uint8> Bytes;
    FMemoryWriter Writer(Bytes, true);
    SerializeSteps(Writer, Steps, Values);
    // The limits must hold alike in both directions: a container accepted in reading but refused
    // in writing could be loaded and then never saved again.
    BW_FUZZ_CHECK(!Writer.IsError() && !BwWasSerialRefused(), "containers read won't write: %s",
                  *BwGetSerialRefusalReason());
    return Bytes;
}
} // namespace BwFuzzBoundedSerializePrivate

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    using namespace BwFuzzBoundedSerializePrivate;
    // Declared first and kept to the end of the function, so the same table is in force while
    // references are read, written and read back. Each input gets a new table of the same three
    // objects.
    const FBwPointerTableScope PointerTable(MakePointerTable());
    BwFuzz::FInput Input(Data, Size);
    // Takes the first bytes as the list of kinds, at most 8 of them, and must run before the rest
    // is taken as the containers' bytes.
    const TArray<uint8> Steps = Input.TakeSteps(MaxSteps, StepKinds);
    BwFuzz::CheckStepsRoundTrip<FValues>(Steps, Input.TakeRestBytes(), Load, Save);
    return 0;
}
