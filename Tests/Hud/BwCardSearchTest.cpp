/*
 * Checks the card search from the query text down to the lines left on a card. A query is cut to a
 * byte bound, split into distinct lower-case words and matched against a card's entries, which
 * yields a keep flag and an open flag for each entry. The last test runs the same search over
 * wrapped card lines, where paragraphs take the place of entries. The matching tests share one
 * twelve-entry card and name its entries by index, so its order and wording are part of what they
 * expect.
 */
#include "Hud/BwCardSearch.h"
#include "Hud/BwCardLine.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using enum FBwCardSearchEntry::EKind;

// A card of twelve entries: a plain first line, a damage part with two lines, an attack-speed part with one, a
// signatures part with two nested parts of one line each, and a plain last line.
TArray<FBwCardSearchEntry> TwelveEntries()
{
    // The cases below depend on these positions: 1 to 3 are the damage part, 4 and 5 attack speed,
    // 6 to 10 signatures with nested headers at 7 and 9. Adding, moving or rewording an entry
    // changes their expected indices.
    return {
        {"Marksman, level 3", Plain},
        {"Damage: 40 a second alone", PartHeader},
        {"Each shot pierces one enemy", PartBody},
        {"Armour takes 2 off each hit", PartBody},
        {"Attack speed (common): 3.3 a second", PartHeader},
        {"Its aura quickens towers beside it", PartBody},
        {"Signatures: Sunforge Beacon, Meteor", PartHeader},
        {"Sunforge Beacon", NestedHeader},
        {"The beam's aura burns what it crosses, damage 5", PartBody},
        {"Meteor", NestedHeader},
        {"A rock falls on the fifth hit", PartBody},
        {"Sells for 120 gold", Plain},
    };
}

// The entries a query keeps and opens, as indices.
struct FCase
{
    const char* Query;
    // Empty when nothing matches, in which case bAnyMatch must be false too.
    TArray<int32> Kept;
    // Holds headers only, and a kept header may be absent: "aura" keeps 6 as the way to 7 but
    // opens just 4 and 7.
    TArray<int32> Opened;
};

// Turns the flags into ascending indices, so a failed comparison prints which entries differ.
TArray<int32> Indices(const TArray<bool>& Flags)
{
    TArray<int32> Set;
    for (int32 Index = 0; Index < static_cast<int32>(Flags.size()); ++Index)
    {
        if (Flags[static_cast<size_t>(Index)])
        {
            Set.push_back(Index);
        }
    }
    return Set;
}

TEST(BwCardSearchTest, WordsSplitAtWhiteSpaceInLowerCase)
{
    EXPECT_EQ(BwSplitSearchWords("  Aura  SPEED "), (TArray<FString>{"aura", "speed"}));
    // A comma does not split, and a run such as "\r\n" leaves no empty word behind.
    EXPECT_EQ(BwSplitSearchWords("a,b\tC\r\nd"), (TArray<FString>{"a,b", "c", "d"}));
    EXPECT_TRUE(BwSplitSearchWords(" \t ").empty());
    // Words are found anywhere in the text and in any order: "att" is a piece of "Attack".
    EXPECT_TRUE(BwAllWordsIn("Attack SPEED", {"speed", "att"}));
    EXPECT_FALSE(BwAllWordsIn("Attack speed", {"speed", "aura"}));
}

TEST(BwCardSearchTest, ALongQueryIsCutAndOnlyItsFirstDistinctWordsAreMatched)
{
    // Cut at the bound, back to the start of a character the bound falls inside.
    EXPECT_EQ(BwBoundSearchQuery(FString(std::string(300, 'a').c_str())).Len(), BwCardSearchMaxQuery);
    // One byte and then two-byte characters put the character boundaries at odd lengths. A cut at
    // an even bound therefore falls inside a character and drops one byte more, hence the length
    // of the bound minus one below.
    std::string Accents = "a";
    for (int32 Index = 0; Index < 150; ++Index)
    {
        Accents += "\xc3\xa9";
    }
    const FString Cut = BwBoundSearchQuery(FString(Accents.c_str()));
    EXPECT_EQ(Cut.Len(), BwCardSearchMaxQuery - 1);
    EXPECT_TRUE(FString(Accents.c_str()).StartsWith(Cut, ESearchCase::CaseSensitive));
    EXPECT_EQ(BwBoundSearchQuery("Aura speed"), "Aura speed");

    // Repeats count once; past the bound words are left out.
    EXPECT_EQ(BwSplitSearchWords("speed SPEED aura Speed"), (TArray<FString>{"speed", "aura"}));
    FString Many;
    // Five words more than are kept, so the last word kept shows that the surplus is dropped from
    // the end.
    for (int32 Index = 0; Index < BwCardSearchMaxWords + 5; ++Index)
    {
        Many += FString::Printf("w%d ", Index);
    }
    const TArray<FString> Words = BwSplitSearchWords(Many);
    ASSERT_EQ(static_cast<int32>(Words.size()), BwCardSearchMaxWords);
    EXPECT_EQ(Words.back(), FString::Printf("w%d", BwCardSearchMaxWords - 1));
    // The words kept are still all matched: "damage" and w0..w10 are in no part together.
    EXPECT_FALSE(BwMatchCardSearch(TwelveEntries(), "damage " + Many).bAnyMatch);
    // "zzz" starts at byte 407, past the cut. No entry holds it, so matching it would leave
    // nothing.
    EXPECT_TRUE(
        BwMatchCardSearch(TwelveEntries(), "damage " + FString(std::string(400, ' ').c_str()) + "zzz").bAnyMatch)
        << "a word past the cut is not matched";
}

