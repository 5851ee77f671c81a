/*
 * Narrows a card's wrapped lines to those that match a typed query. BwFilterCardLines joins the
 * lines into paragraphs and gives each a kind, BwMatchCardSearch groups these entries into
 * sections with nested parts and flags what stays and what opens, and the filter then rebuilds the
 * line list from the flags. Entries, flags and lower-case texts share one index throughout, so
 * their order must not change between the steps. Matching is by substring on lower-case text.
 */
#include "Hud/BwCardSearch.h"

#include "Hud/BwCardLine.h"

#include <algorithm>
#include <string_view>

namespace BwCardSearchPrivate
{
// Changes only the bytes A to Z, so the bytes of multi-byte UTF-8 characters pass through
// untouched and accented letters still match by exact case.
FString LowerAscii(const FString& Text)
{
    std::string Lower(*Text);
    for (char& Character : Lower)
    {
        if (Character >= 'A' && Character <= 'Z')
        {
            Character = static_cast<char>(Character - 'A' + 'a');
        }
    }
    return FString(Lower.c_str());
}

// Compares as given, so both the text and the words must already be in lower case. Without words
// it is false, where BwAllWordsIn is true.
bool AnyWordIn(const FString& Text, const TArray<FString>& Words)
{
    const std::string_view Haystack(*Text);
    for (const FString& Word : Words)
    {
        if (Haystack.find(std::string_view(*Word)) != std::string_view::npos)
        {
            return true;
        }
    }
    return false;
}

FString JoinTexts(const TArray<FString>& LowerTexts, const int32 Header, const TArray<int32>& Lines)
{
    FString Joined = LowerTexts[static_cast<size_t>(Header)];
    for (const int32 Line : Lines)
    {
        // The space stops a word from matching across the seam of two texts, since words from
        // BwSplitSearchWords hold no space.
        Joined += " ";
        Joined += LowerTexts[static_cast<size_t>(Line)];
    }
    return Joined;
}

TArray<FBwCardSearchSection> BuildSections(const TArray<FBwCardSearchEntry>& Entries)
{
    TArray<FBwCardSearchSection> Sections;
    for (int32 Index = 0; Index < static_cast<int32>(Entries.size()); ++Index)
    {
        const int32 Kind = Entries[static_cast<size_t>(Index)].Kind;
        const bool bStarts = Kind == FBwCardSearchEntry::Plain || Kind == FBwCardSearchEntry::PartHeader;
        const bool bBelongs = Kind == FBwCardSearchEntry::NestedHeader || Kind == FBwCardSearchEntry::PartBody;
        // A body line or nested header with no section before it starts one itself, so
        // Sections.back() below always has an element.
        if (bStarts || (bBelongs && Sections.empty()))
        {
            Sections.push_back({Index, {}, {}});
            continue;
        }
        if (!bBelongs)
        {
            continue;
        }
        FBwCardSearchSection& Current = Sections.back();
        if (Kind == FBwCardSearchEntry::NestedHeader)
        {
            Current.Children.push_back({Index, {}, {}});
        }
        else if (!Current.Children.empty())
        {
            // Body lines after a nested header go to that nested part until the next plain line or
            // part header; there is no way back to the outer part's own lines.
            Current.Children.back().Lines.push_back(Index);
        }
        else
        {
            Current.Lines.push_back(Index);
        }
    }
    return Sections;
}

void KeepChild(FBwCardSearchResult& Result, const FBwCardSearchSection& Child, const TArray<FString>& LowerTexts,
               const TArray<FString>& Words, const bool bAllLines)
{
    Result.Keep[static_cast<size_t>(Child.Header)] = true;
    for (const int32 Line : Child.Lines)
    {
        if (bAllLines || AnyWordIn(LowerTexts[static_cast<size_t>(Line)], Words))
        {
            // Only a kept line sets the open flag, so a part without lines stays closed even when
            // its header matches.
            Result.Keep[static_cast<size_t>(Line)] = true;
            Result.Open[static_cast<size_t>(Child.Header)] = true;
        }
    }
}
} // namespace BwCardSearchPrivate

