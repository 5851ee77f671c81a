#pragma once

#include "Serialization/Archive.h"

// An archive that passes everything to another one, so that a subclass can change how a few kinds of value
// travel (names, object references) and leave the rest to the archive it wraps. The error is the inner
// archive's, so a failure on either side shows on both. The inner archive must outlive the proxy.
class FArchiveProxy : public FArchive
{
public:
    explicit FArchiveProxy(FArchive& InInner);

    bool IsError() const override { return Inner.IsError(); }
    void SetError() override { Inner.SetError(); }

    void Serialize(void* Data, int64 Num) override { Inner.Serialize(Data, Num); }
    int64 Tell() const override { return Inner.Tell(); }
    int64 TotalSize() const override { return Inner.TotalSize(); }
    void Seek(int64 Position) override { Inner.Seek(Position); }

    using FArchive::operator<<;
    FArchive& operator<<(FName& Value) override;
    FArchive& operator<<(UObject*& Value) override;

protected:
    FArchive& Inner;
};
