/*
 * Lists the switchable sounds under category headings, each with a Play button and an On/Off pair,
 * and a button above them that clears all the switches. MutedSounds in the player settings is the
 * one record of what is off: the page reads it while building, and the handlers change it, save
 * and then call RebuildSliders so that counts and highlights are read afresh. Play changes no
 * setting.
 */
#include "MenuScreens/BwMenuStyle.h"
#include "MenuScreens/SBwSettingsPanel.h"
#include "Profile/BwPlayerSettings.h"
#include "Text/String.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"
#include "WorldActors/Audio/BwAudioSubsystem.h"
#include "WorldActors/Audio/BwSoundSources.h"
#include "WorldActors/Audio/BwThemeSoundSources.h"

#include <string>

#define LOCTEXT_NAMESPACE "BwSettings"

namespace BwSettingsSoundsPrivate
{
bool IsOff(const FBwPlayerSettings& Settings, const FName Key)
{
    return Settings.MutedSounds.contains(Key);
}

// A group heading: the category with its letters a to z in capitals.
FString HeadingOf(const FString& Category)
{
    // Works on the single bytes and changes nothing but a to z, so the bytes of accented or other
    // non-English letters pass through untouched. "Towers 2" becomes "TOWERS 2".
    std::string Heading = Category.ToStdString();
    for (char& Letter : Heading)
    {
        if (Letter >= 'a' && Letter <= 'z')
        {
            Letter = static_cast<char>(Letter - 'a' + 'A');
        }
    }
    return FString(Heading);
}
} // namespace BwSettingsSoundsPrivate

void SBwSettingsPanel::BuildSoundsPage()
{
    using namespace BwSettingsSoundsPrivate;
    const TArray<FBwSwitchableSound>& Sounds = FBwSoundSources::GetSwitchableSounds();
    const FBwPlayerSettings& Settings = FBwPlayerSettings::Get();
    // May be null when no audio subsystem is running. The page is still built then, with its Play
    // buttons disabled.
    UBwAudioSubsystem* const Audio = BwFindRunningAudioSubsystem();
    int32 OffCount = 0;
    // Counted in a pass of its own because the button above the list needs the total before any
    // sound row is drawn. Only listed sounds count: a muted key that is not in the list is left
    // out of the number.
    for (const FBwSwitchableSound& Sound : Sounds)
    {
        OffCount += IsOff(Settings, Sound.Key) ? 1 : 0;
    }
    RowsBox->AddSlot()
        .AutoHeight()[SNew(STextBlock)
                          .Text(Sounds.empty()
                                    ? LOCTEXT("NoSounds", "The game's sounds couldn't be listed.")
                                    : LOCTEXT("SoundsHint", "Switch off any sound effect: it stays off in every theme. "
                                                            "Play plays this theme's, even when off. Music has its own "
                                                            "volume under Settings."))
                          .Font(FBwMenuStyle::FontAttribute(12.0f, false))
                          .ColorAndOpacity(FBwMenuStyle::MutedTextColorAttribute())
                          .AutoWrapText(true)];
    // The count decides both the wording and whether the button can be clicked: with nothing off
    // it reads "Every sound is on" and is disabled.
    RowsBox->AddSlot()
        .AutoHeight()
        .HAlign(HAlign_Left)
        .Padding(0, 10, 0, 4)[MakeLabelButton(
            OffCount > 0 ? FText::Format(LOCTEXT("TurnSoundsOn", "Turn every sound back on ({0} off)"), OffCount)
                         : LOCTEXT("AllSoundsOn", "Every sound is on"),
            14.0f, FMargin(14.0f, 6.0f, 14.0f, 6.0f), false, [this] { OnUnmuteAllClicked(); }, OffCount > 0)];
    // The list is not sorted: a category gets a heading wherever it starts again.
    FString Category;
    for (const FBwSwitchableSound& Sound : Sounds)
    {
        // Compared without regard to case, so "Towers" followed by "towers" stays under one
        // heading, which would read the same in capitals anyway. Only the sound just before is
        // looked at.
        if (!Sound.Category.Equals(Category, ESearchCase::IgnoreCase))
        {
            RowsBox->AddSlot().AutoHeight().Padding(0, 14, 0,
                                                    6)[SNew(STextBlock)
                                                           .Text(FText::FromString(HeadingOf(Sound.Category)))
                                                           .Font(FBwMenuStyle::FontAttribute(13.0f, true))
                                                           .ColorAndOpacity(FBwMenuStyle::MutedTextColorAttribute())];
        }
        Category = Sound.Category;
        const bool bOff = IsOff(Settings, Sound.Key);
        // The Play handler captures the whole Sound by value, so a later click does not depend on
        // the loop's reference. Play is disabled when there is no audio subsystem or the theme has
        // no sound for this slot; the On/Off pair works in either case.
        RowsBox->AddSlot().AutoHeight().Padding(
            0, 0, 0,
            4)[SNew(SHorizontalBox) +
               SHorizontalBox::Slot()
                   .FillWidth(1.0f)
                   .VAlign(VAlign_Center)
                   .Padding(0, 0, 8, 0)[SNew(STextBlock)
                                            .Text(FText::FromString(Sound.Label))
                                            .Font(FBwMenuStyle::FontAttribute(14.0f, false))
                                            .ColorAndOpacity(bOff ? FBwMenuStyle::MutedTextColorAttribute()
                                                                  : FBwMenuStyle::TextColorAttribute())
                                            .AutoWrapText(true)] +
               SHorizontalBox::Slot().AutoWidth().Padding(0, 0, 6, 0)[MakeLabelButton(
                   LOCTEXT("PlaySound", "Play"), 13.0f, FMargin(10.0f, 4.0f, 10.0f, 4.0f), false,
                   [this, Sound] { OnPreviewSoundClicked(Sound); }, Audio && BwThemeHasSlotSound(Audio, Sound))] +
               SHorizontalBox::Slot().AutoWidth().Padding(0, 0, 4, 0)[MakeSoundSwitchButton(Sound.Key, bOff, 0)] +
               SHorizontalBox::Slot().AutoWidth()[MakeSoundSwitchButton(Sound.Key, bOff, 1)]];
    }
}

