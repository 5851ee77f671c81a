/*
 * Turns what the player does in the difficulty section (a preset button, the theme's twist, a
 * slider, a typed or dragged skill level) into one set of difficulty values, and words and colours
 * the result. Nothing here writes DifficultyName, DifficultyValues or SkillLevel: input works out
 * a new FBwDifficulty and fires OnDifficultyChosen, and the texts and sliders read those members
 * again afterwards. A set that matches a preset is reported under that preset's name, whichever
 * control it came from. DifficultyRow has to exist before its refresh runs, while the skill points
 * box is made by BuildSkillSection and may be absent until then.
 */
#include "Hud/BwTopBarTexts.h"
#include "Menu/SBwHostPanel.h"
#include "MenuScreens/BwMenuControls.h"
#include "MenuScreens/BwMenuStyle.h"
#include "MenuScreens/SBwSkillLevelTrack.h"
#include "Players/BwPar.h"
#include "Rules/BwDifficulty.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Input/SSlider.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SBoxPanel.h"
#include "Widgets/Layout/SWrapBox.h"
#include "Widgets/Text/STextBlock.h"

#include <algorithm>
#include <cmath>

// The host panel's team code uses the same namespace, so a LOCTEXT key must not be used in both
// for different texts.
#define LOCTEXT_NAMESPACE "BwHostPanel"

namespace BwHostPanelDifficultyPrivate
{
// The highest level the panel scales to. OnSkillPointsCommitted repeats this limit as a literal
// double in its clamp, so the two have to change together.
constexpr int32 MaxSkillPoints = 10000;
// The light blue of a slider that makes the game easier.
const FLinearColor EasierColour(0.45f, 0.75f, 1.0f, 1.0f);

// "1,500": digits with at most one "." and an optional sign first; a sign or a point alone reads as 0.
bool IsPlainNumber(const FString& Text)
{
    // An emptied box is no number, so committing it leaves the difficulty as it was.
    if (Text.IsEmpty())
    {
        return false;
    }
    int32 Points = 0;
    for (int32 Index = 0; Index < Text.Len(); ++Index)
    {
        const char Character = Text[Index];
        // A sign counts at the front alone: "-5" passes, while "1-5" falls through to the digit
        // test and fails.
        if ((Character == '+' || Character == '-') && Index == 0)
        {
            continue;
        }
        if (Character == '.')
        {
            if (++Points > 1)
            {
                return false;
            }
            continue;
        }
        // Letters are refused here, which keeps atof from ever seeing forms it would accept, such
        // as "1e3" or "inf".
        if (Character < '0' || Character > '9')
        {
            return false;
        }
    }
    return true;
}
} // namespace BwHostPanelDifficultyPrivate

const TArray<SBwHostPanel::FSlider>& SBwHostPanel::GetSliders()
{
    return BwDifficultySliders();
}

const FBwDifficultyPreset* SBwHostPanel::FindChosenPreset() const
{
    // Null when the current name is no preset's, as it may be for "Custom" or "ThemeTwist";
    // callers have to check.
    return BwFindPresetByName(DifficultyPresets, DifficultyName);
}

// The level that the track, the box and the note show. A preset's own points come first, then the
// stored level, and with neither (SkillLevel 0) the player's own points, capped so that the track
// and box never start above the limit.
int32 SBwHostPanel::GetSkillLevel() const
{
    if (const FBwDifficultyPreset* const Preset = FindChosenPreset())
    {
        return Preset->SkillPoints;
    }
    return SkillLevel > 0 ? SkillLevel : std::min(MySkillPoints, BwHostPanelDifficultyPrivate::MaxSkillPoints);
}

// Custom by name alone is not enough: values with no skill level behind them keep SkillLevel at 0
// and give false.
bool SBwHostPanel::IsCustomScaled() const
{
    return DifficultyName.Equals("Custom", ESearchCase::IgnoreCase) && SkillLevel >= 1;
}

// The highest SkillPoints among the presets, or 0 when there are none.
int32 SBwHostPanel::GetTopPresetPoints() const
{
    int32 Top = 0;
    for (const FBwDifficultyPreset& Preset : DifficultyPresets)
    {
        Top = std::max(Top, Preset.SkillPoints);
    }
    return Top;
}

