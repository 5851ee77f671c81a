/*
 * Turns the player settings into a list of rows and draws them as choice buttons or stepped
 * sliders. A row holds a getter and a setter over an option index, and MakeChoiceRow wraps the
 * setter so that a write ends in a save. BuildRows makes the list, DrawRows creates the widgets,
 * and their handlers find the row again in Rows by its position. A button click rebuilds the page,
 * because its highlight is fixed when drawn; a slider reads its position, value and hint through
 * lambdas and needs no rebuild.
 */
#include "MenuScreens/BwMenuControls.h"
#include "MenuScreens/BwMenuStyle.h"
#include "MenuScreens/BwSettingsChoices.h"
#include "MenuScreens/SBwSettingsPanel.h"
#include "Profile/BwPlayerSettings.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SSlider.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"
#include "WorldActors/Audio/BwAudioSubsystem.h"

#include <algorithm>
#include <cmath>

#define LOCTEXT_NAMESPACE "BwSettings"

namespace BwSettingsRowsPrivate
{
FBwPlayerSettings& Settings()
{
    return FBwPlayerSettings::Get();
}

// A row of buttons over one setting.
FBwSettingsRow MakeChoiceRow(const FText& Label, TArray<FText> Options, TFunction<int32()> GetIndex,
                             TFunction<void(int32)> SetIndex)
{
    FBwSettingsRow Row;
    Row.Label = Label;
    Row.Options = std::move(Options);
    Row.GetIndex = std::move(GetIndex);
    // The given setter only changes the field; this wrapper adds the save. Setters passed in
    // should therefore not save themselves, or each choice would be written twice.
    Row.SetIndex = [Set = std::move(SetIndex)](const int32 Index)
    {
        Set(Index);
        Settings().Save();
    };
    return Row;
}

// Two choices over a flag: the first choice stands for true (bFirstIsTrue) or for false.
FBwSettingsRow MakeFlagRow(const FText& Label, const FText& First, const FText& Second, bool FBwPlayerSettings::*Field,
                           const bool bFirstIsTrue)
{
    // Getter and setter use the same comparison, so they undo each other. With bFirstIsTrue false,
    // as for "WHOSE NUMBERS", a field of false equals it and shows choice 0; picking choice 1
    // gives (1 == 0) == false, which stores true.
    return MakeChoiceRow(
        Label, {First, Second}, [Field, bFirstIsTrue] { return (Settings().*Field == bFirstIsTrue) ? 0 : 1; },
        [Field, bFirstIsTrue](const int32 Index) { Settings().*Field = (Index == 0) == bFirstIsTrue; });
}

// Choices over a stepped float: shown the nearest step, stored the step of the clamped index.
FBwSettingsRow MakeStepRow(const FText& Label, TArray<FText> Options, float FBwPlayerSettings::*Field,
                           const std::span<const float> Steps)
{
    // The lambdas keep the span, not the numbers, so the step table must live at least as long as
    // the row. Options needs one text per step in the same order, since a single index serves
    // both.
    return MakeChoiceRow(
        Label, std::move(Options), [Field, Steps] { return BwNearestStep(Settings().*Field, Steps); },
        [Field, Steps](const int32 Index) { Settings().*Field = BwStepValue(Steps, Index); });
}

TArray<FText> PercentTexts(const std::span<const float> Steps)
{
    TArray<FText> Texts;
    for (const float Step : Steps)
    {
        // Rounded rather than cut off, because a float step times 100 can land just under the
        // whole number: 69.99999 still reads 70%.
        Texts.push_back(
            FText::AsCultureInvariant(FString::Printf("%d%%", static_cast<int>(std::lround(Step * 100.0f)))));
    }
    return Texts;
}
} // namespace BwSettingsRowsPrivate

int32 SBwSettingsPanel::GetVolumeStep(float FBwPlayerSettings::*Field)
{
    return BwNearestStep(BwSettingsRowsPrivate::Settings().*Field, BwVolumeSteps());
}

