// The one card panel behind every card of the HUD: the details card and the upgrade cards hand it their lines, and
// it sizes the panel, places it (the card window where the player dragged it), shrinks or scrolls what doesn't fit,
// draws the lines, and on the card window the foldable part headers and the close button.

#include "Hud/BwCardLine.h"
#include "Hud/BwHUD.h"

#include "Engine/Canvas.h"
#include "Players/BwGameState.h"
#include "Profile/BwDisplayScaling.h"

#include <algorithm>

namespace BwHUDCardPanelPrivate
{
// The width paragraphs wrap to, before the indent, in interface units.
constexpr float WrapWidth = 564.0f;
// The panel is 600 wide with 18 of padding on either side, which leaves 600 - 2 * 18 = 564,
// exactly WrapWidth. Change one of the three and the others have to follow, or lines wrap short of
// the edge or run into it.
constexpr float PanelWidth = 600.0f;
constexpr float Padding = 18.0f;
constexpr float LineUnit = 25.0f;
// This key ties the card's window place, scroll offset and covered area together. ApplyCardSearch
// drops the same scroll offset through the literal name "Card", so the two spellings must stay
// equal.
const FName CardKey("Card");

// A line's height at the shrink factor 1: its text and its gap.
float TextHeight(const FBwCardLine& Line, const float S, const float TextScale)
{
    // Text alone: callers add GapAbove themselves. The gap isn't multiplied by S, because it
    // arrives already scaled, as in ApplyCardSearch's 8.0f * UIScale.
    return BwApplyTextScale(Line.Scale, TextScale) * S * LineUnit;
}

float SumHeights(const TArray<FBwCardLine>& Lines, const float S, const float TextScale)
{
    float Sum = 0.0f;
    for (const FBwCardLine& Line : Lines)
    {
        Sum += TextHeight(Line, S, TextScale) + Line.GapAbove;
    }
    return Sum;
}

// Finds the non-empty line that has Skip other non-empty lines before it; blank lines don't raise
// the count. For the lines "", "A", "", "B", Skip 0 gives "A" and Skip 1 gives "B". The reference
// points into Lines or at a static empty string, so it mustn't outlive the list.
const FString& FindTitle(const TArray<FBwCardLine>& Lines, const int32 Skip)
{
    static const FString Empty;
    int32 Seen = 0;
    for (const FBwCardLine& Line : Lines)
    {
        if (!Line.Text.IsEmpty() && Seen++ == Skip)
        {
            return Line.Text;
        }
    }
    return Empty;
}
} // namespace BwHUDCardPanelPrivate

void FBwCardBuilder::Paragraph(const FString& Text, const float Scale, const FLinearColor& Colour, const float Gap,
                               const float Indent)
{
    Hud.DrawParagraph(Lines, Text, Scale, Colour, Gap, Indent);
}

// Adds a foldable header and returns whether its part is open, so the caller knows whether to add
// the body. A search opens the part without touching OpenCardParts, and the player's own folding
// is back once the search ends.
bool FBwCardBuilder::AddPartHeader(const int32 Id, const FString& Text, const FLinearColor& Colour, const float Gap,
                                   const float Indent)
{
    const bool bOpen = bSearching || Hud.OpenCardParts.count(Id) > 0;
    const int32 First = static_cast<int32>(Lines.size());
    Paragraph(Text, 1.0f, Colour, Gap, Indent);
    // A long header wraps to several lines, but its first line alone carries the id, so there is
    // one marker and one click strip. The test covers a text that added no line at all.
    if (First < static_cast<int32>(Lines.size()))
    {
        Lines[First].PartId = Id;
        Lines[First].bPartOpen = bOpen;
    }
    return bOpen;
}

void FBwCardBuilder::AddPartBody(const FString& Text, const FLinearColor& Colour)
{
    const int32 First = static_cast<int32>(Lines.size());
    // A colour with zero alpha stands for "none given" and falls back to the muted text colour.
    Paragraph("   " + Text, 0.9f, Colour.A > 0.0f ? Colour : Hud.MutedTextColor, 0.0f);
    MarkPartBody(First);
}

