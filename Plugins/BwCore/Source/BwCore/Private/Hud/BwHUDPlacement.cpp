// Where windows go: a window the player may move takes its dragged offset and is kept on screen; a right drag on
// a placed window moves it; scroll areas keep their first row by name and take the wheel; windows near the bottom
// keep clear of the tower bar.

#include "Hud/BwHUD.h"

#include "Engine/Canvas.h"
#include "Players/BwGameState.h"
#include "Players/BwTowersOnBar.h"
#include "Profile/BwPlayerSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

// Places the HUD's windows and records the boxes they cover, which later decide what the pointer
// and the wheel hit. Placing a window fills WindowRects and CoveredAreas in drawing order, and the
// drag and wheel searches walk them from the back, so what was placed last wins. A window must
// therefore be placed before the scroll areas inside it, or its own box would swallow their wheel.
// Drag offsets and scroll positions are kept by name and applied when the window or area is next
// laid out. The tower bar's layout sets how far down other windows may reach.
void ABwHUD::PlaceWindow(const FName Name, float& X, float& Y, const float W, const float H)
{
    const float AskedX = X;
    const float AskedY = Y;
    if (const auto Offset = WindowOffsets.find(Name); Offset != WindowOffsets.end() && Canvas)
    {
        // The inner maximum keeps a window wider than the canvas at the left edge. On a canvas
        // 1920 wide, a window of 400 asked for at 1500 with an offset of 200 lands at 1520, not
        // 1700. A window without an offset isn't clamped.
        X = std::max(std::min(static_cast<float>(AskedX + Offset->second.X), std::max(Canvas->ClipX - W, 0.0f)), 0.0f);
        Y = std::max(std::min(static_cast<float>(AskedY + Offset->second.Y), std::max(Canvas->ClipY - H, 0.0f)), 0.0f);
    }
    const FBox2D Box(FVector2D(X, Y), FVector2D(X + W, Y + H));
    // The offset kept is the one left after clamping, 20 in that example, so the next drag starts
    // from where the window is seen.
    WindowRects.push_back({Name, Box, FVector2D(X - AskedX, Y - AskedY)});
    CoveredAreas.push_back({FName(), Box, 0.0f, 1.0f});
}

// Moves X and Y from last frame's position towards the wanted one. Call it once per frame for a
// key: a second call in the same frame fails the frame test below and jumps to the target.
void ABwHUD::EaseWindowPosition(const FName Key, float& X, float& Y)
{
    // A window closes the gap by this share of it every 1/60 s: about a fifth of a second to settle.
    constexpr double ShareEachSixtieth = 0.25;
    const FVector2D Wanted(X, Y);
    // Must be asked before the lookup below, which creates the entry.
    const bool bKnown = EasedWindows.contains(Key);
    FBwEasedWindow& Eased = EasedWindows[Key];
    const double Seconds = Clock.RealSeconds;
    // A window that is new or wasn't eased on the previous frame appears in place instead of
    // sliding in from an old position.
    if (!bKnown || Eased.Frame + 1 != HudFrameNumber)
    {
        Eased.Position = Wanted;
    }
    else
    {
        const double Elapsed = std::clamp(Seconds - Eased.Seconds, 0.0, 1.0);
        // Makes the speed independent of the frame rate: one step of 1/30 s closes 1 - 0.75 * 0.75
        // = 0.4375 of the gap, the same as two steps of 1/60 s.
        const double Share = 1.0 - std::pow(1.0 - ShareEachSixtieth, Elapsed * 60.0);
        Eased.Position += (Wanted - Eased.Position) * Share;
    }
    Eased.Frame = HudFrameNumber;
    Eased.Seconds = Seconds;
    X = static_cast<float>(Eased.Position.X);
    Y = static_cast<float>(Eased.Position.Y);
}

// With bFirst the area goes below everything recorded so far, since ScrollAt searches from the
// back. It has no scroll range, so it just stops the wheel.
void ABwHUD::AddCoveredArea(const FBox2D& Box, const bool bFirst, const bool bWheelOnly)
{
    const FBwCoveredArea Area{FName(), Box, 0.0f, 1.0f, bWheelOnly};
    if (bFirst)
    {
        CoveredAreas.insert(CoveredAreas.begin(), Area);
    }
    else
    {
        CoveredAreas.push_back(Area);
    }
}

