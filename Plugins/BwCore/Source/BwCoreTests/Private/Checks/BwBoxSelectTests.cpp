/*
 * Drives the box selection with a fixed layout of six towers and checks what a drag takes, in
 * which order, and what the texts say about it. Box() runs BwBoxSelect over that layout with tower
 * 0 as the merge base, and the results go on to the count text and the release message, which have
 * to agree with the selection. Later sections cross several boxes with several lists of towers
 * already in, then feed in duplicates and ties.
 */
#include "AutomationTest.h"
#include "Players/BwBoxSelect.h"

#include <algorithm>
#include <array>
#include <utility>

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwBoxSelectTest, "Brambleward.Input.BoxSelect",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

namespace BwBoxSelectTestsPrivate
{
// Five of the player's towers round the default box, one of a teammate's inside it and one of the player's far
// off.
TArray<FBwBoxCandidate> Towers()
{
    // Each entry is id, x, y and whether it is the player's own. Squared distances from Press are
    // 200 for tower 0, 10000 for 4, 12200 for 1, 14800 for 3 and 15700 for 2. The expected orders
    // below rest on them, so moving a tower means working them out again.
    return {{0, 150.0, 150.0, true}, {1, 250.0, 150.0, true},  {2, 200.0, 250.0, true},
            {3, 160.0, 260.0, true}, {4, 220.0, 200.0, false}, {5, 900.0, 900.0, true}};
}

const FVector2D Press(140.0, 140.0);
const FVector2D Release(300.0, 300.0);

// From is where the drag starts and nearness is measured from it, so swapping From and To keeps
// the same towers but can change their order. The base is 0 for every kind, yet only a merge
// leaves tower 0 out of NewIds.
FBwBoxSelection Box(const EBwBoxKind Kind, const TArray<int32>& Already = {}, const FVector2D From = Press,
                    const FVector2D To = Release)
{
    return BwBoxSelect(Towers(), From, To, Kind, 0, Already);
}

bool Holds(const TArray<int32>& Ids, const int32 Id)
{
    return std::find(Ids.begin(), Ids.end(), Id) != Ids.end();
}
} // namespace BwBoxSelectTestsPrivate

