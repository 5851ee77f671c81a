#pragma once

#include "Serialization/Archive.h"

// A loading archive over a byte array. Reading past the end (or past the limit) sets the error, yields zeros
// and leaves the position where it was. The array must outlive the reader and not change while it reads.
class FMemoryReader : public FArchive
{
public:
    explicit FMemoryReader(const TArray<uint8>& InBytes, bool bIsPersistent = false);

    // Reads no further than the first Limit bytes of the array, as if it ended there.
    void SetLimitSize(int64 Limit);

    void Serialize(void* Data, int64 Num) override;
    int64 Tell() const override { return Offset; }
    int64 TotalSize() const override;
    void Seek(int64 Position) override;

private:
    const TArray<uint8>& Bytes;
    int64 Offset = 0;
    int64 LimitSize;
};
