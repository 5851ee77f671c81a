/*
 * Checks the layout arithmetic of scrolled HUD lists with made-up row heights, without drawing
 * anything. BwScrollWindow turns heights, a view height and a wanted scroll into the first row,
 * the number of visible rows and the furthest scroll; BwClampScrollTop picks the scroll that
 * reveals a range of rows; BwFlattenEffectRows turns effects with opened lines into one flat list
 * of rows. The later checks chain the three, feeding flattened rows and revealed scrolls back into
 * the window.
 */
#include "AutomationTest.h"
#include "Hud/BwHUD.h"
#include "Hud/BwTowerWindowRows.h"
#include "Hud/BwWindowLayout.h"

#include <algorithm>
#include <numeric>

// The HUD's scrolled lists: the rows a scroll shows, the scroll that reveals an opened item, and the rows of a list
// of effects with opened lines.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBwScrollListTest, "Brambleward.HUD.ScrollList",
                                 EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext |
                                     EAutomationTestFlags::ProductFilter)

bool FBwScrollListTest::RunTest(const FString& /*Parameters*/)
{
    const TArray<float> A = {301.7f};
    const TArray<float> B = {400.0f};
    const TArray<float> C = {24.0f, 24.0f, 200.0f};
    const TArray<float> D = {24.0f, 24.0f, 24.0f, 200.0f, 24.0f, 24.0f};
    const TArray<float> E;
    const TArray<float> F = {24.0f, 24.0f, 24.0f};
    const TArray<float> G = {24.0f, 24.0f, 24.0f, 24.0f, 24.0f, 24.0f, 190.0f, 24.0f, 24.0f};

    // The row is a hair taller than the view (301.7 against 301.69998). That must still count as
    // fitting, or float rounding would make a list that fits exactly scroll. The wanted scroll of
    // 5 is pulled back to 0.
    const FBwScrollRows Exact = BwScrollWindow(A, 301.69998f, 5.0f);
    TestEqual("an exact fit: no scrolling", Exact.MaxFirst, 0);
    TestEqual("an exact fit: it shows", Exact.First, 0);
    TestEqual("an exact fit: it shows whole", Exact.Visible, 1);
    // A row taller than the whole view is still shown, cut off, since otherwise the list would
    // appear empty.
    const FBwScrollRows Tall = BwScrollWindow(B, 300.0f, 7.0f);
    TestEqual("one item too tall: no scrolling", Tall.MaxFirst, 0);
    TestEqual("one item too tall: it shows", Tall.Visible, 1);
    const FBwScrollRows TallLast = BwScrollWindow(C, 100.0f, 99.0f);
    TestEqual("a tall last item: scrolls to it, not past", TallLast.MaxFirst, 2);
    TestEqual("a tall last item: and it shows", TallLast.Visible, 1);
    // Counting back from the end, the last two rows take 48 of 100, and the 200 row before them
    // doesn't fit, so the furthest scroll is row 4. The wanted 99 is clamped to it.
    const FBwScrollRows Midway = BwScrollWindow(D, 100.0f, 99.0f);
    TestEqual("an opened item midway: the end is past it", Midway.MaxFirst, 4);
    TestEqual("scrolled to the end: the last two show", Midway.Visible, 2);
    const FBwScrollRows FromOpened = BwScrollWindow(D, 100.0f, 3.0f);
    TestEqual("from the opened item: it shows", FromOpened.First, 3);
    TestEqual("from the opened item: alone, it is taller than what is left", FromOpened.Visible, 1);
    TestEqual("no items: none shown", BwScrollWindow(E, 100.0f, 3.0f).Visible, 0);
    const FBwScrollRows AllFit = BwScrollWindow(F, 100.0f, 2.0f);
    TestEqual("all fit: no scrolling", AllFit.MaxFirst, 0);
    TestEqual("all fit: all show", AllFit.Visible, 3);

    struct FRevealCase
    {
        const char* Message;
        float Top;
        int32 First;
        int32 Last;
        float View;
        float Expected;
    };
    // Rows 0 to 5 are 24 high, row 6 is 190. In the first case row 6 ends at 334, so a view of 240
    // needs at least 94 scrolled away: three rows give 72, four give 96, hence 4. For rows 3 to 5
    // in a view of 100, the end at 144 needs 44, so two rows (48) are enough.
    const FRevealCase Reveals[] = {
        {"opened low: the view follows just far enough", 0.0f, 6, 6, 240.0f, 4.0f},
        {"opened in view: the view stays", 0.0f, 2, 2, 240.0f, 0.0f},
        {"opened above the view: it comes back to the top", 5.0f, 2, 2, 240.0f, 2.0f},
        {"taller than the view: at the top, never past it", 0.0f, 6, 6, 100.0f, 6.0f},
        {"a heading and its lines: all in view when they fit", 0.0f, 3, 5, 100.0f, 2.0f},
        {"no such item: unmoved", 3.0f, 40, 40, 100.0f, 3.0f},
    };
    for (const FRevealCase& Case : Reveals)
    {
        TestEqual(Case.Message, BwClampScrollTop(G, Case.Top, Case.First, Case.Last, Case.View), Case.Expected);
    }
    // Row 6 is visible when it lies in the half-open range from First to First + Visible, hence
    // the 7 in the second condition.
    const FBwScrollRows Revealed = BwScrollWindow(G, 240.0f, BwClampScrollTop(G, 0.0f, 6, 6, 240.0f));
    TestTrue("what Reveal asks for shows the opened item",
             Revealed.First <= 6 && Revealed.First + Revealed.Visible >= 7);

    const FBwEffectRows Layout = BwFlattenEffectRows({0, 0, 0, 0, 7}, 24.0f, 21.0f);
    const int32 RowCount = static_cast<int32>(Layout.Heights.size());
    TestEqual("flattened: a row an effect and a row a line it opened into", RowCount, 12);
    // The sizes are checked first because the lines below index up to row 11 and effect 4.
    if (RowCount == 12 && Layout.EffectFirstRow.size() == 5 && Layout.EffectLastRow.size() == 5)
    {
        TestEqual("flattened: the opened effect starts after the four closed ones", Layout.EffectFirstRow[4], 4);
        TestEqual("flattened: and ends on its last line", Layout.EffectLastRow[4], 11);
        TestEqual("flattened: a closed effect is its own line", Layout.EffectLastRow[1], Layout.EffectFirstRow[1]);
        TestEqual("flattened: its first row is its own line", Layout.RowLine[4], -1);
        TestEqual("flattened: then its lines in order", Layout.RowLine[6], 1);
        TestEqual("flattened: each row knows its effect", Layout.RowEffect[11], 4);
    }

    constexpr float View = 150.0f;
    TArray<bool> Seen(Layout.Heights.size(), false);
    // Tries every whole scroll, including one past the last row, so clamping at the end is covered
    // too.
    for (int32 Scroll = 0; Scroll <= RowCount; ++Scroll)
    {
        const FBwScrollRows Window = BwScrollWindow(Layout.Heights, View, static_cast<float>(Scroll));
        float Shown = 0.0f;
        for (int32 Row = Window.First; Row < Window.First + Window.Visible && Row < RowCount; ++Row)
        {
            Seen[static_cast<size_t>(Row)] = true;
            Shown += Layout.Heights[static_cast<size_t>(Row)];
        }
        const int32 Next = Window.First + Window.Visible;
        // A window passes if it reaches the end of the list, or if the next row would overrun the
        // view by more than half a unit. That half unit is the slack allowed for rounding.
        TestTrue(FString::Printf("scrolled to %d: no blank band (the next line would not have fit)", Scroll),
                 Next >= RowCount || Shown + Layout.Heights[static_cast<size_t>(Next)] > View + 0.5f);
    }
    // Seen covers all twelve rows, closed effects included, so a row that no scroll position can
    // reach fails here.
    TestFalse("every line of the opened effect shows at some scroll",
              std::any_of(Seen.begin(), Seen.end(), [](const bool bSeen) { return !bSeen; }));
    const FBwScrollRows End = BwScrollWindow(Layout.Heights, View, 99.0f);
    TestEqual("scrolled to the end: the last line shows", End.First + End.Visible, RowCount);
    if (Layout.EffectFirstRow.size() == 5)
    {
        // The opened effect's eight rows are together taller than the view of 150, so they can't
        // all be shown. The scroll must then favour the heading over the last line.
        const float Top =
            BwClampScrollTop(Layout.Heights, 0.0f, Layout.EffectFirstRow[4], Layout.EffectLastRow[4], View);
        TestEqual("opened effect longer than the view: its heading is the top line",
                  BwScrollWindow(Layout.Heights, View, Top).First, Layout.EffectFirstRow[4]);
    }
    return !HasAnyErrors();
}