// Marks the lines from First to the end of the list, so call it right after adding the body, with
// the line count taken before. A negative First counts as 0.
void FBwCardBuilder::MarkPartBody(const int32 First)
{
    for (int32 Index = std::max(First, 0); Index < static_cast<int32>(Lines.size()); ++Index)
    {
        Lines[Index].bPartBody = true;
    }
}

// Draws nothing itself: it wraps the text and appends the lines for DrawCardPanel to draw. Indent
// is in interface units and narrows the wrap width before scaling: an indent of 14 at UIScale 2
// leaves (564 - 14) * 2 = 1100. Gap is taken as it is, already scaled.
void ABwHUD::DrawParagraph(TArray<FBwCardLine>& Lines, const FString& Text, const float Scale,
                           const FLinearColor& Colour, const float Gap, const float Indent) const
{
    const float Width = (BwHUDCardPanelPrivate::WrapWidth - Indent) * UIScale;
    const int32 First = static_cast<int32>(Lines.size());
    TArray<FString> Pieces;
    Text.ParseIntoArray(Pieces, "\n", false);
    for (const FString& Piece : Pieces)
    {
        for (FString& Wrapped : WrapText(Piece, Width, Scale))
        {
            FBwCardLine Line;
            Line.Text = std::move(Wrapped);
            Line.Colour = Colour;
            Line.Scale = Scale;
            // The size is read before the push, so it equals First for the paragraph's first line
            // alone; the wrapped lines after it get no gap.
            Line.GapAbove = static_cast<int32>(Lines.size()) == First ? Gap : 0.0f;
            Line.Indent = Indent;
            Line.ParagraphStart = First;
            Lines.push_back(std::move(Line));
        }
    }
}

FBwCardPanelRoom ABwHUD::GetCardPanelRoom(const bool bCardWindow, const float Wanted) const
{
    const float S = UIScale;
    FBwCardPanelRoom Room;
    Room.Bottom = GetWindowBottom();
    Room.X = 24.0f * S;
    if (!bCardWindow)
    {
        Room.Top = 134.0f * S;
        return Room;
    }
    Room.Top = std::max(10.0f * S + LeftControlsBottom, 224.0f * S);
    // Too little room below the wave controls: the card stands beside them instead.
    if (Room.Bottom - Room.Top < std::min(Wanted, 8.0f * ScaleWithText(BwHUDCardPanelPrivate::LineUnit, 1.0f)))
    {
        Room.X = LeftControlsRight + 10.0f * S;
        Room.Top = std::max(TopLeftBottom, ForecastBottom) + 10.0f * S;
        Room.MinLines = 4;
    }
    return Room;
}

