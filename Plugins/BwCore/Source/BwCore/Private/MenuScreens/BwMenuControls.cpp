/*
 * Builds the small Slate controls that the menu screens share, and formats two kinds of number for
 * them. Fonts and most colours are bound as attributes of FBwMenuStyle and the default brushes are
 * passed as pointers into it, so a control already on screen follows a change of palette. The glow
 * ring is a separate leaf widget laid over its content; it reads its attribute and the clock at
 * each paint and keeps no animation state.
 */
#include "MenuScreens/BwMenuControls.h"

#include "Application/SlateApplication.h"
#include "MenuScreens/BwMenuStyle.h"
#include "Profile/BwDisplayScaling.h"
#include "Profile/BwPlayerSettings.h"
#include "Rendering/DrawElements.h"
#include "Text/NumberFormatting.h"
#include "TowerNumbers/BwNumberText.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBoxPanel.h"
#include "Widgets/Layout/SOverlay.h"
#include "Widgets/Layout/SScaleBox.h"
#include "Widgets/SToolTip.h"
#include "Widgets/Text/STextBlock.h"
#include "WorldActors/Audio/BwAudioSubsystem.h"
#include "WorldActors/BwInterfaceColours.h"

namespace BwMenuControlsLocal
{
// The glow ring's three rings, inner to outer: how far each lies outside the content, its outline and tint.
struct FRing
{
    // Grow also widens the corner radius. Both alphas are multiplied by the pulse at paint time,
    // so they are the values at a pulse of 1.
    float Grow;
    float OutlineWidth;
    float OutlineAlpha;
    float TintAlpha;
};
// Only the innermost ring tints its inside (0.16). The outer two are outlines that get wider and
// fainter, which makes the light seem to fade outwards.
constexpr FRing Rings[] = {{0.0f, 2.0f, 1.0f, 0.16f}, {3.0f, 3.0f, 0.35f, 0.0f}, {7.0f, 4.0f, 0.14f, 0.0f}};

// A ring of light that draws round the widget it overlays while its attribute says so; it takes no room.
class SGlowRing : public SLeafWidget
{
public:
    // An attribute left unset counts as not glowing, as OnPaint checks for it.
    BW_BEGIN_ARGS(SGlowRing)
    BW_ATTRIBUTE(bool, Glowing)
    BW_END_ARGS()

    void Construct(const FArguments& InArgs) { Glowing = InArgs._Glowing; }

protected:
    // With no size of its own, the ring leaves the overlay exactly as large as its content, so
    // turning the glow on or off never moves the layout.
    FVector2D ComputeDesiredSize(float) const override { return FVector2D::ZeroVector; }
    int32 OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&,
                  FSlateWindowElementList& OutDrawElements, const int32 LayerId, const FWidgetStyle&,
                  bool) const override
    {
        // Without a glow nothing is drawn and the layer comes back unchanged, so an idle ring uses
        // up no layers.
        if (!Glowing.IsSet() || !Glowing.Get())
        {
            return LayerId;
        }
        const FLinearColor Colour = BwGlowColour(FBwMenuStyle::Get().UIAccentColor);
        const float Pulse = BwGlowPulse(FSlateApplication::Get().GetCurrentTime());
        // GetCornerRadius has already multiplied the palette's radius by 1.5, so 0.8 of it is 1.2
        // times the palette's, the radius the menu buttons have. A palette radius of 10 gives 15,
        // then 12 here.
        const float BaseRadius = FBwMenuStyle::GetCornerRadius() * 0.8f;
        int32 Layer = LayerId;
        for (const FRing& Ring : Rings)
        {
            // Each ring gets its own layer above the one passed in: from layer 5 they land on 6, 7
            // and 8. The highest one used is returned, so that what is painted next can go above
            // them.
            ++Layer;
            // The radius grows by as much as the ring does, which keeps the corners concentric: a
            // base of 12 gives 12, 15 and 19.
            Brush = FSlateRoundedBoxBrush(FLinearColor::Transparent, BaseRadius + Ring.Grow,
                                          FLinearColor(Colour.R, Colour.G, Colour.B, Ring.OutlineAlpha * Pulse),
                                          Ring.OutlineWidth);
            // The inflation applies on every side, so round a 100 by 40 widget the outer ring's
            // box is 114 by 54. It reaches past the widget's own bounds, and a parent that clips
            // tightly would cut it off.
            FSlateDrawElement::MakeBox(
                OutDrawElements, Layer, AllottedGeometry.ToInflatedPaintGeometry(FVector2D(Ring.Grow, Ring.Grow)),
                &Brush, ESlateDrawEffect::None, FLinearColor(Colour.R, Colour.G, Colour.B, Ring.TintAlpha * Pulse));
        }
        return Layer;
    }

private:
    TAttribute<bool> Glowing;
    // Set again for each ring as it is drawn.
    mutable FSlateRoundedBoxBrush Brush{FLinearColor::Transparent, 0.0f};
};
} // namespace BwMenuControlsLocal

