/*
 * Runs the card search over one fixed card of twelve lines and checks which lines a query keeps
 * and which parts it opens. Expected results are written as line indices into Card(), turned into
 * texts by Texts() and compared with the lines whose Keep flag is set. Together the queries pin
 * down how a match spreads: a word in a header keeps its whole part, while a word in a line inside
 * keeps that line and the headers above it.
 */
#include "AutomationTest.h"
#include "Hud/BwCardSearch.h"

#include <algorithm>

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwCardSearchTest, "Brambleward.Hud.CardSearch",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwCardSearchTestsPrivate
{
using enum FBwCardSearchEntry::EKind;

const TArray<FBwCardSearchEntry>& Card()
{
    // The tests count these lines from 0 in this order, so adding or moving one shifts their
    // indices. No two texts are the same, which lets a comparison of texts stand for one of
    // indices.
    static const TArray<FBwCardSearchEntry> Lines = {
        {"A tower that burns what it hits", Plain},
        {"Damage: 40 a second alone", PartHeader},
        {"   Hits for 12 every 0.3 seconds", PartBody},
        {"   Pierces armour a little", PartBody},
        {"Attack speed (common): 3.3 a second", PartHeader},
        {"   Shoots 3.3 times a second, faster with auras", PartBody},
        {"Signatures: Sunforge Beacon, Meteor", PartHeader},
        {"Sunforge Beacon (from Beacon + Burn)", NestedHeader},
        {"Its aura also adds 10% damage.", PartBody},
        {"Meteor (from Burn + Nova)", NestedHeader},
        {"Drops a rock on a crowd.", PartBody},
        {"Sells for 120 gold", Plain},
    };
    return Lines;
}

// The texts of the lines whose flag is set.
TArray<FString> PickFlagged(const TArray<FBwCardSearchEntry>& Lines, const TArray<bool>& Flags)
{
    TArray<FString> Picked;
    for (size_t Index = 0; Index < Lines.size() && Index < Flags.size(); ++Index)
    {
        if (Flags[Index])
        {
            Picked.push_back(Lines[Index].Text);
        }
    }
    return Picked;
}

TArray<FString> Texts(const TArray<int32>& Indices)
{
    TArray<FString> Picked;
    for (const int32 Index : Indices)
    {
        Picked.push_back(Card()[static_cast<size_t>(Index)].Text);
    }
    return Picked;
}

bool All(const TArray<bool>& Flags, const bool bValue)
{
    return std::all_of(Flags.begin(), Flags.end(), [bValue](const bool bFlag) { return bFlag == bValue; });
}
} // namespace BwCardSearchTestsPrivate

bool FBwCardSearchTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwCardSearchTestsPrivate;
    // Hands the result back so that the caller can look at Open as well without searching again.
    const auto Kept = [this](const char* What, const FString& Query, const TArray<int32>& Lines)
    {
        const FBwCardSearchResult Result = BwMatchCardSearch(Card(), Query);
        const TArray<FString> Actual = PickFlagged(Card(), Result.Keep);
        TestTrue(What, Actual == Texts(Lines));
        return Result;
    };

    FBwCardSearchResult Result = BwMatchCardSearch(Card(), "   ");
    TestTrue("no words, everything stays", Result.bAnyMatch && All(Result.Keep, true));
    TestTrue("and nothing is opened", All(Result.Open, false));
    TestEqual("blank is no words", static_cast<int32>(BwSplitSearchWords("  ").size()), 0);
    TestTrue("words are lower case and split at spaces",
             BwSplitSearchWords("  Aura  SPEED ") == TArray<FString>{"aura", "speed"});
    Result = Kept("speed keeps the Attack speed part and the line inside it", "SPEED", {4, 5});
    TestTrue("the part is opened", Result.Open[4]);
    Result = Kept("pierces finds the line inside Damage, under its summary", "pierces", {1, 3});
    TestTrue("opened", Result.Open[1]);
    Kept("aura finds the speed line and the Beacon, each under its summary", "aura", {4, 5, 6, 7, 8});
    // Group header 6 names the Beacon too, yet that doesn't bring in Meteor at 9 and 10.
    Kept("beacon keeps the group and the Beacon alone", "beacon", {6, 7, 8});
    Kept("signatures keeps the group with every part inside it", "signatures", {6, 7, 8, 9, 10});
    Kept("gold keeps the line that sells", "gold", {11});
    Kept("damage armour is the Damage part (its summary and its line)", "damage armour", {1, 3});
    TestFalse("words that no one part has together find nothing", BwMatchCardSearch(Card(), "damage rock").bAnyMatch);
    Result = BwMatchCardSearch(Card(), "zzz");
    TestFalse("nothing matches", Result.bAnyMatch);
    TestTrue("so nothing stays", All(Result.Keep, false));
    TestFalse("an empty card has no match", BwMatchCardSearch({}, "aura").bAnyMatch);
    return true;
}
