/*
 * Runs the config property functions against small ini files in a test folder and checks what
 * lands in objects and what is written back. The fixture ships default files, builds a config
 * system over them, points the global GConfig at it and reloads the default objects. Values then
 * flow from the shipped file, through the player's file laid over it, into the default object and
 * on to new objects. Saving goes the other way, into the player's file only. A file written in the
 * middle of a test is seen only after Restart.
 */
#include "Config/ConfigProperties.h"

#include "Config/ConfigCacheIni.h"
#include "Config/ConfigTestTypes.h"
#include "Config/GameMapsSettings.h"
#include "Files/FileHelper.h"
#include "LogCapture.h"
#include "TestFolder.h"
#include "UObject/ObjectGlobals.h"

#include <gtest/gtest.h>

namespace BwConfigPropertiesTest
{
// The child section repeats some of the parent's keys on purpose: Port to override it, bShared to
// be ignored because the parent declares it global, and Ratio with text that is no number. Names
// and Modes use a plain line followed by a + line, which adds a second element.
constexpr const char* ShippedGame = "[/Script/BwTestFramework.BwConfigTestSettings]\n"
                                    "Port=9100\n"
                                    "Greeting=\"hi, there\"\n"
                                    "Names=Alpha\n"
                                    "+Names=Beta\n"
                                    "bShared=True\n"
                                    "Plain=99\n"
                                    "[/Script/BwTestFramework.BwConfigTestChildSettings]\n"
                                    "Port=9200\n"
                                    "Extra=5\n"
                                    "bShared=False\n"
                                    "Ratio=oops\n"
                                    "[/Script/BwTestFramework.BwConfigTestPlainObject]\n"
                                    "Modes=Endless\n"
                                    "+Modes=Daily\n";

// The config system on fixture files of the test's own while the test runs; the test classes' default objects
// read it at the start of each test.
class ConfigPropertiesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The files must exist before Restart, which builds the config system from them.
        Ship("Game", ShippedGame);
        Ship("Engine", "[/Script/EngineSettings.GameMapsSettings]\nGameDefaultMap=/Game/Maps/L_Menu\n"
                       "GlobalDefaultGameMode=/Script/Brambleward.BramblewardGameMode\n");
        Restart();
    }
    void TearDown() override
    {
        // The global goes back before the fixture's config system is destroyed, so GConfig never
        // points at a dead object.
        GConfig = Previous;
        Config.reset();
    }

    // The name gets the Default prefix, so "Game" is written to Shipped/DefaultGame.ini. The
    // player's file has no prefix: Player/Game.ini.
    void Ship(const FString& Name, const FString& Text) const
    {
        ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, Folder / ("Shipped/Default" + Name + ".ini")));
    }
    void PlayerFile(const FString& Name, const FString& Text) const
    {
        ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, Folder / ("Player/" + Name + ".ini")));
    }
    FString ReadPlayerFile(const FString& Name) const
    {
        FString Text;
        // The load result is not checked, so a missing file shows up in the caller's expectations
        // on the text.
        FFileHelper::LoadFileToString(Text, Folder / ("Player/" + Name + ".ini"));
        return Text;
    }
    // A new config system on the same files, as the next run of the game would have, read by the default
    // objects again.
    void Restart()
    {
        // The assignment below destroys the config system of the last run, so the global must stop
        // pointing at it first.
        GConfig = Previous;
        Config = MakeUnique<FConfigCacheIni>(Folder / "Shipped", Folder / "Player");
        GConfig = Config.get();
        // Default objects outlive each test, so they have to be read again here or they would keep
        // values from an earlier one.
        ASSERT_TRUE(LoadConfig(*GetMutableDefault<UBwConfigTestSettings>()));
        ASSERT_TRUE(LoadConfig(*GetMutableDefault<UBwConfigTestChildSettings>()));
    }

    const FTestFolder Folder{"ConfigProperties"};
    // Taken when the fixture is constructed, before SetUp replaces the global; Restart and
    // TearDown both rely on it.
    FConfigCacheIni* const Previous = GConfig;
    TUniquePtr<FConfigCacheIni> Config;
};
} // namespace BwConfigPropertiesTest

