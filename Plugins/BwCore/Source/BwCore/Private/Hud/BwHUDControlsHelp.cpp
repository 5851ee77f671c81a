// The controls list over the whole match: every control with the key the player has bound to it now, centred and
// scrolling when the screen is too short, shrunk when it is too narrow. Opened and closed from the keyboard.

#include "Hud/BwHUD.h"

#include "Engine/Canvas.h"
#include "Hud/BwControlsHelpRows.h"
#include "Players/BwKeyBindings.h"
#include "Profile/BwDisplayScaling.h"

#include <algorithm>
#include <cmath>

namespace BwHUDControlsHelpPrivate
{
const FName ControlsKey("Controls");
constexpr float RowSize = 0.95f;
constexpr float TitleSize = 1.2f;
// 26 pixels a row at the unshrunk size and text scale 1.
constexpr float RowUnit = 27.368422f;
} // namespace BwHUDControlsHelpPrivate

// Keys and descriptions are measured apart because they are drawn as two columns, so each needs
// its own widest row. It reads ControlsRows as it stands, so the rows must be filled first; with
// no rows both widths come back as 0.
void ABwHUD::MeasureControlsRows(const float Size, float& OutKeys, float& OutDescriptions) const
{
    OutKeys = 0.0f;
    OutDescriptions = 0.0f;
    for (const FBwControlsRow& Row : ControlsRows)
    {
        OutKeys = std::max(OutKeys, MeasureLabel(Row.Keys, Size, 0));
        OutDescriptions = std::max(OutDescriptions, MeasureLabel(Row.Description, Size, 0));
    }
}

void ABwHUD::DrawControlsHelp()
{
    using namespace BwHUDControlsHelpPrivate;
    if (!Canvas)
    {
        return;
    }
    // The rows are made anew on each draw, before anything is measured, so a changed binding shows
    // in both the text and the column width.
    BwMakeControlsRows(ControlsRows);
    const float S = UIScale;
    const float ScreenW = Canvas->ClipX;
    const float ScreenH = Canvas->ClipY;
    float Size = RowSize;
    float Title = TitleSize;
    float Kw = 0.0f;
    float Dw = 0.0f;
    MeasureControlsRows(Size, Kw, Dw);
    // What is taken off the screen width is 10 pixels on each side, the two 22 * S margins and the
    // 28 * S gap between the columns. With S at 1, an 800 wide screen and columns of 1000
    // together, Fit is 708 / 1000, about 0.71. The inner max keeps the division valid when there
    // are no rows.
    const float Fit = std::min(1.0f, (ScreenW - 20.0f - 44.0f * S - 28.0f * S) / std::max(1.0f, Kw + Dw));
    if (Fit < 1.0f)
    {
        // Fit is a ratio of drawn widths, so it multiplies the size with the text scale applied;
        // the scale is then taken out again because the row height below applies it once more.
        Size = BwRemoveTextScale(BwApplyTextScale(RowSize, TextScale) * Fit, TextScale);
        Title = BwRemoveTextScale(BwApplyTextScale(TitleSize, TextScale) * Fit, TextScale);
        MeasureControlsRows(Size, Kw, Dw);
    }
    const int32 Count = static_cast<int32>(ControlsRows.size());
    const float RowHeight = BwApplyTextScale(Size, TextScale) * S * RowUnit;
    const float W = Kw + 28.0f * S + Dw + 44.0f * S;
    // The title takes one and a half rows. Ten rows of 26 pixels with S at 1 make 26 * 11.5 + 44 =
    // 343 pixels, unless the screen less 20 is smaller.
    const float H = std::min(RowHeight * (static_cast<float>(Count) + 1.5f) + 44.0f * S, ScreenH - 20.0f);
    const float X = (ScreenW - W) / 2.0f;
    const float Y = std::max(10.0f, (ScreenH - H) / 2.0f);
    DrawPanel(X, Y, W, H, GetPanelColor());
    DrawLabel(FString::Printf("Controls  (%s or Esc to close)", *BwKeyNameFor(ControlsKey)), X + 22.0f * S,
              Y + 22.0f * S, AccentColor, Title, 0, true);
    const float Top = Y + 22.0f * S + 1.5f * RowHeight;
    // When H was not capped this comes to Count rows exactly, so the list scrolls just when the
    // cap took height away.
    const float ViewHeight = Y + H - 22.0f * S - Top;
    const FBox2D Box(FVector2D(X, Y), FVector2D(X + W, Y + H));
    AddCoveredArea(Box, false);
    ControlsRowHeights.assign(static_cast<size_t>(Count), RowHeight);
    int32 Visible = 0;
    const int32 First = UpdateScrollArea(ControlsKey, ControlsRowHeights, X, Top, W, ViewHeight, Visible, 1.0f, Box);
    DrawScrollBar(X, Top, W, ViewHeight, First, Visible, Count);
    for (int32 Index = First; Index < std::min(First + Visible, Count); ++Index)
    {
        const float RowY = Top + static_cast<float>(Index - First) * RowHeight;
        DrawLabel(ControlsRows[Index].Keys, X + 22.0f * S, RowY, AccentColor, Size, 0, true);
        DrawLabel(ControlsRows[Index].Description, X + 22.0f * S + Kw + 28.0f * S, RowY, TextColor, Size, 0, true);
    }
}
