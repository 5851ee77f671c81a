/*
 * Packs numbers and strings into a byte buffer and unpacks them again. The bytes carry no type
 * tags, so reader and writer must make matching calls in the same order. On the reading side
 * Position moves only over bytes already checked against Size, mostly by Need. The first failure
 * sets bError, after which Need refuses everything, so a caller can read a whole message and ask
 * IsError once before using the values.
 */
#include "NetWire.h"

#include <cstring>

namespace BwNetWirePrivate
{
// A 64-bit number takes at most ten bytes of seven bits.
constexpr int32 MaxVarIntBytes = 10;

uint64 ZigZag(const int64 Value)
{
    // The right shift yields all ones for a negative value and zero otherwise, so the XOR flips
    // the doubled value only for negatives: 1 becomes 2, -1 becomes 1, -2 becomes 3. Doubling
    // happens unsigned because a signed shift could overflow.
    return (static_cast<uint64>(Value) << 1) ^ static_cast<uint64>(Value >> 63);
}

int64 UnZigZag(const uint64 Value)
{
    // The low bit holds the sign: 3 gives 1 ^ -1, which is -2, and 2 gives 1 ^ 0, which is 1.
    return static_cast<int64>(Value >> 1) ^ -static_cast<int64>(Value & 1);
}
} // namespace BwNetWirePrivate

void FNetWriter::WriteBytes(const void* Data, const int32 Count)
{
    if (Count > 0)
    {
        const uint8* const Start = static_cast<const uint8*>(Data);
        Bytes.insert(Bytes.end(), Start, Start + Count);
    }
}

void FNetWriter::WriteUInt16(const uint16 Value)
{
    // Shifting out the bytes one by one fixes the order on any host: 0x1234 goes out as 34 12.
    WriteByte(static_cast<uint8>(Value));
    WriteByte(static_cast<uint8>(Value >> 8));
}

void FNetWriter::WriteUInt32(const uint32 Value)
{
    for (int32 Shift = 0; Shift < 32; Shift += 8)
    {
        WriteByte(static_cast<uint8>(Value >> Shift));
    }
}

void FNetWriter::WriteVarUInt(uint64 Value)
{
    while (Value >= 0x80)
    {
        // The narrowing keeps the low seven bits, and the set top bit says that more follow. 300
        // goes out as AC 02: first 0x2C with the top bit, then 300 >> 7 = 2 from the line after
        // the loop.
        WriteByte(static_cast<uint8>(Value | 0x80));
        Value >>= 7;
    }
    WriteByte(static_cast<uint8>(Value));
}

void FNetWriter::WriteVarInt(const int64 Value)
{
    WriteVarUInt(BwNetWirePrivate::ZigZag(Value));
}

void FNetWriter::WriteFloat(const float Value)
{
    uint32 Bits = 0;
    // Copying the bits keeps the exact value, NaN payloads and negative zero included, without
    // breaking the aliasing rules.
    std::memcpy(&Bits, &Value, sizeof(Bits));
    WriteUInt32(Bits);
}

void FNetWriter::WriteDouble(const double Value)
{
    uint64 Bits = 0;
    std::memcpy(&Bits, &Value, sizeof(Bits));
    WriteUInt32(static_cast<uint32>(Bits));
    WriteUInt32(static_cast<uint32>(Bits >> 32));
}

void FNetWriter::WriteString(const FString& Value)
{
    // The text goes out unchecked, while ReadString refuses malformed UTF-8, zero bytes and
    // lengths above its own limit.
    WriteVarUInt(static_cast<uint64>(Value.Len()));
    WriteBytes(*Value, Value.Len());
}

bool FNetReader::Need(const int32 Count)
{
    if (bError)
    {
        return false;
    }
    // Comparing with the bytes left, instead of adding Count to Position, can't overflow for a
    // huge Count. Callers may pass counts taken from the packet, so negative ones are refused here
    // too.
    if (Count < 0 || Count > Size - Position)
    {
        SetError(FString::Printf("it ends %d bytes short", Count - (Size - Position)));
        return false;
    }
    return true;
}

void FNetReader::SetError(const FString& Reason)
{
    if (!bError)
    {
        bError = true;
        Error = Reason;
    }
}

