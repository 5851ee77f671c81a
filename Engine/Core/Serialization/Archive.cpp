#include "Serialization/Archive.h"

#include "Files/FileHelper.h"
#include "Hash/Utf8Units.h"
#include "Text/Name.h"
#include "Text/Text.h"

#include <bit>

// Numbers are stored as they lie in memory, which is the little-endian form only on a little-endian machine.
static_assert(std::endian::native == std::endian::little, "the archive's byte forms assume a little-endian host");

namespace BwArchiveStringPrivate
{
// The largest stored count, the terminating zero included.
constexpr int64 MaxStoredUnits = std::numeric_limits<int32>::max();

// The one-byte form is written only for pure ASCII; anything else goes out as UTF-16. Loading takes either.
bool IsPureAnsi(const FString& Text)
{
    bool bAnsi = true;
    BwUtf8::ForEachCodePoint(Text, [&bAnsi](const uint32 CodePoint) { bAnsi = bAnsi && CodePoint < 0x80; });
    return bAnsi;
}

void SaveUnits(FArchive& Ar, TArray<uint8>& Bytes, const int64 UnitBytes)
{
    const int64 Units = static_cast<int64>(Bytes.size()) / UnitBytes;
    if (Units > MaxStoredUnits)
    {
        Ar.SetError();
        int32 Empty = 0;
        Ar << Empty;
        return;
    }
    // A negative count says the units are two bytes wide.
    int32 Count = static_cast<int32>(UnitBytes == 1 ? Units : -Units);
    Ar << Count;
    Ar.Serialize(Bytes.data(), static_cast<int64>(Bytes.size()));
}

void SaveString(FArchive& Ar, const FString& Text)
{
    if (Text.IsEmpty())
    {
        int32 Empty = 0;
        Ar << Empty;
        return;
    }
    TArray<uint8> Bytes;
    if (IsPureAnsi(Text))
    {
        BwUtf8::ForEachCodePoint(Text,
                                 [&Bytes](const uint32 CodePoint) { Bytes.push_back(static_cast<uint8>(CodePoint)); });
        Bytes.push_back(0);
        SaveUnits(Ar, Bytes, 1);
        return;
    }
    BwUtf8::ForEachUtf16Unit(Text,
                             [&Bytes](const uint16 Unit)
                             {
                                 Bytes.push_back(static_cast<uint8>(Unit));
                                 Bytes.push_back(static_cast<uint8>(Unit >> 8));
                             });
    Bytes.push_back(0);
    Bytes.push_back(0);
    SaveUnits(Ar, Bytes, 2);
}

FString Latin1ToUtf8(const TArray<uint8>& Bytes, const size_t Count)
{
    FString Text;
    Text.Reserve(static_cast<int32>(Count));
    for (size_t Index = 0; Index < Count; ++Index)
    {
        const uint8 Byte = Bytes[Index];
        if (Byte < 0x80)
        {
            Text.AppendChar(static_cast<char>(Byte));
            continue;
        }
        Text.AppendChar(static_cast<char>(0xC0 | (Byte >> 6)));
        Text.AppendChar(static_cast<char>(0x80 | (Byte & 0x3F)));
    }
    return Text;
}

// Leaves Text as it was when the stored count is one the bytes left cannot hold.
void LoadString(FArchive& Ar, FString& Text)
{
    int32 Count = 0;
    Ar << Count;
    if (Count == 0)
    {
        Text.Empty();
        return;
    }
    if (Count > 0)
    {
        if (!Ar.CheckLoadCount(Count, 1))
        {
            return;
        }
        TArray<uint8> Bytes(static_cast<size_t>(Count));
        Ar.Serialize(Bytes.data(), Count);
        // The last unit is the terminator, whatever the bytes say.
        Text = Latin1ToUtf8(Bytes, Bytes.size() - 1);
        return;
    }
    const int64 Units = -static_cast<int64>(Count);
    if (!Ar.CheckLoadCount(Units, 2))
    {
        return;
    }
    // Read behind a UTF-16LE byte-order mark, so the file helper's decoder takes the units as they are.
    TArray<uint8> Bytes(static_cast<size_t>(2 + Units * 2));
    Bytes[0] = 0xFF;
    Bytes[1] = 0xFE;
    Ar.Serialize(Bytes.data() + 2, Units * 2);
    Text = FFileHelper::BytesToString(Bytes.data(), static_cast<int64>(Bytes.size()) - 2);
}
} // namespace BwArchiveStringPrivate

bool FArchive::CheckLoadCount(const int64 Count, const int64 MinBytesEach)
{
    if (IsSaving())
    {
        return true;
    }
    const int64 Left = TotalSize() - Tell();
    const int64 PerEntry = MinBytesEach > 0 ? MinBytesEach : 1;
    if (Count < 0 || Left < 0 || Count > Left / PerEntry)
    {
        SetError();
        return false;
    }
    return true;
}

bool FArchive::CheckSerializeArgs(const void* const Data, const int64 Num)
{
    if (Num < 0 || (Num > 0 && Data == nullptr))
    {
        SetError();
        return false;
    }
    return Num > 0;
}

bool FArchive::CheckSeekPosition(const int64 Position)
{
    if (Position < 0 || Position > TotalSize())
    {
        SetError();
        return false;
    }
    return true;
}

FArchive& FArchive::operator<<(FName& Value)
{
    // Loading starts from the name it held, so a refused text leaves it as it was.
    FString Text = Value.ToString();
    *this << Text;
    if (IsLoading())
    {
        Value = FName(Text);
    }
    return *this;
}

FArchive& FArchive::operator<<(UObject*& /*Object*/)
{
    SetError();
    return *this;
}

FArchive& operator<<(FArchive& Ar, bool& Value)
{
    uint32 Stored = Value ? 1 : 0;
    Ar << Stored;
    if (Ar.IsLoading())
    {
        if (Stored > 1)
        {
            Ar.SetError();
        }
        Value = Stored != 0;
    }
    return Ar;
}

FArchive& operator<<(FArchive& Ar, FString& Value)
{
    if (Ar.IsSaving())
    {
        BwArchiveStringPrivate::SaveString(Ar, Value);
    }
    else
    {
        BwArchiveStringPrivate::LoadString(Ar, Value);
    }
    return Ar;
}

FArchive& operator<<(FArchive& Ar, FText& Value)
{
    FString Namespace = Value.GetNamespace();
    FString Key = Value.GetKey();
    FString Source = Value.ToString();
    Ar << Namespace;
    Ar << Key;
    Ar << Source;
    if (Ar.IsLoading())
    {
        Value = FText::AsLocalizable(Namespace, Key, Source);
    }
    return Ar;
}
