/*
 * Builds text keys and file names by fixed rules. The key builder walks UTF-8 by whole characters,
 * through a decoder that yields at least one byte per step, so broken text can't stall it.
 */
#include "Players/BwTextRules.h"

#include "Time/DateTime.h"

#include <cwctype>
#include <string>

namespace BwTextRulesLocal
{
// The next character of UTF-8 text and its length in bytes; a broken sequence reads as its first byte.
char32_t NextCharacter(const std::string& Text, const size_t At, size_t& OutLength)
{
    const unsigned char Lead = static_cast<unsigned char>(Text[At]);
    const size_t Length = Lead < 0x80           ? 1
                          : (Lead >> 5) == 0x6  ? 2
                          : (Lead >> 4) == 0xE  ? 3
                          : (Lead >> 3) == 0x1E ? 4
                                                : 1;
    if (At + Length > Text.size())
    {
        OutLength = 1;
        return Lead;
    }
    // Masks off the length bits of the lead byte: for C3 A9 the length is 2, C3 & 1F is 3, and the
    // loop makes (3 << 6) | 29 = E9.
    char32_t Code = Length == 1 ? Lead : Lead & (0x7F >> Length);
    for (size_t Next = 1; Next < Length; ++Next)
    {
        const unsigned char Byte = static_cast<unsigned char>(Text[At + Next]);
        if ((Byte & 0xC0) != 0x80)
        {
            // Only the lead byte is used up, so the byte that broke the sequence is read next as a
            // character of its own.
            OutLength = 1;
            return Lead;
        }
        Code = (Code << 6) | (Byte & 0x3F);
    }
    OutLength = Length;
    return Code;
}
} // namespace BwTextRulesLocal

FString BwScreenshotFileName(const FDateTime& Time, const bool bCard)
{
    // The zero-padded milliseconds keep names in time order and tell apart shots taken within one
    // second.
    return FString::Printf("Brambleward-%s-%03d%s.png", *Time.ToString("%Y-%m-%d-%H-%M-%S"), Time.GetMillisecond(),
                           bCard ? "-card" : "");
}

FString BwSnakeCaseKey(const FString& Name)
{
    const std::string& Text = Name.ToStdString();
    std::string Key;
    Key.reserve(Text.size() + 8);
    for (size_t At = 0; At < Text.size();)
    {
        size_t Length = 1;
        const char32_t Code = BwTextRulesLocal::NextCharacter(Text, At, Length);
        // Capitals of any script start a new word; only A to Z are lowered.
        if (At > 0 && std::iswupper(static_cast<wint_t>(Code)))
        {
            Key += '_';
        }
        if (Code >= U'A' && Code <= U'Z')
        {
            Key += static_cast<char>(Code - U'A' + U'a');
        }
        else
        {
            // Copies the original bytes, so other scripts and broken bytes come through unchanged.
            Key.append(Text, At, Length);
        }
        At += Length;
    }
    return FString(std::move(Key));
}