uint8 FNetReader::ReadByte()
{
    return Need(1) ? Data[Position++] : 0;
}

bool FNetReader::ReadBytes(void* Out, const int32 Count)
{
    if (!Need(Count))
    {
        // Out is zeroed so that a caller who checks the error later doesn't see uninitialised
        // memory. A negative Count must become 0 first, as it would turn into an enormous size_t.
        std::memset(Out, 0, static_cast<size_t>(Count > 0 ? Count : 0));
        return false;
    }
    if (Count > 0)
    {
        std::memcpy(Out, Data + Position, static_cast<size_t>(Count));
        Position += Count;
    }
    return true;
}

uint16 FNetReader::ReadUInt16()
{
    if (!Need(2))
    {
        return 0;
    }
    const uint16 Value = static_cast<uint16>(Data[Position] | (Data[Position + 1] << 8));
    Position += 2;
    return Value;
}

uint32 FNetReader::ReadUInt32()
{
    if (!Need(4))
    {
        return 0;
    }
    uint32 Value = 0;
    for (int32 Index = 0; Index < 4; ++Index)
    {
        // The cast comes before the shift because a uint8 promotes to a signed int, where a top
        // byte of 0x80 or more would reach the sign bit.
        Value |= static_cast<uint32>(Data[Position + Index]) << (8 * Index);
    }
    Position += 4;
    return Value;
}

uint64 FNetReader::ReadVarUInt()
{
    uint64 Value = 0;
    for (int32 Index = 0; Index < BwNetWirePrivate::MaxVarIntBytes; ++Index)
    {
        if (!Need(1))
        {
            return 0;
        }
        const uint8 Byte = Data[Position++];
        // The tenth byte may only hold the top bit.
        if (Index == BwNetWirePrivate::MaxVarIntBytes - 1 && Byte > 1)
        {
            break;
        }
        Value |= static_cast<uint64>(Byte & 0x7f) << (7 * Index);
        if (!(Byte & 0x80))
        {
            return Value;
        }
    }
    // Reached only through the break: a tenth byte of 0 or 1 has no continuation bit and has
    // returned already.
    SetError("a number runs past 64 bits");
    return 0;
}

int64 FNetReader::ReadVarInt()
{
    // After an error ReadVarUInt gives 0, which unzigzags to 0, so the error value stays zero.
    return BwNetWirePrivate::UnZigZag(ReadVarUInt());
}

int64 FNetReader::ReadVarIntInRange(const int64 Min, const int64 Max, const char* What)
{
    const int64 Value = ReadVarInt();
    if (!bError && (Value < Min || Value > Max))
    {
        SetError(FString::Printf("%s is %lld, outside %lld to %lld", What, static_cast<long long>(Value),
                                 static_cast<long long>(Min), static_cast<long long>(Max)));
        // A refused number comes back as 0 even where 0 lies outside the range, so callers must
        // ask IsError before relying on the bounds.
        return 0;
    }
    return bError ? 0 : Value;
}

uint64 FNetReader::ReadVarUIntInRange(const uint64 Min, const uint64 Max, const char* What)
{
    const uint64 Value = ReadVarUInt();
    if (!bError && (Value < Min || Value > Max))
    {
        SetError(FString::Printf("%s is %llu, outside %llu to %llu", What, static_cast<unsigned long long>(Value),
                                 static_cast<unsigned long long>(Min), static_cast<unsigned long long>(Max)));
        return 0;
    }
    return bError ? 0 : Value;
}

float FNetReader::ReadFloat()
{
    const uint32 Bits = ReadUInt32();
    float Value = 0.0f;
    std::memcpy(&Value, &Bits, sizeof(Value));
    return Value;
}

double FNetReader::ReadDouble()
{
    const uint64 Low = ReadUInt32();
    // The low half comes first, as WriteDouble puts it; the two reads must stay separate
    // statements to keep that order.
    const uint64 High = ReadUInt32();
    const uint64 Bits = Low | (High << 32);
    double Value = 0.0;
    std::memcpy(&Value, &Bits, sizeof(Value));
    return Value;
}

