#pragma once

#include "Config/ConfigOrderedMap.h"
#include "Containers/Containers.h"
#include "Text/String.h"

#include <utility>

// One section of an ini file: keys in the order they first appeared, each with its values (several for an
// array key). Keys compare ignoring case, values exactly.
using FConfigSection = TConfigOrderedMap<TArray<FString>>;

// The sections of one or more ini texts laid over each other, as the engine layers its config files.
//
// Lines, with blanks around keys and values ignored:
//   [Section]        starts a section; dots and slashes are part of the name ("/Script/BwCore.BwThemeSettings")
//   Key=Value        the first such line of a key in a text replaces what lower layers gave it; further lines
//                    of the key in the same text add values (an array)
//   +Key=Value       adds the value unless the key already has it
//   .Key=Value       adds the value, duplicates too
//   -Key=Value       removes that value
//   !Key=ClearArray  removes the key with every value (the value is not read)
//   ; or #           at the start of a line: a comment (there are no comments after a value)
// A value in double quotes loses them, with \" \\ \n \r \t read as escapes. Malformed lines are skipped (a key
// that IsValidKeyName refuses among them, such as the "[K]" of "+[K]=v"), and a key takes at most MaxValuesPerKey
// values (further additions are dropped), so no file can make this slow.
class FConfigFile
{
public:
    using FSectionEntry = TConfigOrderedMap<FConfigSection>::FEntry;
    using FKeyRef = std::pair<FString, FString>;

    // Lays the text over what the file holds. When OutTouched is given it receives each section and key the
    // text changed, once each, in order.
    void Combine(const FString& Text, TArray<FKeyRef>* OutTouched = nullptr);
    // The ini text of the file. A key without values is written as a clearing line, so that it stays removed
    // when the text is laid over lower layers again.
    FString ToText() const;

    const FConfigSection* FindSection(const FString& Name) const { return Sections.Find(Name); }
    FConfigSection* FindSection(const FString& Name) { return Sections.Find(Name); }
    FConfigSection& FindOrAddSection(const FString& Name) { return Sections.FindOrAdd(Name); }
    bool RemoveSection(const FString& Name) { return Sections.Remove(Name); }
    bool IsEmpty() const { return Sections.IsEmpty(); }
    const std::list<FSectionEntry>& GetSections() const { return Sections.GetEntries(); }

    // The names a text can hold: a key or section name that would read back as something else (a line of its
    // own, an operation, a comment) is none. A key is not empty, has no blanks at its ends, no line break, no
    // "=", and does not begin with + - . ! ; # or [; a section name is not empty, has no blanks at its ends,
    // no line break and no "]".
    static bool IsValidKeyName(const FString& Key);
    static bool IsValidSectionName(const FString& Name);

    // A value as it is written after "Key=": quoted, with escapes, only when it would not read back as it is.
    static FString QuoteValue(const FString& Value);
    static FString UnquoteValue(const FString& RawValue);

    static constexpr int32 MaxValuesPerKey = 1024;

private:
    TConfigOrderedMap<FConfigSection> Sections;
};
