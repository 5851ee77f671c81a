#pragma once

#include "CoreTypes.h"

#include <string>
#include <string_view>

// The engine's string hashes work on its wide characters (UTF-16 code units); our texts are UTF-8. These walk
// a UTF-8 text as the engine would see it. A byte that does not start a well-formed sequence stands for one
// U+FFFD, so that damaged text still hashes the same way every time.
namespace BwUtf8
{
inline constexpr uint32 ReplacementCharacter = 0xFFFD;

// The character whose UTF-8 sequence starts at Index: its code point and its length in bytes. False for a byte
// that starts no well-formed sequence: a stray continuation byte, a lead byte that can't lead, a sequence cut
// short, an overlong form, an encoded surrogate or a value past U+10FFFF.
inline bool DecodeCodePoint(std::string_view Text, size_t Index, uint32& OutCodePoint, size_t& OutLength)
{
    const auto Byte = [&Text](size_t At) { return static_cast<uint8>(Text[At]); };
    const uint8 Lead = Byte(Index);
    size_t Extra = 0;
    uint32 CodePoint = 0;
    uint32 Smallest = 0;
    if (Lead < 0x80)
    {
        OutCodePoint = Lead;
        OutLength = 1;
        return true;
    }
    if (Lead >= 0xC2 && Lead <= 0xDF)
    {
        Extra = 1;
        CodePoint = Lead & 0x1Fu;
        Smallest = 0x80;
    }
    else if (Lead >= 0xE0 && Lead <= 0xEF)
    {
        Extra = 2;
        CodePoint = Lead & 0x0Fu;
        Smallest = 0x800;
    }
    else if (Lead >= 0xF0 && Lead <= 0xF4)
    {
        Extra = 3;
        CodePoint = Lead & 0x07u;
        Smallest = 0x10000;
    }
    else
    {
        return false;
    }
    if (Index + Extra >= Text.size())
    {
        return false;
    }
    for (size_t Step = 1; Step <= Extra; ++Step)
    {
        const uint8 Next = Byte(Index + Step);
        if ((Next & 0xC0u) != 0x80u)
        {
            return false;
        }
        CodePoint = (CodePoint << 6) | (Next & 0x3Fu);
    }
    if (CodePoint < Smallest || (CodePoint >= 0xD800 && CodePoint <= 0xDFFF) || CodePoint > 0x10FFFF)
    {
        return false;
    }
    OutCodePoint = CodePoint;
    OutLength = Extra + 1;
    return true;
}

// Calls Visit(uint32 CodePoint) for each character of the text.
template <class FVisit>
void ForEachCodePoint(std::string_view Text, FVisit&& Visit)
{
    size_t Index = 0;
    while (Index < Text.size())
    {
        uint32 CodePoint = 0;
        size_t Length = 1;
        if (!DecodeCodePoint(Text, Index, CodePoint, Length))
        {
            CodePoint = ReplacementCharacter;
            Length = 1;
        }
        Visit(CodePoint);
        Index += Length;
    }
}

// Calls Visit(uint16 Unit) for each UTF-16 code unit of the text: characters past U+FFFF as surrogate pairs.
template <class FVisit>
void ForEachUtf16Unit(std::string_view Text, FVisit&& Visit)
{
    ForEachCodePoint(Text,
                     [&Visit](uint32 CodePoint)
                     {
                         if (CodePoint < 0x10000)
                         {
                             Visit(static_cast<uint16>(CodePoint));
                             return;
                         }
                         const uint32 Offset = CodePoint - 0x10000;
                         Visit(static_cast<uint16>(0xD800 + (Offset >> 10)));
                         Visit(static_cast<uint16>(0xDC00 + (Offset & 0x3FF)));
                     });
}
// Appends the code point's UTF-8 bytes (one to four) to the text.
inline void AppendCodePoint(const uint32 CodePoint, std::string& Out)
{
    if (CodePoint < 0x80)
    {
        Out += static_cast<char>(CodePoint);
    }
    else if (CodePoint < 0x800)
    {
        Out += static_cast<char>(0xC0 | (CodePoint >> 6));
        Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
    }
    else if (CodePoint < 0x10000)
    {
        Out += static_cast<char>(0xE0 | (CodePoint >> 12));
        Out += static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
    }
    else
    {
        Out += static_cast<char>(0xF0 | (CodePoint >> 18));
        Out += static_cast<char>(0x80 | ((CodePoint >> 12) & 0x3F));
        Out += static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
    }
}
} // namespace BwUtf8
