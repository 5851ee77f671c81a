/*
 * Checks how player settings travel between one ini section, the command line and the single
 * FBwPlayerSettings value of the process. A test puts raw text in the section with Store, drops
 * the loaded value, and lets the next Get build it again from the section and the switches. Save
 * goes the other way, and Stored and FileText show what it wrote to the config and to the disk.
 * The section, the command line, the hooks and the loaded value are shared by the whole process,
 * so the fixture sets them up before a test and puts them back afterwards.
 */
#include "Profile/BwPlayerSettings.h"

#include "Config/ConfigCacheIni.h"
#include "Files/FileHelper.h"
#include "LogCapture.h"
#include "Misc/CommandLine.h"

#include <gtest/gtest.h>

#include <utility>

namespace BwPlayerSettingsTestPrivate
{
const char* const Section = "BwCore.Settings";

// Each test starts from an empty section, no switches and two bindable actions, and leaves nothing behind.
class BwPlayerSettingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        FBwSettingsHooks Hooks;
        Hooks.BindableActions = [] { return TArray<FName>{"Combos", "Pause"}; };
        // Refuses just the left mouse button and the empty name; the key binding test relies on
        // the first to have a stored binding dropped.
        Hooks.IsBindableKey = [](const FName Key) { return Key != FName("LeftMouseButton") && !Key.IsNone(); };
        // The program's own hooks are kept aside for TearDown. The swap comes before the unload in
        // UseSwitches, so the first Get of a test already sees the test's actions and key rule.
        SavedHooks = std::exchange(BwSettingsHooks(), Hooks);
        GConfig->EmptySection(Section, GGameUserSettingsIni);
        UseSwitches("");
    }
    void TearDown() override
    {
        // Emptying the section alone would leave on the disk what a test saved, so the flush
        // follows. The command line is restored and the value unloaded as well, so that a later
        // Get can't return settings shaped by this test's switches.
        GConfig->EmptySection(Section, GGameUserSettingsIni);
        GConfig->Flush(false, GGameUserSettingsIni);
        FCommandLine::Set(SavedCommandLine);
        FBwPlayerSettings::Unload();
        BwSettingsHooks() = std::move(SavedHooks);
    }

    // The next Get reads the section again under these switches.
    void UseSwitches(const FString& Switches)
    {
        // Built from the saved line, not the current one, so switches replace those of an earlier
        // call instead of piling up: after "-BwMute", a call with "" leaves the run unmuted.
        FCommandLine::Set(SavedCommandLine + " " + Switches);
        FBwPlayerSettings::Unload();
    }
    static void Store(const char* Key, const char* Value)
    {
        GConfig->SetString(Section, Key, Value, GGameUserSettingsIni);
    }
    static FString Stored(const char* Key)
    {
        // The marker stays when the key is absent, which tells a key that isn't there from one
        // stored with empty text: after the same save MutedSounds gives "" and Key.Combos gives
        // "(missing)".
        FString Value = "(missing)";
        GConfig->GetString(Section, Key, Value, GGameUserSettingsIni);
        return Value;
    }
    // The player's settings file as it lies on the disk.
    static FString FileText()
    {
        FString Text;
        FFileHelper::LoadFileToString(Text, GConfig->GetUserFilename(GGameUserSettingsIni));
        return Text;
    }

    // Taken when the fixture is constructed, before SetUp changes the command line.
    const FString SavedCommandLine = FCommandLine::Get();
    FBwSettingsHooks SavedHooks;
};
} // namespace BwPlayerSettingsTestPrivate

using BwPlayerSettingsTestPrivate::BwPlayerSettingsTest;