bool FNetReader::ReadString(FString& Out, const int32 MaxBytes, const char* What)
{
    int32 Count = 0;
    // At one byte per entry, ReadCount also proves that Count bytes are left, so the span below
    // needs no Need of its own. Out is assigned only once the text has passed.
    if (!ReadCount(Count, MaxBytes, 1, What))
    {
        return false;
    }
    const uint8* const Start = Data + Position;
    if (!BwIsWellFormedUtf8(Start, Count) || std::memchr(Start, 0, static_cast<size_t>(Count)))
    {
        SetError(FString::Printf("%s is not well-formed text", What));
        return false;
    }
    Out = FString(reinterpret_cast<const char*>(Start), Count);
    Position += Count;
    return true;
}

bool FNetReader::ReadCount(int32& OutCount, const int32 Max, const int32 MinBytesEach, const char* What)
{
    OutCount = 0;
    const uint64 Count = ReadVarUInt();
    if (bError)
    {
        return false;
    }
    // This check must precede the multiplication below: with Count within an int32 the product
    // stays under 2^62 and can't wrap.
    if (Count > static_cast<uint64>(Max))
    {
        SetError(FString::Printf("%s holds %llu, more than %d", What, static_cast<unsigned long long>(Count), Max));
        return false;
    }
    // Stops a short packet from making the caller reserve room for entries it can't contain. With
    // 10 bytes left and 4 per entry, a count of 2 passes and 3 is refused.
    if (MinBytesEach > 0 && Count * static_cast<uint64>(MinBytesEach) > static_cast<uint64>(Size - Position))
    {
        SetError(FString::Printf("%s holds %llu, more than the %d bytes left can", What,
                                 static_cast<unsigned long long>(Count), Size - Position));
        return false;
    }
    OutCount = static_cast<int32>(Count);
    return true;
}

FNetReader FNetReader::ReadSubReader(const int32 Count)
{
    if (!Need(Count))
    {
        FNetReader Empty(nullptr, 0);
        // The empty reader carries this reader's reason, so code that looks only at the sub-reader
        // still sees the failure.
        Empty.SetError(Error);
        return Empty;
    }
    // The sub-reader points into the same bytes, which must outlive it. Its later errors stay its
    // own: this reader has already moved past the span and isn't told.
    FNetReader Sub(Data + Position, Count);
    Position += Count;
    return Sub;
}

void FNetReader::Skip(const int32 Count)
{
    if (Need(Count))
    {
        Position += Count;
    }
}

bool BwIsWellFormedUtf8(const uint8* Data, const int32 Count)
{
    int32 Index = 0;
    while (Index < Count)
    {
        const uint8 Lead = Data[Index];
        if (Lead < 0x80)
        {
            ++Index;
            continue;
        }
        int32 Length = 0;
        uint32 CodePoint = 0;
        // Leads 0x80 to 0xc1 match no branch: they are stray continuation bytes or could only
        // start an overlong two-byte form. That is why the overlong test below leaves out length
        // 2.
        if (Lead >= 0xc2 && Lead <= 0xdf)
        {
            Length = 2;
            CodePoint = Lead & 0x1f;
        }
        else if (Lead >= 0xe0 && Lead <= 0xef)
        {
            Length = 3;
            CodePoint = Lead & 0x0f;
        }
        else if (Lead >= 0xf0 && Lead <= 0xf4)
        {
            Length = 4;
            CodePoint = Lead & 0x07;
        }
        else
        {
            return false;
        }
        if (Count - Index < Length)
        {
            return false;
        }
        for (int32 Continuation = 1; Continuation < Length; ++Continuation)
        {
            const uint8 Byte = Data[Index + Continuation];
            if ((Byte & 0xc0) != 0x80)
            {
                return false;
            }
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 through 0x82 to 0x20AC,
            // the euro sign.
            CodePoint = (CodePoint << 6) | (Byte & 0x3f);
        }
        // The lead byte alone can't rule these out: E0 80 80 decodes to 0, which is overlong, and
        // F4 90 80 80 to 0x110000, past the last code point.
        const bool bOverlong = (Length == 3 && CodePoint < 0x800) || (Length == 4 && CodePoint < 0x10000);
        const bool bSurrogate = CodePoint >= 0xd800 && CodePoint <= 0xdfff;
        if (bOverlong || bSurrogate || CodePoint > 0x10ffff)
        {
            return false;
        }
        Index += Length;
    }
    return true;
}