// The button keeps the style as a pointer, so a style passed in must outlive the button; the
// default one lives as long as the process. The label sets no colour, so it takes the foreground
// of the button's current state.
TSharedRef<SWidget> BwMakeMenuButton(const FText& Label, const int32 FontSize, FSimpleDelegate OnClicked,
                                     const FButtonStyle* const Style, const float HorizontalPadding)
{
    return SNew(SButton)
        .ButtonStyle(Style ? Style : &FBwMenuStyle::GetButtonStyle())
        .ContentPadding(FMargin(HorizontalPadding, 8.0f))
        .OnClicked_Lambda(
            [OnClicked = std::move(OnClicked)]
            {
                // The click sounds even when the action then does nothing.
                BwPlayInterfaceSound("Interface.Click");
                // An unbound handler is allowed: the click then only sounds, and still counts as
                // handled.
                OnClicked.ExecuteIfBound();
                return FReply::Handled();
            })[SNew(SScaleBox)
                   .HAlign(HAlign_Left)
                   .VAlign(VAlign_Center)
                   .Stretch(EStretch::ScaleToFit)
                   .StretchDirection(EStretchDirection::DownOnly)[SNew(STextBlock)
                                                                      .Text(Label)
                                                                      .Font(FBwMenuStyle::FontAttribute(
                                                                          static_cast<float>(FontSize), true))]];
}

TSharedRef<IToolTip> BwMakeMenuTooltip(const FText& Title, const FText& Body, const bool bScaleWithText)
{
    // The text scale is read once, when the tooltip is made, unlike the bound fonts and colours.
    // The wrap width is scaled with the font so that lines break at about the same words: a scale
    // of 1.5 gives a title of 22.5 wrapped at 630.
    const float Scale = bScaleWithText ? BwApplyTextScale(1.0f, FBwPlayerSettings::Get().TextScale) : 1.0f;
    return SNew(SToolTip).BorderImage(&FBwMenuStyle::GetSolidPanelBrush())
        [SNew(SVerticalBox) +
         SVerticalBox::Slot().AutoHeight()[SNew(STextBlock)
                                               .Text(Title)
                                               .Font(FBwMenuStyle::FontAttribute(15.0f * Scale, true))
                                               .ColorAndOpacity(FBwMenuStyle::AccentColorAttribute())
                                               .WrapTextAt(420.0f * Scale)] +
         SVerticalBox::Slot().AutoHeight().Padding(0, 4, 0,
                                                   0)[SNew(STextBlock)
                                                          .Text(Body)
                                                          .Font(FBwMenuStyle::FontAttribute(13.0f * Scale, false))
                                                          .ColorAndOpacity(FBwMenuStyle::TextColorAttribute())
                                                          .WrapTextAt(420.0f * Scale)]];
}

TSharedRef<SWidget> BwMakeMutedText(const FText& Text)
{
    return SNew(STextBlock)
        .Text(Text)
        .Font(FBwMenuStyle::FontAttribute(13.0f, true))
        .ColorAndOpacity(FBwMenuStyle::MutedTextColorAttribute());
}

TSharedRef<SWidget> BwWrapWithGlowRing(const TSharedRef<SWidget>& Content, TAttribute<bool> Glowing)
{
    // The ring has to be the later slot, since an overlay paints its slots in order and the
    // content would otherwise cover it.
    return SNew(SOverlay) + SOverlay::Slot()[Content] +
           // The ring lets the mouse through to the content under it.
           SOverlay::Slot()[SNew(BwMenuControlsLocal::SGlowRing)
                                .Visibility(EVisibility::HitTestInvisible)
                                .Glowing(std::move(Glowing))];
}

FText BwTwoDecimalsText(const float Multiplier)
{
    FNumberFormattingOptions Options;
    // Both limits are needed: the minimum pads 1.5 to "1.50", the maximum rounds 1.234 to "1.23".
    Options.MinimumFractionalDigits = 2;
    Options.MaximumFractionalDigits = 2;
    return FText::AsNumber(Multiplier, &Options);
}
FString BwWholeNumberText(const double Value)
{
    return BwWholeNumberString(Value);
}
