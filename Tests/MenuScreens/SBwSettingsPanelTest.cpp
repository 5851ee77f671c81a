/*
 * Checks the settings screen from the choice on a row down to the value in the user settings file,
 * along with its pages, key bindings, list of sounds and pictures. A test opens the screen through
 * the holder, acts by clicks, keys or direct calls, and then reads the painted texts, the live
 * settings object or the stored config value. The settings object is loaded once and kept, so the
 * fixture unloads it whenever the file or the command line changes underneath it. The config
 * section, command line, interface scale and sound list are shared by the whole run and are put
 * back after each test.
 */
#include "MenuScreens/SBwSettingsPanel.h"

#include "Config/ConfigCacheIni.h"
#include "Menu/BwMenuHooks.h"
#include "MenuScreens/BwViewportWidget.h"
#include "Misc/CommandLine.h"
#include "Players/BwKeyBindings.h"
#include "Profile/BwPlayerSettings.h"
#include "UIGoldenSupport.h"
#include "UITestSupport.h"
#include "Widgets/Layout/SBorder.h"
#include "WorldActors/Audio/BwSoundSources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace
{
// The tests also read and write this section directly, to compare what is stored with what the
// settings object holds.
const char* const Section = "BwCore.Settings";

// The settings screen in its holder on the test's viewport, over a settings section that starts empty, with the
// game's key-binding and interface-scale hooks installed as at start-up. Nothing is left in the file afterwards.
class SBwSettingsPanelTest : public BwUITest::FUITest
{
protected:
    void SetUp() override
    {
        FUITest::SetUp();
        BwInstallKeyBindingHooks();
        BwInstallMenuHooks();
        GConfig->EmptySection(Section, GGameUserSettingsIni);
        // Besides setting the command line, this drops the loaded settings, so the next read
        // starts from the section just emptied and not from an earlier test's values.
        UseSwitches("");
        FSlateApplication::Get().SetApplicationScale(1.0f);
    }
    // The screen is closed before the section is emptied, so nothing it does on closing can stay
    // in the file. The command line is restored before the unload, since the next load takes both
    // the file and the switches into account.
    void TearDown() override
    {
        SBwSettingsPanel::Close(Holder);
        Holder.reset();
        GConfig->EmptySection(Section, GGameUserSettingsIni);
        GConfig->Flush(false, GGameUserSettingsIni);
        FCommandLine::Set(SavedCommandLine);
        FBwPlayerSettings::Unload();
        FSlateApplication::Get().SetApplicationScale(1.0f);
        FUITest::TearDown();
    }

    // The switches are added to the saved line and not to the current one, so a second call
    // replaces the first call's switches. They count only when the settings are loaded, hence the
    // unload.
    void UseSwitches(const FString& Switches)
    {
        FCommandLine::Set(SavedCommandLine + " " + Switches);
        FBwPlayerSettings::Unload();
    }
    // The two paints give the screen its layout and fill Elements, which the text helpers search.
    // With no page given the screen opens on the first.
    SBwSettingsPanel& Open(const uint8 Page = 0)
    {
        BwGetHolder(Holder);
        SBwSettingsPanel::Show(Holder, Viewport, FLinearColor(1.0f, 0.8f, 0.3f, 1.0f), Page);
        Paint();
        Paint();
        return Panel();
    }
    // Looks the widget up anew on each call, so it follows a closed and reopened screen. It may be
    // called only while the holder has a settings panel, as the cast isn't checked.
    SBwSettingsPanel& Panel() const { return static_cast<SBwSettingsPanel&>(*Holder->Widget); }
    FVector2D CentreOfText(const std::string_view Text) const
    {
        const FSlateDrawElement* const Element = BwUITest::FindTextElement(Elements, Text);
        EXPECT_NE(Element, nullptr) << "no painted text \"" << Text << "\"";
        // A missing text is reported above without ending the test, as GoogleTest's fatal
        // assertions can't be used in a function that returns a value. The zero vector then lets
        // the caller go on without touching a null element.
        return Element ? Element->Position + Element->Size * 0.5 : FVector2D::ZeroVector;
    }
    bool Painted(const std::string_view Text) const { return BwUITest::FindTextElement(Elements, Text) != nullptr; }
    // Clicks the painted text and paints the next frame.
    void ClickText(const std::string_view Text)
    {
        Click(CentreOfText(Text));
        Paint();
        Paint();
    }
    // Turns the wheel over the list until it shows its end.
    void ScrollToEnd()
    {
        // The point comes from the viewport's own size, so the wheel turns over the list at any
        // picture size. The distance is far more than the list needs; scrolling stops at its end.
        Wheel(FVector2D(Viewport->GetViewportSize().X * 0.5, Viewport->GetViewportSize().Y * 0.5), -60.0f);
        Paint();
        Paint();
    }
    static FString Stored(const char* Key)
    {
        // GetString leaves the value alone when the key isn't there, so "(missing)" tells a key
        // that was never written from one stored empty.
        FString Value = "(missing)";
        GConfig->GetString(Section, Key, Value, GGameUserSettingsIni);
        return Value;
    }
    // The settings as the next run reads them from the file.
    static const FBwPlayerSettings& AfterRestart()
    {
        // Changes that were made only in memory are lost here, so whatever is still seen
        // afterwards must have been saved.
        FBwPlayerSettings::Unload();
        return FBwPlayerSettings::Get();
    }

    TSharedPtr<FBwViewportWidget> Holder;
    // Read when the fixture is constructed, before SetUp adds anything to the line.
    const FString SavedCommandLine = FCommandLine::Get();
};

TEST_F(SBwSettingsPanelTest, AFreshStoreShowsTheFreshColumnOfEveryRow)
{
    const SBwSettingsPanel& Settings = Open();
    const TArray<FBwSettingsRow>& Rows = Settings.GetRows();
    // The table below is matched to the rows by position, so a row added, removed or moved on the
    // screen needs the same change there.
    ASSERT_EQ(Rows.size(), 19u);
    const char* const Fresh[] = {"On",       "1x",   "Normal", "On",  "Hide", "All",  "Everyone's",
                                 "On",       "Show", "100%",   "50%", "100%", "100%", "100%",
                                 "Standard", "100%", "Full",   "Off", "On"};
    for (size_t Index = 0; Index < Rows.size(); ++Index)
    {
        const FBwSettingsRow& Row = Rows[Index];
        const int32 Choice = Row.GetIndex();
        // The choice is used as an index into the options on the next line, so a value outside
        // them has to end the test first.
        ASSERT_TRUE(Choice >= 0 && Choice < static_cast<int32>(Row.Options.size())) << *Row.Label.ToString();
        EXPECT_STREQ(*Row.Options[Choice].ToString(), Fresh[Index]) << *Row.Label.ToString();
    }
    // The share is the cap divided by the game speed: a cap of 1x at 10x speed leaves 1 / 10, or
    // 10%.
    EXPECT_STREQ(*Settings.GetRowText(1).ToString(), "Past 1x speed they thin out: at 10x, 10% of the effects play.");
    EXPECT_STREQ(*Settings.GetRowText(5).ToString(), "Every one of the sounds plays at any speed.");
    EXPECT_TRUE(Painted("DAMAGE NUMBERS"));
    EXPECT_TRUE(Painted("Saved on this PC; only you see them."));
}

TEST_F(SBwSettingsPanelTest, EachChoiceIsStoredInItsFieldAndSavedAtOnce)
{
    const SBwSettingsPanel& Settings = Open();
    const TArray<FBwSettingsRow>& Rows = Settings.GetRows();
    // Row 1 writes to two fields, EffectsDetail for its first choice and EffectsSpeedCap for later
    // ones. On row 5 the last step, 12, is "All" and is stored as 0, so a stored cap of 0 means no
    // limit and not silence.
    const struct
    {
        int32 Row;
        int32 Choice;
        const char* Key;
        const char* Stored;
    } Cases[] = {
        {0, 1, "DamageNumbers", "1"},          {1, 0, "EffectsDetail", "2"},      {1, 1, "EffectsSpeedCap", "1"},
        {1, 6, "EffectsSpeedCap", "2"},        {1, 14, "EffectsSpeedCap", "0"},   {2, 2, "AIChatter", "2"},
        {3, 1, "TutorLessons", "False"},       {5, 1, "SoundSpeedCap", "0.2"},    {5, 12, "SoundSpeedCap", "0"},
        {6, 1, "OnlyMyDamageNumbers", "True"}, {9, 2, "MasterVolume", "0.5"},     {10, 0, "MusicVolume", "0"},
        {13, 7, "InterfaceScale", "1.5"},      {15, 4, "TextScale", "2"},         {16, 1, "CalmFlashes", "True"},
        {17, 1, "HighContrast", "True"},       {18, 1, "StatusSymbols", "False"},
    };
    for (const auto& Case : Cases)
    {
        // The stored value is read straight after the choice, with no paint or closing between, so
        // the save has to happen within SetIndex itself.
        Rows[Case.Row].SetIndex(Case.Choice);
        EXPECT_STREQ(*Stored(Case.Key), Case.Stored) << "row " << Case.Row << " choice " << Case.Choice;
    }
    // Minimal and Reduced put the effects cap back to 1.
    Rows[1].SetIndex(5);
    // Choice 5 has just moved the cap to another step; without that, a cap of 1 at the end could
    // be one that was never changed.
    Rows[1].SetIndex(1);
    EXPECT_EQ(FBwPlayerSettings::Get().EffectsDetail, EBwEffectsDetail::Reduced);
    EXPECT_FLOAT_EQ(FBwPlayerSettings::Get().EffectsSpeedCap, 1.0f);
}

TEST_F(SBwSettingsPanelTest, StoredValuesOutsideTheStepsShowTheNearestOrAll)
{
    // Changed in memory only. The screen reads the same settings object, so no save is needed
    // before it opens.
    FBwPlayerSettings& Now = FBwPlayerSettings::Get();
    Now.MasterVolume = 0.625f;
    Now.MusicVolume = 0.63f;
    Now.SoundSpeedCap = 50.0f;
    Now.TextScale = 1.3f;
    const SBwSettingsPanel& Settings = Open();
    // 0.625 lies exactly between 50% and 75% and shows the lower; 0.63 on the next row is past the
    // middle and shows 75%.
    EXPECT_STREQ(*Settings.GetRows()[9].Options[Settings.GetRows()[9].GetIndex()].ToString(), "50%");
    EXPECT_STREQ(*Settings.GetRows()[10].Options[Settings.GetRows()[10].GetIndex()].ToString(), "75%");
    EXPECT_STREQ(*Settings.GetSliderValueText(5).ToString(), "All");
    // Showing the nearest step must not write it back: a value set by hand in the file stays until
    // the player picks another.
    EXPECT_FLOAT_EQ(Now.SoundSpeedCap, 50.0f);
    EXPECT_STREQ(*Settings.GetRows()[15].Options[Settings.GetRows()[15].GetIndex()].ToString(), "125%");
}

// A volume row shows the nearest of its five steps; halfway between two it shows the lower.
TEST_F(SBwSettingsPanelTest, AVolumeShowsItsNearestStepTiesToTheLower)
{
    // 0.9 is 0.1 from full and 0.15 from 75%, so it shows step 4; 1.5 and -1 fall to the two ends.
    // The halfway values 0.125, 0.375 and 0.625 are exact as floats, so they are true ties and not
    // rounded to one side.
    const std::pair<float, int32> Cases[] = {{0.0f, 0},   {0.125f, 0}, {0.13f, 1}, {0.375f, 1},
                                             {0.625f, 2}, {0.9f, 4},   {1.5f, 4},  {-1.0f, 0}};
    for (const auto& [Volume, Step] : Cases)
    {
        FBwPlayerSettings::Get().EffectsVolume = Volume;
        // The row is named by a pointer to its member in the settings, so one function serves all
        // the volumes and needs no open screen.
        EXPECT_EQ(SBwSettingsPanel::GetVolumeStep(&FBwPlayerSettings::EffectsVolume), Step) << Volume;
    }
}

// A volume row's choice is one of the five steps, whatever index reaches it.
TEST_F(SBwSettingsPanelTest, AVolumeChoiceStoresTheStepOfItsClampedIndex)
{
    // The index is held to 0 to 4, and each step is a quarter: 3 gives 0.75, -3 becomes 0 and
    // gives 0, and 9 becomes 4 and gives 1.
    const std::pair<int32, float> Cases[] = {{-3, 0.0f}, {0, 0.0f}, {1, 0.25f}, {3, 0.75f}, {4, 1.0f}, {9, 1.0f}};
    for (const auto& [Index, Volume] : Cases)
    {
        SBwSettingsPanel::SetVolumeChoice(&FBwPlayerSettings::MusicVolume, Index);
        EXPECT_FLOAT_EQ(FBwPlayerSettings::Get().MusicVolume, Volume) << Index;
    }
}

TEST_F(SBwSettingsPanelTest, AClickedChoiceIsSelectedSavedAndReadBackAfterARestart)
{
    Open();
    ClickText("Crits only");
    // A text can be clicked only where it was painted, so the list is moved before the lower row's
    // choice is looked for.
    ScrollToEnd();
    ClickText("Colour-blind friendly");
    EXPECT_EQ(FBwPlayerSettings::Get().DamageNumbers, EBwDamageNumbersMode::CritsOnly);
    // The live value was checked above; the same field is now read from a fresh load, which tells
    // a saved choice from one that was only applied.
    const FBwPlayerSettings& Next = AfterRestart();
    EXPECT_EQ(Next.DamageNumbers, EBwDamageNumbersMode::CritsOnly);
    EXPECT_TRUE(Next.bColourBlindColours);
}

TEST_F(SBwSettingsPanelTest, PickingAnInterfaceSizeRescalesTheInterfaceBeforeTheNextFrame)
{
    Open();
    // The row lies below the first screenful: the wheel brings it up.
    ScrollToEnd();
    const FSlateDrawElement* const Heading = BwUITest::FindTextElement(Elements, "INTERFACE SIZE");
    ASSERT_NE(Heading, nullptr);
    // The heading's bottom edge: the buttons that belong to it start below this height.
    const FVector2D Under = Heading->Position + FVector2D(0.0, Heading->Size.Y);
    // The interface size row's buttons read 75%, 100%, 125%, 150%: the last one right of the heading's start.
    const FSlateDrawElement* Button150 = nullptr;
    // "150%" may stand on more than one row, so the loop keeps the highest one that is still below
    // the heading. Y grows downwards, so the smallest Y past the edge wins.
    for (const FSlateDrawElement& Element : Elements.GetElements())
    {
        if (Element.Type == ESlateDrawElementType::Text && Elements.GetText(Element) == "150%" &&
            Element.Position.Y > Under.Y && (!Button150 || Element.Position.Y < Button150->Position.Y))
        {
            Button150 = &Element;
        }
    }
    ASSERT_NE(Button150, nullptr);
    Click(Button150->Position + Button150->Size * 0.5);
    // Read with no Paint since the click, so the scale has to change in the click itself.
    EXPECT_FLOAT_EQ(FSlateApplication::Get().GetApplicationScale(), 1.5f);
    EXPECT_FLOAT_EQ(AfterRestart().InterfaceScale, 1.5f);
}

TEST_F(SBwSettingsPanelTest, DraggingASliderSavesOnlyWhenItsStepChanges)
{
    SBwSettingsPanel& Settings = Open();
    // Row 6's slider has 13 steps: 12 intervals. A move inside the fresh step ("All", 12) writes nothing.
    Settings.OnSliderChanged(0.99f, 5);
    // 0.99 x 12 = 11.88 rounds to step 12, the step already chosen, so the key is still not in the
    // file.
    EXPECT_STREQ(*Stored("SoundSpeedCap"), "(missing)");
    // The slider's value runs from 0 to 1: 0.25 + 0.04 = 0.29, and 0.29 x 12 = 3.48 rounds to step
    // 3, which is 1x. The 5 is the row's index counted from 0.
    Settings.OnSliderChanged(3.0f / 12.0f + 0.04f, 5);
    EXPECT_STREQ(*Stored("SoundSpeedCap"), "1");
    EXPECT_STREQ(*Settings.GetSliderValueText(5).ToString(), "1x");
    EXPECT_STREQ(*Settings.GetRowText(5).ToString(), "Past 1x speed they thin out: at 10x, 10% of the sounds play.");
}

TEST_F(SBwSettingsPanelTest, ASaveFromTheScreenKeepsWhatTheRunsSwitchesSet)
{
    // Both values go into the section before UseSwitches unloads the settings, so the next load
    // sees the stored values and the switches together.
    GConfig->SetString(Section, "MasterVolume", "0.75", GGameUserSettingsIni);
    GConfig->SetString(Section, "TextScale", "1.25", GGameUserSettingsIni);
    UseSwitches("-BwMute -BwTextScale=2");
    Open();
    ClickText("Crits only");
    // For this run the switch wins and the volume is 0, yet saving another row must leave the
    // file's 0.75 as it was, or a muted run would mute all later ones.
    EXPECT_EQ(FBwPlayerSettings::Get().MasterVolume, 0.0f);
    EXPECT_STREQ(*Stored("MasterVolume"), "0.75");
    EXPECT_STREQ(*Stored("TextScale"), "1.25");
    EXPECT_STREQ(*Stored("DamageNumbers"), "1");
}

TEST_F(SBwSettingsPanelTest, PageButtonsNameTheOtherTwoPagesAndEscapeGoesBackThenCloses)
{
    Open(SBwSettingsPanel::AdvancedPage);
    EXPECT_TRUE(Painted("Advanced"));
    EXPECT_TRUE(Painted("Settings"));
    EXPECT_TRUE(Painted("Controls"));
    ClickText("Controls");
    EXPECT_EQ(Panel().GetPage(), SBwSettingsPanel::ControlsPage);
    EXPECT_TRUE(Painted("Advanced"));
    // Escape depends on the page: from Controls it goes back to the first page, and from there a
    // second press closes the screen.
    EXPECT_TRUE(TapKey(EKeys::Escape));
    EXPECT_EQ(Panel().GetPage(), SBwSettingsPanel::SettingsPage);
    EXPECT_TRUE(TapKey(EKeys::Escape));
    EXPECT_FALSE(Holder->IsOpen());
    Paint();
    EXPECT_FALSE(Painted("Saved on this PC; only you see them."));
}

TEST_F(SBwSettingsPanelTest, DoneClosesAndAReopenedScreenStartsAfresh)
{
    Open(SBwSettingsPanel::ControlsPage);
    ClickText("Done");
    EXPECT_FALSE(Holder->IsOpen());
    Open();
    EXPECT_EQ(Panel().GetPage(), SBwSettingsPanel::SettingsPage);
    // A second Show over the open screen leaves it alone.
    const TSharedPtr<SWidget> First = Holder->Widget;
    SBwSettingsPanel::Show(Holder, Viewport, FLinearColor::White, 2);
    EXPECT_EQ(Holder->Widget, First);
}

TEST_F(SBwSettingsPanelTest, TheBackdropAndTheWheelReachNothingBehind)
{
    // The border behind also handles clicks, so a handled click alone wouldn't tell who took it.
    // The counter does.
    int32 Behind = 0;
    const TSharedRef<SWidget> Under = SNew(SBorder).OnMouseButtonDown_Lambda(
        [&Behind](const FGeometry&, const FPointerEvent&)
        {
            ++Behind;
            return FReply::Handled();
        });
    Show(Under, 0);
    Open();
    EXPECT_TRUE(Click(FVector2D(20.0, 20.0)));
    EXPECT_TRUE(Wheel(FVector2D(20.0, 20.0), 3.0f));
    EXPECT_EQ(Behind, 0);
    EXPECT_TRUE(Holder->IsOpen());
    // Keys stop at the screen as well.
    EXPECT_TRUE(TapKey(EKeys::N));
}

TEST_F(SBwSettingsPanelTest, AKeyButtonWaitsForAKeyEscapeCancelsAndShiftKeepsWaiting)
{
    Open(SBwSettingsPanel::ControlsPage);
    // A key button shows the name of its key, so the text "U" finds the one for Upgrade.
    ClickText("U");
    EXPECT_EQ(Panel().GetWaitingAction(), FName("Upgrade"));
    EXPECT_TRUE(Painted("Press a key"));
    // Shift is taken by the screen but isn't accepted as a key, so the button goes on waiting.
    EXPECT_TRUE(TapKey(EKeys::LeftShift));
    Paint();
    EXPECT_TRUE(Painted("Press a key"));
    EXPECT_TRUE(TapKey(EKeys::Escape));
    Paint();
    Paint();
    EXPECT_TRUE(Panel().GetWaitingAction().IsNone());
    EXPECT_FALSE(Painted("Press a key"));
    // While a key is awaited, Escape ends only the wait; the same press would otherwise have left
    // this page.
    EXPECT_EQ(Panel().GetPage(), SBwSettingsPanel::ControlsPage);
    // The map holds only keys that differ from the game's own, so it stays empty after a cancelled
    // wait.
    EXPECT_TRUE(FBwPlayerSettings::Get().KeyBindings.empty());
}

TEST_F(SBwSettingsPanelTest, ATakenKeyMovesToTheWaitingActionAndEveryKeyGoesBack)
{
    Open(SBwSettingsPanel::ControlsPage);
    ClickText("U");
    // M is Merge's key: it moves to Upgrade, and Merge is left with none.
    EXPECT_TRUE(TapKey(EKeys::M));
    Paint();
    Paint();
    EXPECT_STREQ(*BwKeyNameFor("Upgrade"), "M");
    EXPECT_STREQ(*BwKeyNameFor("Merge"), "none");
    EXPECT_TRUE(Painted("none"));
    EXPECT_EQ(AfterRestart().KeyBindings.at(FName("Upgrade")), FName("M"));
    ScrollToEnd();
    ClickText("Put every key back");
    EXPECT_STREQ(*BwKeyNameFor("Upgrade"), "U");
    EXPECT_STREQ(*BwKeyNameFor("Merge"), "M");
    // Putting the keys back clears the map; it doesn't store the default keys as bindings.
    EXPECT_TRUE(AfterRestart().KeyBindings.empty());
}

TEST_F(SBwSettingsPanelTest, APageSwitchEndsTheWaitAndScrollsToTheTop)
{
    Open(SBwSettingsPanel::ControlsPage);
    ClickText("U");
    Panel().SetPage(SBwSettingsPanel::AdvancedPage);
    EXPECT_TRUE(Panel().GetWaitingAction().IsNone());
    // Going back to Controls shows that the wait has really ended and wasn't just out of sight on
    // the other page.
    Panel().SetPage(SBwSettingsPanel::ControlsPage);
    Paint();
    Paint();
    EXPECT_FALSE(Painted("Press a key"));
}

// The Advanced page over a small list of sounds in place of the shipped one, which the game's start-up makes.
class SBwSettingsPanelSoundsTest : public SBwSettingsPanelTest
{
protected:
    void SetUp() override
    {
        SBwSettingsPanelTest::SetUp();
        Saved = FBwSoundSources::Get().SwitchableSounds;
        // The lambda hands out a reference to this fixture's own list, so it must be gone from the
        // shared sources before the fixture is destroyed. TearDown sees to that.
        FBwSoundSources::Get().SwitchableSounds = [this]() -> const TArray<FBwSwitchableSound>& { return Sounds; };
    }
    // The base class closes the screen first, while the list it was built from is still in place;
    // the saved source goes back last.
    void TearDown() override
    {
        SBwSettingsPanelTest::TearDown();
        FBwSoundSources::Get().SwitchableSounds = Saved;
    }

    // Two groups, and the first again after the second: the page keeps the list's order.
    const TArray<FBwSwitchableSound> Sounds = {
        {FName("Tower.Marksman.Fire"), "TowerVisuals[SingleTarget].FireSound", "Towers", "Marksman: firing"},
        {FName("Tower.Marksman.Impact"), "TowerVisuals[SingleTarget].ImpactSound", "towers", "Marksman: landing"},
        {FName("Combat.Crit"), "Sounds[Combat.Crit]", "Combat", "Critical hit"},
        {FName("Tower.Frost.Fire"), "TowerVisuals[Frost].FireSound", "Towers", "Frost: firing"},
    };
    decltype(FBwSoundSources::SwitchableSounds) Saved;
};

TEST_F(SBwSettingsPanelSoundsTest, SoundsAreListedByLabelUnderAHeadingWhereverTheirGroupStarts)
{
    Open(SBwSettingsPanel::AdvancedPage);
    EXPECT_FALSE(Painted("The game's sounds couldn't be listed."));
    EXPECT_TRUE(Painted("Marksman: firing"));
    EXPECT_FALSE(Painted("Tower.Marksman.Fire")) << "a sound is shown by its label, not its key";
    EXPECT_TRUE(Painted("Every sound is on"));
    // A heading is started when a sound's group differs from that of the sound before it, ignoring
    // case. The groups run Towers, towers, Combat, Towers, so the headings are TOWERS, COMBAT,
    // TOWERS.
    int32 Towers = 0;
    int32 Combat = 0;
    for (const FSlateDrawElement& Element : Elements.GetElements())
    {
        if (Element.Type == ESlateDrawElementType::Text)
        {
            Towers += Elements.GetText(Element) == "TOWERS" ? 1 : 0;
            Combat += Elements.GetText(Element) == "COMBAT" ? 1 : 0;
        }
    }
    EXPECT_EQ(Towers, 2) << "one heading for the first two (case aside), one for the last";
    EXPECT_EQ(Combat, 1);
}

// Two sounds off count on the button, and a key the list doesn't hold is not counted but goes with the rest; a
// switch saves at once and shows its choice after the rebuild.
TEST_F(SBwSettingsPanelSoundsTest, SwitchingSoundsOffAndEveryOneBackOn)
{
    FBwPlayerSettings::Get().MutedSounds = {FName("Combat.Crit"), FName("Tower.Frost.Fire"), FName("No.Such.Sound")};
    Open(SBwSettingsPanel::AdvancedPage);
    ClickText("Turn every sound back on (2 off)");
    // The key the list doesn't hold wasn't in the "(2 off)", but an empty set shows it was cleared
    // with the other two.
    EXPECT_TRUE(FBwPlayerSettings::Get().MutedSounds.empty());
    EXPECT_TRUE(AfterRestart().MutedSounds.empty());
    EXPECT_TRUE(Painted("Every sound is on"));

    // The first row's Off button is the first "Off" on the page.
    ClickText("Off");
    // The whole set is compared, so switching one sound off must not add or bring back any other.
    EXPECT_EQ(FBwPlayerSettings::Get().MutedSounds, TSet<FName>{FName("Tower.Marksman.Fire")});
    EXPECT_TRUE(AfterRestart().MutedSounds.contains(FName("Tower.Marksman.Fire"))) << "saved at once";
    // AfterRestart has just loaded the settings anew, and the rebuilt page has to agree with them:
    // one sound off.
    Panel().RebuildSliders();
    Paint();
    Paint();
    EXPECT_TRUE(Painted("Turn every sound back on (1 off)"));
}

// With nothing off the button is disabled, but its action still saves, plays and rebuilds.
TEST_F(SBwSettingsPanelSoundsTest, EverySoundBackOnSavesEvenWhenNothingIsOff)
{
    SBwSettingsPanel& Shown = Open(SBwSettingsPanel::AdvancedPage);
    // Changed in memory without a save, as a marker: it can reach the file only if the call below
    // writes the settings.
    FBwPlayerSettings::Get().MasterVolume = 0.25f;
    // Called directly, as a disabled button wouldn't take a click.
    EXPECT_TRUE(Shown.OnUnmuteAllClicked().IsEventHandled());
    EXPECT_STREQ(*Stored("MasterVolume"), "0.25") << "the settings were written";
    Paint();
    Paint();
    EXPECT_TRUE(Painted("Every sound is on"));
}

// The three pages as a player sees them at 1280 x 720, and the first at the largest interface size.
class SBwSettingsPanelPictures : public SBwSettingsPanelTest
{
protected:
    // Paints first, so that a page or scale changed just before the call is what gets compared.
    // The result carries its own message, which EXPECT_TRUE prints when the picture differs.
    testing::AssertionResult Matches(const char* Name)
    {
        Paint();
        Paint();
        return BwUITest::MatchesUIGolden(Name, Elements, "Tests/MenuScreens/Fixtures");
    }
};

TEST_F(SBwSettingsPanelPictures, ThePagesAndTheLargestInterfaceSize)
{
    SetViewportSize(BwUITest::PictureSize.X, BwUITest::PictureSize.Y);
    Open(SBwSettingsPanel::SettingsPage);
    EXPECT_TRUE(Matches("SettingsPage"));
    Panel().SetPage(SBwSettingsPanel::ControlsPage);
    EXPECT_TRUE(Matches("SettingsControls"));
    Panel().SetPage(SBwSettingsPanel::AdvancedPage);
    EXPECT_TRUE(Matches("SettingsAdvanced"));
    Panel().SetPage(SBwSettingsPanel::SettingsPage);
    // Set on the application and not through the row, so no setting is stored. The picture has the
    // interface at 150% while the row's own choice is unchanged, and TearDown puts the scale back
    // to 1.
    FSlateApplication::Get().SetApplicationScale(1.5f);
    EXPECT_TRUE(Matches("SettingsPageScale150"));
}
} // namespace
