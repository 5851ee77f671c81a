/*
 * Draws a skill level track on a logarithmic scale and turns mouse presses and drags into levels.
 * BwSkillTrackPosition and BwSkillPointsFromSlider convert between points and a position from 0 to
 * 1, and painting and pointer handling must both use this scale for the handle to sit under the
 * mouse. The widget does not write the level itself: it reports a new one through OnLevelChanged
 * and reads Level again when painting, so the handle moves only once Level returns the new value.
 */
#include "MenuScreens/SBwSkillLevelTrack.h"

#include "MenuScreens/BwMenuStyle.h"
#include "Rendering/DrawElements.h"
#include "Styling/CoreStyle.h"
#include "TextLayout/SlateFontMeasure.h"

#include <algorithm>
#include <cmath>

namespace BwSkillLevelTrackPrivate
{
// Top end of the scale. The constants in the two conversions below belong to it: 10001 is this
// plus one, and 13.2878... is the base-2 logarithm of 10001. All three have to change together.
constexpr int32 TopPoints = 10000;

// The room between two preset labels.
constexpr double LabelGap = 8.0;
} // namespace BwSkillLevelTrackPrivate

void BwDrawTrackBox(FSlateWindowElementList& OutDrawElements, const int32 Layer, const FGeometry& Geometry,
                    const FVector2D& Offset, const FVector2D& Size, const FLinearColor& Colour)
{
    FSlateDrawElement::MakeBox(OutDrawElements, Layer, Geometry.ToPaintGeometry(Offset, Size),
                               &FCoreStyle::Get().GetWhiteBrush(), ESlateDrawEffect::None, Colour);
}

double BwDrawTrackLabel(FSlateWindowElementList& OutDrawElements, const int32 Layer, const FGeometry& Geometry,
                        const FString& Text, const FSlateFontInfo& Font, const double CentreX, const double Y,
                        const FLinearColor& Colour, const double MinLeft)
{
    const FVector2D Size = FSlateFontMeasure::Measure(Text, Font);
    // Centres the text, then moves it right to MinLeft, then left to stay inside the widget, and
    // never below 0. A text 60 wide centred at 100 starts at 70; a MinLeft of 80 moves it to 80,
    // but in a widget 130 wide it goes back to 70. The right edge thus wins over the gap to the
    // label before.
    const double Left =
        std::max(std::min(std::max(CentreX - Size.X * 0.5, MinLeft), Geometry.GetLocalSize().X - Size.X), 0.0);
    FSlateDrawElement::MakeText(OutDrawElements, Layer, Geometry.ToPaintGeometry(FVector2D(Left, Y), Size), Text, Font,
                                ESlateDrawEffect::None, Colour);
    return Left + Size.X;
}

float BwSkillTrackPosition(const int32 SkillPoints)
{
    const int32 Points = std::clamp(SkillPoints, 0, BwSkillLevelTrackPrivate::TopPoints);
    // The added 1 makes 0 points land on position 0, where a plain logarithm has no value. Low
    // levels get much of the track: 99 points already sit at about 0.5.
    return static_cast<float>(std::log(Points + 1.0) / std::log(10001.0));
}

int32 BwSkillPointsFromSlider(const float Position)
{
    const double Clamped = std::clamp(static_cast<double>(Position), 0.0, 1.0);
    // The inverse of BwSkillTrackPosition: 10001 to the power of the position, less 1, rounded to
    // the nearest whole number. Taking off 0.5 before the floor does both at once. Position 0.5
    // gives about 100.005, so 99 points, and position 1 gives 10000.
    const double Points = std::floor(std::pow(2.0, Clamped * 13.287856641840545) - 0.5);
    return std::clamp(static_cast<int32>(Points), 0, BwSkillLevelTrackPrivate::TopPoints);
}

void SBwSkillLevelTrack::Construct(const FArguments& InArgs)
{
    Level = InArgs._Level;
    MySkillPoints = InArgs._MySkillPoints;
    Presets = InArgs._Presets;
    // Drawn from the fewest points up, so each label knows where the one before it ends.
    std::stable_sort(Presets.begin(), Presets.end(),
                     [](const FBwDifficultyPreset& A, const FBwDifficultyPreset& B)
                     { return A.SkillPoints < B.SkillPoints; });
    // Built after the sort, because OnPaint pairs labels and presets by index.
    for (const FBwDifficultyPreset& Preset : Presets)
    {
        PresetLabels.push_back(FString::Printf("%s %d", *Preset.Name, Preset.SkillPoints));
    }
    OnLevelChanged = InArgs._OnLevelChanged;
}

void SBwSkillLevelTrack::SetFromPointer(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    const double X = MyGeometry.AbsoluteToLocal(MouseEvent.GetScreenSpacePosition()).X;
    const double Axis = MyGeometry.GetLocalSize().X - 2.0 * Margin;
    // The track starts one margin in from the left. The divisor is kept at 1 or more, so a widget
    // narrower than its two margins does not divide by zero or turn the direction round.
    int32 Value = BwSkillPointsFromSlider(static_cast<float>((X - Margin) / std::max(Axis, 1.0)));
    // The free value gives way to a preset mark closer than SnapDistance, and Best shrinks with
    // each hit so that the nearest mark wins. At equal distance the earlier preset stays, and the
    // player's own mark has to be strictly nearer than any preset.
    double Best = SnapDistance;
    for (const FBwDifficultyPreset& Preset : Presets)
    {
        const double Mark = BwSkillTrackPosition(Preset.SkillPoints) * Axis + Margin;
        if (std::fabs(Mark - X) < Best)
        {
            Best = std::fabs(Mark - X);
            Value = Preset.SkillPoints;
        }
    }
    const int32 Mine = std::min(MySkillPoints.Get(), BwSkillLevelTrackPrivate::TopPoints);
    if (std::fabs(BwSkillTrackPosition(Mine) * Axis + Margin - X) < Best)
    {
        Value = Mine;
    }
    // A drag calls this for each mouse move, so the event is sent only when the value differs from
    // the current level.
    if (Value != Level.Get())
    {
        OnLevelChanged.ExecuteIfBound(Value);
    }
}

