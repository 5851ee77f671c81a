/*
 * Writes a text in double quotes with its special characters escaped, reads that form back, and
 * tells when a bare word can't do without it. The escapes AppendQuotedText writes are the ones
 * ReadQuotedText undoes, so the two have to change together. NeedsQuotesInList in turn has to
 * cover the characters at which the reader ends or alters a bare word.
 */
#include "Serialization/PropertyTextQuoting.h"

void AppendQuotedText(const FString& Text, FString& Out)
{
    std::string& Data = Out.GetStdString();
    Data.reserve(Data.size() + static_cast<size_t>(Text.Len()) + 2);
    Data += '"';
    for (const char Character : Text.ToStdString())
    {
        switch (Character)
        {
        case '\\':
            Data += "\\\\";
            break;
        case '"':
            Data += "\\\"";
            break;
        case '\n':
            Data += "\\n";
            break;
        case '\r':
            Data += "\\r";
            break;
        case '\t':
            Data += "\\t";
            break;
        default:
            Data += Character;
            break;
        }
    }
    Data += '"';
}

bool NeedsQuotesInList(const FString& Text)
{
    // The test for an empty text comes first because the other two index into it.
    if (Text.IsEmpty() || Text[0] == ' ' || Text[Text.Len() - 1] == ' ')
    {
        return true;
    }
    for (const char Character : Text.ToStdString())
    {
        switch (Character)
        {
        case ',':
        case '(':
        case ')':
        case '=':
        case '"':
        case '\'':
        case '\\':
            return true;
        default:
            // A char may be signed: without the cast the bytes of non-ASCII UTF-8 characters would
            // be negative and count as control characters.
            if (static_cast<unsigned char>(Character) < 0x20)
            {
                return true;
            }
            break;
        }
    }
    return false;
}

bool ReadQuotedText(std::string_view Text, size_t& Pos, FString& Out)
{
    std::string Read;
    size_t Index = Pos + 1;
    while (Index < Text.size())
    {
        const char Character = Text[Index++];
        if (Character == '"')
        {
            Out = FString(std::move(Read));
            Pos = Index;
            return true;
        }
        // A backslash at the very end has nothing to escape and is kept as it is. The loop then
        // runs out without a closing quote, and Pos and Out stay as they were.
        if (Character != '\\' || Index == Text.size())
        {
            Read += Character;
            continue;
        }
        const char Escaped = Text[Index++];
        switch (Escaped)
        {
        case 'n':
            Read += '\n';
            break;
        case 'r':
            Read += '\r';
            break;
        case 't':
            Read += '\t';
            break;
        // This also undoes \" and \\, which stand for their second character.
        default:
            Read += Escaped;
            break;
        }
    }
    return false;
}
