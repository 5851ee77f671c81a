#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"

// The bytes of the net layer's packets: little-endian, counts and most integers as variable-length numbers
// (seven bits a byte, the low bits first; signed ones zigzagged so that small negatives stay short).

// Appends to a growing buffer; never fails.
class FNetWriter
{
public:
    void WriteByte(uint8 Value) { Bytes.push_back(Value); }
    void WriteBytes(const void* Data, int32 Count);
    void WriteUInt16(uint16 Value);
    void WriteUInt32(uint32 Value);
    void WriteVarUInt(uint64 Value);
    void WriteVarInt(int64 Value);
    void WriteFloat(float Value);
    void WriteDouble(double Value);
    // Its byte count, then its UTF-8 bytes.
    void WriteString(const FString& Value);
    // Another writer's bytes as they are.
    void Append(const FNetWriter& Other) { WriteBytes(Other.GetData(), Other.Num()); }

    const uint8* GetData() const { return Bytes.data(); }
    int32 Num() const { return static_cast<int32>(Bytes.size()); }
    bool IsEmpty() const { return Bytes.empty(); }
    void Reset() { Bytes.clear(); }

private:
    TArray<uint8> Bytes;
};

// Reads a span of bytes it does not own. Nothing it reads is trusted: reading past the end, a number too long
// or out of range, or a count or size above its bound sets the error (the first reason is kept, for the log
// line that closes the connection) and yields zeros from then on.
class FNetReader
{
public:
    FNetReader(const uint8* InData, int32 InSize) : Data(InData), Size(InSize) {}

    uint8 ReadByte();
    bool ReadBytes(void* Out, int32 Count);
    uint16 ReadUInt16();
    uint32 ReadUInt32();
    uint64 ReadVarUInt();
    int64 ReadVarInt();
    // A variable-length number that must fit the range; else the error, naming What.
    int64 ReadVarIntInRange(int64 Min, int64 Max, const char* What);
    uint64 ReadVarUIntInRange(uint64 Min, uint64 Max, const char* What);
    float ReadFloat();
    double ReadDouble();
    // A string of at most MaxBytes bytes of well-formed UTF-8 without a zero byte.
    bool ReadString(FString& Out, int32 MaxBytes, const char* What);
    // A count of entries, each taking at least MinBytesEach bytes still to come (when above 0), at most Max.
    bool ReadCount(int32& OutCount, int32 Max, int32 MinBytesEach, const char* What);
    // The next Count bytes as a reader of their own; this reader moves past them.
    FNetReader ReadSubReader(int32 Count);
    void Skip(int32 Count);

    int32 GetBytesLeft() const { return bError ? 0 : Size - Position; }
    // Where the reader stands, and the bytes it has read since an earlier place (to keep a value's bytes).
    int32 Tell() const { return Position; }
    TArray<uint8> CopyReadSince(int32 Start) const
    {
        return Start >= 0 && Start <= Position ? TArray<uint8>(Data + Start, Data + Position) : TArray<uint8>();
    }
    bool AtEnd() const { return GetBytesLeft() == 0; }
    bool IsError() const { return bError; }
    // Keeps the first reason only.
    void SetError(const FString& Reason);
    const FString& GetError() const { return Error; }

private:
    bool Need(int32 Count);

    const uint8* Data = nullptr;
    int32 Size = 0;
    int32 Position = 0;
    bool bError = false;
    FString Error;
};

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool BwIsWellFormedUtf8(const uint8* Data, int32 Count);
