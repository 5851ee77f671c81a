/*
 * Pins down the word that a mega merge rank puts before a tower's name: first the listed words,
 * then A to Z, then 0x0 to 0xFF, then rows of shapes that get longer without end. One copy of the
 * default words goes through three checks in turn: known points on the ladder, different names
 * over a long run of ranks and at the int32 limit, and the finished tower names.
 */
#include "AutomationTest.h"
#include "Rules/BwNamingRules.h"
#include "Rules/BwTowerSpec.h"
#include "TowerNumbers/BwDefaultNamingRules.h"
#include "TowerNumbers/BwMegaMarks.h"
#include "TowerNumbers/BwMegaRankMark.h"
#include "TowerNumbers/BwMergedName.h"

#include <set>
#include <string_view>

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwMegaNamesTest, "Brambleward.Merge.MegaNames",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwMegaNamesTestsPrivate
{
// The shapes at those indices, in order.
FString NamesAt(std::initializer_list<int32> Indices)
{
    // The indices go into the shape list unchecked, so each must be from 0 to its size less one.
    FString Text;
    for (const int32 Index : Indices)
    {
        Text += FString(std::string(BwMegaShapes()[Index]));
    }
    return Text;
}

// How many shapes the text is made of; -1 when any part of it is no shape.
int32 CountShapes(const FString& Text)
{
    // Rest is a view into Text that shrinks from the front, so no characters are copied. The first
    // shape that fits is taken and never tried again, which counts correctly as long as no shape
    // is the beginning of another. Empty text gives 0, not -1.
    std::string_view Rest(*Text);
    int32 Count = 0;
    while (!Rest.empty())
    {
        bool bFound = false;
        for (const std::string_view Shape : BwMegaShapes())
        {
            if (Rest.starts_with(Shape))
            {
                Rest.remove_prefix(Shape.size());
                bFound = true;
                break;
            }
        }
        if (!bFound)
        {
            return -1;
        }
        ++Count;
    }
    return Count;
}

struct FMarkCase
{
    const char* What;
    int32 Rank;
    FString Mark;
};

void CheckLadder(FAutomationTestBase& Test, const TArray<FString>& Words)
{
    // Ranks with shapes are written in terms of S, so the table holds when shapes are added. The
    // 25 words, 26 letters and 256 hexadecimal numbers end at rank 307. Single shapes then run to
    // S + 307 and pairs to S + S * S + 307, with the last shape changing fastest: a triangle and a
    // circle is S + 308 + 1 * S + 0.
    const int32 S = static_cast<int32>(BwMegaShapes().size());
    const int32 Last = S - 1;
    const FMarkCase Cases[] = {
        {"the first mega merge is Mega", 1, "Mega"},
        {"the second is Giga", 2, "Giga"},
        {"the twenty-first is still Please Stop Merging", 21, "Please Stop Merging"},
        {"then No seriously", 22, "No seriously I didn't make any more"},
        {"then crash", 23, "I'm gunna like crash or something"},
        {"then kidding", 24, "Nah just kidding"},
        {"then lame", 25, "The rest are gunna be lame though"},
        {"A", 26, "A"},
        {"B", 27, "B"},
        {"Z", 51, "Z"},
        {"then hexadecimal starts over at 0x0", 52, "0x0"},
        {"0x1", 53, "0x1"},
        {"0xA", 62, "0xA"},
        {"0x10", 68, "0x10"},
        {"0xFF", 307, "0xFF"},
        {"then shapes: a circle", 308, NamesAt({0})},
        {"a triangle", 309, NamesAt({1})},
        {"a square", 310, NamesAt({2})},
        {"the last single shape", S + 307, NamesAt({Last})},
        {"then two circles", S + 308, NamesAt({0, 0})},
        {"a circle and a triangle", S + 309, NamesAt({0, 1})},
        {"a triangle and a circle", 2 * S + 308, NamesAt({1, 0})},
        {"the last pair", S * (S + 1) + 307, NamesAt({Last, Last})},
        {"then three circles", S * (S + 1) + 308, NamesAt({0, 0, 0})},
        {"not mega: no word", 0, ""},
        {"a negative rank: no word", -4, ""},
    };
    for (const FMarkCase& Case : Cases)
    {
        Test.TestEqual(Case.What, BwMegaRankMark(Case.Rank, Words), Case.Mark);
        // The fixed ranks after this one are right only for a list of 25 words, so a changed
        // length is reported here by itself.
        if (Case.Rank == 25)
        {
            Test.TestEqual("the list is the twenty-five", static_cast<int32>(Words.size()), 25);
        }
    }
    const std::set<std::string_view> Different(BwMegaShapes().begin(), BwMegaShapes().end());
    Test.TestEqual("no shape twice", static_cast<int32>(Different.size()), S);
    bool bAboveAscii = true;
    for (const std::string_view Shape : BwMegaShapes())
    {
        // With no byte below 128 a shape can't be mistaken for part of a word, a letter or a
        // number. The cast is needed because char may be signed, and such bytes would then be
        // negative.
        for (const char Byte : Shape)
        {
            bAboveAscii = bAboveAscii && static_cast<unsigned char>(Byte) >= 128;
        }
    }
    Test.TestTrue("no shape is a plain letter, digit or space", bAboveAscii);
}

void CheckEveryRank(FAutomationTestBase& Test, const TArray<FString>& Words)
{
    // Names are put in lower case first, so two that differ only in case count as the same and
    // make the set too small.
    std::set<std::string> Names;
    bool bAllNamed = true;
    for (int32 Rank = 1; Rank <= 200000; ++Rank)
    {
        const FString Mark = BwMegaRankMark(Rank, Words).ToLower();
        bAllNamed = bAllNamed && !Mark.IsEmpty();
        Names.insert(std::string(*Mark));
    }
    Test.TestTrue("every rank to 200000 has a name", bAllNamed);
    Test.TestEqual("and no rank to 200000 shares one", static_cast<int32>(Names.size()), 200000);

    std::set<std::string> Big;
    for (const int32 Rank : {1000000, 123456789, 1073741824, 2147483645, 2147483646, 2147483647})
    {
        const FString Mark = BwMegaRankMark(Rank, Words);
        Test.TestFalse(FString::Printf("rank %d has a name", Rank), Mark.IsEmpty());
        Big.insert(std::string(*Mark.ToLower()));
    }
    Test.TestEqual("big ranks have names of their own", static_cast<int32>(Big.size()), 6);
    const FString Largest = BwMegaRankMark(2147483647, Words);
    // Five shapes reach S + S^2 + ... + S^5 names past rank 307 and six add S^6. The largest int32
    // falls between the two only for lists of 36 to 73 shapes, so a list outside that range needs
    // another number here.
    Test.TestTrue(FString::Printf("the largest rank is six shapes (%s)", *Largest), CountShapes(Largest) == 6);
    if (BwMegaSequenceMark(9223372036854775807LL).IsEmpty())
    {
        Test.AddError("the sequence has a 64-bit index too: The two values are not equal.");
    }
    Test.TestTrue("no name before the first", BwMegaSequenceMark(-1).IsEmpty());
}

void CheckNames(FAutomationTestBase& Test, const TArray<FString>& Words)
{
    // The sequence starts right after the list, however long it is: with two words rank 3 is A,
    // with none rank 1 is.
    const TArray<FString> Theme{"Big", "Bigger"};
    Test.TestEqual("a theme's words first", BwMegaRankMark(2, Theme), FString("Bigger"));
    Test.TestEqual("then the sequence", BwMegaRankMark(3, Theme), FString("A"));
    Test.TestEqual("an empty list starts the sequence", BwMegaRankMark(1, TArray<FString>()), FString("A"));

    FBwTowerSpec M;
    M.DisplayName = FText::FromString("Marksman");
    FBwTowerTrait Crit;
    Crit.Trait = EBwTrait::Crit;
    Crit.Tier = EBwTraitTier::Primary;
    M.Traits = {Crit};
    M.Generation = 1;
    // These rules are left at their defaults while Words come from BwDefaultNamingRules, so both
    // must lead to the same words for the names to match.
    const FBwNamingRules R;
    std::set<std::string> Names;
    // The pairs 25 and 26, 51 and 52, and 307 and 308 lie on either side of a change in the kind
    // of word.
    for (const int32 Rank : {1, 21, 22, 25, 26, 51, 52, 307, 308, 339, 100000, 1073741824, 2147483647})
    {
        M.MegaRank = Rank;
        const FString Name = BwMakeMergedName(M, R, nullptr);
        Test.TestEqual(FString::Printf("rank %d is named for its word", Rank), Name,
                       BwMegaRankMark(Rank, Words) + " Marksman");
        Names.insert(std::string(*Name.ToLower()));
    }
    Test.TestEqual("every rank's tower has a name of its own", static_cast<int32>(Names.size()), 13);
    // The loop leaves the largest rank in M, so it must be set back to 0 here.
    M.MegaRank = 0;
    Test.TestEqual("a tower never mega merged has no word", BwMakeMergedName(M, R, nullptr), FString("Marksman"));
}
} // namespace BwMegaNamesTestsPrivate

bool FBwMegaNamesTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwMegaNamesTestsPrivate;
    const TArray<FString> Words = BwDefaultNamingRules().MegaWords;
    CheckLadder(*this, Words);
    CheckEveryRank(*this, Words);
    CheckNames(*this, Words);
    return true;
}