void ABwHUD::DrawCardPanel(const TArray<FBwCardLine>& Lines, const bool bCardWindow, const bool bTall,
                           const bool bScrollable, const TArray<FBwCardLine>* Footer, const float ExtraTop)
{
    using namespace BwHUDCardPanelPrivate;
    if (!Canvas)
    {
        return;
    }
    const float S = UIScale;
    const float T = TextScale;
    const float W = PanelWidth * S;
    const float P = Padding * S;
    const float PaddingAll = 2.0f * P;
    const float CanvasHeight = Canvas->ClipY;
    const float H = ScaleWithText(LineUnit, 1.0f);
    // A panel either scrolls or shrinks: when it scrolls, D below stays 1. The footer counts in
    // scrolling panels alone and is otherwise neither measured nor drawn.
    const bool bScrolls = bCardWindow || bScrollable;
    const float C = SumHeights(Lines, S, T);
    const float F = bScrolls && Footer ? SumHeights(*Footer, S, T) : 0.0f;

    const FBwCardPanelRoom Room = GetCardPanelRoom(bCardWindow, PaddingAll + C);
    const float A = Room.Bottom - Room.Top;
    // The shrink factor makes the lines fill the room. With a room of 336, padding of 36 and lines
    // of 400 it is 300 / 400 = 0.75. It stops at 0.6, so a very long card may still end up taller
    // than its room.
    const float D = !bScrolls && PaddingAll + C > A ? std::max((A - PaddingAll) / std::max(C, 1.0f), 0.6f) : 1.0f;
    const float Wanted = bTall ? std::max(10.0f * H + PaddingAll, 0.6f * CanvasHeight) : F + C + ExtraTop + PaddingAll;
    const float Height =
        bScrolls ? std::min(std::max(static_cast<float>(Room.MinLines) * H, A), Wanted) : D * C + PaddingAll;
    float X = Room.X;
    // Sits a little above the middle: on a canvas 1080 high, a panel of 480 starts at 0.45 * 600 =
    // 270, or at Room.Top if that is lower down. A panel that would pass the bottom is then pulled
    // up, even above Room.Top, but no higher than 24 units.
    float Y = std::max(0.45f * (CanvasHeight - Height), Room.Top);
    if (Y + Height > Room.Bottom)
    {
        Y = std::max(24.0f * S, Room.Bottom - Height);
    }
    if (bCardWindow)
    {
        PlaceWindow(CardKey, X, Y, W, Height);
    }
    // Stored after PlaceWindow, so these hold the place where the card is really drawn.
    // ShowCardSearch positions the search line from CardX and CardY.
    CardX = X;
    CardY = Y;
    CardHeight = Height;
    const FBox2D PanelBox(FVector2D(X, Y), FVector2D(X + W, Y + Height));

    DrawPanel(X, Y, W, Height, GetPanelColor());
    if (bCardWindow)
    {
        // A disabled area under the whole card swallows clicks that miss its controls. It has to
        // come before the header strips and the close button, because the area added last wins the
        // hit test.
        AddClickArea(X, Y, W, Height, EBwHudAction::ResetPickState, 0, false);
    }

    // Another card: the scroll goes back to the top.
    if (bScrolls)
    {
        // The title stands for the card's identity: the first non-empty line on the card window,
        // the first two joined by "|" elsewhere. Case is ignored in the comparison.
        FString Title = FindTitle(Lines, 0);
        if (!bCardWindow)
        {
            Title += "|" + FindTitle(Lines, 1);
        }
        if (!Title.Equals(CardScrollTitle, ESearchCase::IgnoreCase))
        {
            RemoveScrollOffset(CardKey);
            CardScrollTitle = Title;
        }
    }

    const int32 Total = static_cast<int32>(Lines.size());
    int32 First = 0;
    int32 Visible = Total;
    const float TextTop = Y + P + ExtraTop;
    const float TextHeightRoom = Height - PaddingAll - F - ExtraTop;
    if (bScrolls)
    {
        CardLineHeights.clear();
        for (const FBwCardLine& Line : Lines)
        {
            CardLineHeights.push_back((TextHeight(Line, S, T) + Line.GapAbove) * D);
        }
        First = UpdateScrollArea(CardKey, CardLineHeights, X, TextTop, W, TextHeightRoom, Visible, 2.0f, PanelBox);
        // Must follow UpdateScrollArea, since for a card outside the card window it carries over
        // the MaxScroll of the area already listed under CardKey.
        KeepCardCovered(PanelBox, bCardWindow);
    }
    CardFirstLine = bScrolls ? First : 0;

    const FLinearColor StripOpen(1.0f, 1.0f, 1.0f, 0.07f);
    const FLinearColor StripHover(1.0f, 1.0f, 1.0f, 0.05f);
    const FLinearColor None(0.0f, 0.0f, 0.0f, 0.0f);
    float LineY = TextTop;
    for (int32 Index = First; Index < std::min(First + Visible, Total); ++Index)
    {
        const FBwCardLine& Line = Lines[Index];
        if (!(Index == First && First > 0))
        {
            LineY += Line.GapAbove * D;
        }
        // The shrink applies to the text-scaled size, as in LineHeight below, and the text scale
        // is then taken out again for DrawLabel. With D at 1 the size is the line's own.
        const float Size = BwRemoveTextScale(BwApplyTextScale(Line.Scale, T) * D, T);
        const float LineHeight = TextHeight(Line, S, T) * D;
        const float LineX = X + P + Line.Indent * S;
        if (bCardWindow && Line.PartId != -1)
        {
            const float StripX = X + 4.5f * S + Line.Indent * S;
            const float StripW = W - P - Line.Indent * S;
            const bool bHover = IsMouseOver(StripX, LineY - S, StripW, LineHeight);
            if (Line.bPartOpen || bHover)
            {
                DrawBox(StripX, LineY - S, StripW, LineHeight, GetCornerRadius() * 0.4f,
                        Line.bPartOpen ? StripOpen : StripHover, None, 0.0f, 0.0f, 0.0f);
            }
            AddClickArea(StripX, LineY - S, StripW, LineHeight, EBwHudAction::ToggleCardPart, Line.PartId, true);
            const FString Marker = Line.bPartOpen ? "-" : "+";
            // Centres the marker 9 units in from the panel's edge, the middle of the 18 units of
            // padding, moved along with the line's indent.
            DrawLabel(Marker, X + 9.0f * S + Line.Indent * S - MeasureLabel(Marker, Size, 1) * 0.5f, LineY, AccentColor,
                      Size, 1, false);
        }
        DrawLabel(Line.Text, LineX, LineY, Line.Colour, Size, 0, true);
        LineY += LineHeight;
    }
    if (bScrolls)
    {
        DrawScrollBar(X, TextTop, W, TextHeightRoom, First, Visible, Total);
    }
    if (F > 0.0f)
    {
        // The footer stays at the bottom while the lines scroll, in the space TextHeightRoom left
        // free. F above zero also proves that Footer isn't null.
        float FooterY = Y + Height - P - F;
        for (const FBwCardLine& Line : *Footer)
        {
            FooterY += Line.GapAbove;
            DrawLabel(Line.Text, X + P + Line.Indent * S, FooterY, Line.Colour, Line.Scale, 0, true);
            FooterY += TextHeight(Line, S, T);
        }
    }
    if (bCardWindow)
    {
        DrawButton("X", X + W - 38.0f * S, Y + 8.0f * S, 30.0f * S, 30.0f * S, EBwHudAction::ResetPickState, 0, true,
                   false);
    }
}