void SBwSettingsPanel::AddVolumeRow(TArray<FBwSettingsRow>& OutRows, const FText& Label,
                                    float FBwPlayerSettings::*Field)
{
    using namespace BwSettingsRowsPrivate;
    // The first volume step reads "Off" instead of a percentage, so the percent texts start from
    // the second one. That keeps option index and step index equal; the step table must hold at
    // least one entry for subspan(1) to be valid.
    TArray<FText> Options = {LOCTEXT("Mute", "Off")};
    for (const FText& Percent : PercentTexts(BwVolumeSteps().subspan(1)))
    {
        Options.push_back(Percent);
    }
    OutRows.push_back(MakeChoiceRow(
        Label, std::move(Options), [Field] { return GetVolumeStep(Field); },
        [Field](const int32 Index) { SetVolumeChoice(Field, Index); }));
}

void SBwSettingsPanel::SetVolumeChoice(float FBwPlayerSettings::*Field, const int32 Index)
{
    // Changes the field in memory only. Called outside a row's SetIndex, it needs its own Save
    // afterwards.
    BwSettingsRowsPrivate::Settings().*Field = BwStepValue(BwVolumeSteps(), Index);
}

int32 SBwSettingsPanel::GetEffectsChoice()
{
    const FBwPlayerSettings& Now = BwSettingsRowsPrivate::Settings();
    switch (Now.EffectsDetail)
    {
    case EBwEffectsDetail::Minimal:
        return 0;
    case EBwEffectsDetail::Reduced:
        return 1;
    default:
        // Two settings share one slider: 0 is Minimal, 1 is Reduced, and from 2 on the detail is
        // Full with the speed cap's own index added. A cap at index 2 therefore shows as choice 4.
        return 2 + BwSpeedCapIndex(Now.EffectsSpeedCap);
    }
}

void SBwSettingsPanel::SetEffectsChoice(const int32 Index)
{
    FBwPlayerSettings& Now = BwSettingsRowsPrivate::Settings();
    if (Index <= 1)
    {
        Now.EffectsDetail = Index <= 0 ? EBwEffectsDetail::Minimal : EBwEffectsDetail::Reduced;
        // The two lower choices put the cap back to 1, so a cap chosen earlier is not remembered
        // when the player returns to full detail.
        Now.EffectsSpeedCap = 1.0f;
        return;
    }
    Now.EffectsDetail = EBwEffectsDetail::Full;
    // Takes off the two places that GetEffectsChoice adds: choice 4 stores the cap of index 2. The
    // offset has to stay the same in the getter, the setter and GetEffectsHint.
    Now.EffectsSpeedCap = BwSpeedCapForIndex(Index - 2);
}

FText SBwSettingsPanel::GetEffectsHint(const int32 Index)
{
    if (Index <= 0)
    {
        return LOCTEXT("EffectsMinimalHint", "Only the game's events: no shot landings, no statuses on enemies.");
    }
    if (Index == 1)
    {
        return LOCTEXT("EffectsReducedHint", "No shot landings; the rest as often as at 1x.");
    }
    // The hint is worded from the index it is given and not from the stored settings, so it needs
    // the same offset of two to find the cap.
    return BwSpeedCapHint(BwSpeedCapForIndex(Index - 2), LOCTEXT("EffectsCapWhat", "effects"));
}

FText SBwSettingsPanel::GetSoundCapHint(const int32 Index)
{
    // The sound slider has no choices in front of its caps, so the index is used without an
    // offset, unlike in GetEffectsHint.
    return BwSpeedCapHint(BwSpeedCapForIndex(Index), LOCTEXT("SoundsCapWhat", "sounds"));
}

