#pragma once

// What every harness shares: the run's folders, the input taken apart, and the checks that stop a run.
// A harness is one file that defines LLVMFuzzerTestOneInput (README.md beside this folder).
#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"

#include <cstddef>
#include <cstdint>

class UObject;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size);

namespace BwFuzz
{
// The project folder of the run, a temporary one: its Config and Content/Data are the repository's, and
// Content/Fuzz is where harnesses put the files they read ("/Game/Fuzz/...").
const FString& GetProjectDir();
FString GetFuzzContentDir();

// Stops the run, saying why: libFuzzer keeps the input as a finding, and a replay fails.
[[noreturn]] void Fail(const char* Format, ...) BW_PRINTF_FORMAT(1, 2);

// Whether a refusal reads as a sentence: it ends with a full stop, a question or an exclamation mark.
bool IsSentence(const FString& Text);

// The bytes as text, as a file or packet brings them: anything at all.
FString ToText(const uint8_t* Data, size_t Size);
// Frees what the input made (objects, assets), so that one input never changes how the next one reads.
void CollectInputGarbage();

// An input taken from the front: harnesses that need a choice or a name take it first.
class FInput
{
public:
    FInput(const uint8_t* InData, size_t InSize) : Data(InData), Size(InSize) {}

    bool IsEmpty() const { return Offset >= Size; }
    // 0 once the input is used up.
    uint8 TakeByte();
    // Up to the first line end (which is dropped), or the whole rest.
    FString TakeLine();
    // A list of at most MaxSteps kinds of value to read, each below Kinds: its length, then one byte a step.
    TArray<uint8> TakeSteps(size_t MaxSteps, uint8 Kinds);
    FString TakeRestText();
    TArray<uint8> TakeRestBytes();

private:
    const uint8_t* Data;
    size_t Size;
    size_t Offset = 0;
};

// For the harnesses that read the values a list of steps names: the bytes are read as the steps, and what reads
// is written, and the bytes written read back whole to values that write the same bytes.
// Load(Bytes, Steps, Values, OutRead) says whether the bytes were taken; Save(Steps, Values) writes them.
template <class TValues, class FLoad, class FSave>
void CheckStepsRoundTrip(const TArray<uint8>& Steps, const TArray<uint8>& Bytes, FLoad Load, FSave Save);
} // namespace BwFuzz

// A property the harness checks beside the sanitizers: what a reader accepts writes and reads back the same.
#define BW_FUZZ_CHECK(Condition, ...)                                                                                  \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(Condition))                                                                                              \
        {                                                                                                              \
            ::BwFuzz::Fail(__VA_ARGS__);                                                                               \
        }                                                                                                              \
    } while (0)

template <class TValues, class FLoad, class FSave>
void BwFuzz::CheckStepsRoundTrip(const TArray<uint8>& Steps, const TArray<uint8>& Bytes, FLoad Load, FSave Save)
{
    TValues Values;
    int64 Read = 0;
    if (!Load(Bytes, Steps, Values, Read))
    {
        return;
    }
    const TArray<uint8> Written = Save(Steps, Values);
    TValues Again;
    BW_FUZZ_CHECK(Load(Written, Steps, Again, Read), "the bytes written read back refused");
    BW_FUZZ_CHECK(Read == static_cast<int64>(Written.size()), "%lld of the %zu bytes written are read back",
                  static_cast<long long>(Read), Written.size());
    BW_FUZZ_CHECK(Save(Steps, Again) == Written, "the values read back write other bytes");
}