FReply SBwSkillLevelTrack::OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton)
    {
        return FReply::Unhandled();
    }
    // The press itself already sets the level, so a click without a drag is enough. The capture
    // then keeps the moves coming when the pointer leaves the widget.
    SetFromPointer(MyGeometry, MouseEvent);
    return FReply::Handled().CaptureMouse(AsShared());
}

FReply SBwSkillLevelTrack::OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    // Without the capture this is mere hovering, which must not change the level.
    if (!HasMouseCapture())
    {
        return FReply::Unhandled();
    }
    SetFromPointer(MyGeometry, MouseEvent);
    return FReply::Handled();
}

FReply SBwSkillLevelTrack::OnMouseButtonUp(const FGeometry&, const FPointerEvent& MouseEvent)
{
    if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton || !HasMouseCapture())
    {
        return FReply::Unhandled();
    }
    return FReply::Handled().ReleaseMouseCapture();
}

int32 SBwSkillLevelTrack::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&,
                                  FSlateWindowElementList& OutDrawElements, const int32 LayerId,
                                  const FWidgetStyle& InWidgetStyle, bool) const
{
    using namespace BwSkillLevelTrackPrivate;
    const FBwMenuStyle& Style = FBwMenuStyle::Get();
    const FLinearColor& Tint = InWidgetStyle.GetColorAndOpacityTint();
    const double Axis = AllottedGeometry.GetLocalSize().X - 2.0 * Margin;
    // A level outside the scale is drawn at its nearest end: below 1 as 0, above the top as the
    // top.
    const int32 Current = Level.Get() < 1 ? 0 : std::min(Level.Get(), TopPoints);
    const double C = BwSkillTrackPosition(Current) * Axis;
    FLinearColor Bar = Style.MutedText;
    Bar.A *= 0.45f;
    BwDrawTrackBox(OutDrawElements, LayerId, AllottedGeometry, FVector2D(Margin, 30.0), FVector2D(Axis, 6.0),
                   Bar * Tint);
    BwDrawTrackBox(OutDrawElements, LayerId + 1, AllottedGeometry, FVector2D(Margin, 30.0),
                   FVector2D(std::max(0.0, C), 6.0), Style.UIAccentColor * Tint);
    const FSlateFontInfo PresetFont = Style.Font(12.0f, false);
    double LabelsEnd = 0.0;
    for (size_t Index = 0; Index < Presets.size(); ++Index)
    {
        const FBwDifficultyPreset& Preset = Presets[Index];
        const double X = BwSkillTrackPosition(Preset.SkillPoints) * Axis;
        // The mark is 2 wide from X + 15, so its middle is at X + 16, while the label below is
        // centred at X + Margin. The fixed offsets of the player's mark and the handle have their
        // middle at 16 too, so all of them depend on Margin being 16.
        BwDrawTrackBox(OutDrawElements, LayerId + 1, AllottedGeometry, FVector2D(X + 15.0, 25.0), FVector2D(2.0, 16.0),
                       Style.MutedText * Tint);
        // Each label returns its right end, which sets the least left position of the next one
        // plus the gap. The first has no label before it and may start at 0.
        LabelsEnd =
            BwDrawTrackLabel(OutDrawElements, LayerId + 1, AllottedGeometry, PresetLabels[Index], PresetFont,
                             X + Margin, 44.0, Style.MutedText * Tint, LabelsEnd > 0.0 ? LabelsEnd + LabelGap : 0.0);
    }
    const int32 Mine = MySkillPoints.Get();
    // The text is formatted again only when the points change, since painting runs far more often
    // than that.
    if (Mine != MineLabelPoints)
    {
        MineLabelPoints = Mine;
        MineLabel = FString::Printf("Mine %s", *FText::AsNumber(Mine).ToString());
    }
    const double MineX = BwSkillTrackPosition(std::min(Mine, TopPoints)) * Axis;
    BwDrawTrackBox(OutDrawElements, LayerId + 1, AllottedGeometry, FVector2D(MineX + 14.5, 16.0), FVector2D(3.0, 26.0),
                   Style.Good * Tint);
    BwDrawTrackLabel(OutDrawElements, LayerId + 1, AllottedGeometry, MineLabel, Style.Font(13.0f, true), MineX + Margin,
                     0.0, Style.Good * Tint);
    BwDrawTrackBox(OutDrawElements, LayerId + 2, AllottedGeometry, FVector2D(C + 10.0, 22.0), FVector2D(12.0, 22.0),
                   Style.Text * Tint);
    // The highest layer used, that of the handle, so that whatever the caller draws after this can
    // be placed above it.
    return LayerId + 2;
}