TArray<FBwSettingsRow> SBwSettingsPanel::BuildRows()
{
    using namespace BwSettingsRowsPrivate;
    using S = FBwPlayerSettings;
    // The order here is the order on the page, and a row's position is the RowIndex its widgets
    // carry. A row can be moved freely as long as the list is not changed under widgets already
    // drawn.
    TArray<FBwSettingsRow> Out;
    // The option index is cast straight to the enum and back, so the texts must stand in the order
    // of the enum's values. The clamp keeps an index outside 0 to 2 from becoming an enum value
    // without a text.
    Out.push_back(MakeChoiceRow(
        LOCTEXT("DamageNumbers", "DAMAGE NUMBERS"),
        {LOCTEXT("On", "On"), LOCTEXT("CritsOnly", "Crits only"), LOCTEXT("Off", "Off")},
        [] { return static_cast<int32>(Settings().DamageNumbers); },
        [](const int32 Index)
        { Settings().DamageNumbers = static_cast<EBwDamageNumbersMode>(std::clamp(Index, 0, 2)); }));

    FBwSettingsRow Effects = MakeChoiceRow(LOCTEXT("EffectsDetail", "EFFECTS AT HIGH SPEED"),
                                           {LOCTEXT("EffectsMinimal", "Minimal"), LOCTEXT("EffectsReduced", "Reduced")},
                                           &GetEffectsChoice, &SetEffectsChoice);
    // The cap texts go into the list that already holds Minimal and Reduced. They have to come
    // behind those two, as GetEffectsChoice counts the caps from index 2.
    BwSpeedCapChoiceTexts(Effects.Options);
    Effects.bSlider = true;
    Effects.HintFor = &GetEffectsHint;
    Out.push_back(std::move(Effects));

    // The same direct cast as for the damage numbers: the order of Quiet, Normal and Chatty has to
    // follow the enum.
    Out.push_back(MakeChoiceRow(
        LOCTEXT("AIChatter", "AI CHATTER"),
        {LOCTEXT("Quiet", "Quiet"), LOCTEXT("Normal", "Normal"), LOCTEXT("Chatty", "Chatty")},
        [] { return static_cast<int32>(Settings().AIChatter); },
        [](const int32 Index) { Settings().AIChatter = static_cast<EBwAIChatter>(std::clamp(Index, 0, 2)); }));
    Out.push_back(MakeFlagRow(LOCTEXT("TutorLessons", "LESSONS AND NOTES"), LOCTEXT("TutorLessonsOn", "On"),
                              LOCTEXT("TutorLessonsOff", "Off"), &S::bTutorLessons, true));
    Out.push_back(MakeFlagRow(LOCTEXT("ChangeDetails", "UPGRADE AND MERGE CARD"), LOCTEXT("ChangeDetailsShow", "Show"),
                              LOCTEXT("ChangeDetailsHide", "Hide"), &S::bChangeDetails, true));

    TArray<FText> Caps;
    BwSpeedCapChoiceTexts(Caps);
    FBwSettingsRow Sounds = MakeChoiceRow(
        LOCTEXT("SoundSpeedCap", "SOUNDS AT HIGH SPEED"), std::move(Caps),
        [] { return BwSpeedCapIndex(Settings().SoundSpeedCap); },
        [](const int32 Index) { Settings().SoundSpeedCap = BwSpeedCapForIndex(Index); });
    Sounds.bSlider = true;
    Sounds.HintFor = &GetSoundCapHint;
    Out.push_back(std::move(Sounds));

    // The flag is true for the second choice here, hence the false at the end; the same holds for
    // the colours, flashes and high contrast rows below.
    Out.push_back(MakeFlagRow(LOCTEXT("WhoseNumbers", "WHOSE NUMBERS"), LOCTEXT("Everyones", "Everyone's"),
                              LOCTEXT("OnlyMine", "Only mine"), &S::bOnlyMyDamageNumbers, false));
    Out.push_back(MakeFlagRow(LOCTEXT("BossCrowns", "BOSS CROWNS"), LOCTEXT("BossCrownsOn", "On"),
                              LOCTEXT("BossCrownsOff", "Off"), &S::bBossCrowns, true));
    Out.push_back(MakeFlagRow(LOCTEXT("TowerPads", "TOWER BASES"), LOCTEXT("TowerPadsShow", "Show"),
                              LOCTEXT("TowerPadsHide", "Hide"), &S::bTowerPads, true));
    AddVolumeRow(Out, LOCTEXT("Volume", "VOLUME"), &S::MasterVolume);
    AddVolumeRow(Out, LOCTEXT("MusicVolume", "MUSIC"), &S::MusicVolume);
    AddVolumeRow(Out, LOCTEXT("EffectsVolume", "SOUND EFFECTS"), &S::EffectsVolume);
    AddVolumeRow(Out, LOCTEXT("AIVoiceVolume", "AI VOICES"), &S::AIVoiceVolume);
    // The same step table goes in twice, once for the texts and once for the values. Two different
    // tables would let a label stand for another value than the one stored.
    Out.push_back(MakeStepRow(LOCTEXT("InterfaceSize", "INTERFACE SIZE"), PercentTexts(BwInterfaceSizeSteps()),
                              &S::InterfaceScale, BwInterfaceSizeSteps()));
    Out.push_back(MakeFlagRow(LOCTEXT("Colours", "COLOURS"), LOCTEXT("StandardColours", "Standard"),
                              LOCTEXT("ColourBlindColours", "Colour-blind friendly"), &S::bColourBlindColours, false));
    Out.push_back(MakeStepRow(LOCTEXT("InGameText", "IN-GAME TEXT"), PercentTexts(BwTextSizeSteps()), &S::TextScale,
                              BwTextSizeSteps()));
    Out.push_back(MakeFlagRow(LOCTEXT("Flashes", "FLASHES"), LOCTEXT("FullFlashes", "Full"),
                              LOCTEXT("CalmFlashes", "Calm (photosensitive)"), &S::bCalmFlashes, false));
    Out.push_back(MakeFlagRow(LOCTEXT("HighContrast", "HIGH CONTRAST"), LOCTEXT("HighContrastOff", "Off"),
                              LOCTEXT("HighContrastOn", "On"), &S::bHighContrast, false));
    Out.push_back(MakeFlagRow(LOCTEXT("StatusSymbols", "STATUS SYMBOLS"), LOCTEXT("StatusSymbolsOn", "On"),
                              LOCTEXT("StatusSymbolsOff", "Off"), &S::bStatusSymbols, true));
    return Out;
}