// Returns the centre, not the left edge, of the free slot nearest the middle of the canvas.
// Covered areas that cross the strip from Top to Bottom are sorted by left edge and the gaps
// between them tried in turn; if none is wide enough, the middle is returned.
float ABwHUD::FindFreeSlotX(const float Top, const float Bottom, const float Width) const
{
    TArray<std::pair<double, double>>& Extents = FreeSlotExtentsScratch;
    Extents.clear();
    for (const FBwCoveredArea& Area : CoveredAreas)
    {
        if (Area.Box.Max.Y > Top && Area.Box.Min.Y < Bottom)
        {
            Extents.emplace_back(Area.Box.Min.X, Area.Box.Max.X);
        }
    }
    std::sort(Extents.begin(), Extents.end());
    const double Centre = Canvas ? Canvas->ClipX / 2.0 : 0.0;
    double Cursor = 24.0 * UIScale;
    double Best = std::numeric_limits<double>::infinity();
    double Result = Centre;
    const auto TryGap = [&](const double Left, const double Right)
    {
        if (Right - Left < Width)
        {
            return;
        }
        // On a canvas 1000 wide at scale 1, with 400 to 700 covered and a width of 200, the left
        // gap offers 300 and the right one 800. 300 is nearer to 500 and wins; a tie keeps the
        // left one.
        const double Candidate = std::clamp(Centre, Left + Width / 2.0, Right - Width / 2.0);
        if (std::abs(Candidate - Centre) < Best)
        {
            Best = std::abs(Candidate - Centre);
            Result = Candidate;
        }
    };
    for (const auto& [Left, Right] : Extents)
    {
        TryGap(Cursor, Left);
        // The maximum keeps the cursor from moving back when an area lies within an earlier, wider
        // one.
        Cursor = std::max(Cursor, Right);
    }
    if (Canvas)
    {
        TryGap(Cursor, Canvas->ClipX - 24.0 * UIScale);
    }
    return static_cast<float>(Result);
}

bool ABwHUD::BeginWindowDrag(const FVector2D& Point)
{
    for (auto It = WindowRects.rbegin(); It != WindowRects.rend(); ++It)
    {
        if (BwStrictlyInside(It->Box, Point))
        {
            DraggedWindow = It->Key;
            DragStartMouse = Point;
            DragStartOffset = It->AppliedOffset;
            return true;
        }
    }
    return false;
}

void ABwHUD::EndWindowDrag()
{
    DraggedWindow = FName();
}

// Stored as given; PlaceWindow does the clamping, against the canvas size of that moment.
void ABwHUD::SetWindowOffset(const FName Name, const FVector2D& Offset)
{
    WindowOffsets[Name] = Offset;
}

// Turns a scroll offset, counted in rows, into the first row and the number of rows shown. Four
// rows of 40 in a view of 100 give a MaxFirst of 2, as only the last two fit together. Without
// rows the defaults are returned.
FBwScrollRows BwScrollWindow(const TArray<float>& RowHeights, const float ViewHeight, const float Offset)
{
    FBwScrollRows Rows;
    const int32 Count = static_cast<int32>(RowHeights.size());
    if (Count == 0)
    {
        return Rows;
    }
    // Half a unit of slack, so that rounding in the heights doesn't drop a row that just fits.
    const double View = ViewHeight + 0.5;
    int32 MaxFirst = Count - 1;
    double Sum = 0.0;
    for (int32 Index = Count - 1; Index >= 0; --Index)
    {
        Sum += RowHeights[Index];
        if (Sum > View)
        {
            break;
        }
        MaxFirst = Index;
    }
    Rows.MaxFirst = std::min(MaxFirst, std::max(Count - 1, 0));
    Rows.First = std::clamp(static_cast<int32>(std::floor(Offset + 0.5)), 0, Rows.MaxFirst);
    double Shown = 0.0;
    for (int32 Index = Rows.First; Index < Count; ++Index)
    {
        Shown += RowHeights[Index];
        // The first row is counted even if it is taller than the view, so the area is never empty.
        if (Index > Rows.First && Shown > View)
        {
            break;
        }
        ++Rows.Visible;
    }
    return Rows;
}

