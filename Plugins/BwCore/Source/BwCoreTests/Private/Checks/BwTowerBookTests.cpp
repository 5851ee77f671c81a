/*
 * Checks which kinds end up on a player's build bar, which of those an AI teammate may ask that
 * player for, and how towers already in play are counted and described. The first two tests build
 * small rule sets in memory, so the results they expect are plain lists of tower indices. The
 * second passes the bar made by BwTowersOnBar on to each spec's MayBeAskedOf, and the third passes
 * the counts from BwCountTowersWithRole on to BwDescribeStandingTowers. Lists are compared whole,
 * so a change of order fails just as a change of content does.
 */
#include "AutomationTest.h"
#include "Players/BwTowersOnBar.h"
#include "Rules/BwGameRules.h"
#include "Rules/BwGameTypes.h"
#include "Rules/BwTowerDefinition.h"
#include "Rules/BwTowerSpec.h"
#include "TowerNumbers/BwTowersInPlayNotice.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

// The build bar a player's tower book leaves them: the kinds offered less the ones they took off, three at least
// and nine at most.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwTowerBookTest, "Brambleward.TowerBook.Pick",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwTowerBookTestsPrivate
{
// Rules whose towers are T0, T1, ... in that order.
TStrongObjectPtr<UBwGameRules> MakeRules(const int32 Count)
{
    // The strong pointer keeps the rules object from being garbage collected while a test holds
    // it.
    TStrongObjectPtr<UBwGameRules> Rules(NewObject<UBwGameRules>());
    for (int32 Index = 0; Index < Count; ++Index)
    {
        // The object's name is all that ties a definition to a name in a benched set, so "T2" has
        // to be the tower at index 2. With the rules as outer, the names need only be unique
        // within one rule set, and a later call can use T0 again.
        Rules->Towers.push_back(NewObject<UBwTowerDefinition>(Rules.Get(), FName(FString::Printf("T%d", Index))));
    }
    return Rules;
}

TArray<int32> Offered(const int32 Count)
{
    // These are indices into Rules->Towers, so Count must not be larger than the number of towers
    // the rules were made with.
    TArray<int32> Indices;
    for (int32 Index = 0; Index < Count; ++Index)
    {
        Indices.push_back(Index);
    }
    return Indices;
}

TSet<FName> Benched(std::initializer_list<const char*> Names)
{
    TSet<FName> Set;
    for (const char* const Name : Names)
    {
        Set.insert(FName(Name));
    }
    return Set;
}

// One row of the table: offer the first Offered towers, take off the names in Benched, and expect
// exactly Bar, in that order.
struct FBarCase
{
    const char* What;
    int32 Offered;
    TSet<FName> Benched;
    TArray<int32> Bar;
};
} // namespace BwTowerBookTestsPrivate

bool FBwTowerBookTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwTowerBookTestsPrivate;
    // Ten towers are one more than a bar holds, so the upper limit can be reached. In the rows
    // that offer 8, T8 and T9 exist in the rules but are not in the game.
    const TStrongObjectPtr<UBwGameRules> Rules = MakeRules(10);
    // In the topped-up row only index 7 is left, so the first two taken off, 0 and 1, come back,
    // and the bar reads {0, 1, 7} in offered order, not {7, 0, 1}. In the last row the limit of
    // nine applies after the removal: without T4 nine remain and index 9 gets on. Cutting to nine
    // first would lose index 9 and leave eight.
    const FBarCase Cases[] = {
        {"nothing taken off: every tower", 8, {}, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"two taken off", 8, Benched({"T2", "T5"}), {0, 1, 3, 4, 6, 7}},
        {"a tower not in this game taken off changes nothing", 8, Benched({"T9", "Gone"}), {0, 1, 2, 3, 4, 5, 6, 7}},
        {"too few left: topped up to 3 in order", 8, Benched({"T0", "T1", "T2", "T3", "T4", "T5", "T6"}), {0, 1, 7}},
        {"ten offered, none taken off: the first 9", 10, {}, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"ten offered, one taken off: the other 9", 10, Benched({"T4"}), {0, 1, 2, 3, 5, 6, 7, 8, 9}},
    };
    for (const FBarCase& Case : Cases)
    {
        TestEqual(Case.What, BwTowersOnBar(Offered(Case.Offered), Rules.Get(), Case.Benched), Case.Bar);
    }
    return true;
}

