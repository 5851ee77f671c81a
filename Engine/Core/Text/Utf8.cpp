/*
 * Converts between UTF-8 bytes and code points, one at a time. DecodeNext keeps no state but the
 * caller's Index, so calling it until it returns false walks a whole text, and since each
 * successful call moves Index, the walk ends even on malformed input. Append is the reverse and
 * refuses the same surrogates and too large values.
 */
#include "Text/Utf8.h"

#include <string>

bool FUtf8::DecodeNext(const std::string_view Text, size_t& Index, uint32& OutCodepoint)
{
    if (Index >= Text.size())
    {
        return false;
    }
    // Where char is signed, bytes from 0x80 up would be negative; the cast makes the comparisons
    // and masks below work.
    const uint8 Lead = static_cast<uint8>(Text[Index]);
    int32 Length = 0;
    uint32 Codepoint = 0;
    // The smallest code point that needs this length. The bytes C0 80 decode to 0, below 0x80, and
    // are refused as overlong.
    uint32 Minimum = 0;
    if (Lead < 0x80)
    {
        OutCodepoint = Lead;
        ++Index;
        return true;
    }
    if ((Lead & 0xE0) == 0xC0)
    {
        Length = 2;
        Codepoint = Lead & 0x1F;
        Minimum = 0x80;
    }
    else if ((Lead & 0xF0) == 0xE0)
    {
        Length = 3;
        Codepoint = Lead & 0x0F;
        Minimum = 0x800;
    }
    else if ((Lead & 0xF8) == 0xF0)
    {
        Length = 4;
        Codepoint = Lead & 0x07;
        Minimum = 0x10000;
    }
    else
    {
        // A continuation byte without a lead, or a byte from 0xF8 up.
        OutCodepoint = ReplacementCharacter;
        ++Index;
        return true;
    }
    // Checked before the loop, which reads Length - 1 bytes past the lead.
    if (Index + static_cast<size_t>(Length) > Text.size())
    {
        OutCodepoint = ReplacementCharacter;
        ++Index;
        return true;
    }
    for (int32 Offset = 1; Offset < Length; ++Offset)
    {
        const uint8 Continuation = static_cast<uint8>(Text[Index + static_cast<size_t>(Offset)]);
        if ((Continuation & 0xC0) != 0x80)
        {
            OutCodepoint = ReplacementCharacter;
            // Stepping over the lead alone keeps the next character: E2 41 gives U+FFFD, then "A".
            ++Index;
            return true;
        }
        // Each byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        Codepoint = (Codepoint << 6) | (Continuation & 0x3F);
    }
    if (Codepoint < Minimum || Codepoint > 0x10FFFF || (Codepoint >= 0xD800 && Codepoint <= 0xDFFF))
    {
        OutCodepoint = ReplacementCharacter;
        ++Index;
        return true;
    }
    OutCodepoint = Codepoint;
    Index += static_cast<size_t>(Length);
    return true;
}

void FUtf8::Append(std::string& Text, uint32 Codepoint)
{
    if (Codepoint > 0x10FFFF || (Codepoint >= 0xD800 && Codepoint <= 0xDFFF))
    {
        Codepoint = ReplacementCharacter;
    }
    if (Codepoint < 0x80)
    {
        Text.push_back(static_cast<char>(Codepoint));
    }
    else if (Codepoint < 0x800)
    {
        Text.push_back(static_cast<char>(0xC0 | (Codepoint >> 6)));
        Text.push_back(static_cast<char>(0x80 | (Codepoint & 0x3F)));
    }
    else if (Codepoint < 0x10000)
    {
        // U+20AC is written as E2 82 AC: the top four bits, then two groups of six.
        Text.push_back(static_cast<char>(0xE0 | (Codepoint >> 12)));
        Text.push_back(static_cast<char>(0x80 | ((Codepoint >> 6) & 0x3F)));
        Text.push_back(static_cast<char>(0x80 | (Codepoint & 0x3F)));
    }
    else
    {
        Text.push_back(static_cast<char>(0xF0 | (Codepoint >> 18)));
        Text.push_back(static_cast<char>(0x80 | ((Codepoint >> 12) & 0x3F)));
        Text.push_back(static_cast<char>(0x80 | ((Codepoint >> 6) & 0x3F)));
        Text.push_back(static_cast<char>(0x80 | (Codepoint & 0x3F)));
    }
}
