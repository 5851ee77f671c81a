/*
 * Checks the steps by which repeated clicks go through overlapping towers: whether a click is on
 * the same spot as the last, whether a point hits a tower's box, how the hit towers are ordered,
 * and which one comes next. Each step is a free function called with made-up screen points and
 * numbers, so no world or camera is needed.
 */
#include "AutomationTest.h"
#include "Math/Vector2D.h"
#include "TowerNumbers/BwTowerFigures.h"

#include <algorithm>

// Clicking where towers overlap: what counts as one spot, a tower's pick shape, the stack's order and the next click.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwTowerPickTest, "Brambleward.Input.TowerPick",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

bool FBwTowerPickTest::RunTest(const FString& /*Parameters*/)
{
    // The second point is off by (3, 4), which is 5 pixels in a straight line, and the third is
    // off by 40. The limit lies somewhere between, and these checks don't pin it down.
    const FVector2D Click(300.0, 200.0);
    TestTrue("the same pixel is the same spot", BwIsSameSpot(Click, Click));
    TestTrue("a few pixels off is still the same spot", BwIsSameSpot(Click, FVector2D(303.0, 204.0)));
    TestFalse("a tower's width away is not", BwIsSameSpot(Click, FVector2D(340.0, 200.0)));

    struct FBoxCase
    {
        const char* Message;
        FVector2D Point;
        bool bNoSize;
        float Slack;
        bool bOn;
    };
    // The usual box runs from (100, 100) to (200, 300). A point 2 pixels inside the left edge at
    // mid height hits, but (104, 104), 4 pixels inside two edges, misses, so the shape is cut away
    // at its corners. Slack widens it: x = 95 is 5 pixels outside and is found with 8.
    const FBoxCase Boxes[] = {
        {"the middle of a tower's box is on it", {150.0, 200.0}, false, 0.0f, true},
        {"so is a point near an edge, by the middle of it", {102.0, 200.0}, false, 0.0f, true},
        {"a corner of the box is empty air", {104.0, 104.0}, false, 0.0f, false},
        {"outside the box is not on it", {250.0, 200.0}, false, 0.0f, false},
        {"slack finds a thin tower just outside", {95.0, 200.0}, false, 8.0f, true},
        {"a box of no size is not found by a point beside it", {12.0, 10.0}, true, 0.0f, false},
        {"but its slack finds one", {12.0, 10.0}, true, 4.0f, true},
        {"a point far from a box of no size, with slack, is not found", {60.0, 10.0}, true, 4.0f, false},
    };
    for (const FBoxCase& Case : Boxes)
    {
        // With no size, Min equals Max, so the box has neither width nor height. The point at x =
        // 12 is 2 pixels away and needs slack to be found.
        const FVector2D Min = Case.bNoSize ? FVector2D(10.0, 10.0) : FVector2D(100.0, 100.0);
        const FVector2D Max = Case.bNoSize ? FVector2D(10.0, 10.0) : FVector2D(200.0, 300.0);
        TestEqual(Case.Message, BwPointInPickBox(Case.Point, Min, Max, Case.Slack), Case.bOn);
    }

    // Each candidate is a tower's number, its distance from the click and its size. Candidate 0 is
    // the farthest at 30, so only being named as first can put it on top. 1 and 2 tie at distance
    // 5, and size 40 goes before 60.
    const TArray<FBwPickCandidate> C = {{0, 30.0f, 200.0f}, {1, 5.0f, 60.0f}, {2, 5.0f, 40.0f}, {3, 12.0f, 90.0f}};
    const TArray<int32> S0 = BwTowerPickStack(C, 0);
    TestEqual("every candidate is in the stack", static_cast<int32>(S0.size()), 4);
    TestTrue("the one a plain click took is first, whatever its distance", !S0.empty() && S0[0] == 0);
    TestTrue("then nearest first, and of two as near the smaller",
             S0.size() == 4 && S0[1] == 2 && S0[2] == 1 && S0[3] == 3);
    TestTrue("another first one leads, the rest in the same order",
             BwTowerPickStack(C, 3) == TArray<int32>{3, 2, 1, 0});
    // The stack holds candidates only, so a first number that is not among them changes nothing
    // but the lead.
    const TArray<int32> Stranger = BwTowerPickStack(C, 9);
    TestEqual("a first one that isn't a candidate is not added: the four candidates stand",
              static_cast<int32>(Stranger.size()), 4);
    TestFalse("and it isn't in the stack", std::find(Stranger.begin(), Stranger.end(), 9) != Stranger.end());
    TestEqual("no candidates, no stack", static_cast<int32>(BwTowerPickStack({}, 0).size()), 0);
    TestEqual("the same candidate twice stands once",
              static_cast<int32>(BwTowerPickStack({{4, 1.0f, 1.0f}, {4, 1.0f, 1.0f}, {5, 2.0f, 1.0f}}, 4).size()), 2);
    // The input lists 7 before 6 and -1 matches neither, so the result shows that input order does
    // not settle a tie.
    TestTrue("as near and as big, the lower number first, so the order never shifts between clicks",
             BwTowerPickStack({{7, 3.0f, 3.0f}, {6, 3.0f, 3.0f}}, -1) == TArray<int32>{6, 7});

    struct FNextCase
    {
        const char* Message;
        TArray<int32> Stack;
        int32 Current;
        int32 Next;
    };
    // The step is to the entry after Current, and past the last one back to the first. An unknown
    // Current gives the first entry, and -1 stands for no tower when the stack is empty.
    const FNextCase Nexts[] = {
        {"the second click takes the second", {10, 20, 30}, 10, 20},
        {"the third the third", {10, 20, 30}, 20, 30},
        {"the fourth round to the first", {10, 20, 30}, 30, 10},
        {"a tower that isn't in the stack starts it from the top", {10, 20, 30}, 99, 10},
        {"a stack of one stays on it", {5}, 5, 5},
        {"an empty stack has none", {}, 5, -1},
    };
    for (const FNextCase& Case : Nexts)
    {
        TestEqual(Case.Message, BwNextInPickStack(Case.Stack, Case.Current), Case.Next);
    }
    return true;
}