void ABwHUD::KeepCardCovered(const FBox2D& PanelBox, const bool bCardWindow)
{
    using namespace BwHUDCardPanelPrivate;
    const auto Last = std::find_if(CoveredAreas.rbegin(), CoveredAreas.rend(),
                                   [](const FBwCoveredArea& Area) { return Area.Key == CardKey; });
    if (bCardWindow)
    {
        // If the newest area is already the card's, its box grows to the whole panel and its
        // MaxScroll is kept. Otherwise a new area goes on the end with a MaxScroll of 0.
        if (!CoveredAreas.empty() && CoveredAreas.back().Key == CardKey)
        {
            CoveredAreas.back().Box = PanelBox;
        }
        else
        {
            CoveredAreas.push_back({CardKey, PanelBox, 0.0f, 2.0f});
        }
        return;
    }
    // A card over the pointer's work (a merge preview) takes the wheel anywhere on the screen.
    const float MaxScroll = Last != CoveredAreas.rend() ? Last->MaxScroll : 0.0f;
    if (Last != CoveredAreas.rend())
    {
        // A reverse iterator's base() lies one place past its element, hence the std::next. With
        // the card at index 1 of three areas, Last.base() is index 2 and std::next(Last).base() is
        // index 1. MaxScroll is read first because erasing invalidates Last.
        CoveredAreas.erase(std::next(Last).base());
    }
    CoveredAreas.insert(CoveredAreas.begin(), {CardKey, FBox2D(FVector2D(0.0, 0.0), ScreenSize), MaxScroll, 2.0f});
}
