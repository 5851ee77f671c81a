/*
 * Parses ini text into sections of keys and value lists, lays one text over another, and writes
 * the result back. Combine hands each key line to ParseKeyLine, which takes off the operation,
 * checks the key and unquotes the value, then applies the operation to that key's list. The
 * sections carry over from one Combine to the next, while the record of keys set by plain lines
 * lasts for one call, so texts go in lowest layer first. ToText depends on UnquoteValue undoing
 * QuoteValue.
 */
#include "Config/ConfigFile.h"

#include <algorithm>

namespace BwConfigFilePrivate
{
// Blanks as the reader trims them from lines, keys and values.
bool HasBlankAtAnEnd(const FString& Text)
{
    return Text.TrimStartAndEnd().Len() != Text.Len();
}

bool NeedsQuotes(const FString& Value)
{
    // An empty value is written as nothing after the "=" and reads back empty. Leaving here also
    // keeps Value[0] off an empty string.
    if (Value.IsEmpty())
    {
        return false;
    }
    // A leading quote has to be quoted, or UnquoteValue would strip it on reading. Quotes and
    // backslashes further in need nothing, since escapes are read only in text that begins with a
    // quote: C:\new is written as it stands.
    return HasBlankAtAnEnd(Value) || Value[0] == '"' || Value.Contains("\n") || Value.Contains("\r");
}

bool IsSingleTrimmedLine(const FString& Name)
{
    return !Name.IsEmpty() && !HasBlankAtAnEnd(Name) && !Name.Contains("\n") && !Name.Contains("\r");
}

char EscapeFor(char Character)
{
    switch (Character)
    {
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    default:
        return Character;
    }
}

// The key set by a plain line first in this text, in the lowered "section\nkey" form.
FString TouchKey(const FString& Section, const FString& Key)
{
    // Both parts come from a single line, so neither holds a line break and "a" + "bc" stays apart
    // from "ab" + "c". Lowering matches the maps, which ignore case in names.
    return (Section + "\n" + Key).ToLower();
}

struct FParsedLine
{
    // '+', '-', '.' or '!', and 0 for a plain line.
    char Operation = 0;
    FString Key;
    FString Value;
};

bool ParseKeyLine(const FString& Line, FParsedLine& Out)
{
    int32 Equals = INDEX_NONE;
    // The first "=" splits the line, so a value may hold more of them: "+Paths=a=b" gives '+',
    // "Paths" and "a=b".
    if (!Line.FindChar('=', Equals))
    {
        return false;
    }
    FString Key = Line.Left(Equals).TrimStartAndEnd();
    if (!Key.IsEmpty() && (Key[0] == '+' || Key[0] == '-' || Key[0] == '.' || Key[0] == '!'))
    {
        // One operation character is taken off, no more: "+-K" leaves "-K", which is refused
        // below.
        Out.Operation = Key[0];
        Key = Key.RightChop(1).TrimStartAndEnd();
    }
    // A key that could not be written back as itself is refused, so that a file reads back as it was written.
    if (!FConfigFile::IsValidKeyName(Key))
    {
        return false;
    }
    Out.Key = Key;
    Out.Value = FConfigFile::UnquoteValue(Line.RightChop(Equals + 1).TrimStartAndEnd());
    return true;
}

// Lists a key in the spelling of the first line that names it; Seen holds the lowered form, so a
// later "KEY" does not list "Key" again.
void AddTouched(TArray<FConfigFile::FKeyRef>* OutTouched, TSet<FString>& Seen, const FString& Section,
                const FString& Key)
{
    if (OutTouched != nullptr && Seen.insert(TouchKey(Section, Key)).second)
    {
        OutTouched->emplace_back(Section, Key);
    }
}
} // namespace BwConfigFilePrivate

