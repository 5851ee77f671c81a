/*
 * Makes, reads, writes, orders and hashes 128-bit ids held as four 32-bit parts. NewGuid draws
 * random bits until the result isn't zero. Parse picks a form by the text's length and hands over
 * to ParseExact, which reads into a local value so that a failed read leaves no half-filled
 * result. ToString writes the same two forms back.
 */
#include "Misc/Guid.h"

#include "Hash/TypeHash.h"
#include "Log/Log.h"
#include "Text/String.h"

#include <cerrno>
#include <random>
#include <sys/random.h>
#include <tuple>

namespace BwGuidPrivate
{
// Fills the buffer from the kernel's random source; false when it can't.
bool FillFromSystem(uint8* Buffer, size_t Size)
{
    size_t Filled = 0;
    while (Filled < Size)
    {
        // The kernel may hand over fewer bytes than asked, so each pass asks only for the rest.
        const ssize_t Got = getrandom(Buffer + Filled, Size - Filled, 0);
        if (Got < 0)
        {
            // A signal can interrupt the call before any byte arrives; that's no failure, so it
            // asks again.
            if (errno == EINTR)
            {
                continue;
            }
            return false;
        }
        Filled += static_cast<size_t>(Got);
    }
    return true;
}

// 'b' gives 1 + 10 = 11; -1 marks a character that is no hexadecimal digit.
int32 HexDigitValue(char Character)
{
    if (Character >= '0' && Character <= '9')
    {
        return Character - '0';
    }
    if (Character >= 'a' && Character <= 'f')
    {
        return Character - 'a' + 10;
    }
    if (Character >= 'A' && Character <= 'F')
    {
        return Character - 'A' + 10;
    }
    return -1;
}

// Reads Count hexadecimal digits from Text at Start into the value; false on any other character.
bool ReadHex(const FString& Text, int32 Start, int32 Count, uint32& OutValue)
{
    OutValue = 0;
    for (int32 Index = Start; Index < Start + Count; ++Index)
    {
        const int32 Digit = HexDigitValue(Text[Index]);
        if (Digit < 0)
        {
            return false;
        }
        // Each digit moves the earlier ones up four bits: "1F" gives 1, then 16 | 15 = 31. Eight
        // digits fill the value exactly.
        OutValue = (OutValue << 4) | static_cast<uint32>(Digit);
    }
    return true;
}

// The length test comes first, since ReadHex indexes the text without checking its end.
bool ParseDigits(const FString& Text, FGuid& OutGuid)
{
    return Text.Len() == 32 && ReadHex(Text, 0, 8, OutGuid.A) && ReadHex(Text, 8, 8, OutGuid.B) &&
           ReadHex(Text, 16, 8, OutGuid.C) && ReadHex(Text, 24, 8, OutGuid.D);
}

// "AAAAAAAA-BBBB-BBBB-CCCC-CCCCDDDDDDDD"
bool ParseDigitsWithHyphens(const FString& Text, FGuid& OutGuid)
{
    if (Text.Len() != 36 || Text[8] != '-' || Text[13] != '-' || Text[18] != '-' || Text[23] != '-')
    {
        return false;
    }
    uint32 BHigh = 0;
    uint32 BLow = 0;
    uint32 CHigh = 0;
    uint32 CLow = 0;
    if (!ReadHex(Text, 0, 8, OutGuid.A) || !ReadHex(Text, 9, 4, BHigh) || !ReadHex(Text, 14, 4, BLow) ||
        !ReadHex(Text, 19, 4, CHigh) || !ReadHex(Text, 24, 4, CLow) || !ReadHex(Text, 28, 8, OutGuid.D))
    {
        return false;
    }
    // The hyphens split B and C into halves: "1234-5678" joins to 0x12345678.
    OutGuid.B = (BHigh << 16) | BLow;
    OutGuid.C = (CHigh << 16) | CLow;
    return true;
}
} // namespace BwGuidPrivate

FGuid FGuid::NewGuid()
{
    FGuid Guid;
    // Zero means invalid, so an all-zero draw is thrown away and drawn again.
    do
    {
        uint32 Parts[4] = {};
        if (!BwGuidPrivate::FillFromSystem(reinterpret_cast<uint8*>(Parts), sizeof(Parts)))
        {
            // The kernel's source is missing or refused: the library's device is the next best.
            UE_LOG(LogCore, Warning, "The system's random source failed (errno %d); making a GUID another way.", errno);
            std::random_device Device;
            for (uint32& Part : Parts)
            {
                Part = Device();
            }
        }
        Guid = FGuid(Parts[0], Parts[1], Parts[2], Parts[3]);
    } while (!Guid.IsValid());
    return Guid;
}

bool FGuid::Parse(const FString& Text, FGuid& OutGuid)
{
    // A text of any length other than 36 goes to the 32-digit reader, which refuses it unless it
    // has exactly 32.
    const EGuidFormats Format = Text.Len() == 36 ? EGuidFormats::DigitsWithHyphens : EGuidFormats::Digits;
    return ParseExact(Text, Format, OutGuid);
}

bool FGuid::ParseExact(const FString& Text, EGuidFormats Format, FGuid& OutGuid)
{
    FGuid Result;
    const bool bRead = Format == EGuidFormats::DigitsWithHyphens ? BwGuidPrivate::ParseDigitsWithHyphens(Text, Result)
                                                                 : BwGuidPrivate::ParseDigits(Text, Result);
    OutGuid = bRead ? Result : FGuid();
    return bRead;
}

FString FGuid::ToString(EGuidFormats Format) const
{
    if (Format == EGuidFormats::DigitsWithHyphens)
    {
        return FString::Printf("%08X-%04X-%04X-%04X-%04X%08X", A, B >> 16, B & 0xFFFFu, C >> 16, C & 0xFFFFu, D);
    }
    return FString::Printf("%08X%08X%08X%08X", A, B, C, D);
}

bool operator<(const FGuid& X, const FGuid& Y)
{
    return std::tie(X.A, X.B, X.C, X.D) < std::tie(Y.A, Y.B, Y.C, Y.D);
}

uint32 GetTypeHash(const FGuid& Guid)
{
    // All four parts go in, so GUIDs that compare equal hash equally.
    return HashCombine(HashCombine(HashCombine(Guid.A, Guid.B), Guid.C), Guid.D);
}