TEST_F(BwPlayerSettingsTest, EmptySectionGivesTheDefaultsAndSavingWritesEveryKey)
{
    FBwPlayerSettings& Settings = FBwPlayerSettings::Get();
    EXPECT_EQ(Settings.DamageNumbers, EBwDamageNumbersMode::On);
    EXPECT_EQ(Settings.MusicVolume, 0.5f);
    EXPECT_EQ(Settings.SoundSpeedCap, 0.0f);
    EXPECT_TRUE(Settings.bTutorLessons);
    EXPECT_TRUE(Settings.KeyBindings.empty());
    EXPECT_EQ(&FBwPlayerSettings::Get(), &Settings) << "one value for the process";

    Settings.Save();
    EXPECT_STREQ(*Stored("SettingsVersion"), "2");
    // The mode is stored as its number, and On is 0.
    EXPECT_STREQ(*Stored("DamageNumbers"), "0");
    EXPECT_STREQ(*Stored("OnlyMyDamageNumbers"), "False");
    EXPECT_STREQ(*Stored("MusicVolume"), "0.5");
    EXPECT_STREQ(*Stored("TowerView"), "0");
    EXPECT_STREQ(*Stored("TutorLessons"), "True");
    EXPECT_STREQ(*Stored("BossCrowns"), "True");
    EXPECT_STREQ(*Stored("MutedSounds"), "");
    EXPECT_STREQ(*Stored("BenchedTowers"), "");
    EXPECT_STREQ(*Stored("Key.Combos"), "(missing)");
    EXPECT_TRUE(FileText().Contains("[BwCore.Settings]")) << "the file is flushed to the disk";
    EXPECT_TRUE(FileText().Contains("SettingsVersion=2"));
}

TEST_F(BwPlayerSettingsTest, StoredValuesOutOfRangeAreClampedOnReading)
{
    struct FCase
    {
        const char* Key;
        const char* Value;
        // Returns a float for enums too, so that one table and one comparison serve volumes,
        // scales and modes.
        TFunction<float(const FBwPlayerSettings&)> Read;
        float Expected;
    };
    // A speed cap has a gap in its range: 0 is a value of its own, while a positive cap is raised
    // to at least 0.1. So 0.05 becomes 0.1, but -1 becomes 0 and a stored 0 stays 0.
    const FCase Cases[] = {
        {"MasterVolume", "3", [](const FBwPlayerSettings& S) { return S.MasterVolume; }, 1.0f},
        {"InterfaceScale", "0.5", [](const FBwPlayerSettings& S) { return S.InterfaceScale; }, 0.75f},
        {"TextScale", "2.5", [](const FBwPlayerSettings& S) { return S.TextScale; }, 2.0f},
        {"SoundSpeedCap", "0.05", [](const FBwPlayerSettings& S) { return S.SoundSpeedCap; }, 0.1f},
        {"SoundSpeedCap", "-1", [](const FBwPlayerSettings& S) { return S.SoundSpeedCap; }, 0.0f},
        {"EffectsSpeedCap", "500", [](const FBwPlayerSettings& S) { return S.EffectsSpeedCap; }, 100.0f},
        {"EffectsSpeedCap", "0", [](const FBwPlayerSettings& S) { return S.EffectsSpeedCap; }, 0.0f},
        {"TowerView", "9", [](const FBwPlayerSettings& S) { return static_cast<float>(S.TowerView); }, 2.0f},
        {"DamageNumbers", "7", [](const FBwPlayerSettings& S) { return static_cast<float>(S.DamageNumbers); }, 2.0f},
        {"AIChatter", "-4", [](const FBwPlayerSettings& S) { return static_cast<float>(S.AIChatter); }, 0.0f},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(FString::Printf("%s=%s", Case.Key, Case.Value).ToStdString());
        GConfig->EmptySection(BwPlayerSettingsTestPrivate::Section, GGameUserSettingsIni);
        Store(Case.Key, Case.Value);
        FBwPlayerSettings::Unload();
        EXPECT_FLOAT_EQ(Case.Read(FBwPlayerSettings::Get()), Case.Expected);
    }
}

TEST_F(BwPlayerSettingsTest, ANewerVersionIsReadAsFarAsThisOneKnows)
{
    Store("SettingsVersion", "3");
    Store("HighContrast", "True");
    Store("SomethingNew", "42");
    // The capture has to exist before Get, because the message is logged while the section is
    // read.
    FLogCapture Log;
    EXPECT_TRUE(FBwPlayerSettings::Get().bHighContrast);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Settings saved by a newer version (3; this one reads 2): using the ones "
                                            "this version knows."),
              1);
}