void FConfigFile::Combine(const FString& Text, TArray<FKeyRef>* OutTouched)
{
    using namespace BwConfigFilePrivate;
    TArray<FString> Lines;
    Text.ParseIntoArray(Lines, "\n", true);
    // Starts empty in each call, which is how the first plain line of a higher layer is told from
    // a further value of an array.
    TSet<FString> SetInThisText;
    TSet<FString> TouchedInThisText;
    FString SectionName;
    bool bInSection = false;
    for (const FString& RawLine : Lines)
    {
        const FString Line = RawLine.TrimStartAndEnd();
        if (Line.IsEmpty() || Line[0] == ';' || Line[0] == '#')
        {
            continue;
        }
        if (Line[0] == '[')
        {
            // A header without its closing bracket starts nothing: the lines under it are skipped.
            int32 Close = INDEX_NONE;
            // Close > 1 refuses "[]". For "[A]" Close is 2, so Mid(1, 1) gives "A".
            bInSection = Line.FindLastChar(']', Close) && Close > 1;
            SectionName = bInSection ? Line.Mid(1, Close - 1) : FString();
            if (bInSection)
            {
                // Added at the header, so a section without keys still reaches ToText.
                FindOrAddSection(SectionName);
            }
            continue;
        }
        FParsedLine Parsed;
        if (!bInSection || !ParseKeyLine(Line, Parsed))
        {
            continue;
        }
        FConfigSection& Section = FindOrAddSection(SectionName);
        // Recorded before the operation is applied, so a line that leaves the values as they were,
        // such as the removal of an absent one, is listed too.
        AddTouched(OutTouched, TouchedInThisText, SectionName, Parsed.Key);
        if (Parsed.Operation == '!')
        {
            Section.Remove(Parsed.Key);
            continue;
        }
        // A key not yet held gets an empty list here, even for '-'; the check after the switch
        // takes it out again.
        TArray<FString>& Values = Section.FindOrAdd(Parsed.Key);
        if (Parsed.Operation != '-' && Values.size() >= static_cast<size_t>(MaxValuesPerKey) &&
            (Parsed.Operation != 0 || !SetInThisText.contains(TouchKey(SectionName, Parsed.Key))))
        {
            continue;
        }
        switch (Parsed.Operation)
        {
        case '+':
            if (std::find_if(Values.begin(), Values.end(),
                             [&](const FString& V)
                             { return V.Equals(Parsed.Value, ESearchCase::CaseSensitive); }) == Values.end())
            {
                Values.push_back(Parsed.Value);
            }
            break;
        case '.':
            Values.push_back(Parsed.Value);
            break;
        case '-':
            // Removes every equal value, so also the duplicates that '.' added.
            std::erase_if(Values, [&](const FString& V) { return V.Equals(Parsed.Value, ESearchCase::CaseSensitive); });
            break;
        default:
            // insert reports true only for the key's first plain line in this text. Over a lower
            // "K=1", the lines "K=2" and "K=3" drop the 1 and leave 2 and 3. Values that a "+K"
            // line added earlier in the same text are dropped as well.
            if (SetInThisText.insert(TouchKey(SectionName, Parsed.Key)).second)
            {
                Values.clear();
            }
            Values.push_back(Parsed.Value);
            break;
        }
        if (Values.empty())
        {
            Section.Remove(Parsed.Key);
        }
    }
}

FString FConfigFile::ToText() const
{
    FString Text;
    for (const FSectionEntry& Section : Sections.GetEntries())
    {
        if (!Text.IsEmpty())
        {
            Text += "\n";
        }
        Text += "[" + Section.first + "]\n";
        for (const FConfigSection::FEntry& Entry : Section.second.GetEntries())
        {
            if (Entry.second.empty())
            {
                // ParseKeyLine refuses a line without "=", so the clearing line carries one
                // although its value is not used. Combine removes keys it has emptied, so an empty
                // list here was left by code that edits the section directly.
                Text += "!" + Entry.first + "=ClearArray\n";
            }
            for (const FString& Value : Entry.second)
            {
                Text += Entry.first + "=" + QuoteValue(Value) + "\n";
            }
        }
    }
    return Text;
}

bool FConfigFile::IsValidKeyName(const FString& Key)
{
    if (!BwConfigFilePrivate::IsSingleTrimmedLine(Key) || Key.Contains("="))
    {
        return false;
    }
    const char First = Key[0];
    return First != '+' && First != '-' && First != '.' && First != '!' && First != ';' && First != '#' && First != '[';
}

bool FConfigFile::IsValidSectionName(const FString& Name)
{
    return BwConfigFilePrivate::IsSingleTrimmedLine(Name) && !Name.Contains("]");
}

FString FConfigFile::QuoteValue(const FString& Value)
{
    if (!BwConfigFilePrivate::NeedsQuotes(Value))
    {
        return Value;
    }
    FString Quoted("\"");
    for (int32 Index = 0; Index < Value.Len(); ++Index)
    {
        const char Character = Value[Index];
        switch (Character)
        {
        case '"':
            Quoted += "\\\"";
            break;
        case '\\':
            Quoted += "\\\\";
            break;
        case '\n':
            Quoted += "\\n";
            break;
        case '\r':
            Quoted += "\\r";
            break;
        case '\t':
            Quoted += "\\t";
            break;
        default:
            Quoted.AppendChar(Character);
            break;
        }
    }
    Quoted.AppendChar('"');
    return Quoted;
}

FString FConfigFile::UnquoteValue(const FString& RawValue)
{
    if (RawValue.Len() < 2 || RawValue[0] != '"')
    {
        return RawValue;
    }
    FString Value;
    for (int32 Index = 1; Index < RawValue.Len(); ++Index)
    {
        const char Character = RawValue[Index];
        // The first unescaped quote ends the value and the rest of the line is dropped: "a"b gives
        // a.
        if (Character == '"')
        {
            return Value;
        }
        // Stepping over the escaped character keeps \" from ending the value. The bound stops a
        // backslash at the very end from reading past the text.
        if (Character == '\\' && Index + 1 < RawValue.Len())
        {
            Value.AppendChar(BwConfigFilePrivate::EscapeFor(RawValue[++Index]));
            continue;
        }
        Value.AppendChar(Character);
    }
    // No closing quote: the text is taken as it was written.
    return RawValue;
}