TSharedRef<SWidget> SBwSettingsPanel::MakeSoundSwitchButton(const FName Key, const bool bOffNow, const int32 Value)
{
    // Value 0 is the On button and 1 the Off button. For a muted sound, Off gives true == true and
    // is highlighted, while On gives false == true and is not, so exactly one of the pair is
    // selected.
    const bool bSelected = (Value == 1) == bOffNow;
    return SNew(SBox).WidthOverride(58.0f)[MakeLabelButton(
        Value == 1 ? LOCTEXT("SoundOff", "Off") : LOCTEXT("SoundOn", "On"), 13.0f, FMargin(6.0f, 4.0f, 6.0f, 4.0f),
        bSelected, [this, Key, Value] { OnSoundSwitchClicked(Key, Value); })];
}

void SBwSettingsPanel::OnSoundSwitchClicked(const FName Key, const int32 Value)
{
    FBwPlayerSettings& Settings = FBwPlayerSettings::Get();
    // Sets the state the button stands for instead of toggling it. Clicking the side already
    // selected leaves the set as it was, though it still saves and rebuilds.
    if (Value == 1)
    {
        Settings.MutedSounds.insert(Key);
    }
    else
    {
        Settings.MutedSounds.erase(Key);
    }
    // The save applies the switch before the click is heard.
    Settings.Save();
    BwPlayInterfaceSound("Interface.Click");
    RebuildSliders();
}

FReply SBwSettingsPanel::OnUnmuteAllClicked()
{
    FBwPlayerSettings& Settings = FBwPlayerSettings::Get();
    // Empties the whole set, including keys the page does not list and so never counted.
    Settings.MutedSounds.clear();
    // Saved even when nothing was off, so the file always matches what the page shows.
    Settings.Save();
    BwPlayInterfaceSound("Interface.Click");
    RebuildSliders();
    return FReply::Handled();
}

void SBwSettingsPanel::OnPreviewSoundClicked(const FBwSwitchableSound& Sound) const
{
    // Looked up again at the click rather than kept from the time the page was built, as the
    // subsystem may have gone since. Without one the click does nothing.
    if (UBwAudioSubsystem* const Audio = BwFindRunningAudioSubsystem())
    {
        Audio->PreviewSound(Sound);
    }
}

#undef LOCTEXT_NAMESPACE
