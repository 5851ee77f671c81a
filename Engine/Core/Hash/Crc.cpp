/*
 * Computes CRC-32 checksums of memory and text with zlib, and an older case-insensitive text hash
 * with a table of its own built at compile time. Both text functions walk the string as UTF-16
 * code units, so their results don't depend on how the string stores its characters.
 */
#include "Hash/Crc.h"

#include "Hash/Utf8Units.h"
#include "Text/String.h"

#include <array>
#include <zlib.h>

namespace BwCrcPrivate
{
// Each entry is its index, placed in the top byte, after eight shift steps. Index 1 reaches the
// top bit after seven, and the eighth leaves 0x04C11DB7.
constexpr std::array<uint32, 256> MakeDeprecatedTable()
{
    std::array<uint32, 256> Table{};
    for (uint32 Index = 0; Index < 256; ++Index)
    {
        uint32 Value = Index << 24;
        for (int32 Bit = 0; Bit < 8; ++Bit)
        {
            Value = (Value & 0x80000000u) ? (Value << 1) ^ 0x04C11DB7u : (Value << 1);
        }
        Table[Index] = Value;
    }
    return Table;
}

constexpr std::array<uint32, 256> DeprecatedTable = MakeDeprecatedTable();

uint32 FoldDeprecated(uint32 Hash, uint8 Byte)
{
    return (Hash >> 8) ^ DeprecatedTable[(Hash ^ Byte) & 0xFFu];
}
} // namespace BwCrcPrivate

uint32 FCrc::MemCrc32(const void* Data, int64 Length, uint32 Crc)
{
    // Returning Crc rather than 0 lets an empty piece pass through a chain of calls without
    // changing the result.
    if (Data == nullptr || Length <= 0)
    {
        return Crc;
    }
    uLong Running = Crc;
    const Bytef* Bytes = static_cast<const Bytef*>(Data);
    // zlib takes at most a uInt per call.
    while (Length > 0)
    {
        const uInt Piece = Length > 0x40000000 ? 0x40000000u : static_cast<uInt>(Length);
        Running = crc32(Running, Bytes, Piece);
        Bytes += Piece;
        Length -= Piece;
    }
    return static_cast<uint32>(Running);
}

uint32 FCrc::StrCrc32(const FString& Text, uint32 Crc)
{
    uLong Running = Crc;
    BwUtf8::ForEachUtf16Unit(
        Text,
        [&Running](uint16 Unit)
        {
            // The letter A goes in as 41 00 00 00; the upper two bytes are zero because a unit has
            // 16 bits.
            const Bytef Bytes[4] = {static_cast<Bytef>(Unit & 0xFFu), static_cast<Bytef>(Unit >> 8), 0, 0};
            Running = crc32(Running, Bytes, 4);
        });
    return static_cast<uint32>(Running);
}

uint32 FCrc::Strihash_DEPRECATED(const FString& Text)
{
    // Nothing is inverted at the start or end, so an empty text hashes to 0.
    uint32 Hash = 0;
    BwUtf8::ForEachUtf16Unit(Text,
                             [&Hash](uint16 Unit)
                             {
                                 // Only ASCII letters are folded; accented letters keep their case
                                 // and hash differently.
                                 if (Unit >= 'a' && Unit <= 'z')
                                 {
                                     Unit = static_cast<uint16>(Unit - ('a' - 'A'));
                                 }
                                 Hash = BwCrcPrivate::FoldDeprecated(Hash, static_cast<uint8>(Unit & 0xFFu));
                                 Hash = BwCrcPrivate::FoldDeprecated(Hash, static_cast<uint8>(Unit >> 8));
                             });
    return Hash;
}