// Which kinds an AI teammate may ask a person to build: on that person's own bar, not the income kind, within
// their gold.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwTowerBookAskedOfAPersonTest, "Brambleward.TowerBook.AskedOfAPerson",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwTowerBookTestsPrivate
{
// Six kinds costing 100 to 600 gold; T4 is the income kind.
TStrongObjectPtr<UBwGameRules> MakeAskedRules()
{
    TStrongObjectPtr<UBwGameRules> Rules = MakeRules(6);
    for (int32 Index = 0; Index < 6; ++Index)
    {
        // T0 costs 100 and T5 costs 600, so 1000 gold buys any one kind, while 350 buys only T0,
        // T1 or T2.
        Rules->Towers[Index]->Spec.Cost = 100 * (Index + 1);
    }
    // T4 costs 500, within the 1000 gold most rows give, so when it is missing from a result there
    // the trait is the reason and not the price.
    FBwTowerTrait& Income = Rules->Towers[4]->Spec.Traits.emplace_back();
    Income.Trait = EBwTrait::Income;
    Income.Tier = EBwTraitTier::Primary;
    return Rules;
}

// What may be asked of one person with those kinds taken off and that much gold.
TArray<int32> AskedOf(const UBwGameRules& Rules, const TSet<FName>& BenchedKinds, const int64 Gold)
{
    // Goes through all six kinds and not just those on the bar, so that MayBeAskedOf itself has to
    // refuse a kind that was taken off. The result follows the offered order.
    const TArray<int32> All = Offered(6);
    const TArray<int32> Bar = BwTowersOnBar(All, &Rules, BenchedKinds);
    TArray<int32> Asked;
    for (const int32 Index : All)
    {
        if (Rules.Towers[Index]->Spec.MayBeAskedOf(Index, Gold, Bar))
        {
            Asked.push_back(Index);
        }
    }
    return Asked;
}

struct FAskedCase
{
    const char* What;
    TSet<FName> Benched;
    int64 Gold;
    TArray<int32> Asked;
};
} // namespace BwTowerBookTestsPrivate

bool FBwTowerBookAskedOfAPersonTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwTowerBookTestsPrivate;
    const TStrongObjectPtr<UBwGameRules> Rules = MakeAskedRules();
    // With T1 and T3 off, the bar is {0, 2, 4, 5}. At 350 gold T0 (100) and T2 (300) fit, T5 (600)
    // does not, and T4 is the income kind, which leaves {0, 2}. In the last row the bar is topped
    // up to {0, 1, 4}, and dropping T4 leaves {0, 1}.
    const FAskedCase Cases[] = {
        {"nothing taken off, gold for all: every kind but the income one", {}, 1000, {0, 1, 2, 3, 5}},
        {"a kind they took off is never asked, whatever their gold", Benched({"T1", "T3"}), 1000, {0, 2, 5}},
        {"and one their gold doesn't buy is not either", Benched({"T1", "T3"}), 350, {0, 2}},
        {"each person has their own bar: another who took off other kinds is asked for those",
         Benched({"T0", "T2"}),
         1000,
         {1, 3, 5}},
        {"only the income kind left on the bar: it is topped up with the first two taken off, and those may be asked",
         Benched({"T0", "T1", "T2", "T3", "T5"}),
         1000,
         {0, 1}},
    };
    for (const FAskedCase& Case : Cases)
    {
        TestEqual(Case.What, AskedOf(*Rules, Case.Benched, Case.Gold), Case.Asked);
    }
    // T0's spec costs 100 and has no income trait, so with 1000 gold the refusal can only come
    // from index 9 not being on a bar made of 0 to 5.
    TestTrue("a kind the game doesn't offer is on nobody's bar",
             !Rules->Towers[0]->Spec.MayBeAskedOf(9, 1000, BwTowersOnBar(Offered(6), Rules.Get(), {})));
    return true;
}

// A kind whose towers stand or sit inside merges can't leave the bar mid-match: how they are counted, and the
// reason the tower book gives.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwTowerBookInPlayTest, "Brambleward.TowerBook.InPlay",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwTowerBookTestsPrivate
{
FBwTowerSpec MakeTowerSpec(const EBwTowerRole Look, const TArray<EBwTowerRole>& Recipe, const bool bRecordParts)
{
    // An empty Recipe makes a plain built tower. A Recipe with bRecordParts false makes a merge
    // that knows its roles but has no MergedParts.
    FBwTowerSpec Spec;
    Spec.Look = Look;
    Spec.Recipe = Recipe;
    if (bRecordParts)
    {
        for (const EBwTowerRole Role : Recipe)
        {
            // Each recipe entry gets its own part, so {Slow, Slow} records two parts with the same
            // role.
            FBwMergedPart& Part = Spec.MergedParts.emplace_back();
            Part.Role = Role;
            Part.Level = 1;
            Part.Branch = -1;
            Part.Spent = 100;
        }
    }
    return Spec;
}

int32 InPlay(const FBwRoleInPlay& Count)
{
    // StuckInMerges is left out because those merges are already within InMerges: the merge of two
    // Frosts has 1 in both, and adding them would count it twice.
    return Count.Standing + Count.InMerges;
}
} // namespace BwTowerBookTestsPrivate

bool FBwTowerBookInPlayTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwTowerBookTestsPrivate;
    using enum EBwTowerRole;
    // A built Mortar and Frost, a Mortar-led merge with a Frost inside, a merge of two Frosts, and a merge made
    // before merged parts were recorded.
    const FBwTowerSpec M = MakeTowerSpec(Splash, {}, false);
    const FBwTowerSpec F = MakeTowerSpec(Slow, {}, false);
    const FBwTowerSpec MF = MakeTowerSpec(Splash, {Splash, Slow}, true);
    const FBwTowerSpec FF = MakeTowerSpec(Slow, {Slow, Slow}, true);
    const FBwTowerSpec MC = MakeTowerSpec(Splash, {Splash, Chain}, false);
    const auto Count = [](const EBwTowerRole Role, const TArray<const FBwTowerSpec*>& Specs)
    { return BwCountTowersWithRole(Role, Specs); };

    TestFalse("no towers: nothing in play", InPlay(Count(Splash, {})) > 0);
    TestFalse("only other kinds: not in play", InPlay(Count(Splash, {&F})) > 0);
    TestFalse("a null spec is skipped", InPlay(Count(Splash, {nullptr})) > 0);
    const FBwRoleInPlay Mortars = Count(Splash, {&M, &M, &F});
    TestEqual("two built Mortars stand alone", Mortars.Standing, 2);
    TestEqual("none in a merge", Mortars.InMerges, 0);
    // The merge's Look is Splash, so the Slow tower is found only through what the merge holds,
    // not through how it looks.
    const FBwRoleInPlay Inside = Count(Slow, {&MF});
    TestTrue("a Frost inside a Mortar-led merge is in play", InPlay(Inside) > 0);
    TestEqual("it is in one merge", Inside.InMerges, 1);
    TestEqual("and can be taken out of it", Inside.StuckInMerges, 0);
    TestEqual("not standing", Inside.Standing, 0);
    // Merges are counted here, not parts: two Slow parts in one tower still give 1.
    const FBwRoleInPlay Pair = Count(Slow, {&FF});
    TestEqual("a merge of two Frosts counts once", Pair.InMerges, 1);
    TestEqual("and cannot be taken apart", Pair.StuckInMerges, 1);
    // MC has no recorded parts, so its Chain can only be found through the Recipe, and with no
    // part on record there is nothing to take out.
    const FBwRoleInPlay Old = Count(Chain, {&MC});
    TestEqual("a merge made before the record holds its kind", Old.InMerges, 1);
    TestEqual("and cannot be taken apart", Old.StuckInMerges, 1);

    // The spec is a Splash tower and the role asked for is Chain, so all counts are zero. The text
    // is then empty although a name was passed in.
    TestTrue("none in play: no reason", BwDescribeStandingTowers("Mortar", Count(Chain, {&M})).IsEmpty());
    const FString Standing = BwDescribeStandingTowers("Mortar", Count(Splash, {&M, &M}));
    TestTrue("standing: names it and the count", Standing.Contains("Mortar") && Standing.Contains("2 standing"));
    TestFalse("standing alone: no talk of taking it out", Standing.Contains("take it out"));
    const FString Both = BwDescribeStandingTowers("Frost", Count(Slow, {&F, &MF}));
    TestTrue("standing and merged: both counted", Both.Contains("1 standing") && Both.Contains("1 in a merge"));
    TestTrue("a merge it can come out of: says so", Both.Contains("take it out of the merge"));
    // One merge holds the kind and that same merge is stuck, so the advice to take it out must not
    // appear.
    TestFalse("a merge it cannot come out of: only selling",
              BwDescribeStandingTowers("Chain", Count(Chain, {&MC})).Contains("take it out"));
    // MF can give its Frost back and FF cannot, yet both count towards the number in the text.
    TestTrue("merges are counted in the plural",
             BwDescribeStandingTowers("Frost", Count(Slow, {&MF, &FF})).Contains("2 in merges"));
    return true;
}