// The common way in for the track, the Mine button, the typed box and the opening of the sliders.
// It only fires the event, so members read right after the call are new only if the listener has
// already answered.
void SBwHostPanel::ScaleToSkillPoints(const int32 Points)
{
    // Anything below 1 becomes 0 and anything above the limit becomes the limit: -3 gives 0, 12000
    // gives 10000.
    const int32 Clamped = Points < 1 ? 0 : std::min(Points, BwHostPanelDifficultyPrivate::MaxSkillPoints);
    const FBwDifficulty Values = BwDifficultyForSkillPoints(DifficultyPresets, Clamped);
    if (const FBwDifficultyPreset* const Preset = BwFindDifficultyPreset(DifficultyPresets, Values))
    {
        // The preset's own points go out here, not the ones asked for, so name, values and level
        // agree with one another.
        OnDifficultyChosen.ExecuteIfBound(Preset->Name, Values, Preset->SkillPoints);
        return;
    }
    OnDifficultyChosen.ExecuteIfBound("Custom", Values, Clamped);
}

// Position runs from 0 to 1 along the slider's range. SliderIndex must be a valid index into
// GetSliders(), as it is not checked.
void SBwHostPanel::OnSliderMoved(const int32 SliderIndex, const float Position)
{
    const FSlider& Slider = GetSliders()[static_cast<size_t>(SliderIndex)];
    // Maps the position into the range and rounds to the nearest 0.05. With a range of 0.5 to 2.5,
    // position 0.33 gives 1.16; times 20 is 23.2, plus 0.5 is 23.7, floored to 23, and the value
    // is 1.15.
    const float Value = std::floor(((Slider.Max - Slider.Min) * Position + Slider.Min) * 20.0f + 0.5f) * 0.05f;
    // A drag moves through many positions within one 0.05 step; those that land on the value
    // already held fire nothing.
    if (std::fabs(Value - DifficultyValues.*Slider.Field) <= 0.00000001f)
    {
        return;
    }
    // Works on a copy with one field changed, so the other sliders keep their values and the
    // member waits for the controller's answer.
    FBwDifficulty Values = DifficultyValues;
    Values.*Slider.Field = Value;
    if (const FBwDifficultyPreset* const Preset = BwFindDifficultyPreset(DifficultyPresets, Values))
    {
        OnDifficultyChosen.ExecuteIfBound(Preset->Name, Values, Preset->SkillPoints);
        return;
    }
    // Hand-moved values carry along whatever level was last stored, since a single slider gives no
    // new one.
    OnDifficultyChosen.ExecuteIfBound("Custom", Values, SkillLevel);
}

// The way the edit ended is ignored, so leaving the box counts the same as Enter.
void SBwHostPanel::OnSkillPointsCommitted(const FText& Text, ETextCommit::Type)
{
    using namespace BwHostPanelDifficultyPrivate;
    FString Typed = Text.ToString();
    // The box shows its own number with grouping, such as "1,500" in English, so the commas have
    // to go before the digit check.
    Typed.ReplaceInline(",", "");
    Typed = Typed.TrimStartAndEnd();
    if (IsPlainNumber(Typed))
    {
        const double Number = std::atof(*Typed);
        // Clamped while still a double, because casting a value outside the int32 range is
        // undefined and sixteen digits can be typed. The fraction is dropped, not rounded:
        // "1500.9" gives 1500, and "-5" gives 0.
        const int32 Whole =
            std::isfinite(Number) ? static_cast<int32>(std::clamp(std::trunc(Number), 0.0, 10000.0)) : 0;
        ScaleToSkillPoints(Whole);
    }
    // Runs for refused text too: after "abc" the box goes back to the current level instead of
    // keeping what was typed.
    RefreshSkillPointsBox();
}

void SBwHostPanel::RefreshSkillPointsBox()
{
    // The box exists only once BuildSkillSection has run, and a refresh may come earlier.
    if (SkillPointsBox)
    {
        SkillPointsBox->SetText(FText::AsNumber(GetSkillLevel()));
    }
}

