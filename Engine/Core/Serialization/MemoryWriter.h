#pragma once

#include "Serialization/Archive.h"

// A saving archive into a byte array. It writes on from the end of what the array already holds, and a
// Seek back lets it fill in a place written earlier (a length known only after what follows it).
// The array must outlive the writer.
class FMemoryWriter : public FArchive
{
public:
    explicit FMemoryWriter(TArray<uint8>& InBytes, bool bIsPersistent = false);

    void Serialize(void* Data, int64 Num) override;
    int64 Tell() const override { return Offset; }
    int64 TotalSize() const override { return static_cast<int64>(Bytes.size()); }
    void Seek(int64 Position) override;

private:
    TArray<uint8>& Bytes;
    int64 Offset = 0;
};