float SBwSettingsPanel::GetSliderFraction(const int32 RowIndex, const int32 Steps) const
{
    // Steps is the number of gaps between options, not of options, and must be at least 1 to
    // divide by. With five options it is 4, so index 3 puts the handle at 0.75.
    if (RowIndex < 0 || RowIndex >= static_cast<int32>(Rows.size()) || Steps < 1)
    {
        return 0.0f;
    }
    return static_cast<float>(Rows[RowIndex].GetIndex()) / static_cast<float>(Steps);
}

void SBwSettingsPanel::OnSliderChanged(const float Value, const int32 RowIndex)
{
    if (RowIndex < 0 || RowIndex >= static_cast<int32>(Rows.size()))
    {
        return;
    }
    const FBwSettingsRow& Row = Rows[RowIndex];
    const int32 C = std::max(static_cast<int32>(Row.Options.size()) - 1, 1);
    // Rounds to the nearest step, with halves going up, and clamps the result. With C at 4, a
    // value of 0.6 gives floor(2.9), step 2, and 0.63 gives floor(3.02), step 3.
    const int32 Step = std::clamp(static_cast<int32>(std::floor(Value * static_cast<float>(C) + 0.5f)), 0, C);
    // Only a new step is saved: a drag inside one step writes nothing.
    if (Step != Row.GetIndex())
    {
        Row.SetIndex(Step);
    }
}

FText SBwSettingsPanel::GetSliderValueText(const int32 RowIndex) const
{
    if (RowIndex < 0 || RowIndex >= static_cast<int32>(Rows.size()) || Rows[RowIndex].Options.empty())
    {
        return FText::GetEmpty();
    }
    const FBwSettingsRow& Row = Rows[RowIndex];
    // The getter's index is clamped to the texts there are, so a stored value beyond the list
    // shows the last option instead of reading past the end.
    return Row.Options[std::clamp(Row.GetIndex(), 0, static_cast<int32>(Row.Options.size()) - 1)];
}

FText SBwSettingsPanel::GetRowText(const int32 RowIndex) const
{
    // HintFor is empty on rows that never set it, and an empty function must not be called, so
    // such a row gives an empty text.
    if (RowIndex < 0 || RowIndex >= static_cast<int32>(Rows.size()) || !Rows[RowIndex].HintFor)
    {
        return FText::GetEmpty();
    }
    return Rows[RowIndex].HintFor(Rows[RowIndex].GetIndex());
}

void SBwSettingsPanel::OnChoiceClicked(const int32 RowIndex, const int32 Choice)
{
    BwPlayInterfaceSound("Interface.Click");
    // RowIndex is not checked here: it comes from the loop in DrawRows and relies on Rows still
    // holding that row. The rebuild afterwards moves the highlight to the new choice.
    Rows[RowIndex].SetIndex(Choice);
    RebuildSliders();
}