using BwConfigPropertiesTest::ConfigPropertiesTest;

TEST_F(ConfigPropertiesTest, TheDefaultObjectReadsItsSectionAndKeepsDefaultsForTheRest)
{
    const UBwConfigTestSettings* const Settings = GetDefault<UBwConfigTestSettings>();
    EXPECT_EQ(Settings->Port, 9100);
    EXPECT_EQ(Settings->Greeting, "hi, there");
    EXPECT_EQ(Settings->Names, (TArray<FString>{"Alpha", "Beta"}));
    EXPECT_TRUE(Settings->bShared);
    // The shipped section has no Ratio line, so the value from the class stays.
    EXPECT_EQ(Settings->Ratio, 0.5f);
    // Only config fields are read from config.
    EXPECT_EQ(Settings->Plain, 1);
    EXPECT_EQ(Settings->GetCategoryName(), FName("Game"));
    EXPECT_EQ(BwConfigProperties::GetConfigSectionName(*UBwConfigTestSettings::StaticClass()),
              "/Script/BwTestFramework.BwConfigTestSettings");
}

TEST_F(ConfigPropertiesTest, NewObjectsStartFromTheConfigValues)
{
    const UBwConfigTestSettings* const Settings = NewObject<UBwConfigTestSettings>();
    EXPECT_EQ(Settings->Port, 9100);
    EXPECT_EQ(Settings->Names, (TArray<FString>{"Alpha", "Beta"}));
    EXPECT_EQ(Settings->Plain, 1);
}

TEST_F(ConfigPropertiesTest, ASubclassInheritsItsParentsSectionAndOverridesIt)
{
    const FLogCapture Log;
    // SetUp has loaded the child already, but before this capture existed. Loading again makes the
    // warning about Ratio appear where it can be counted.
    ASSERT_TRUE(LoadConfig(*GetMutableDefault<UBwConfigTestChildSettings>()));
    const UBwConfigTestChildSettings* const Child = GetDefault<UBwConfigTestChildSettings>();
    EXPECT_EQ(Child->Port, 9200);
    EXPECT_EQ(Child->Extra, 5);
    EXPECT_EQ(Child->Greeting, "hi, there");
    EXPECT_EQ(Child->Names, (TArray<FString>{"Alpha", "Beta"}));
    // A global setting is read only where its class declares it.
    EXPECT_TRUE(Child->bShared);
    // A value that can't be read is left out, with a warning.
    EXPECT_EQ(Child->Ratio, 0.5f);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "The setting Ratio of /Script/BwTestFramework.BwConfigTestChildSettings"
                                                " in the Game config can't be read"),
              1);
}

TEST_F(ConfigPropertiesTest, ThePlayersFileLiesOverTheShippedOne)
{
    // The ClearArray line empties the shipped Alpha and Beta before Solo is added; without it the
    // result would hold more than Solo.
    PlayerFile("Game", "[/Script/BwTestFramework.BwConfigTestSettings]\nPort=9300\n!Names=ClearArray\n+Names=Solo\n");
    Restart();
    const UBwConfigTestSettings* const Settings = NewObject<UBwConfigTestSettings>();
    EXPECT_EQ(Settings->Port, 9300);
    EXPECT_EQ(Settings->Names, TArray<FString>{"Solo"});
    EXPECT_EQ(Settings->Greeting, "hi, there");
}