TEST_F(BwPlayerSettingsTest, NameSetsReadTheirNamesAndWriteThemSorted)
{
    // Spaces are trimmed and empty entries dropped. Names compare without regard to case, so
    // Music.boss is a duplicate of Music.Boss and three names remain, the first spelling being the
    // one written back.
    Store("MutedSounds", " Music.Boss ,,   , tower.Frost.Fire,Music.boss,Alarm");
    FBwPlayerSettings& Settings = FBwPlayerSettings::Get();
    EXPECT_EQ(Settings.MutedSounds, (TSet<FName>{"Alarm", "Music.Boss", "tower.Frost.Fire"}));
    Settings.Save();
    EXPECT_STREQ(*Stored("MutedSounds"), "Alarm,Music.Boss,tower.Frost.Fire");
}

TEST_F(BwPlayerSettingsTest, KeyBindingsAreKeptOnlyForBindableKeysAndRemovedWhenUnbound)
{
    // Only the first of these survives reading: the second has an action that exists but a key the
    // hook refuses, the third an action the hook doesn't list.
    Store("Key.Combos", "C");
    Store("Key.Pause", "LeftMouseButton");
    Store("Key.NotAnAction", "X");
    FBwPlayerSettings& Settings = FBwPlayerSettings::Get();
    EXPECT_EQ(Settings.KeyBindings, (TMap<FName, FName>{{"Combos", "C"}}));

    Settings.KeyBindings["Pause"] = "P";
    Settings.Save();
    EXPECT_STREQ(*Stored("Key.Combos"), "C");
    EXPECT_STREQ(*Stored("Key.Pause"), "P");
    // Save has to remove the key from the section, not merely skip it; otherwise the "C" written
    // before would bring the binding back on the next read.
    Settings.KeyBindings.erase(FName("Combos"));
    Settings.Save();
    EXPECT_STREQ(*Stored("Key.Combos"), "(missing)");
    EXPECT_FALSE(FileText().Contains("Key.Combos"));
}

TEST_F(BwPlayerSettingsTest, SwitchesAdjustThisRun)
{
    struct FCase
    {
        const char* Switches;
        TFunction<bool(const FBwPlayerSettings&)> Holds;
    };
    // An explicit volume wins over -BwMute, numbers are clamped like stored ones (7 gives 1), mode
    // names ignore case, and an unknown mode such as "loud" leaves the setting as it was.
    const FCase Cases[] = {
        {"-BwMute", [](const FBwPlayerSettings& S) { return S.MasterVolume == 0.0f; }},
        {"-BwMute -BwMasterVolume=0.4", [](const FBwPlayerSettings& S) { return S.MasterVolume == 0.4f; }},
        {"-BwMasterVolume=7", [](const FBwPlayerSettings& S) { return S.MasterVolume == 1.0f; }},
        {"-BwDamageNumbers=critsonly",
         [](const FBwPlayerSettings& S) { return S.DamageNumbers == EBwDamageNumbersMode::CritsOnly; }},
        {"-BwDamageNumbers=OFF",
         [](const FBwPlayerSettings& S) { return S.DamageNumbers == EBwDamageNumbersMode::Off; }},
        {"-BwDamageNumbers=loud",
         [](const FBwPlayerSettings& S) { return S.DamageNumbers == EBwDamageNumbersMode::On; }},
        {"-BwTextScale=1.6", [](const FBwPlayerSettings& S) { return S.TextScale == 1.6f; }},
        {"-BwTextScale=9", [](const FBwPlayerSettings& S) { return S.TextScale == 2.0f; }},
        {"-BwMuteSounds=Music.Boss,Alarm",
         [](const FBwPlayerSettings& S) {
             // Muted names from the switch are added to the stored ones and don't replace them.
             return S.MutedSounds == TSet<FName>{"Alarm", "Music.Boss", "Stored"};
         }},
        {"-BwOnlyMyDamageNumbers -BwCalmFlashes -BwHighContrast",
         [](const FBwPlayerSettings& S) { return S.bOnlyMyDamageNumbers && S.bCalmFlashes && S.bHighContrast; }},
        {"-BwNoStatusSymbols -BwNoTowerPads -BwNoLessons",
         [](const FBwPlayerSettings& S) { return !S.bStatusSymbols && !S.bTowerPads && !S.bTutorLessons; }},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Switches);
        Store("MutedSounds", "Stored");
        UseSwitches(Case.Switches);
        EXPECT_TRUE(Case.Holds(FBwPlayerSettings::Get()));
    }

    // A flag switch only turns its feature on, or off: never the other way.
    Store("CalmFlashes", "True");
    Store("StatusSymbols", "False");
    UseSwitches("-BwNoTowerPads");
    EXPECT_TRUE(FBwPlayerSettings::Get().bCalmFlashes);
    EXPECT_FALSE(FBwPlayerSettings::Get().bStatusSymbols);
}