void SBwSettingsPanel::DrawRows()
{
    for (int32 RowIndex = 0; RowIndex < static_cast<int32>(Rows.size()); ++RowIndex)
    {
        const FBwSettingsRow& Row = Rows[RowIndex];
        RowsBox->AddSlot().AutoHeight().Padding(0, 0, 0,
                                                6)[SNew(STextBlock)
                                                       .Text(Row.Label)
                                                       .Font(FBwMenuStyle::FontAttribute(13.0f, true))
                                                       .ColorAndOpacity(FBwMenuStyle::MutedTextColorAttribute())];
        // Button rows are finished inside this branch. The current choice is read once, so the
        // highlight stays as drawn until the page is built again.
        if (!Row.bSlider)
        {
            const int32 Current = Row.GetIndex();
            const TSharedRef<SHorizontalBox> Buttons = SNew(SHorizontalBox);
            for (int32 Choice = 0; Choice < static_cast<int32>(Row.Options.size()); ++Choice)
            {
                Buttons->AddSlot().AutoWidth().Padding(Choice > 0 ? 6.0f : 0.0f, 0.0f, 0.0f, 0.0f)[MakeLabelButton(
                    Row.Options[Choice], 15.0f, FMargin(10.0f, 8.0f, 10.0f, 8.0f), Choice == Current,
                    [this, RowIndex, Choice] { OnChoiceClicked(RowIndex, Choice); })];
            }
            RowsBox->AddSlot().AutoHeight().Padding(0, 0, 0, 18)[Buttons];
            continue;
        }
        // Gaps between options, at least 1 so that the step size below never divides by zero.
        // OnSliderChanged works out the same number and must agree with it, or the handle would
        // rest on positions that stand for other steps.
        const int32 C = std::max(static_cast<int32>(Row.Options.size()) - 1, 1);
        // Copied when the row is drawn, unlike the font and the muted colours, which are passed as
        // attributes. A changed accent colour shows here only after a rebuild.
        const FLinearColor ValueColour = FBwMenuStyle::Get().UIAccentColor;
        // The handle's position comes from the stored index, so it settles on whole steps even
        // while the mouse is between two. The click sound hangs on the end of the mouse capture,
        // which gives one sound for a drag rather than one for each step.
        RowsBox->AddSlot().AutoHeight().Padding(
            0, 0, 0,
            4)[SNew(SHorizontalBox) +
               SHorizontalBox::Slot().FillWidth(1.0f).VAlign(
                   VAlign_Center)[SNew(SSlider)
                                      .Value_Lambda([this, RowIndex, C] { return GetSliderFraction(RowIndex, C); })
                                      .StepSize(1.0f / static_cast<float>(C))
                                      .OnValueChanged_Lambda([this, RowIndex](const float Value)
                                                             { OnSliderChanged(Value, RowIndex); })
                                      .OnMouseCaptureEnd_Lambda([] { BwPlayInterfaceSound("Interface.Click"); })] +
               SHorizontalBox::Slot()
                   .AutoWidth()
                   .Padding(14, 0, 0, 0)
                   .VAlign(VAlign_Center)[SNew(SBox).WidthOverride(
                       90.0f)[SNew(STextBlock)
                                  .Text_Lambda([this, RowIndex] { return GetSliderValueText(RowIndex); })
                                  .Font(FBwMenuStyle::FontAttribute(15.0f, true))
                                  .ColorAndOpacity(FSlateColor(ValueColour))]]];
        // The lambda is mutable because it owns the cache, which has to last from one call to the
        // next. It keeps the row's index and not a reference to the row.
        RowsBox->AddSlot().AutoHeight().Padding(
            0, 0, 0, 18)[SNew(STextBlock)
                             .Text_Lambda(
                                 [this, RowIndex, Cache = TBwCachedText<int32>()]() mutable
                                 {
                                     // The hint is worded again only when the slider's step changes.
                                     return Cache.Get(Rows[RowIndex].GetIndex(),
                                                      [this, RowIndex](int32) { return GetRowText(RowIndex); });
                                 })
                             .Font(FBwMenuStyle::FontAttribute(12.0f, false))
                             .ColorAndOpacity(FBwMenuStyle::MutedTextColorAttribute())
                             .AutoWrapText(true)];
    }
}

#undef LOCTEXT_NAMESPACE
