/*
 * Copies bytes out of a borrowed array at a moving offset, ending at the array's size or the
 * limit, whichever is smaller.
 */
#include "Serialization/MemoryReader.h"

#include <algorithm>
#include <cstring>

FMemoryReader::FMemoryReader(const TArray<uint8>& InBytes, const bool bIsPersistent)
    : FArchive(true, bIsPersistent), Bytes(InBytes), LimitSize(std::numeric_limits<int64>::max())
{
}

void FMemoryReader::SetLimitSize(const int64 Limit)
{
    LimitSize = std::max<int64>(Limit, 0);
}

int64 FMemoryReader::TotalSize() const
{
    return std::min(static_cast<int64>(Bytes.size()), LimitSize);
}

void FMemoryReader::Serialize(void* const Data, const int64 Num)
{
    if (!CheckSerializeArgs(Data, Num))
    {
        return;
    }
    // Subtracting keeps a huge Num from overflowing a sum. With 10 bytes and Offset 8, a Num of 3
    // exceeds the 2 left, so nothing is copied, not even those 2.
    if (Num > TotalSize() - Offset)
    {
        SetError();
        std::memset(Data, 0, static_cast<size_t>(Num));
        return;
    }
    std::memcpy(Data, Bytes.data() + Offset, static_cast<size_t>(Num));
    Offset += Num;
}

void FMemoryReader::Seek(const int64 Position)
{
    if (CheckSeekPosition(Position))
    {
        Offset = Position;
    }
}
