// The life history window: every change of the lives, newest first, with its wave, cause and figures, then the
// older waves the log added up; its head line sums up what was lost, gained and is left.
#include "Hud/BwHUD.h"

#include "Engine/Canvas.h"
#include "Hud/BwHudTypes.h"
#include "Hud/BwKeptText.h"
#include "Hud/BwLifeRows.h"
#include "Players/BwGameState.h"
#include "Profile/BwDisplayScaling.h"
#include "TowerNumbers/BwNumberText.h"

#include <algorithm>

namespace BwHUDLifeHistoryPrivate
{
// Names both the window in PlaceWindow and its list in UpdateScrollArea, so the two calls must go
// on using the same key.
const FName LivesKey("Lives");
const FLinearColor GainGreen(0.3f, 0.9f, 0.3f, 1.0f);
const FString NoChangesText = "No lives lost or gained yet.";
} // namespace BwHUDLifeHistoryPrivate

// Lays the window out afresh on each call, while the rows themselves are kept in members between
// calls. The frame, title and head line are drawn even for an empty log; the scroll area and the
// columns need at least one row.
void ABwHUD::DrawLifeHistory(ABwGameState& GameState)
{
    using namespace BwHUDLifeHistoryPrivate;
    if (!Canvas)
    {
        return;
    }
    const float S = UIScale;
    // The rows and their figures are made again only when the log changes.
    const uint32 Key = BwLifeLogKey(GameState.LifeLog);
    // The flag is needed beside the key: before the first build, a log whose key happened to equal
    // the initial LifeRowsKeyKept would pass as already built.
    if (Key != LifeRowsKeyKept || !bLifeRowsKept)
    {
        LifeRowsKept = BwLifeRows(GameState.LifeLog);
        LifeRowNumbersKept.clear();
        // One string per row, used further down only to measure how wide the figures' column must
        // be.
        for (const FBwLifeRow& Row : LifeRowsKept)
        {
            LifeRowNumbersKept.push_back(BwLifeRowNumbers(Row));
        }
        LifeRowsKeyKept = Key;
        bLifeRowsKept = true;
    }
    const TArray<FBwLifeRow>& Rows = LifeRowsKept;
    const float R = ScaleWithText(25.263158f, 0.95f);
    const float Ht = ScaleWithText(27.272727f, 1.1f);
    // C is all the height that isn't rows: 14 units of margin above and below, the title, the head
    // line and a gap of 8. H - C is therefore what is left for the list.
    const float C = 28.0f * S + Ht + R + 8.0f * S;
    // The width grows with the text but leaves 24 units free on both sides of the canvas. That
    // limit itself never drops below 240 units, so on a very narrow canvas the window may be wider
    // than the room.
    const float W = std::min(ScaleWithText(421.05264f, 0.95f), std::max(Canvas->ClipX - 48.0f * S, 240.0f * S));
    const float F = W - 28.0f * S;
    float X = LivesCellBox.bIsValid ? static_cast<float>(LivesCellBox.Min.X) : 24.0f * S;
    // Pulled left if the window would pass the right margin, but never beyond the left edge of the
    // canvas.
    X = std::min(X, std::max(Canvas->ClipX - W - 24.0f * S, 0.0f));
    float Y = TopBarBottom + 10.0f * S;
    const float Room = Canvas->ClipY - GetBottomReserve(&GameState) - 8.0f * S - Y;
    // Between three and eight rows high. With R = 24 and Room = C + 100 the list gets 100, a
    // little over four rows; with Room = C + 300 it stops at 192. Three rows are kept even where
    // Room is smaller.
    const float H = std::min(std::max(3.0f * R + C, Room), 8.0f * R + C);
    PlaceWindow(LivesKey, X, Y, W, H);
    DrawPanel(X, Y, W, H, GetPanelColor());
    AddClickArea(X, Y, W, H, EBwHudAction::Panel, 0, true);
    DrawButton("X", X + W - 6.0f * S - 26.0f * S, Y + 6.0f * S, 26.0f * S, 26.0f * S, EBwHudAction::ToggleLives, 0,
               true, false);
    const float Left = X + 14.0f * S;
    const FString Title = "Life history";
    // The 32 units taken off are the close button's 26 and its margin of 6, so a long title
    // shrinks before it reaches the button.
    DrawLabel(Title, Left, Y + 14.0f * S, AccentColor, FitTextSize(Title, 1.1f, F - 32.0f * S, true), 1, false);
    FString& Head = LifeHeadText;
    BwPrintfInto(Head, "Lost %s   Gained %s   Now %d",
                 *BwWholeNumberString(static_cast<double>(GameState.LifeLog.Lost)),
                 *BwWholeNumberString(static_cast<double>(GameState.LifeLog.Gained)), GameState.Lives);
    DrawLabel(Head, Left, Y + 14.0f * S + Ht, MutedTextColor, FitTextSize(Head, 0.95f, F), 0, false);
    const float G = Y + 14.0f * S + Ht + R + 8.0f * S;
    // At least one pixel thick, or the line could vanish at a UI scale below 1.
    FillRect(Left, G - 4.0f * S, F, std::max(S, 1.0f), Palette.PanelEdge);
    if (Rows.empty())
    {
        DrawLabel(NoChangesText, Left, G, MutedTextColor, FitTextSize(NoChangesText, 0.95f, F), 0, false);
        return;
    }
    const float ViewH = std::max(Y + H - 14.0f * S - G, 0.0f);
    TArray<float>& Steps = LifeStepsScratch;
    Steps.assign(Rows.size(), R);
    int32 Visible = 0;
    const int32 Total = static_cast<int32>(Rows.size());
    // Rows are all R high here, but the scroll area takes one step per row. It returns the first
    // row to draw and sets Visible to how many follow.
    const int32 First = UpdateScrollArea(LivesKey, Steps, X, G, W, ViewH, Visible, 1.0f);
    DrawScrollBar(X, G, W, ViewH, First, Visible, Total);
    const float Wl = std::min(MeasureLabel("Waves 000-000", 0.95f, 0), 0.3f * F);
    float Wn = MeasureLabel("-00", 0.95f, 1);
    // Measured over all rows and not just the visible ones, so the columns don't shift while
    // scrolling.
    for (const FString& Numbers : LifeRowNumbersKept)
    {
        Wn = std::max(Wn, MeasureLabel(Numbers, 0.95f, 1));
    }
    // With labels held to 0.3 of F and figures to 0.45, the text in between keeps about a quarter.
    // At F = 400 and scale 1 that is 100, less 16 for gaps and 10 for a scroll bar.
    Wn = std::min(Wn, 0.45f * F);
    const float Xr = Left + F - (Visible < Total ? 10.0f * S : 0.0f);
    const float Space = MeasureLabel(" ", 0.95f, 1);
    float RowY = G;
    for (int32 Index = First; Index < std::min(First + Visible, Total); ++Index, RowY += R)
    {
        const FBwLifeRow& Row = Rows[Index];
        const FLinearColor Colour = Row.bSummary ? MutedTextColor : TextColor;
        DrawLabel(Row.Label, Left, RowY, Colour, FitTextSize(Row.Label, 0.95f, Wl), 0, false);
        const float TextLeft = Left + Wl + 8.0f * S;
        DrawLabel(Row.Text, TextLeft, RowY, Colour,
                  FitTextSize(Row.Text, 0.95f, std::max(Xr - Wn - 8.0f * S - TextLeft, 0.0f)), 0, false);
        // The figures are set from right to left: the gain ends at Xr and the loss ends two spaces
        // before it, giving "-3  +2". A row with only a loss has it at Xr, and a zero draws
        // nothing.
        float Right = Xr;
        if (Row.Gained >= 1)
        {
            const FString Gain = "+" + BwWholeNumberString(static_cast<double>(Row.Gained));
            const float GainW = MeasureLabel(Gain, 0.95f, 1);
            DrawLabel(Gain, Right - GainW, RowY, GainGreen, 0.95f, 1, false);
            Right -= GainW + 2.0f * Space;
        }
        if (Row.Lost >= 1)
        {
            const FString Loss = "-" + BwWholeNumberString(static_cast<double>(Row.Lost));
            DrawLabel(Loss, Right - MeasureLabel(Loss, 0.95f, 1), RowY, BwLossRed, 0.95f, 1, false);
        }
    }
}
