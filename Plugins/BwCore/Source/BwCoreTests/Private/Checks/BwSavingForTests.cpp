/*
 * Checks savings for towers, combos and level-ups, from single entries to lists, ghosts' spots and
 * texts. One fixture holds rules with two towers, and the groups that need entries make their own
 * from it, so no group depends on another having run. Entries are varied by copying: an id or a
 * location is set on the copy, which lets a check compare a build with the same build elsewhere.
 * Lists are replaced whole through SetItems, and the replication bookkeeping is checked across two
 * such calls.
 */
#include "AutomationTest.h"
#include "Hud/BwSavingText.h"
#include "Players/BwPlayerState.h"
#include "Players/BwSavingList.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTowerSpec.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <algorithm>

// Saving for a tower, a combo or a tower's next levels: the entries, their prices, the list's replication
// bookkeeping, the ghosts' spots and every text of the feature.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwSavingForTest, "Brambleward.Gold.SavingFor",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwSavingForTestsPrivate
{
// The highest level that the fixture's entries may reach; a request above it is cut down to this.
constexpr int32 MostLevels = 1000;

// Place 0 "Plain" costs 300; place 1 "Chooser" costs 200 and chooses one of two ways at level 3.
TStrongObjectPtr<UBwGameRules> MakeRules()
{
    // The strong pointer keeps the rules from being garbage collected while only a fixture refers
    // to them.
    TStrongObjectPtr<UBwGameRules> Rules(NewObject<UBwGameRules>());
    UBwTowerDefinition* const Plain = NewObject<UBwTowerDefinition>(Rules.Get(), FName("Plain"));
    Plain->Spec.Cost = 300;
    UBwTowerDefinition* const Chooser = NewObject<UBwTowerDefinition>(Rules.Get(), FName("Chooser"));
    Chooser->Spec.Cost = 200;
    Chooser->Spec.BranchTier = 3;
    Chooser->Spec.Branches.resize(2);
    // The order of these two lines sets the places that the checks use as plain numbers, 0 for
    // Plain and 1 for Chooser. A tower put before them would shift both.
    Rules->Towers.push_back(Plain);
    Rules->Towers.push_back(Chooser);
    return Rules;
}

FBwSavingFor WithId(const FBwSavingFor& Entry, const int32 Id)
{
    // The id is set on a copy and the entry passed in stays as it was, so several list entries can
    // be derived from one build.
    FBwSavingFor Copy = BwCopySavingForAsNew(Entry);
    Copy.Id = Id;
    return Copy;
}

FBwSavingFor At(const FBwSavingFor& Entry, const FVector& Location, const int32 Id)
{
    FBwSavingFor Copy = WithId(Entry, Id);
    Copy.Location = Location;
    return Copy;
}

// A level-up without a tower lets the checks cover that kind of entry without placing one. The id
// only matters where several entries share a list.
FBwSavingFor LevelUpOfNoTower(const int32 Id = 0)
{
    FBwSavingFor Entry;
    Entry.bLevelUp = true;
    Entry.Id = Id;
    return Entry;
}

FBwSavingList ListOf(const TArray<FBwSavingFor>& Entries)
{
    FBwSavingList List;
    List.SetItems(Entries);
    return List;
}

// Actual is worked out when a table of cases is built, before the loop runs; What is the label
// under which a failed case is reported.
struct FTextCase
{
    const char* What;
    FString Actual;
    const char* Expected;
};

struct FFixture
{
    TStrongObjectPtr<UBwGameRules> Rules = MakeRules();

    // A Way of -1 stands for no way chosen. The arguments are passed on as they are, so checks can
    // ask for places, levels and ways that do not exist.
    FBwSavingFor Make(const int32 Place, const int32 Level, const int32 Way) const
    {
        return BwMakeBuildSavingFor(Rules.Get(), Place, Level, Way, MostLevels);
    }
};

void CheckEntries(FAutomationTestBase& Test, const FFixture& F)
{
    const FBwSavingFor P1 = F.Make(0, 1, -1);
    const FBwSavingFor W7 = F.Make(1, 7, 1);
    Test.TestTrue("a plain tower can be saved for", P1.IsSaving());
    Test.TestFalse("an ordinary tower isn't a combo", !P1.ComboParts.empty());
    // Levels out of range are brought into it and not refused: 0 becomes 1, and a billion becomes
    // 1000.
    Test.TestEqual("level 0 is level 1", F.Make(0, 0, -1).Level, 1);
    Test.TestEqual("a billion levels is the most that can be placed", F.Make(0, 1000000000, -1).Level, 1000);
    Test.TestEqual("a branch that isn't there is none", F.Make(0, 1, 1).Branch, -1);
    // Chooser has to choose at level 3, so without a way the 7 is cut to 2, the last level before
    // the choice. With way 1 the 7 stands.
    Test.TestEqual("without a way, a tower that chooses stops before it chooses", F.Make(1, 7, -1).Level, 2);
    Test.TestEqual("told its way, it is saved at the level asked", W7.Level, 7);
    Test.TestEqual("and keeps the way", W7.Branch, 1);
    // With two towers in the rules the valid places are 0 and 1. Place 5 lies past the end and -1
    // before the start, and each must give an entry that saves for nothing.
    Test.TestFalse("a tower the rules don't have can't be saved for", F.Make(5, 1, -1).IsSaving());
    Test.TestFalse("nor a negative one", F.Make(-1, 1, -1).IsSaving());
    Test.TestFalse("an empty saving is not saving", FBwSavingFor().IsSaving());
    Test.TestTrue("the same build", F.Make(0, 1, -1).Matches(P1));
    // Both entries hold level 1000 once they are made, because the cut happens in the making and
    // Matches then compares equal levels.
    Test.TestTrue("asked at a billion levels or at the most, the same",
                  F.Make(0, 1000000000, -1).Matches(F.Make(0, 1000, -1)));
    Test.TestTrue("another tower isn't it", !F.Make(1, 1, -1).Matches(P1));
    Test.TestTrue("another level isn't it", !F.Make(0, 2, -1).Matches(P1));
    Test.TestTrue("another way isn't it", !F.Make(1, 7, 0).Matches(W7));

    // Order is part of a combo: its first place becomes TowerIndex, and {1, 0} is a different
    // combo from {0, 1}. It also must not match a plain build of tower 0, although TowerIndex is
    // the same.
    const FBwSavingFor C01 = BwMakeComboSavingFor({0, 1});
    Test.TestTrue("a combo can be saved for", C01.IsCombo());
    Test.TestEqual("a combo stands for its first tower", C01.TowerIndex, 0);
    Test.TestTrue("a combo isn't its first tower alone", !P1.Matches(C01));
    Test.TestTrue("nor the same towers the other way round", !BwMakeComboSavingFor({1, 0}).Matches(C01));
    Test.TestFalse("one tower isn't a combo", BwMakeComboSavingFor({0}).IsSaving());

    const UBwGameRules* const R = F.Rules.Get();
    Test.TestEqual("a plain tower at level 1 costs what it says", P1.GetBuildPrice(R), int64{300});
    Test.TestTrue("at level 2 it costs more", F.Make(0, 2, -1).GetBuildPrice(R) > 300);
    Test.TestEqual("nothing saved for costs nothing", FBwSavingFor().GetBuildPrice(R), int64{0});

    // There are two kinds of sameness. Matches asks whether the same thing is built and ignores
    // the ghost's id and location, while IsSameEntry also tells G from a copy that keeps its id
    // and stands at x = 500.
    const FBwSavingFor G = At(P1, FVector(120.0, -40.0, 0.0), 3);
    Test.TestTrue("the same build wherever its ghost stands", G.Matches(P1));
    Test.TestFalse("but not the very same entry", G.IsSameEntry(P1));
    Test.TestFalse("moved is another entry", At(G, FVector(500.0, -40.0, 0.0), G.Id).IsSameEntry(G));
    Test.TestTrue("a copy is the same entry", BwCopySavingForAsNew(G).IsSameEntry(G));
    Test.TestTrue("a new tower is a build", G.IsBuild());
    Test.TestFalse("a level for no tower isn't saving", BwMakeUpgradeSavingFor(nullptr, -1).IsSaving());
    Test.TestTrue("a level-up is saving", LevelUpOfNoTower().IsSaving());
    Test.TestTrue("and isn't a build of anything", !P1.Matches(LevelUpOfNoTower()));
}

void CheckLists(FAutomationTestBase& Test, const FFixture& F)
{
    const UBwGameRules* const R = F.Rules.Get();
    const FBwSavingFor P1 = F.Make(0, 1, -1);
    const FBwSavingFor G = At(P1, FVector(120.0, -40.0, 0.0), 3);
    // Both entries are Plain at level 1, so each price is 300. The second is its own price and not
    // a running total of 600.
    const FBwSavingList L2 = ListOf({BwCopySavingForAsNew(P1), BwCopySavingForAsNew(G)});
    Test.TestEqual("a list's first costs what it does alone", L2.GetPrice(0, R), int64{300});
    Test.TestEqual("a build behind another costs its own price", L2.GetPrice(1, R), int64{300});
    Test.TestEqual("a place past the list's end costs nothing", L2.GetPrice(2, R), int64{0});
    Test.TestEqual("a build has no levels ahead of it", L2.GetLevelsBefore(1), 0);
    // Null must not be taken as equal to the empty tower of a level-up, or the second list would
    // count 1.
    Test.TestEqual("no tower has no levels saved for it", L2.CountLevelUpsFor(nullptr), 0);
    Test.TestEqual("not even by a level-up that names no tower",
                   ListOf({LevelUpOfNoTower(1)}).CountLevelUpsFor(nullptr), 0);

    // A list filled to its most: every goal kept, room for none more.
    TArray<FBwSavingFor> Many;
    for (int32 Id = 1; Id <= BwMostSavings; ++Id)
    {
        Many.push_back(WithId(P1, Id));
    }
    const FBwSavingList Full = ListOf(Many);
    const int32 Held = static_cast<int32>(Full.GetOrderedItems().size());
    // The refusal takes the number already held: at 199 there is room for one more and the text is
    // empty, at 200 it names the limit. Raising the cap means changing the 200 here as well.
    Test.TestTrue("a list can hold a great many (the cap is a safety valve, not a limit anyone plays into)",
                  Held == 200 && BwSavingsFullRefusal(Held - 1).IsEmpty() &&
                      BwSavingsFullRefusal(Held).Contains("200 at most"));

    FBwSavingList S;
    // A and C are the same build and differ only in their ids, 1 and 3, so the list has to keep
    // two entries that the build alone cannot tell apart.
    const FBwSavingFor A = WithId(P1, 1);
    const FBwSavingFor B = WithId(F.Make(1, 1, -1), 2);
    const FBwSavingFor C = WithId(P1, 3);
    S.SetItems({A, B, C});
    Test.TestEqual("three on the list", static_cast<int32>(S.GetOrderedItems().size()), 3);
    Test.TestEqual("in the order they were added", S.GetOrderedItems().size() > 1 ? S.GetOrderedItems()[1].Id : -1, 2);
    // The replication id is read from the stored item, since that is where the list keeps it. B's
    // is remembered here, while B is still second, to compare once A is gone.
    const int32 R1 = S.Items.size() > 1 ? S.Items[1].ReplicationID : -1;
    Test.TestTrue("each has a replication id", R1 != -1);
    // The first goal bought.
    S.SetItems({BwCopySavingForAsNew(B), BwCopySavingForAsNew(C)});
    Test.TestEqual("the first bought: two left", static_cast<int32>(S.GetOrderedItems().size()), 2);
    Test.TestEqual("and the second is first now", S.GetOrderedItems().empty() ? -1 : S.GetOrderedItems()[0].Id, 2);
    // SetItems was given fresh copies, so the id has to be carried over from the stored item of
    // the same entry. Matching by position would give B the id that A had.
    Test.TestEqual("with the id it had, so the others are not resent", S.Items.empty() ? -1 : S.Items[0].ReplicationID,
                   R1);
}

void CheckSpots(FAutomationTestBase& Test, const FFixture& F)
{
    const FBwSavingFor P1 = F.Make(0, 1, -1);
    const TArray<FBwSavingFor> Entries = {At(P1, FVector(100.0, 0.0, 0.0), 10), At(P1, FVector(1000.0, 0.0, 0.0), 11),
                                          LevelUpOfNoTower(12)};
    // Each ghost gets a radius of 60, so a tower of radius 50 overlaps one when their centres are
    // less than 110 apart. At x = 130 the distance to ghost 10 is 30 and it is taken; at y = 111
    // it is 111 and it is not.
    const auto Near = [&Entries](const FVector& Point, const float Radius)
    { return BwFindSavingsNear(Entries, Point, Radius, [](const FBwSavingFor&) { return 60.0f; }); };
    Test.TestTrue("a tower built over a ghost takes its spot",
                  Near(FVector(130.0, 0.0, 0.0), 50.0f) == TArray<int32>{10});
    Test.TestTrue("a tower beside it (footprints just apart) does not",
                  Near(FVector(100.0, 111.0, 0.0), 50.0f).empty());
    Test.TestTrue("a tower far from every ghost takes none", Near(FVector(-5000.0, 0.0, 0.0), 50.0f).empty());
    // A radius this large reaches both ghosts, at x = 100 and x = 1000, so entry 12 has to be left
    // out for being a level-up and not for its distance.
    const TArray<int32> All = Near(FVector(0.0, 0.0, 0.0), 100000.0f);
    Test.TestTrue("a level-up has no spot to take", std::find(All.begin(), All.end(), 12) == All.end());
    Test.TestEqual("one big tower over the whole map takes every ghost with a spot, and only those",
                   static_cast<int32>(All.size()), 2);
    // Counted in three dimensions the point would be about 5000 away; on the ground it is still 30
    // from ghost 10.
    Test.TestTrue("height does not matter, only the ground", Near(FVector(130.0, 0.0, 5000.0), 50.0f).size() == 1);

    const int64 Price = P1.GetBuildPrice(F.Rules.Get());
    // The limit itself is enough: with 300 to pay, 300 is ready and 299 is not.
    Test.TestTrue("ready when the purse reaches the price", BwSavingsReady(Price, Price));
    Test.TestFalse("not a coin short", BwSavingsReady(Price - 1, Price));
}

void CheckTexts(FAutomationTestBase& Test)
{
    // These compare exactly, letter case included.
    const FTextCase Exact[] = {
        {"saving", BwSavingForText("Frost", 120, 300), "Saving for Frost: 120 / 300"},
        {"ready (it buys itself the moment it can)", BwSavingForText("Frost", 300, 300), "Frost: 300 / 300"},
        {"a purse below nothing shows as nothing", BwSavingForText("Frost", -40, 300), "Saving for Frost: 0 / 300"},
        {"a teammate saving", BwTeammateSavingText("Sam", "Frost", 120, 300, 0), "Sam is saving for Frost: 120 / 300"},
        {"a teammate nearly there", BwTeammateSavingText("Sam", "Frost", 300, 300, 0),
         "Sam is about to buy Frost (300 / 300)"},
        {"a teammate with more behind it", BwTeammateSavingText("Sam", "Frost", 120, 300, 2),
         "Sam is saving for Frost: 120 / 300 (+2)"},
        {"the rest of a list", BwSavingQueueText({"Duck"}, 0), "Then: Duck"},
        {"two behind", BwSavingQueueText({"Duck", "Frost to III"}, 0), "Then: Duck, Frost to III"},
        {"and the rest counted", BwSavingQueueText({"Duck", "Frost to III"}, 198),
         "Then: Duck, Frost to III +198 more"},
    };
    for (const FTextCase& Case : Exact)
    {
        // FString's == ignores case, so a wrong capital letter would pass without the explicit
        // CaseSensitive.
        Test.TestTrue(Case.What, Case.Actual.Equals(Case.Expected, ESearchCase::CaseSensitive));
    }
    // This refusal is checked by its parts and not as a whole sentence, so its wording may change
    // as long as the name, the sum and "Cancel" stay in it.
    const FString Refusal = BwSavingBlockedText("Frost", 120, 300);
    Test.TestTrue("the refusal names what is saved for and how far along",
                  Refusal.Contains("Frost") && Refusal.Contains("120 / 300"));
    Test.TestTrue("and says what to do", Refusal.Contains("Cancel"));
    const FTextCase Blocked[] = {
        {"the blocked line is short enough for the cursor", BwSavingBlockedText2("Frost", 120, 300),
         "Blocked: saving for Frost (120 / 300)"},
        {"a purse below nothing shows as nothing in it", BwSavingBlockedText2("Frost", -40, 300),
         "Blocked: saving for Frost (0 / 300)"},
    };
    for (const FTextCase& Case : Blocked)
    {
        Test.TestTrue(Case.What, Case.Actual.Equals(Case.Expected, ESearchCase::CaseSensitive));
    }
    // Both refusal texts must open in a way that BwStartsWithSavingBlocked knows, so a new opening
    // for either one means changing that function with it. The two checks after this see that a
    // price refusal and the banner are not taken for it.
    Test.TestTrue("the refusal is told by the screen, so the list can light",
                  BwStartsWithSavingBlocked(Refusal) && BwStartsWithSavingBlocked(BwSavingBlockedText2("Frost", 1, 2)));
    Test.TestFalse("other words are not", BwStartsWithSavingBlocked("Not enough gold: Frost costs 300."));
    Test.TestFalse("nor is the banner", BwStartsWithSavingBlocked(BwSavingForText("Frost", 120, 300)));
}
} // namespace BwSavingForTestsPrivate

bool FBwSavingForTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwSavingForTestsPrivate;
    // Const because the groups only read from it. It lives to the end of the run, and the rules
    // that the entries are priced by live with it.
    const FFixture Fixture;
    CheckEntries(*this, Fixture);
    CheckLists(*this, Fixture);
    CheckSpots(*this, Fixture);
    CheckTexts(*this);
    return true;
}
