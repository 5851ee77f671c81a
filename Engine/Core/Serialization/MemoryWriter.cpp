/*
 * Writes into a borrowed array at an offset that starts at its end, growing it on demand.
 */
#include "Serialization/MemoryWriter.h"

#include <cstring>

FMemoryWriter::FMemoryWriter(TArray<uint8>& InBytes, const bool bIsPersistent)
    : FArchive(false, bIsPersistent), Bytes(InBytes), Offset(static_cast<int64>(InBytes.size()))
{
}

void FMemoryWriter::Serialize(void* const Data, const int64 Num)
{
    if (!CheckSerializeArgs(Data, Num))
    {
        return;
    }
    const size_t End = static_cast<size_t>(Offset + Num);
    // Only a write past the end grows the array: at Offset 2 of 10 bytes, 4 bytes replace 2 to 5
    // and the size stays 10.
    if (End > Bytes.size())
    {
        Bytes.resize(End);
    }
    std::memcpy(Bytes.data() + Offset, Data, static_cast<size_t>(Num));
    Offset += Num;
}

void FMemoryWriter::Seek(const int64 Position)
{
    if (CheckSeekPosition(Position))
    {
        Offset = Position;
    }
}