void ABwHUD::RemoveScrollOffset(const FName Name)
{
    ScrollOffsets.erase(Name);
}

int32 ABwHUD::UpdateScrollArea(const FName Name, const TArray<float>& RowHeights, const float X, const float Y,
                               const float W, const float H, int32& OutVisible, const float Step,
                               const TOptional<FBox2D>& WheelBox)
{
    float& Offset = ScrollOffsets[Name];
    const FBwScrollRows Rows = BwScrollWindow(RowHeights, H, Offset);
    // The rounded and clamped row is written back, so the position stays valid when rows
    // disappear. A wheel step under half a row would be rounded away here.
    Offset = static_cast<float>(Rows.First);
    OutVisible = Rows.Visible;
    // When all rows fit, no area is added and the wheel goes to whatever lies beneath.
    if (Rows.MaxFirst > 0)
    {
        const FBox2D Box =
            WheelBox && WheelBox->bIsValid ? *WheelBox : FBox2D(FVector2D(X, Y), FVector2D(X + W, Y + H));
        CoveredAreas.push_back({Name, Box, static_cast<float>(Rows.MaxFirst), Step});
    }
    return Rows.First;
}

// Returns true when the wheel was used up. The topmost area under the point decides alone: one
// that can't scroll still stops the wheel from reaching what is behind it.
bool ABwHUD::ScrollAt(const FVector2D& Point, const float WheelDelta)
{
    for (auto It = CoveredAreas.rbegin(); It != CoveredAreas.rend(); ++It)
    {
        if (!BwStrictlyInside(It->Box, Point))
        {
            continue;
        }
        if (It->MaxScroll <= 0.0f)
        {
            return true;
        }
        float& Offset = ScrollOffsets[It->Key];
        // Only the sign of the delta counts, and a turn up moves towards the first row.
        Offset = std::clamp(Offset - (WheelDelta > 0.0f ? It->ScrollStep : -It->ScrollStep), 0.0f, It->MaxScroll);
        return true;
    }
    return false;
}

void ABwHUD::DrawScrollBar(const float X, const float Y, const float W, const float H, const int32 First,
                           const int32 Visible, const int32 Total)
{
    if (Visible >= Total || Total <= 0)
    {
        return;
    }
    const float S = UIScale;
    const float BarX = X + W - 8.0f * S;
    DrawBox(BarX, Y, 4.0f * S, H, 2.0f * S, FLinearColor(1.0f, 1.0f, 1.0f, 0.1f), FLinearColor(0.0f, 0.0f, 0.0f, 0.0f),
            0.0f, 0.0f, 0.0f);
    // The thumb's length is the share of rows in view, but at least 24 units. With 5 of 20 rows in
    // a height of 300 it is 75 long, and at row 15 its top is at 225, so it ends flush with the
    // bar.
    const float Thumb = std::max(static_cast<float>(Visible) * H / static_cast<float>(Total), 24.0f * S);
    const float Share =
        std::clamp(static_cast<float>(First) / static_cast<float>(std::max(Total - Visible, 1)), 0.0f, 1.0f);
    DrawBox(BarX, Y + (H - Thumb) * Share, 4.0f * S, Thumb, 2.0f * S,
            FLinearColor(AccentColor.R, AccentColor.G, AccentColor.B, 0.85f), FLinearColor(0.0f, 0.0f, 0.0f, 0.0f),
            0.0f, 0.0f, 0.0f);
}

float ABwHUD::LargeRowHeight() const
{
    return std::max(LineHeight(1.2f) + 16.0f * UIScale, 52.0f * UIScale);
}

float ABwHUD::GetWindowBottom() const
{
    const float Height = Canvas ? Canvas->ClipY : static_cast<float>(ScreenSize.Y);
    const ABwGameState* const GameState = BwGetGameState(GetWorld());
    return GameState ? Height - GetBottomReserve(GameState) : Height - 24.0f * UIScale;
}

