// The simulation's snapshot (the board section of a resume point): a snapshot read is written, and its bytes
// read back to a board that writes the same bytes.
#include "BwFuzz.h"
#include "Serialization/MemoryReader.h"
#include "Serialization/MemoryWriter.h"
#include "Sim/State/BwSimState.h"

namespace BwFuzzSimSnapshotPrivate
{
TArray<uint8> Write(FBwSimState& State)
{
    TArray<uint8> Bytes;
    FMemoryWriter Writer(Bytes);
    BwSerializeSimSnapshot(Writer, State);
    return Bytes;
}

// Whether the bytes read whole into a fresh board.
bool Read(const TArray<uint8>& Bytes, FBwSimState& State)
{
    FMemoryReader Reader(Bytes);
    BwSerializeSimSnapshot(Reader, State);
    return !Reader.IsError();
}
} // namespace BwFuzzSimSnapshotPrivate

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    using namespace BwFuzzSimSnapshotPrivate;
    FBwSimState State;
    if (!Read(TArray<uint8>(Data, Data + Size), State))
    {
        return 0;
    }
    const TArray<uint8> Written = Write(State);
    FBwSimState Again;
    BW_FUZZ_CHECK(Read(Written, Again), "the snapshot written reads back refused");
    BW_FUZZ_CHECK(Write(Again) == Written, "the snapshot read back writes other bytes");
    return 0;
}