TEST(BwCardSearchTest, APartStaysWhenItHoldsEveryWordWithTheLinesThatHoldOne)
{
    // A word in a part's own header keeps its whole body: "SPEED" keeps 5, which lacks the word.
    // Otherwise only lines holding a word stay: "damage armour" finds one word in header 1 and the
    // other in 3, and drops 2. Nested parts are judged apart: "damage rock" has its words in 8 and
    // 10, under different headers, so nothing stays.
    const FCase Cases[] = {
        {"SPEED", {4, 5}, {4}},
        {"pierces", {1, 2}, {1}},
        {"aura", {4, 5, 6, 7, 8}, {4, 7}},
        {"beacon", {6, 7, 8}, {7}},
        {"signatures", {6, 7, 8, 9, 10}, {7, 9}},
        {"gold", {11}, {}},
        {"damage armour", {1, 3}, {1}},
        {"damage rock", {}, {}},
        {"zzz", {}, {}},
    };
    const TArray<FBwCardSearchEntry> Entries = TwelveEntries();
    for (const FCase& Case : Cases)
    {
        const FBwCardSearchResult Result = BwMatchCardSearch(Entries, Case.Query);
        EXPECT_EQ(Indices(Result.Keep), Case.Kept) << Case.Query;
        EXPECT_EQ(Indices(Result.Open), Case.Opened) << Case.Query;
        EXPECT_EQ(Result.bAnyMatch, !Case.Kept.empty()) << Case.Query;
    }
}

TEST(BwCardSearchTest, WithoutWordsEverythingStaysAndNothingOpens)
{
    for (const char* Query : {"", "   "})
    {
        const FBwCardSearchResult Result = BwMatchCardSearch(TwelveEntries(), Query);
        EXPECT_EQ(Indices(Result.Keep).size(), 12u) << Query;
        EXPECT_TRUE(Indices(Result.Open).empty()) << Query;
        EXPECT_TRUE(Result.bAnyMatch);
    }
    // A card without entries has no match even when there is no query.
    EXPECT_FALSE(BwMatchCardSearch({}, "").bAnyMatch);
    EXPECT_FALSE(BwMatchCardSearch({}, "aura").bAnyMatch);
}

TEST(BwCardSearchTest, TheCardKeepsItsNameAndTheKeptParagraphsWithHeadersThatNoLongerFold)
{
    // Paragraph is the index of the paragraph's first line, which ties wrapped lines together.
    const auto Line = [](const char* Text, const int32 Paragraph, const int32 Part = -1, const bool bBody = false)
    {
        FBwCardLine Made;
        Made.Text = Text;
        Made.ParagraphStart = Paragraph;
        Made.PartId = Part;
        Made.bPartBody = bBody;
        return Made;
    };
    // The name over two lines, a part whose header wraps, its body, and a plain line.
    TArray<FBwCardLine> Lines = {Line("Mega", 0),
                                 Line("Marksman", 0),
                                 Line("Attack speed", 2, 7),
                                 Line("(common)", 2, 7),
                                 Line("   quickens with an aura", 4, -1, true),
                                 Line("Sells for 120 gold", 5)};
    // Only the first line of a wrapped header carries the part's id; the second belongs to it
    // through its paragraph alone and must still be kept with it.
    Lines[3].PartId = -1;
    // The filter edits the array in place, so both searches work on copies.
    TArray<FBwCardLine> Searched = Lines;
    EXPECT_TRUE(BwFilterCardLines(Searched, "aura"));
    // Only the plain last line goes. The name stays although it lacks the word, and both header
    // lines stay for the sake of the body line.
    ASSERT_EQ(Searched.size(), 5u);
    EXPECT_EQ(Searched[2].Text, "Attack speed");
    EXPECT_EQ(Searched[2].PartId, -1) << "no fold marker while searching";
    EXPECT_TRUE(Searched[2].bPartOpen);
    EXPECT_EQ(Searched[4].Text, "   quickens with an aura");

    TArray<FBwCardLine> Nothing = Lines;
    EXPECT_FALSE(BwFilterCardLines(Nothing, "zzz"));
    ASSERT_EQ(Nothing.size(), 2u) << "the name stays";
    EXPECT_EQ(Nothing[1].Text, "Marksman");
}
} // namespace
