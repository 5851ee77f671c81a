// Text that must fit: shrinking a line into a width, a size for a pixel height, lengths that grow with the text,
// and the tooltip drawn at the mouse at the end of the frame.

#include "Hud/BwHUD.h"

#include "Engine/Canvas.h"
#include "Profile/BwDisplayScaling.h"

#include <algorithm>

// Text sizes here are nominal, and the player's text scale is applied on top, so the fitting
// methods work out a scaled size and convert it back before returning it. FitTextSizeToBox limits
// the height through TextSizeForHeight and then hands over to FitTextSize for the width. The
// tooltip works in two steps: SetTooltip or SetTooltipColored stores texts during the frame, and
// DrawTooltip takes them, clears them and draws the box. It has to run after whatever sets a
// tooltip, or the text waits for the next call.
float ABwHUD::FitTextSize(const FString& Text, const float Size, const float MaxWidth, const bool bBold) const
{
    const float Width = MeasureLabel(Text, Size, bBold ? 1 : 0);
    // Empty text measures 0 and returns here, before the division by Width.
    if (Width <= MaxWidth || Width <= 0.0f)
    {
        return Size;
    }
    return std::min(Size,
                    BwRemoveTextScale(BwApplyTextScale(Size, TextScale) * std::max(MaxWidth, 0.0f) / Width, TextScale));
}

float ABwHUD::TextSizeForHeight(const float PixelHeight) const
{
    // The small floor prevents a division by zero when the interface scale is 0, and a negative
    // height counts as 0.
    return BwRemoveTextScale(std::max(PixelHeight, 0.0f) / std::max(UIScale * LineUnitHeight, 0.0001f), TextScale);
}

float ABwHUD::FitTextSizeToBox(const FString& Text, const float Size, const float MaxWidth, const float MaxHeight,
                               const bool bBold) const
{
    const float Low = BwRemoveTextScale(Size, TextScale);
    // The height can take away the growth from the text scale but goes no lower than Low, the size
    // that is drawn as Size would be without that scale. Only the width may shrink it further.
    const float Result = std::min(std::max(Low, TextSizeForHeight(MaxHeight)), Size);
    return FitTextSize(Text, Result, MaxWidth, bBold);
}

float ABwHUD::ScaleWithText(const float Length, const float Size) const
{
    // The ratio is taken at this size instead of using TextScale directly; a size of 0 can't be
    // divided by and falls back to TextScale.
    const float Growth = Size > 0.0f ? BwApplyTextScale(Size, TextScale) / Size : TextScale;
    return Length * UIScale * Growth;
}

float ABwHUD::WaveStartControlsWidth() const
{
    const float S = UIScale;
    const float Width = 220.0f * S;
    if (TextScale <= 1.0f || !Canvas)
    {
        return Width;
    }
    const float Labels = std::max(MeasureLabel("Start wave now", 1.0f, 0) + 24.0f * S,
                                  MeasureLabel("Auto-start waves", 1.0f, 0) + 50.0f * S);
    // Grows with the labels up to a third of the canvas, but not below the standard width. At
    // scale 1 on a canvas 1200 wide, labels needing 450 get 400.
    return std::max(Width, std::min(std::max(Canvas->ClipX / 3.0f, Width), Labels));
}

void ABwHUD::SetTooltip(const FString& Title, const FString& Body)
{
    SetTooltipColored(Title, Body, AccentColor);
}

void ABwHUD::SetTooltipColored(const FString& Title, const FString& Body, const FLinearColor& Color)
{
    // A later call in the same frame replaces an earlier one, so the last tooltip set is the one
    // drawn.
    TooltipTitle = Title;
    TooltipBody = Body;
    TooltipColour = Color;
}