TEST_F(ConfigPropertiesTest, SavedSettingsGoToThePlayersFileAndReadBackInTheNextRun)
{
    UBwConfigTestSettings* const Settings = NewObject<UBwConfigTestSettings>();
    Settings->Port = 9000;
    // The comma inside an element checks that writing and reading back don't split it in two.
    Settings->Names = {"Gamma", "Delta, with a comma"};
    Settings->Ratio = 0.25f;
    ASSERT_TRUE(SaveConfig(*Settings));

    const FString Written = ReadPlayerFile("Game");
    EXPECT_TRUE(Written.Contains("[/Script/BwTestFramework.BwConfigTestSettings]")) << *Written;
    EXPECT_TRUE(Written.Contains("Port=9000")) << *Written;
    // What the shipped file gives already is not written again.
    EXPECT_FALSE(Written.Contains("Greeting")) << *Written;
    // bShared was never changed from the shipped True, and Plain is not a config field, so neither
    // belongs in the file.
    EXPECT_FALSE(Written.Contains("bShared")) << *Written;
    EXPECT_FALSE(Written.Contains("Plain")) << *Written;

    // The new config system has only the files to go by, so the values below prove that the save
    // reached the disk.
    Restart();
    const UBwConfigTestSettings* const Next = NewObject<UBwConfigTestSettings>();
    EXPECT_EQ(Next->Port, 9000);
    EXPECT_EQ(Next->Names, (TArray<FString>{"Gamma", "Delta, with a comma"}));
    EXPECT_EQ(Next->Ratio, 0.25f);
    EXPECT_EQ(Next->Greeting, "hi, there");
}

TEST_F(ConfigPropertiesTest, AGlobalSettingIsSavedToTheSectionOfItsDeclaringClass)
{
    UBwConfigTestChildSettings* const Child = NewObject<UBwConfigTestChildSettings>();
    Child->bShared = false;
    Child->Extra = 6;
    ASSERT_TRUE(SaveConfig(*Child));
    Restart();
    // The child's change is seen by the parent too, since both read bShared from the parent's
    // section.
    EXPECT_FALSE(GetDefault<UBwConfigTestSettings>()->bShared);
    EXPECT_FALSE(GetDefault<UBwConfigTestChildSettings>()->bShared);
    EXPECT_EQ(GetDefault<UBwConfigTestChildSettings>()->Extra, 6);
    // The child's own Port, 9200, must not leak into the parent's section when the child is saved.
    EXPECT_EQ(GetDefault<UBwConfigTestSettings>()->Port, 9100);
}

TEST_F(ConfigPropertiesTest, AnyConfigClassTakesItsDefaultObjectsConfigValues)
{
    UBwConfigTestPlainObject* const Object = NewObject<UBwConfigTestPlainObject>();
    // This class doesn't derive from the developer settings, so the test applies the config with
    // an explicit call.
    InitConfigProperties(*Object);
    // The plain line gives Endless and the + line adds Daily. Motto has no line and keeps its
    // default.
    EXPECT_EQ(Object->Modes, (TSet<FName>{FName("Daily"), FName("Endless")}));
    EXPECT_EQ(Object->Motto, "none");
    EXPECT_EQ(GetDefault<UBwConfigTestPlainObject>()->Modes.size(), 2u);
}

TEST_F(ConfigPropertiesTest, WithoutAConfigSystemNothingIsReadOrWritten)
{
    // TearDown puts the previous config system back, so the null doesn't reach other tests.
    GConfig = nullptr;
    UBwConfigTestSettings* const Settings = NewObject<UBwConfigTestSettings>();
    EXPECT_FALSE(LoadConfig(*Settings));
    EXPECT_FALSE(SaveConfig(*Settings));
    EXPECT_EQ(FGameMapsSettings::GetGameDefaultMap(), "");
}

TEST_F(ConfigPropertiesTest, TheMapSettingsComeFromTheEngineConfig)
{
    EXPECT_EQ(FGameMapsSettings::GetGameDefaultMap(), "/Game/Maps/L_Menu");
    EXPECT_EQ(FGameMapsSettings::GetGlobalDefaultGameMode(), "/Script/Brambleward.BramblewardGameMode");
}