TEST_F(BwPlayerSettingsTest, OneRunSwitchesNeverReachTheFile)
{
    Store("MasterVolume", "0.8");
    Store("TextScale", "1.2");
    Store("MutedSounds", "Alarm");
    UseSwitches("-BwMute -BwTextScale=2 -BwMuteSounds=Music.Boss -BwNoLessons");
    FBwPlayerSettings& Settings = FBwPlayerSettings::Get();
    ASSERT_EQ(Settings.MasterVolume, 0.0f);

    // The player changes something else and saves: this run stays muted, the file keeps the player's own values.
    Settings.bExtraInfo = true;
    // The set now holds Alarm, Music.Boss and Music.Menu. Save leaves out Music.Boss, which came
    // from the switch alone, and writes the other two.
    Settings.MutedSounds.insert("Music.Menu");
    Settings.Save();
    EXPECT_EQ(Settings.MasterVolume, 0.0f);
    EXPECT_EQ(Settings.TextScale, 2.0f);
    EXPECT_STREQ(*Stored("MasterVolume"), "0.8");
    EXPECT_STREQ(*Stored("TextScale"), "1.2");
    EXPECT_STREQ(*Stored("TutorLessons"), "True");
    EXPECT_STREQ(*Stored("MutedSounds"), "Alarm,Music.Menu");
    EXPECT_STREQ(*Stored("ExtraInfo"), "True");

    // A value the player changes after its switch is the player's: it is written, now and later.
    Settings.MasterVolume = 0.3f;
    Settings.Save();
    EXPECT_STREQ(*Stored("MasterVolume"), "0.3");
    // This equals what -BwMute set, yet it must be written: once the player has changed a value,
    // matching the switch again doesn't make it the switch's.
    Settings.MasterVolume = 0.0f;
    Settings.Save();
    EXPECT_STREQ(*Stored("MasterVolume"), "0");

    // The next run without the switches reads the player's own values.
    UseSwitches("");
    EXPECT_EQ(FBwPlayerSettings::Get().TextScale, 1.2f);
    EXPECT_TRUE(FBwPlayerSettings::Get().bTutorLessons);
}

TEST_F(BwPlayerSettingsTest, SavingAppliesThroughEveryApplier)
{
    TArray<float> Seen;
    // The appliers refer to the local Seen, so they mustn't run after the test body; TearDown
    // swaps the hooks back. They are added before Get, so the exact result also shows that reading
    // applies nothing and that appliers run in the order they were added.
    BwSettingsHooks().Appliers.push_back([&Seen](const FBwPlayerSettings& S) { Seen.push_back(S.MasterVolume); });
    BwSettingsHooks().Appliers.push_back([&Seen](const FBwPlayerSettings& S) { Seen.push_back(S.InterfaceScale); });
    FBwPlayerSettings& Settings = FBwPlayerSettings::Get();
    Settings.MasterVolume = 0.25f;
    Settings.InterfaceScale = 1.25f;
    Settings.Save();
    EXPECT_EQ(Seen, (TArray<float>{0.25f, 1.25f}));
}