FString BwBoundSearchQuery(const FString& Query)
{
    const std::string& Text = Query.ToStdString();
    if (Query.Len() <= BwCardSearchMaxQuery)
    {
        return Query;
    }
    // Text is longer than the limit here, so Text[Cut] is a valid byte. If a three-byte character
    // fills bytes 199 to 201, the cut moves from 200 to 199 and the whole character is dropped.
    size_t Cut = static_cast<size_t>(BwCardSearchMaxQuery);
    // Back to the first byte of the character the cut falls in.
    while (Cut > 0 && (static_cast<unsigned char>(Text[Cut]) & 0xC0u) == 0x80u)
    {
        --Cut;
    }
    return FString(Text.substr(0, Cut).c_str());
}

TArray<FString> BwSplitSearchWords(const FString& Text)
{
    TArray<FString> Words;
    std::string Word;
    const auto EndWord = [&Words, &Word]()
    {
        const FString Found(Word.c_str());
        Word.clear();
        // Runs of spaces yield empty pieces, dropped here. Words keep their typed order, and new
        // ones after the twelfth are ignored.
        if (!Found.IsEmpty() && static_cast<int32>(Words.size()) < BwCardSearchMaxWords &&
            std::find(Words.begin(), Words.end(), Found) == Words.end())
        {
            Words.push_back(Found);
        }
    };
    // Kept for the loop: a view of the call's result alone would outlive the text it views.
    const FString Lower = BwCardSearchPrivate::LowerAscii(BwBoundSearchQuery(Text));
    for (const char Character : std::string_view(*Lower))
    {
        if (Character == ' ' || Character == '\t' || Character == '\r' || Character == '\n')
        {
            EndWord();
            continue;
        }
        Word += Character;
    }
    // The last word has no separator after it, so it is ended here.
    EndWord();
    return Words;
}

bool BwAllWordsIn(const FString& Text, const TArray<FString>& Words)
{
    const FString Lower = BwCardSearchPrivate::LowerAscii(Text);
    const std::string_view Haystack(*Lower);
    for (const FString& Word : Words)
    {
        // The words are lowered here too, so callers may pass any case. The temporary string lives
        // until the end of the whole condition, long enough for the view into it.
        if (Haystack.find(std::string_view(*BwCardSearchPrivate::LowerAscii(Word))) == std::string_view::npos)
        {
            return false;
        }
    }
    return true;
}

void BwKeepSectionLines(FBwCardSearchResult& Result, const FBwCardSearchSection& Section,
                        const TArray<FString>& LowerTexts, const TArray<FString>& Words, const bool bHeaderHasAll)
{
    // Handles the section's own lines only; its Children are left to the caller.
    BwCardSearchPrivate::KeepChild(Result, Section, LowerTexts, Words, bHeaderHasAll);
}

FBwCardSearchResult BwMatchCardSearch(const TArray<FBwCardSearchEntry>& Entries, const FString& Query)
{
    using namespace BwCardSearchPrivate;
    FBwCardSearchResult Result;
    Result.Keep.assign(Entries.size(), false);
    Result.Open.assign(Entries.size(), false);
    const TArray<FString> Words = BwSplitSearchWords(Query);
    // A blank query filters nothing: every entry stays, and the open flags remain false.
    if (Words.empty())
    {
        Result.Keep.assign(Entries.size(), true);
        Result.bAnyMatch = !Entries.empty();
        return Result;
    }
    TArray<FString> LowerTexts;
    LowerTexts.reserve(Entries.size());
    for (const FBwCardSearchEntry& Entry : Entries)
    {
        LowerTexts.push_back(LowerAscii(Entry.Text));
    }
    for (const FBwCardSearchSection& Section : BuildSections(Entries))
    {
        // The words may be spread over the header and its own lines: for "fire range", a header
        // "Fire" with lines "Range 300" and "Cost 50" hits, and then only the "Range 300" line is
        // kept under it. Nested parts are not joined in; each must hold all the words itself.
        const bool bSectionHits = BwAllWordsIn(JoinTexts(LowerTexts, Section.Header, Section.Lines), Words);
        const bool bHeaderHasAll = BwAllWordsIn(LowerTexts[static_cast<size_t>(Section.Header)], Words);
        bool bAnyChildHits = false;
        for (const FBwCardSearchSection& Child : Section.Children)
        {
            if (BwAllWordsIn(JoinTexts(LowerTexts, Child.Header, Child.Lines), Words))
            {
                bAnyChildHits = true;
                KeepChild(Result, Child, LowerTexts, Words,
                          BwAllWordsIn(LowerTexts[static_cast<size_t>(Child.Header)], Words));
            }
        }
        // A hit in a nested part alone still keeps the outer header above it, but not the outer
        // part's own lines.
        if (bSectionHits || bAnyChildHits)
        {
            Result.Keep[static_cast<size_t>(Section.Header)] = true;
        }
        if (bSectionHits)
        {
            BwKeepSectionLines(Result, Section, LowerTexts, Words, bHeaderHasAll);
        }
        // When the outer header holds every word and no nested part does, all nested parts stay
        // whole. Once one nested part hits, only those that hit are kept.
        if (!bAnyChildHits && bHeaderHasAll)
        {
            for (const FBwCardSearchSection& Child : Section.Children)
            {
                KeepChild(Result, Child, LowerTexts, Words, true);
            }
        }
    }
    for (const bool bKept : Result.Keep)
    {
        Result.bAnyMatch = Result.bAnyMatch || bKept;
    }
    return Result;
}

