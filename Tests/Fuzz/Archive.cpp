// The archive's byte forms (every binary file and snapshot is made of them): the input's first bytes choose a
// list of values to read, the rest is read as them. What reads whole is written, and the bytes written read
// back to values that write the same bytes.
#include "Serialization/Archive.h"
#include "BwFuzz.h"
#include "Math/Color.h"
#include "Math/Vector.h"
#include "Misc/Guid.h"
#include "Serialization/ArchiveCoreTypes.h"
#include "Serialization/MemoryReader.h"
#include "Serialization/MemoryWriter.h"
#include "Text/Name.h"
#include "Text/Text.h"

namespace BwFuzzArchivePrivate
{
// One list per type; the steps say in which order the values are read.
struct FValues
{
    TArray<int8> Int8s;
    TArray<uint16> UInt16s;
    TArray<int32> Int32s;
    TArray<uint64> UInt64s;
    TArray<float> Floats;
    TArray<double> Doubles;
    // Held as 0 or 1 in a byte each; StepBool turns them into bool and back.
    TArray<uint8> Bools;
    TArray<FString> Strings;
    TArray<FName> Names;
    TArray<FText> Texts;
    TArray<FVector> Vectors;
    TArray<FColor> Colours;
    TArray<FGuid> Guids;
    TArray<TArray<uint8>> ByteLists;
    TArray<TArray<int32>> IntLists;
    TArray<TArray<FString>> StringLists;
    TArray<TMap<FString, int32>> Maps;
    TArray<TSet<FName>> Sets;
};

// Must match the switch in SerializeSteps, which has cases 0 to 16 and a default for 17, and it
// sizes the counters there. A new kind needs a list, a case and a higher count together.
constexpr uint8 StepKinds = 18;
constexpr size_t MaxSteps = 16;

// Serves both directions. Loading appends an empty value and reads into it; saving takes the next
// value already there. The index fits in both, because a load adds one value for each step: steps
// 2, 7, 2 fill Int32s[0], Strings[0] and Int32s[1], and saving visits them in that order. Loading
// therefore has to start with empty lists.
template <class T>
void Step(FArchive& Ar, TArray<T>& Values, size_t& Next)
{
    if (Ar.IsLoading())
    {
        Values.emplace_back();
    }
    Ar << Values[Next++];
}

void StepBool(FArchive& Ar, TArray<uint8>& Values, size_t& Next)
{
    // While loading, the value at Next doesn't exist yet, so the saving test must come first to
    // keep the list from being read past its end.
    bool Value = Ar.IsSaving() && Values[Next] != 0;
    Ar << Value;
    if (Ar.IsLoading())
    {
        Values.push_back(Value ? 1 : 0);
    }
    ++Next;
}

void SerializeSteps(FArchive& Ar, const TArray<uint8>& Steps, FValues& Values)
{
    // One position per kind, starting from zero in each call, so a save walks the lists from their
    // start just as the load did.
    size_t Next[StepKinds] = {};
    for (const uint8 Kind : Steps)
    {
        switch (Kind)
        {
        case 0:
            Step(Ar, Values.Int8s, Next[0]);
            break;
        case 1:
            Step(Ar, Values.UInt16s, Next[1]);
            break;
        case 2:
            Step(Ar, Values.Int32s, Next[2]);
            break;
        case 3:
            Step(Ar, Values.UInt64s, Next[3]);
            break;
        case 4:
            Step(Ar, Values.Floats, Next[4]);
            break;
        case 5:
            Step(Ar, Values.Doubles, Next[5]);
            break;
        case 6:
            StepBool(Ar, Values.Bools, Next[6]);
            break;
        case 7:
            Step(Ar, Values.Strings, Next[7]);
            break;
        case 8:
            Step(Ar, Values.Names, Next[8]);
            break;
        case 9:
            Step(Ar, Values.Texts, Next[9]);
            break;
        case 10:
            Step(Ar, Values.Vectors, Next[10]);
            break;
        case 11:
            Step(Ar, Values.Colours, Next[11]);
            break;
        case 12:
            Step(Ar, Values.Guids, Next[12]);
            break;
        case 13:
            Step(Ar, Values.ByteLists, Next[13]);
            break;
        case 14:
            Step(Ar, Values.IntLists, Next[14]);
            break;
        case 15:
            Step(Ar, Values.StringLists, Next[15]);
            break;
        case 16:
            Step(Ar, Values.Maps, Next[16]);
            break;
        default:
            Step(Ar, Values.Sets, Next[17]);
            break;
        }
        // Stops at the first error, as later values would be read from the wrong place. The value
        // that failed is already in its list, so the lists are of use only after a load without
        // errors.
        if (Ar.IsError())
        {
            return;
        }
    }
}

// Reads the bytes as the steps; false when the archive refused them.
bool Load(const TArray<uint8>& Bytes, const TArray<uint8>& Steps, FValues& OutValues, int64& OutRead)
{
    // The second argument is the same as the writer's in Save, so the bytes are read in the mode
    // in which they are written.
    FMemoryReader Reader(Bytes, true);
    SerializeSteps(Reader, Steps, OutValues);
    // Taken on failure too. The input may hold more bytes than the steps need, and this tells the
    // caller how many of them the values came from.
    OutRead = Reader.Tell();
    return !Reader.IsError();
}

// The values aren't const because one operator both reads and writes them; here they are only
// written.
TArray<uint8> Save(const TArray<uint8>& Steps, FValues& Values)
{
    TArray<uint8> Bytes;
    FMemoryWriter Writer(Bytes, true);
    SerializeSteps(Writer, Steps, Values);
    // Whatever could be read must be writable, so an error here is a finding and not a refused
    // input.
    BW_FUZZ_CHECK(!Writer.IsError(), "values read won't write");
    return Bytes;
}
} // namespace BwFuzzArchivePrivate

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    using namespace BwFuzzArchivePrivate;
    BwFuzz::FInput Input(Data, Size);
    // The steps have to be taken before the rest, since both come off the same input in turn.
    const TArray<uint8> Steps = Input.TakeSteps(MaxSteps, StepKinds);
    BwFuzz::CheckStepsRoundTrip<FValues>(Steps, Input.TakeRestBytes(), Load, Save);
    return 0;
}
