/*
 * Builds a quoted JSON string in a single pass over the bytes, choosing for each one whether to
 * escape, replace or copy it.
 */
#include "Rules/BwReportJson.h"

FString BwQuoteReportText(const FString& Text, const EBwReportBreaks Breaks)
{
    static constexpr char HexDigits[] = "0123456789ABCDEF";
    FString Quoted;
    Quoted.Reserve(Text.Len() + 2);
    Quoted += '"';
    for (int32 Index = 0; Index < Text.Len(); ++Index)
    {
        const char Character = Text[Index];
        // Plain char may be signed, which would make UTF-8 bytes from 0x80 up negative and thus
        // less than 0x20; unsigned, they are copied unchanged.
        const unsigned char Byte = static_cast<unsigned char>(Character);
        if (Character == '\\' || Character == '"')
        {
            Quoted += '\\';
            Quoted += Character;
        }
        else if ((Character == '\n' || Character == '\t') && Breaks == EBwReportBreaks::AsSpaces)
        {
            Quoted += ' ';
        }
        else if (Byte < 0x20)
        {
            // A control character would make the document invalid JSON.
            Quoted += "\\u00";
            Quoted += HexDigits[Byte >> 4];
            Quoted += HexDigits[Byte & 0xf];
        }
        else
        {
            Quoted += Character;
        }
    }
    Quoted += '"';
    return Quoted;
}
