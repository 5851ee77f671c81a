/*
 * Writes bytes as hexadecimal text; both public functions share one loop and differ only in the
 * digit table they pass.
 */
#include "Hash/HexText.h"

#include "Text/String.h"

namespace BwHexTextPrivate
{
FString BytesToHexWithDigits(const uint8* Bytes, int32 Count, const char* Digits)
{
    std::string Text;
    if (Bytes == nullptr || Count <= 0)
    {
        return FString(std::move(Text));
    }
    Text.reserve(static_cast<size_t>(Count) * 2);
    for (int32 Index = 0; Index < Count; ++Index)
    {
        // 0xAF picks digit 10 and then digit 15, giving "AF" or "af" by the table.
        Text += Digits[Bytes[Index] >> 4];
        Text += Digits[Bytes[Index] & 0x0F];
    }
    return FString(std::move(Text));
}
} // namespace BwHexTextPrivate

FString BytesToHex(const uint8* Bytes, int32 Count)
{
    return BwHexTextPrivate::BytesToHexWithDigits(Bytes, Count, "0123456789ABCDEF");
}

FString BytesToHexLower(const uint8* Bytes, int32 Count)
{
    return BwHexTextPrivate::BytesToHexWithDigits(Bytes, Count, "0123456789abcdef");
}
