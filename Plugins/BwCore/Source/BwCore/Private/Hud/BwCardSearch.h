#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"

struct FBwCardLine;

// The tower card's search: the card narrowed to the parts and lines that hold the words typed. A part stays when it
// holds every word; inside it only the lines that hold a word stay, unless its header already holds every word.
// Works on plain texts and kinds, so the menu screens' card lists can use it too.

// One paragraph of a card: its lines' texts joined with single spaces, and what it is.
struct FBwCardSearchEntry
{
    enum EKind : int32
    {
        Plain = 0,
        PartHeader = 1,
        NestedHeader = 2,
        PartBody = 3,
    };
    FString Text;
    int32 Kind = Plain;
};

struct FBwCardSearchResult
{
    // One flag per entry: it stays; its part opens.
    TArray<bool> Keep;
    TArray<bool> Open;
    bool bAnyMatch = false;
};

// The card matches the query against every line each frame, so a query is read no further than this many bytes and
// no more than this many distinct words are matched.
constexpr int32 BwCardSearchMaxQuery = 200;
constexpr int32 BwCardSearchMaxWords = 12;

// The query cut to BwCardSearchMaxQuery bytes, at the start of a character.
FString BwBoundSearchQuery(const FString& Query);
// The bounded text in lower case (A to Z) split at spaces, tabs and line ends, empty pieces and repeats dropped, at
// most BwCardSearchMaxWords words; punctuation stays.
TArray<FString> BwSplitSearchWords(const FString& Text);
// Every word is somewhere in the text, ignoring case (A to Z).
bool BwAllWordsIn(const FString& Text, const TArray<FString>& Words);
FBwCardSearchResult BwMatchCardSearch(const TArray<FBwCardSearchEntry>& Entries, const FString& Query);

// The section a part header or plain line starts: its header entry, its body lines, and its nested parts (each a
// header and lines), as entry indices.
struct FBwCardSearchSection
{
    int32 Header = -1;
    TArray<int32> Lines;
    TArray<FBwCardSearchSection> Children;
};
// Keeps a matched section's header and its lines: all of them when the header holds every word, else those that
// hold a word; each kept line opens the section.
void BwKeepSectionLines(FBwCardSearchResult& Result, const FBwCardSearchSection& Section,
                        const TArray<FString>& LowerTexts, const TArray<FString>& Words, bool bHeaderHasAll);

// Narrows a card's lines to the search: the first paragraph (the name) always stays, then every kept paragraph; a
// kept part header takes its open flag and loses its part id (no fold marker, no click while searching). False
// when nothing but the name stayed.
bool BwFilterCardLines(TArray<FBwCardLine>& Lines, const FString& Query);
