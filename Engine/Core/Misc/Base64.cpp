/*
 * Converts between bytes and Base64 text in groups of three bytes and four characters, each packed
 * into the low 24 bits of a word. Encode fills a short last group with zero bits and "=". Decode
 * relies on DecodeInto, which appends bytes as it goes and may fail midway, so Decode clears the
 * output both before and after a failure.
 */
#include "Misc/Base64.h"

#include "Text/String.h"

#include <string>

namespace BwBase64Private
{
constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives the character's position in Alphabet, 0 to 63, or -1 for one outside it; "b" gives 27. The
// ranges here and the order of Alphabet must stay in step.
int32 SextetOf(char Character)
{
    if (Character >= 'A' && Character <= 'Z')
    {
        return Character - 'A';
    }
    if (Character >= 'a' && Character <= 'z')
    {
        return Character - 'a' + 26;
    }
    if (Character >= '0' && Character <= '9')
    {
        return Character - '0' + 52;
    }
    if (Character == '+')
    {
        return 62;
    }
    if (Character == '/')
    {
        return 63;
    }
    return -1;
}

bool DecodeInto(const std::string& Text, TArray<uint8>& OutBytes)
{
    const size_t Length = Text.size();
    if (Length % 4 != 0)
    {
        return false;
    }
    // Padding is read only at the very end; an "=" anywhere else fails as a character outside the alphabet.
    size_t Padding = 0;
    if (Length > 0 && Text[Length - 1] == '=')
    {
        // Reading two from the end is within bounds, as a non-empty text that got this far has at
        // least four characters.
        Padding = Text[Length - 2] == '=' ? 2 : 1;
    }
    OutBytes.reserve(Length / 4 * 3);
    for (size_t Quad = 0; Quad < Length; Quad += 4)
    {
        const bool bLast = Quad + 4 == Length;
        const size_t Digits = bLast ? 4 - Padding : 4;
        uint32 Bits = 0;
        for (size_t Index = 0; Index < 4; ++Index)
        {
            // Padding positions count as zero without being looked up, since "=" itself would give
            // -1.
            const int32 Sextet = Index < Digits ? SextetOf(Text[Quad + Index]) : 0;
            if (Sextet < 0)
            {
                return false;
            }
            Bits = (Bits << 6) | static_cast<uint32>(Sextet);
        }
        // The bits under the padding must be zero, so that each text decodes to bytes no other text does:
        // codes and signatures are compared as decoded bytes.
        const uint32 PaddingBits = Padding == 2 ? 0xFFFFu : 0xFFu;
        // "Zg==" packs 25 and 32 into 0x660000: the top byte is "f" and the low 16 bits are zero.
        // "Zh==" packs to 0x661000 and is refused.
        if (bLast && Padding > 0 && (Bits & PaddingBits) != 0)
        {
            return false;
        }
        OutBytes.push_back(static_cast<uint8>(Bits >> 16));
        if (Digits >= 3)
        {
            OutBytes.push_back(static_cast<uint8>(Bits >> 8));
        }
        if (Digits == 4)
        {
            OutBytes.push_back(static_cast<uint8>(Bits));
        }
    }
    return true;
}
} // namespace BwBase64Private

FString FBase64::Encode(const uint8* Bytes, int64 Count)
{
    std::string Text;
    if (Bytes == nullptr || Count <= 0)
    {
        return FString(std::move(Text));
    }
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    Text.reserve(static_cast<size_t>((Count + 2) / 3 * 4));
    for (int64 Index = 0; Index < Count; Index += 3)
    {
        const int64 Left = Count - Index;
        // Left guards the reads past the last byte. The zeros put in instead become the zero
        // padding bits that DecodeInto demands.
        const uint32 Bits = (static_cast<uint32>(Bytes[Index]) << 16) |
                            (Left > 1 ? static_cast<uint32>(Bytes[Index + 1]) << 8 : 0u) |
                            (Left > 2 ? static_cast<uint32>(Bytes[Index + 2]) : 0u);
        Text += BwBase64Private::Alphabet[(Bits >> 18) & 63];
        Text += BwBase64Private::Alphabet[(Bits >> 12) & 63];
        Text += Left > 1 ? BwBase64Private::Alphabet[(Bits >> 6) & 63] : '=';
        Text += Left > 2 ? BwBase64Private::Alphabet[Bits & 63] : '=';
    }
    return FString(std::move(Text));
}

FString FBase64::Encode(const TArray<uint8>& Bytes)
{
    return Encode(Bytes.data(), static_cast<int64>(Bytes.size()));
}

bool FBase64::Decode(const FString& Text, TArray<uint8>& OutBytes)
{
    OutBytes.clear();
    if (!BwBase64Private::DecodeInto(Text.ToStdString(), OutBytes))
    {
        OutBytes.clear();
        return false;
    }
    return true;
}