// The height other windows must leave free at the bottom: the bar's slots, or one large row while
// watching, plus 48 units of margin and a band that grows with the text size.
float ABwHUD::GetBottomReserve(const ABwGameState* GameState) const
{
    const float S = UIScale;
    if (GameState && GameState->bWatching)
    {
        return LargeRowHeight() + 48.0f * S + ScaleWithText(26.0f, 0.8f);
    }
    int32 Count = 0;
    if (GameState)
    {
        GameState->GetTowersOnBar(ReserveBarScratch);
        Count = static_cast<int32>(ReserveBarScratch.size());
    }
    const FBwTowerBarLayout Layout = GetTowerBarLayout(Count);
    const float Height = Canvas ? Canvas->ClipY : static_cast<float>(ScreenSize.Y);
    return Height - Layout.Top + 24.0f * S + ScaleWithText(26.0f, 0.8f);
}

FBwTowerBarLayout ABwHUD::GetTowerBarLayout(const int32 SlotCount) const
{
    const float S = UIScale;
    const float W = Canvas ? Canvas->ClipX : static_cast<float>(ScreenSize.X);
    const float H = Canvas ? Canvas->ClipY : static_cast<float>(ScreenSize.Y);
    FBwTowerBarLayout Layout;
    Layout.Count = std::max(SlotCount, 1);
    Layout.Gap = 6.1538463f * S;
    Layout.Margin = 4.6153846f * S;
    const float Gaps = SlotCount >= 1 ? static_cast<float>(SlotCount - 1) * Layout.Gap : 0.0f;
    // Slots share the width until they reach their largest size. At scale 1 on 1920, ten slots
    // would get about 181 each and are capped at 153.8, while fourteen shrink to about 127.
    Layout.SlotWidth = std::min((W - 57.23077f * S - Gaps) / static_cast<float>(Layout.Count), 153.84616f * S);
    Layout.SlotScale = Layout.SlotWidth * 0.005f / S;
    Layout.SlotHeight = 0.82f * Layout.SlotWidth;
    Layout.TotalWidth = Gaps + Layout.SlotWidth * static_cast<float>(Layout.Count);
    Layout.Top = H - Layout.SlotHeight - 24.0f * S;
    return Layout;
}

// Gives the boxes as fractions of the screen, in the fixed order of the names below. Windows that
// aren't open are skipped, so an index doesn't tell which window a box belongs to.
TArray<FBox2D> ABwHUD::GetOpenWindowRects() const
{
    TArray<FBox2D> Rects;
    if (ScreenSize.X < 1.0 || ScreenSize.Y < 1.0)
    {
        return Rects;
    }
    for (const char* const Name : {"Card", "Towers", "Stats", "Foliage", "Gold"})
    {
        const FName Key(Name);
        const auto It = std::find_if(WindowRects.begin(), WindowRects.end(),
                                     [Key](const FBwWindowRect& Rect) { return Rect.Key == Key; });
        if (It != WindowRects.end())
        {
            Rects.emplace_back(FVector2D(It->Box.Min.X / ScreenSize.X, It->Box.Min.Y / ScreenSize.Y),
                               FVector2D(It->Box.Max.X / ScreenSize.X, It->Box.Max.Y / ScreenSize.Y));
        }
    }
    return Rects;
}

// Wheel-only areas are passed over here: they catch the wheel in ScrollAt but leave the pointer to
// the world.
bool ABwHUD::IsPointOverWindow(const FVector2D& Point) const
{
    // The windows placed this frame, the areas they cover and every control: the pointer over any of them isn't
    // pointing into the world.
    return std::any_of(WindowRects.begin(), WindowRects.end(),
                       [&Point](const FBwWindowRect& Rect) { return BwStrictlyInside(Rect.Box, Point); }) ||
           std::any_of(CoveredAreas.begin(), CoveredAreas.end(),
                       [&Point](const FBwCoveredArea& Area)
                       { return !Area.bWheelOnly && BwStrictlyInside(Area.Box, Point); }) ||
           std::any_of(ClickAreas.begin(), ClickAreas.end(),
                       [&Point](const FBwClickArea& Area) { return BwStrictlyInside(Area.Box, Point); });
}