bool FBwBoxSelectTest::RunTest(const FString& /*Parameters*/)
{
    using namespace BwBoxSelectTestsPrivate;
    const auto SameIds = [this](const char* What, const TArray<int32>& Actual, const TArray<int32>& Expected)
    {
        // A differing count fails here, and the loop then stops at the shorter list, so neither
        // index runs past its end.
        TestEqual(FString::Printf("%s (count)", What), static_cast<int32>(Actual.size()),
                  static_cast<int32>(Expected.size()));
        for (size_t Index = 0; Index < Actual.size() && Index < Expected.size(); ++Index)
        {
            TestEqual(What, Actual[Index], Expected[Index]);
        }
    };
    const auto SameText = [this](const char* What, const FString& Actual, const char* Expected)
    { TestTrue(FString::Printf("%s: \"%s\"", What, *Actual), Actual.Equals(Expected, ESearchCase::IgnoreCase)); };

    // 1. The box itself.
    struct FPointCase
    {
        const char* Message;
        FVector2D A;
        FVector2D B;
        FVector2D P;
        bool bIn;
    };
    const std::array<FPointCase, 4> PointCases{{
        {"a point inside is in", {100, 100}, {300, 300}, {200, 200}, true},
        {"dragged up and to the left it is the same box", {300, 300}, {100, 100}, {200, 200}, true},
        {"an edge is in", {100, 100}, {300, 300}, {100, 300}, true},
        {"outside is out", {100, 100}, {300, 300}, {301, 200}, false},
    }};
    for (const FPointCase& Case : PointCases)
    {
        TestEqual(Case.Message, BwIsPointInBox(Case.A, Case.B, Case.P), Case.bIn);
    }

    // 2. Selecting.
    FBwBoxSelection Plain = Box(EBwBoxKind::Select);
    SameIds("a plain box takes the four of yours inside, nearest the press first", Plain.NewIds, {0, 1, 3, 2});
    SameIds("what it holds is what it takes", Plain.Ids, Plain.NewIds);
    TestTrue("a teammate's tower is not in it", !Holds(Plain.Ids, 4) && !Holds(Plain.Ids, 5));
    TestTrue("so there is something to act on", Plain.Outcome == EBwBoxOutcome::Some);
    SameText("and the count says how many", BwBoxSelectCountText(Plain, EBwBoxKind::Select), "4 towers");
    // Tower 4 lands second because its 10000 lies between tower 0's 200 and tower 1's 12200.
    SameIds("the picker's box holds the teammate's tower as well", Box(EBwBoxKind::Pick).NewIds, {0, 4, 1, 3, 2});
    const FBwBoxSelection Far = Box(EBwBoxKind::Select, {}, Release, Press);
    // From (300, 300) tower 2 is nearest at 100 * 100 + 50 * 50 = 12500, ahead of tower 3 at
    // 21200.
    TestTrue("dragged from the far corner, the far tower leads", Far.NewIds.size() == 4 && Far.NewIds.front() == 2);
    const FBwBoxSelection Empty = Box(EBwBoxKind::Select, {}, {500, 500}, {600, 600});
    TestTrue("an empty box is nothing", Empty.Outcome == EBwBoxOutcome::Nothing && Empty.NewIds.empty());
    SameText("and says so", BwCheckBoxMerge(Empty, EBwBoxKind::Select), "No towers of yours in the box.");
    const FBwBoxSelection Teammate = Box(EBwBoxKind::Select, {}, {210, 190}, {230, 210});
    TestTrue("a box with only a teammate's tower in it is nothing to select",
             Teammate.Outcome == EBwBoxOutcome::Nothing);

    const FBwBoxSelection OneIn = Box(EBwBoxKind::Merge, {1});
    SameIds("merging, the base and the one already in are not taken", OneIn.NewIds, {3, 2});
    // Ids keeps all four: base 0, tower 1 already in, and the new 3 and 2. AlreadyIn leaves the
    // base out, hence 1.
    TestTrue("but they are in the box, and counted", OneIn.Ids.size() == 4 && OneIn.bHasBase && OneIn.AlreadyIn == 1);
    SameText("the count under the pointer is the number the release adds",
             BwBoxSelectCountText(OneIn, EBwBoxKind::Merge), "2 to add (1 already in)");
    const FBwBoxSelection AllIn = Box(EBwBoxKind::Merge, {1, 2, 3});
    TestTrue("a box over only the base and what is in takes nothing",
             AllIn.NewIds.empty() && AllIn.Outcome == EBwBoxOutcome::AllIn);
    SameText("the count says all already in", BwBoxSelectCountText(AllIn, EBwBoxKind::Merge), "all already in");
    // Four of the player's towers lie in this box, but the message says 3 because the base is not
    // counted.
    SameText("and the message says how many", BwCheckBoxMerge(AllIn, EBwBoxKind::Merge),
             "All 3 towers in the box are already in the merge.");
    const FBwBoxSelection OnlyBase = Box(EBwBoxKind::Merge, {}, Press, {155, 155});
    TestTrue("a box over only the base is only the base",
             OnlyBase.Outcome == EBwBoxOutcome::OnlyBase && OnlyBase.NewIds.empty() && OnlyBase.bHasBase);
    TestTrue("and says so in its own words",
             BwCheckBoxMerge(OnlyBase, EBwBoxKind::Merge)
                 .Contains("only the tower the others merge into", ESearchCase::IgnoreCase));
    // Towers 0 and 1 are both in this box; the base again doesn't count, which leaves one and the
    // singular wording.
    SameText("one tower already in is said in the singular",
             BwCheckBoxMerge(Box(EBwBoxKind::Merge, {1}, Press, {260, 160}), EBwBoxKind::Merge),
             "That tower is already in the merge.");
    TestTrue("an empty merge box is nothing",
             Box(EBwBoxKind::Merge, {}, {500, 500}, {600, 600}).Outcome == EBwBoxOutcome::Nothing);

    // 3. Consistency over boxes and what is already in.
    const std::array<std::pair<FVector2D, FVector2D>, 4> Boxes{{
        {{0, 0}, {1000, 1000}},
        {{140, 140}, {155, 155}},
        {{240, 140}, {260, 160}},
        {{500, 500}, {510, 510}},
    }};
    // With the four boxes above this gives 16 cases. The first box also reaches tower 5, which is
    // in none of these lists, so it still has something to add even with {0, 1, 2, 3}. That last
    // list also names the base itself as already in.
    const TArray<TArray<int32>> AlreadyLists{{}, {1}, {1, 2, 3}, {0, 1, 2, 3}};
    for (const auto& [From, To] : Boxes)
    {
        for (const TArray<int32>& Already : AlreadyLists)
        {
            const FBwBoxSelection Merge = Box(EBwBoxKind::Merge, Already, From, To);
            const bool bTakes = !Merge.NewIds.empty();
            TestEqual("the outcome is Some exactly when the release has something to add", bTakes,
                      Merge.Outcome == EBwBoxOutcome::Some);
            TestEqual("and the release has a message exactly when it adds nothing", bTakes,
                      BwCheckBoxMerge(Merge, EBwBoxKind::Merge).IsEmpty());
            TestTrue("the count never promises what the release will not add",
                     bTakes ||
                         !BwBoxSelectCountText(Merge, EBwBoxKind::Merge).Contains("to add (", ESearchCase::IgnoreCase));
        }
    }

    // 4. Duplicates and ties.
    const TArray<FBwBoxCandidate> Twice{{7, 150.0, 150.0, true}, {7, 150.0, 150.0, true}};
    // No id in this list is -1, so no tower here is the base.
    TestEqual("a tower listed twice is in once",
              static_cast<int32>(BwBoxSelect(Twice, Press, Release, EBwBoxKind::Select, -1, {}).NewIds.size()), 1);
    // Both are 20 from the press, and 9 is listed first, so the expected {8, 9} can't come from
    // list order. Each also lies on an edge of the box, which counts as inside.
    const TArray<FBwBoxCandidate> Tied{{9, 160.0, 140.0, true}, {8, 140.0, 160.0, true}};
    SameIds("two as near the press: the lower number first",
            BwBoxSelect(Tied, Press, Release, EBwBoxKind::Select, -1, {}).NewIds, {8, 9});
    return true;
}