bool BwFilterCardLines(TArray<FBwCardLine>& Lines, const FString& Query)
{
    // Paragraphs as ranges of lines: lines of one ParagraphStart together, every other line alone.
    TArray<std::pair<size_t, size_t>> Paragraphs;
    for (size_t Index = 0; Index < Lines.size(); ++Index)
    {
        const int32 Start = Lines[Index].ParagraphStart;
        // A start of -1 never joins, so neighbouring lines without a paragraph stay separate
        // entries.
        if (!Paragraphs.empty() && Start != -1 && Lines[Paragraphs.back().first].ParagraphStart == Start)
        {
            Paragraphs.back().second = Index + 1;
            continue;
        }
        Paragraphs.emplace_back(Index, Index + 1);
    }
    if (Paragraphs.empty())
    {
        return false;
    }
    TArray<FBwCardSearchEntry> Entries;
    // Starts at 1 because the name is not searched; from here on paragraph N is entry N - 1.
    for (size_t Paragraph = 1; Paragraph < Paragraphs.size(); ++Paragraph)
    {
        const FBwCardLine& First = Lines[Paragraphs[Paragraph].first];
        FBwCardSearchEntry Entry;
        for (size_t Index = Paragraphs[Paragraph].first; Index < Paragraphs[Paragraph].second; ++Index)
        {
            Entry.Text += (Index == Paragraphs[Paragraph].first ? "" : " ") + Lines[Index].Text;
        }
        // The order of the tests matters: body lines are recognised first, whatever their PartId,
        // and the indent only tells the two header kinds apart.
        Entry.Kind = First.bPartBody        ? FBwCardSearchEntry::PartBody
                     : First.PartId == -1   ? FBwCardSearchEntry::Plain
                     : First.Indent <= 0.0f ? FBwCardSearchEntry::PartHeader
                                            : FBwCardSearchEntry::NestedHeader;
        Entries.push_back(std::move(Entry));
    }
    const FBwCardSearchResult Result = BwMatchCardSearch(Entries, Query);
    // The name goes in before any result is looked at, so it survives a search without matches.
    TArray<FBwCardLine> Kept(Lines.begin(), Lines.begin() + static_cast<std::ptrdiff_t>(Paragraphs[0].second));
    for (size_t Paragraph = 1; Paragraph < Paragraphs.size(); ++Paragraph)
    {
        if (!Result.Keep[Paragraph - 1])
        {
            continue;
        }
        for (size_t Index = Paragraphs[Paragraph].first; Index < Paragraphs[Paragraph].second; ++Index)
        {
            FBwCardLine Line = Lines[Index];
            // The flags belong to the paragraph, so each wrapped line of a header that carries a
            // part id gets the same open state.
            if (Line.PartId != -1 && !Line.bPartBody)
            {
                Line.bPartOpen = Result.Open[Paragraph - 1];
                Line.PartId = -1;
            }
            Kept.push_back(std::move(Line));
        }
    }
    // Lines is replaced only now, since the loop above still reads it through the paragraph
    // ranges.
    Lines = std::move(Kept);
    return Result.bAnyMatch;
}