// Makes all the buttons again, because each one's style is picked when it is made and would
// otherwise still mark the old choice.
void SBwHostPanel::RefreshDifficultyRow()
{
    DifficultyRow->ClearChildren();
    for (const FBwDifficultyPreset& Preset : DifficultyPresets)
    {
        // The lambda takes a copy of the preset: the loop's reference would dangle once
        // DifficultyPresets is replaced, while the button can still be clicked.
        DifficultyRow
            ->AddSlot()[BwMakeMenuButton(FText::FromString(Preset.Name), 14,
                                         FSimpleDelegate::CreateLambda(
                                             [this, Preset] {
                                                 OnDifficultyChosen.ExecuteIfBound(Preset.Name, Preset.Difficulty,
                                                                                   Preset.SkillPoints);
                                             }),
                                         StyleFor(Preset.Name.Equals(DifficultyName, ESearchCase::IgnoreCase)), 14.0f)];
    }
    // The twist button appears only while the theme has one. It goes out under the fixed name
    // "ThemeTwist", whatever its label says, and with level 0, so no "tuned for" note is added to
    // it.
    if (ThemeTwist)
    {
        const TSharedRef<SWidget> Twist = BwMakeMenuButton(
            FText::FromString(ThemeTwist->Name), 14,
            FSimpleDelegate::CreateLambda([this, Values = ThemeTwist->Difficulty]
                                          { OnDifficultyChosen.ExecuteIfBound("ThemeTwist", Values, 0); }),
            StyleFor(DifficultyName.Equals("ThemeTwist", ESearchCase::IgnoreCase)), 14.0f);
        if (!ThemeTwistToolTip.IsEmpty())
        {
            Twist->SetToolTipText(ThemeTwistToolTip);
        }
        DifficultyRow->AddSlot()[Twist];
    }
    DifficultyRow
        ->AddSlot()[BwMakeMenuButton(LOCTEXT("CustomDifficulty", "Custom..."), 14,
                                     FSimpleDelegate::CreateLambda(
                                         [this]
                                         {
                                             bSlidersOpen = !bSlidersOpen;
                                             // Opening the sliders from another difficulty starts
                                             // them at the player's own points. If the difficulty
                                             // is already Custom its values are kept, and closing
                                             // the sliders changes no value.
                                             if (bSlidersOpen &&
                                                 !DifficultyName.Equals("Custom", ESearchCase::IgnoreCase))
                                             {
                                                 ScaleToSkillPoints(MySkillPoints);
                                             }
                                         }),
                                     StyleFor(DifficultyName.Equals("Custom", ESearchCase::IgnoreCase)), 14.0f)];
}

// Builds the line in two steps: the name with its score multiplier, then a tail naming the skill
// points when there is a level to name.
FText SBwHostPanel::GetDifficultyText() const
{
    using namespace BwHostPanelDifficultyPrivate;
    const bool bScaled = IsCustomScaled();
    const FText Name =
        FText::FromString(BwDifficultyLabel(DifficultyName, SkillLevel) + (bScaled ? "" : " difficulty"));
    const FText Line =
        FText::Format(LOCTEXT("DifficultyScore", "{0}: points count x{1}"), Name,
                      BwTwoDecimalsText(BwDifficultyScoreMultiplier(DifficultyValues, DifficultyScoreWeights)));
    const FBwDifficultyPreset* const Preset = FindChosenPreset();
    // A preset names its own points. A scaled Custom gets 0 and so no tail, just as it gets no "
    // difficulty" after its label; any other difficulty uses the stored level, where 0 also means
    // no tail.
    const int32 Tuned = Preset ? Preset->SkillPoints : (bScaled ? 0 : SkillLevel);
    if (Tuned >= 1)
    {
        return FText::Format(LOCTEXT("DifficultyTuned", "{0}, tuned for about {1} skill points"), Line,
                             FText::AsNumber(Tuned));
    }
    return Line;
}

