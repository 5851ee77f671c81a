/*
 * Moves whole files between disk and memory, turning marked UTF-16 text into UTF-8 on the way in.
 * The loads fetch bytes through BwFileIo into an array, and the string loads then pass them to
 * BytesToString, which picks the decoding by the leading byte-order mark; a tail whose start was
 * cut off skips that step. Both saves go through one helper that maps write flags to options. The
 * reason for a failure is dropped here, so callers see only false.
 */
#include "Files/FileHelper.h"

#include "Files/FileIo.h"

#include <algorithm>

namespace BwFileHelperPrivate
{
// Emits one to four bytes by the size of the code point: the lead byte carries the top bits and
// each following byte six more. 0x20AC takes the three-byte branch and gives E2 82 AC. Surrogates
// aren't filtered here; Utf16ToUtf8 replaces them beforehand.
void AppendUtf8(FString& Out, uint32 CodePoint)
{
    if (CodePoint < 0x80)
    {
        Out.AppendChar(static_cast<char>(CodePoint));
    }
    else if (CodePoint < 0x800)
    {
        Out.AppendChar(static_cast<char>(0xC0 | (CodePoint >> 6)));
        Out.AppendChar(static_cast<char>(0x80 | (CodePoint & 0x3F)));
    }
    else if (CodePoint < 0x10000)
    {
        Out.AppendChar(static_cast<char>(0xE0 | (CodePoint >> 12)));
        Out.AppendChar(static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F)));
        Out.AppendChar(static_cast<char>(0x80 | (CodePoint & 0x3F)));
    }
    else
    {
        Out.AppendChar(static_cast<char>(0xF0 | (CodePoint >> 18)));
        Out.AppendChar(static_cast<char>(0x80 | ((CodePoint >> 12) & 0x3F)));
        Out.AppendChar(static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F)));
        Out.AppendChar(static_cast<char>(0x80 | (CodePoint & 0x3F)));
    }
}

// Unpaired surrogates become U+FFFD rather than bytes no UTF-8 reader accepts.
FString Utf16ToUtf8(const uint8* Bytes, int64 Count, bool bBigEndian)
{
    FString Out;
    Out.Reserve(static_cast<int32>(Count / 2));
    const auto UnitAt = [Bytes, bBigEndian](int64 Index) -> uint32
    {
        const uint32 First = Bytes[Index];
        const uint32 Second = Bytes[Index + 1];
        return bBigEndian ? (First << 8) | Second : (Second << 8) | First;
    };
    // The condition keeps both bytes of a unit in range; an odd last byte is dropped, so 5 bytes
    // give two units.
    for (int64 Index = 0; Index + 1 < Count; Index += 2)
    {
        const uint32 Unit = UnitAt(Index);
        if (Unit >= 0xD800 && Unit <= 0xDBFF && Index + 3 < Count)
        {
            const uint32 Low = UnitAt(Index + 2);
            if (Low >= 0xDC00 && Low <= 0xDFFF)
            {
                // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                // The extra step of 2 below skips the low half, which would otherwise come out as
                // U+FFFD.
                AppendUtf8(Out, 0x10000 + ((Unit - 0xD800) << 10) + (Low - 0xDC00));
                Index += 2;
                continue;
            }
        }
        AppendUtf8(Out, (Unit >= 0xD800 && Unit <= 0xDFFF) ? 0xFFFD : Unit);
    }
    return Out;
}

bool Save(const void* Data, int64 Size, const FString& Filename, uint32 WriteFlags)
{
    // The options not set here stay false, so a save is neither owner-only nor durable and may
    // replace an existing file.
    BwFileIo::FWriteOptions Options;
    Options.bAppend = (WriteFlags & FILEWRITE_Append) != 0;
    Options.bEvenIfReadOnly = (WriteFlags & FILEWRITE_EvenIfReadOnly) != 0;
    FString Error;
    return BwFileIo::WriteFile(Filename, Data, Size, Options, Error);
}
} // namespace BwFileHelperPrivate

bool FFileHelper::LoadFileToArray(TArray<uint8>& Result, const FString& Filename, uint32 ReadFlags, int64 MaxBytes)
{
    (void)ReadFlags;
    FString Error;
    return BwFileIo::ReadFile(Filename, Result, MaxBytes, Error);
}

bool FFileHelper::LoadFileToString(FString& Result, const FString& Filename, uint32 ReadFlags, int64 MaxBytes)
{
    TArray<uint8> Bytes;
    // The bound is capped at 0x7fffffff whatever the caller asks, since BytesToString casts
    // lengths to int32. On failure Result keeps its old text.
    if (!LoadFileToArray(Bytes, Filename, ReadFlags, MaxBytes < DefaultMaxBytes ? MaxBytes : DefaultMaxBytes))
    {
        return false;
    }
    Result = BytesToString(Bytes.data(), static_cast<int64>(Bytes.size()));
    return true;
}

bool FFileHelper::LoadFileTailToString(FString& Result, const FString& Filename, const int64 MaxBytes, bool& bOutCut)
{
    TArray<uint8> Bytes;
    FString Error;
    if (!BwFileIo::ReadFileTail(Filename, Bytes, std::min(MaxBytes, DefaultMaxBytes), bOutCut, Error))
    {
        return false;
    }
    // A cut start has no byte-order mark to read.
    Result = bOutCut ? FString(reinterpret_cast<const char*>(Bytes.data()), static_cast<int32>(Bytes.size()))
                     : BytesToString(Bytes.data(), static_cast<int64>(Bytes.size()));
    return true;
}

bool FFileHelper::SaveArrayToFile(const TArray<uint8>& Bytes, const FString& Filename, uint32 WriteFlags)
{
    return BwFileHelperPrivate::Save(Bytes.data(), static_cast<int64>(Bytes.size()), Filename, WriteFlags);
}

bool FFileHelper::SaveStringToFile(const FString& Text, const FString& Filename, EEncodingOptions Encoding,
                                   uint32 WriteFlags)
{
    // Both choices give the same bytes: the text is UTF-8 already, and ASCII text is its own 8-bit form.
    (void)Encoding;
    return BwFileHelperPrivate::Save(*Text, Text.Len(), Filename, WriteFlags);
}

FString FFileHelper::BytesToString(const uint8* Bytes, int64 Count)
{
    // Count is tested before the bytes, so input shorter than a mark isn't read past its end.
    if (Count >= 3 && Bytes[0] == 0xEF && Bytes[1] == 0xBB && Bytes[2] == 0xBF)
    {
        return FString(reinterpret_cast<const char*>(Bytes + 3), static_cast<int32>(Count - 3));
    }
    if (Count >= 2 && Bytes[0] == 0xFF && Bytes[1] == 0xFE)
    {
        return BwFileHelperPrivate::Utf16ToUtf8(Bytes + 2, Count - 2, false);
    }
    if (Count >= 2 && Bytes[0] == 0xFE && Bytes[1] == 0xFF)
    {
        return BwFileHelperPrivate::Utf16ToUtf8(Bytes + 2, Count - 2, true);
    }
    return FString(reinterpret_cast<const char*>(Bytes), static_cast<int32>(Count));
}
