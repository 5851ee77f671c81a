#pragma once

#include "CoreTypes.h"

#include <string_view>

// The engine's string hashes work on its wide characters (UTF-16 code units); our texts are UTF-8. These walk
// a UTF-8 text as the engine would see it. A byte that does not start a well-formed sequence stands for one
// U+FFFD, so that damaged text still hashes the same way every time.
namespace BwUtf8
{
inline constexpr uint32 ReplacementCharacter = 0xFFFD;

// Calls Visit(uint32 CodePoint) for each character of the text.
template <class FVisit>
void ForEachCodePoint(std::string_view Text, FVisit&& Visit)
{
    const auto Byte = [&Text](size_t Index) { return static_cast<uint8>(Text[Index]); };
    size_t Index = 0;
    while (Index < Text.size())
    {
        const uint8 Lead = Byte(Index);
        int32 Extra = 0;
        uint32 CodePoint = 0;
        uint32 Smallest = 0;
        if (Lead < 0x80)
        {
            CodePoint = Lead;
        }
        else if (Lead >= 0xC2 && Lead <= 0xDF)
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
            Visit(ReplacementCharacter);
            ++Index;
            continue;
        }

        bool bWellFormed = Index + static_cast<size_t>(Extra) < Text.size();
        for (int32 Step = 1; bWellFormed && Step <= Extra; ++Step)
        {
            const uint8 Next = Byte(Index + static_cast<size_t>(Step));
            bWellFormed = (Next & 0xC0u) == 0x80u;
            CodePoint = (CodePoint << 6) | (Next & 0x3Fu);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        if (!bWellFormed || CodePoint < Smallest || (CodePoint >= 0xD800 && CodePoint <= 0xDFFF) ||
            CodePoint > 0x10FFFF)
        {
            Visit(ReplacementCharacter);
            ++Index;
            continue;
        }
        Visit(CodePoint);
        Index += static_cast<size_t>(Extra) + 1;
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
} // namespace BwUtf8