void ABwHUD::DrawTooltip()
{
    // The texts change places with the kept ones drawn last frame, so a tooltip shown every frame copies nothing.
    std::swap(TooltipTitle, TooltipTitleShown);
    std::swap(TooltipBody, TooltipBodyShown);
    const FString& Title = TooltipTitleShown;
    const FString& Body = TooltipBodyShown;
    const FLinearColor Color = TooltipColour;
    // Cleared before the early return, so a tooltip that isn't set again is gone next frame even
    // if nothing was drawn.
    TooltipTitle.Reset();
    TooltipBody.Reset();
    TooltipColour = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
    if ((Title.IsEmpty() && Body.IsEmpty()) || !Canvas || MousePosition.X < 0.0)
    {
        return;
    }
    const float S = UIScale;
    const float W = Canvas->ClipX;
    const float H = Canvas->ClipY;
    const float TitleStep = ScaleWithText(26.0f, 1.0f);
    const float BodyStep = ScaleWithText(22.0f, 0.9f);
    const float WrapWidth = std::clamp(W - 48.0f * S - 20.0f * S, 120.0f * S, 460.0f * S);
    static const TArray<FString> NoLines;
    const TArray<FString>& TitleLines = Title.IsEmpty() ? NoLines : WrapTextKept(Title, WrapWidth, 1.0f);
    // The body's paragraphs (empty ones left out) wrapped one after another into kept lines.
    TArray<FString>& BodyLines = TooltipBodyLines;
    size_t BodyCount = 0;
    const std::string& BodyText = Body.ToStdString();
    // With "a\n\nb" Start goes 0, 2, 3, 5: the empty piece at 2 is skipped, and at 3 the missing
    // newline falls back to the text's end, after which the loop stops.
    for (size_t Start = 0; Start <= BodyText.size();)
    {
        const size_t At = std::min(BodyText.find('\n', Start), BodyText.size());
        if (At > Start)
        {
            TooltipParagraph.GetStdString().assign(BodyText, Start, At - Start);
            for (const FString& Line : WrapTextKept(TooltipParagraph, WrapWidth, 0.9f))
            {
                // Adds a line only when the kept ones run out; otherwise it overwrites them in
                // place.
                if (BodyCount == BodyLines.size())
                {
                    BodyLines.emplace_back();
                }
                BodyLines[BodyCount++] = Line;
            }
        }
        Start = At + 1;
    }
    // Drops lines left over from a longer tooltip, which would otherwise be measured and drawn
    // below.
    BodyLines.resize(BodyCount);
    float Widest = 0.0f;
    for (const FString& Line : TitleLines)
    {
        Widest = std::max(Widest, MeasureLabel(Line, 1.0f, 1));
    }
    for (const FString& Line : BodyLines)
    {
        Widest = std::max(Widest, MeasureLabel(Line, 0.9f, 0));
    }
    const float BoxWidth = 20.0f * S + Widest;
    const bool bBoth = !TitleLines.empty() && !BodyLines.empty();
    // 10 units of padding at top and bottom, plus 6 between title and body when both exist.
    const float BoxHeight = TitleLines.size() * TitleStep + BodyLines.size() * BodyStep + (bBoth ? 26.0f : 20.0f) * S;
    float X = static_cast<float>(MousePosition.X) + 18.0f * S;
    if (X + BoxWidth > W - 4.0f * S)
    {
        X = W - BoxWidth - 4.0f * S;
    }
    float Y = static_cast<float>(MousePosition.Y) + 22.0f * S;
    // At the bottom the box flips above the mouse instead of sliding up, which would put it under
    // the pointer.
    if (Y + BoxHeight > H - 4.0f * S)
    {
        Y = static_cast<float>(MousePosition.Y) - BoxHeight - 10.0f * S;
    }
    // Applied last, so a box too large for the canvas keeps its top left corner visible.
    X = std::max(X, 4.0f * S);
    Y = std::max(Y, 4.0f * S);
    DrawPanel(X, Y, BoxWidth, BoxHeight, GetPanelColor());
    float LineY = Y + 10.0f * S;
    for (const FString& Line : TitleLines)
    {
        DrawLabel(Line, X + 10.0f * S, LineY, Color, 1.0f, 1, true);
        LineY += TitleStep;
    }
    if (bBoth)
    {
        LineY += 6.0f * S;
    }
    for (const FString& Line : BodyLines)
    {
        DrawLabel(Line, X + 10.0f * S, LineY, TextColor, 0.9f, 0, true);
        LineY += BodyStep;
    }
}