// Empty text stands for no par: in the sandbox, and wherever BwFindPar has none for this map,
// difficulty and mode.
FText SBwHostPanel::GetParText() const
{
    if (bSandbox)
    {
        return FText::GetEmpty();
    }
    const TOptional<FBwPar> Par = BwFindPar(Map, DifficultyName, bEndless);
    if (!Par)
    {
        return FText::GetEmpty();
    }
    return FText::Format(LOCTEXT("Par", "Par: {0}, as a lone AI Builder played it."),
                         FText::FromString(BwOutcomeText(*Par, bEndless)));
}

FSlateColor SBwHostPanel::GetSliderValueColor(const int32 SliderIndex) const
{
    const FSlider& Slider = GetSliders()[static_cast<size_t>(SliderIndex)];
    const float Value = DifficultyValues.*Slider.Field;
    // Values within 0.001 of 1 count as unchanged, so float rounding does not tint them. At 1.05 a
    // slider where higher is harder gets the accent colour, and one where lower is harder gets the
    // light blue.
    const bool bHarder = Slider.bHigherIsHarder ? Value > 1.001f : Value < 0.999f;
    const bool bEasier = Slider.bHigherIsHarder ? Value < 0.999f : Value > 1.001f;
    if (bHarder)
    {
        return FBwMenuStyle::Get().UIAccentColor;
    }
    return bEasier ? BwHostPanelDifficultyPrivate::EasierColour : FBwMenuStyle::Get().Text;
}

FText SBwHostPanel::SkillLevelNote(const int32 Level) const
{
    const FText Note = FText::Format(
        LOCTEXT("SkillLevelNote",
                "The sliders below follow the level: Easy, Medium and Hard at their own points, the numbers between "
                "worked out from them. AI teammates train with {0} skill points. Mine is the points you have earned, "
                "less those given up in a prestige."),
        FText::AsNumber(Level));
    // Past the presets the whole first note becomes {0} of a second format, so the warning follows
    // it and the level is still named once.
    return BwSkillPointsPastPresets(DifficultyPresets, Level)
               ? FText::Format(LOCTEXT("SkillLevelPast", "{0} Past Hard only the endless growth climbs on, along the "
                                                         "line the presets make; it is not calibrated."),
                               Note)
               : Note;
}

