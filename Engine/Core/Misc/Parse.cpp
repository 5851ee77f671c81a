/*
 * Finds switches and "Name=" values in command-line text by scanning it from the left, with a flag
 * that flips at each quote mark. FParse::Param looks for a whole switch itself; the Value
 * overloads go through FindValue, which locates the name with FindWord and cuts out the text
 * behind it with ReadValue. The typed overloads add a conversion in ConvertValue. Nothing is kept
 * between calls.
 */
#include "Misc/Parse.h"

#include "Text/CString.h"
#include "Text/Name.h"

namespace BwParsePrivate
{
bool IsBlank(char C)
{
    return C == ' ' || C == '\t' || C == '\n' || C == '\r';
}

bool IsWordChar(char C)
{
    return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '_';
}

// Only A to Z change, whatever the locale, so other characters must match exactly.
char Fold(char C)
{
    return (C >= 'A' && C <= 'Z') ? static_cast<char>(C - 'A' + 'a') : C;
}

bool MatchesAt(std::string_view Stream, size_t At, std::string_view Word)
{
    // Testing At first keeps the subtraction from wrapping below zero; Param can pass an At equal
    // to the size.
    if (At > Stream.size() || Word.size() > Stream.size() - At)
    {
        return false;
    }
    for (size_t I = 0; I < Word.size(); ++I)
    {
        if (Fold(Stream[At + I]) != Fold(Word[I]))
        {
            return false;
        }
    }
    return true;
}

// The first place outside quotes where Word starts a switch or value (see FParse), or npos.
size_t FindWord(std::string_view Stream, std::string_view Word)
{
    // An empty word would match at the first place tried.
    if (Word.empty())
    {
        return std::string_view::npos;
    }
    bool bQuoted = false;
    for (size_t I = 0; I < Stream.size(); ++I)
    {
        if (Stream[I] == '"')
        {
            bQuoted = !bQuoted;
            continue;
        }
        // With "EndAtWave=3 Wave=5", "Wave=" is passed over at 5, where a letter stands before it,
        // and found at 12.
        const bool bStartsHere = I == 0 || !IsWordChar(Stream[I - 1]);
        if (!bQuoted && bStartsHere && MatchesAt(Stream, I, Word))
        {
            return I;
        }
    }
    return std::string_view::npos;
}

// The value that starts at From (see FParse::Value).
FString ReadValue(std::string_view Stream, size_t From, bool bShouldStopOnSeparator)
{
    if (From < Stream.size() && Stream[From] == '"')
    {
        const size_t Closing = Stream.find('"', From + 1);
        // A missing closing quote lets the value run to the end of the text. For "a b" in quotes
        // at the start, the closing quote is at 4 and the three characters from 1 are taken.
        const size_t End = Closing == std::string_view::npos ? Stream.size() : Closing;
        return FString(Stream.substr(From + 1, End - From - 1));
    }
    // From may equal the stream's size when nothing follows the name; the value is then empty and
    // still counts as found.
    size_t End = From;
    while (End < Stream.size() && !IsBlank(Stream[End]) &&
           !(bShouldStopOnSeparator && (Stream[End] == ',' || Stream[End] == ')')))
    {
        ++End;
    }
    return FString(Stream.substr(From, End - From));
}

bool FindValue(std::string_view Stream, std::string_view Match, FString& OutValue, bool bShouldStopOnSeparator)
{
    const size_t At = FindWord(Stream, Match);
    if (At == std::string_view::npos)
    {
        return false;
    }
    OutValue = ReadValue(Stream, At + Match.size(), bShouldStopOnSeparator);
    return true;
}

// A value read as text, then converted; the output is untouched when Match isn't there.
template <class T, class FConvert>
bool ConvertValue(std::string_view Stream, std::string_view Match, T& OutValue, FConvert Convert)
{
    FString Text;
    // Separators always end an unquoted value here, so "3,4" converts only "3".
    if (!FindValue(Stream, Match, Text, true))
    {
        return false;
    }
    OutValue = Convert(Text);
    return true;
}
} // namespace BwParsePrivate

bool FParse::Param(std::string_view Stream, std::string_view Name)
{
    if (Name.empty())
    {
        return false;
    }
    bool bQuoted = false;
    for (size_t I = 0; I < Stream.size(); ++I)
    {
        if (Stream[I] == '"')
        {
            bQuoted = !bQuoted;
            continue;
        }
        // A switch needs a blank or the text's start before its hyphen, so the hyphen in
        // "a-BwMute" starts none.
        const bool bSwitchStart = Stream[I] == '-' && (I == 0 || BwParsePrivate::IsBlank(Stream[I - 1]));
        if (bQuoted || !bSwitchStart || !BwParsePrivate::MatchesAt(Stream, I + 1, Name))
        {
            continue;
        }
        const size_t End = I + 1 + Name.size();
        // A longer word doesn't end the search: in "-BwMuted -BwMute" the first fails here and the
        // second is still found.
        if (End == Stream.size() || BwParsePrivate::IsBlank(Stream[End]))
        {
            return true;
        }
    }
    return false;
}

bool FParse::Value(std::string_view Stream, std::string_view Match, FString& OutValue, bool bShouldStopOnSeparator)
{
    return BwParsePrivate::FindValue(Stream, Match, OutValue, bShouldStopOnSeparator);
}

bool FParse::Value(std::string_view Stream, std::string_view Match, FName& OutValue)
{
    return BwParsePrivate::ConvertValue(Stream, Match, OutValue, [](const FString& Text) { return FName(Text); });
}

bool FParse::Value(std::string_view Stream, std::string_view Match, int32& OutValue)
{
    return BwParsePrivate::ConvertValue(Stream, Match, OutValue,
                                        [](const FString& Text) { return FCString::Atoi(Text); });
}

bool FParse::Value(std::string_view Stream, std::string_view Match, int64& OutValue)
{
    return BwParsePrivate::ConvertValue(Stream, Match, OutValue,
                                        [](const FString& Text) { return FCString::Atoi64(Text); });
}

bool FParse::Value(std::string_view Stream, std::string_view Match, float& OutValue)
{
    return BwParsePrivate::ConvertValue(Stream, Match, OutValue,
                                        [](const FString& Text) { return FCString::Atof(Text); });
}

bool FParse::Value(std::string_view Stream, std::string_view Match, double& OutValue)
{
    return BwParsePrivate::ConvertValue(Stream, Match, OutValue,
                                        [](const FString& Text) { return FCString::Atod(Text); });
}

bool FParse::Value(std::string_view Stream, std::string_view Match, bool& OutValue)
{
    return BwParsePrivate::ConvertValue(Stream, Match, OutValue,
                                        [](const FString& Text) { return FCString::ToBool(Text); });
}