// Builds the section once. Values, colours, notes and visibility are lambdas that read the members
// when asked, so a new difficulty needs no rebuild; the typed box alone holds plain text and needs
// RefreshSkillPointsBox.
TSharedRef<SWidget> SBwHostPanel::BuildSkillSection()
{
    const TSharedRef<SVerticalBox> Sliders = SNew(SVerticalBox);
    for (int32 Index = 0; Index < static_cast<int32>(GetSliders().size()); ++Index)
    {
        const FSlider& Slider = GetSliders()[static_cast<size_t>(Index)];
        Sliders->AddSlot().AutoHeight().Padding(
            0, 0, 0,
            6)[SNew(SHorizontalBox) +
               SHorizontalBox::Slot().FillWidth(0.5f).VAlign(
                   VAlign_Center)[SNew(STextBlock)
                                      .Text(FText::FromString(Slider.Label))
                                      .Font(FBwMenuStyle::FontAttribute(13.0f, false))
                                      .ColorAndOpacity(FBwMenuStyle::TextColorAttribute())] +
               SHorizontalBox::Slot()
                   .FillWidth(0.35f)
                   .VAlign(VAlign_Center)
                   .Padding(8, 0)[SNew(SSlider)
                                      .Value_Lambda(
                                          [this, Index]
                                          {
                                              // The reverse of the mapping in OnSliderMoved: with
                                              // a range of 0.5 to 2.5, the value 1.15 sits at
                                              // 0.325. Max must differ from Min, or this divides
                                              // by zero.
                                              const FSlider& Row = GetSliders()[static_cast<size_t>(Index)];
                                              return (DifficultyValues.*Row.Field - Row.Min) / (Row.Max - Row.Min);
                                          })
                                      .OnValueChanged_Lambda([this, Index](const float Position)
                                                             { OnSliderMoved(Index, Position); })] +
               SHorizontalBox::Slot().FillWidth(0.15f).VAlign(
                   VAlign_Center)[SNew(STextBlock)
                                      .Text_Lambda(
                                          [this, Index, Cache = TBwCachedText<float>()]() mutable
                                          {
                                              // The cache lives inside the lambda, which is why
                                              // the lambda is mutable.
                                              return Cache.Get(
                                                  DifficultyValues.*GetSliders()[static_cast<size_t>(Index)].Field,
                                                  [](const float Value)
                                                  { return FText::FromString(FString::Printf("x%.2f", Value)); });
                                          })
                                      .Font(FBwMenuStyle::FontAttribute(14.0f, true))
                                      .ColorAndOpacity_Lambda([this, Index] { return GetSliderValueColor(Index); })]];
    }
    const TSharedRef<SWidget> Mine =
        BwMakeMenuButton(LOCTEXT("SkillLevelMine", "Mine"), 14,
                         FSimpleDelegate::CreateLambda([this] { ScaleToSkillPoints(MySkillPoints); }), nullptr, 14.0f);
    // Scaling to skill points is hidden in a pure game, while the sliders under it stay. The
    // track, the box and Mine all end in ScaleToSkillPoints, so they share its limits and its
    // preset matching.
    const TSharedRef<SWidget> Scale =
        SNew(SVerticalBox).Visibility_Lambda([this] { return bPure ? EVisibility::Collapsed : EVisibility::Visible; }) +
        SVerticalBox::Slot().AutoHeight().Padding(
            0, 0, 0, 10)[BwMakeMutedText(LOCTEXT("SkillLevelLabel", "SCALE TO SKILL POINTS"))] +
        SVerticalBox::Slot().AutoHeight().Padding(
            0, 0, 0,
            6)[SNew(SHorizontalBox) +
               SHorizontalBox::Slot().FillWidth(
                   1.0f)[SNew(SBwSkillLevelTrack)
                             .Presets(DifficultyPresets)
                             .Level_Lambda([this] { return GetSkillLevel(); })
                             .MySkillPoints_Lambda([this] { return MySkillPoints; })
                             .OnLevelChanged_Lambda([this](const int32 Points) { SetSkillPoints(Points); })] +
               SHorizontalBox::Slot()
                   .AutoWidth()
                   .Padding(12, 0, 0, 0)
                   .VAlign(VAlign_Center)[SNew(SBox).WidthOverride(
                       96.0f)[SAssignNew(SkillPointsBox, SEditableTextBox)
                                  .Font(FBwMenuStyle::FontAttribute(14.0f, false))
                                  .Text(FText::AsNumber(GetSkillLevel()))
                                  .MaxTextLength(16)
                                  .ToolTipText(LOCTEXT("SkillLevelBoxTip",
                                                       "Type the skill points to scale the game to, then Enter."))
                                  .OnTextCommitted_Lambda([this](const FText& Text, const ETextCommit::Type Cause)
                                                          { OnSkillPointsCommitted(Text, Cause); })]] +
               SHorizontalBox::Slot().AutoWidth().Padding(8, 0, 0, 0).VAlign(VAlign_Center)[Mine]] +
        SVerticalBox::Slot().AutoHeight().Padding(
            0, 0, 0, 16)[BwMakeHintText(TAttribute<FText>::CreateLambda(
                                            [this, Cache = TBwCachedText<int32>()]() mutable {
                                                return Cache.Get(GetSkillLevel(), [this](const int32 Level)
                                                                 { return SkillLevelNote(Level); });
                                            }),
                                        13.0f)];
    // Visibility follows bSlidersOpen, so the Custom button only flips the flag. The border is
    // given the brush's address, so that brush has to outlive the widget.
    return SNew(SBox).Visibility_Lambda(
        [this] {
            return bSlidersOpen ? EVisibility::Visible : EVisibility::Collapsed;
        })[SNew(SBorder)
               .BorderImage(&FBwMenuStyle::GetPanelBrush())
               .Padding(
                   FMargin(24.0f, 20.0f))[SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[Scale] +
                                          SVerticalBox::Slot().AutoHeight().Padding(0, 0, 0, 10)[BwMakeMutedText(
                                              LOCTEXT("SlidersLabel", "DIFFICULTY SLIDERS (x the game as made)"))] +
                                          SVerticalBox::Slot().AutoHeight()[Sliders]]];
}

#undef LOCTEXT_NAMESPACE
