/*
 * Checks how a theme gets chosen: by a player's selection, by a walk down a list of choices, and
 * when a game instance starts. Loads complete later than the call that asks for them, so the
 * helpers make a request and then pump the test plug-in before a case looks at the result. Cases
 * read the outcome from the active theme path, a counter bound to the change notice, captured log
 * lines and the saved config entry. The config entry, project default and command line outlive a
 * case, so the fixture resets them around it.
 */
#include "BwTestThemePlugin.h"
#include "BwThemedWorldTest.h"
#include "Config/ConfigCacheIni.h"
#include "GameFramework/PlayerController.h"
#include "LogCapture.h"
#include "Misc/CommandLine.h"
#include "Theme/BwMenuThemePicked.h"
#include "Theme/BwThemeSettings.h"
#include "ThemeTestTypes.h"
#include "UObject/StrongObjectPtr.h"

#include <gtest/gtest.h>

namespace BwThemeChoiceTestPrivate
{
const FSoftObjectPath& Lake = FBwTestThemePlugin::Lake;
const FSoftObjectPath& Moor = FBwTestThemePlugin::Moor;
const char* const LakeText = "/BwTestThemes/DA_Theme_TestLake.DA_Theme_TestLake";
const char* const MoorText = "/BwTestThemes/DA_Theme_TestMoor.DA_Theme_TestMoor";
// Lies under the test plug-in's mount point, but there is no such asset. A walk gets as far as
// loading it and fails there, while SelectTheme turns it down at once.
const char* const GoneText = "/BwTestThemes/DA_Theme_Gone.DA_Theme_Gone";

// The player's saved choice, the project default and the command line are put back as they were.
class BwThemeChoiceTest : public BwThemedWorldTest
{
protected:
    // The order matters: the saved choice and the default are emptied before the base fixture
    // starts its game instance, which would otherwise pick them up. The counter is bound last,
    // after the pump, so a notice from the start itself isn't counted and a case begins with
    // Changes() at 0.
    void SetUp() override
    {
        ClearSettings();
        // The fixture's own game instance starts without the project's default, whose load would still be
        // streaming, on a slow machine, while a case waits for the one it asked for.
        GetMutableDefault<UBwThemeSettings>()->DefaultTheme = TSoftObjectPtr<UBwThemeDataAsset>();
        FBwTestThemePlugin::Register();
        BwThemedWorldTest::SetUp();
        FBwTestThemePlugin::Pump();
        Themes().OnThemeChanged.AddDynamic(Counter.Get(), &UBwThemeChangeCounter::HandleThemeChanged);
    }
    // The base goes first, so its teardown still sees the settings the case ran with. The command
    // line and project default then return to the copies taken at construction.
    void TearDown() override
    {
        BwThemedWorldTest::TearDown();
        ClearSettings();
        GetMutableDefault<UBwThemeSettings>()->DefaultTheme = ProjectDefault;
        FCommandLine::Set(CommandLine);
    }
    static void ClearSettings()
    {
        GConfig->EmptySection("BwCore.Theme", GGameUserSettingsIni);
        GConfig->Flush(false, GGameUserSettingsIni);
    }
    // Gives an empty string when nothing is saved, which is how the cases check that a refused
    // selection wrote nothing.
    static FString SavedChoice()
    {
        FString Saved;
        GConfig->GetString("BwCore.Theme", "SelectedTheme", Saved, GGameUserSettingsIni);
        return Saved;
    }
    // The theme a fresh game instance starts with.
    static FSoftObjectPath NextStartTheme()
    {
        // A second game instance beside the fixture's own, held by a strong pointer so it stays
        // alive while the pump completes its load. Init is what makes it read the command line,
        // saved choice and default, so those must be set before this call.
        const TStrongObjectPtr<UGameInstance> Next(NewObject<UGameInstance>());
        Next->Init();
        FBwTestThemePlugin::Pump();
        return Next->GetSubsystem<UBwThemeSubsystem>()->ActiveThemePath;
    }
    // Starts the walk at index 0 of the given list, without the availability check that
    // SelectTheme makes. That lets a case feed in broken paths and see how they fail one after
    // another.
    void Walk(const TArray<FSoftObjectPath>& Choices)
    {
        Themes().TryThemeChoice(Choices, 0, static_cast<uint32>(Themes().BeginThemeLoad()), false);
        FBwTestThemePlugin::Pump();
    }
    // The result is SelectTheme's own answer, taken before the pump: true means the request was
    // accepted, not that the theme has loaded. A case that must look at the state in between calls
    // SelectTheme itself.
    bool Select(const FSoftObjectPath& Path, const bool bSave)
    {
        FSoftObjectPath Picked = Path;
        const bool bSelected = Themes().SelectTheme(Picked, bSave);
        FBwTestThemePlugin::Pump();
        return bSelected;
    }
    int32 Changes() const { return Counter->Changes; }

    // These members are set when the fixture is constructed, which Google Test does before SetUp,
    // so they hold the values from before SetUp changes anything. The command line is kept as a
    // string of its own because a case replaces the global one.
    const FString CommandLine = FCommandLine::Get();
    const TSoftObjectPtr<UBwThemeDataAsset> ProjectDefault = GetDefault<UBwThemeSettings>()->DefaultTheme;
    const TStrongObjectPtr<UBwThemeChangeCounter> Counter{NewObject<UBwThemeChangeCounter>()};
};
} // namespace BwThemeChoiceTestPrivate

using namespace BwThemeChoiceTestPrivate;

TEST_F(BwThemeChoiceTest, ASelectedThemeIsActiveSavedAndUsedAtTheNextStart)
{
    const FLogCapture Log;
    ASSERT_TRUE(Select(Lake, true));
    ASSERT_NE(Themes().ActiveTheme, nullptr);
    EXPECT_EQ(Themes().ActiveThemePath, Lake);
    EXPECT_EQ(Themes().ActiveTheme->Water.Depth, 40.0f) << "the test theme's own water";
    EXPECT_EQ(Changes(), 1);
    EXPECT_EQ(Counter->Last, Themes().ActiveTheme.Get()) << "the notice carries the new theme";
    // The enemies' cylinder and their material.
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Active theme: " + Lake.ToString() + " (2 assets loaded)."), 1);
    EXPECT_EQ(SavedChoice(), Lake.ToString());
    // The fixture has emptied the project default, so it is the saved entry that leads the new
    // instance to Lake.
    EXPECT_EQ(NextStartTheme(), Lake);

    // Without saving, the two part company: Moor is active now, while Lake stays the choice for
    // the next start.
    ASSERT_TRUE(Select(Moor, false));
    EXPECT_EQ(Themes().ActiveThemePath, Moor);
    EXPECT_EQ(SavedChoice(), Lake.ToString()) << "not saved";
}

TEST_F(BwThemeChoiceTest, ThePluginLoadCompletesOnALaterTickAndAStaleOneChangesNothing)
{
    FSoftObjectPath Picked = Lake;
    ASSERT_TRUE(Themes().SelectTheme(Picked, false));
    EXPECT_EQ(Themes().ActiveTheme, nullptr) << "nothing is active inside the call";
    EXPECT_TRUE(Themes().bLoading);
    // A newer request overtakes the first before its plug-in reports back.
    Picked = Moor;
    // A request is accepted while another is still loading; it replaces the first instead of being
    // refused or queued.
    ASSERT_TRUE(Themes().SelectTheme(Picked, false));
    const FLogCapture Log;
    // One pump lets both requests report back. Lake's is out of date by then, so it must not
    // activate, announce or log anything.
    FBwTestThemePlugin::Pump();
    EXPECT_EQ(Themes().ActiveThemePath, Moor);
    EXPECT_EQ(Changes(), 1) << "only the newer request is announced";
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Active theme:"), 1);
    EXPECT_FALSE(Themes().bLoading);
}

TEST_F(BwThemeChoiceTest, OnlyAnAvailableThemeCanBeSelected)
{
    const FLogCapture Log;
    // In turn: a missing asset in the plug-in, game content outside it, a path that climbs out of
    // its root, an empty path and a folder theme that isn't there. Saving is asked for, so the
    // empty saved choice below shows that a refusal comes before the write.
    for (const char* const Path : {GoneText, "/Game/Tests/Assets/DA_AssetTestItem.DA_AssetTestItem",
                                   "/Game/../../etc/passwd", "", "/Temp/BwFolderThemes/Lake"})
    {
        FSoftObjectPath Picked(Path);
        EXPECT_FALSE(Themes().SelectTheme(Picked, true)) << Path;
    }
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "it isn't an available theme."), 5);
    EXPECT_EQ(Themes().ActiveTheme, nullptr);
    EXPECT_TRUE(SavedChoice().IsEmpty());
    EXPECT_EQ(Changes(), 0);
}

TEST_F(BwThemeChoiceTest, EachChoiceThatFailsIsLoggedAndTheNextIsTried)
{
    const FLogCapture Log;
    // Six choices fail before Moor, the seventh, loads. Lake comes after it and could load too, so
    // Moor staying active with one change shows that the walk stops at its first success.
    Walk({FSoftObjectPath("/Temp/BwFolderThemes/Deleted"), FSoftObjectPath("/Game/../Secrets/Key.Key"),
          FSoftObjectPath("/Engine/BasicShapes/Cube.Cube"),
          FSoftObjectPath("/Game/Tests/Assets/DA_AssetTestItem.DA_AssetTestItem"),
          FSoftObjectPath("/BwTestThemes/DA_NotATheme.DA_NotATheme"), FSoftObjectPath(GoneText), Moor, Lake});
    EXPECT_EQ(Themes().ActiveThemePath, Moor) << "the first that loads";
    EXPECT_EQ(Changes(), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning,
                        "Folder theme '/Temp/BwFolderThemes/Deleted' isn't installed; trying the next choice."),
              1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "Theme '/Engine/BasicShapes/Cube.Cube' is not inside a registered "
                                                "Game Feature plugin; trying the next choice."),
              1);
    // Counts the shared end of the message, so the cube's warning checked above is among the
    // three. With one folder theme warning and two failed loads, that accounts for all six
    // failures.
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "is not inside a registered Game Feature plugin; trying the next "
                                                "choice."),
              3)
        << "a path that is none, the engine's own shapes and the game's own content";
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "could not be loaded as a BwThemeDataAsset; trying the next choice."),
              2)
        << "a plug-in asset that isn't there, and one that isn't a theme";
}

TEST_F(BwThemeChoiceTest, WhenEveryChoiceFailsTheActiveThemeStays)
{
    const FLogCapture Log;
    const TArray<FSoftObjectPath> Broken = {FSoftObjectPath(GoneText)};
    // The same broken list is walked twice. With no theme active it ends in an error; once Lake is
    // active it ends in a warning and Lake stays.
    Walk(Broken);
    EXPECT_EQ(Log.Count(ELogVerbosity::Error,
                        "No theme could be loaded. Set a Default Theme in Project Settings > Game > Themes."),
              1);
    Walk({Lake});
    Walk(Broken);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning,
                        "None of the requested themes could be loaded; keeping " + Lake.ToString() + "."),
              1);
    EXPECT_EQ(Themes().ActiveThemePath, Lake);
    EXPECT_EQ(Changes(), 1);
}

TEST_F(BwThemeChoiceTest, SelectingTheActiveThemeAgainChangesNothing)
{
    ASSERT_TRUE(Select(Lake, true));
    // Choosing the active theme again still counts as a success, so the caller gets true although
    // nothing is loaded or announced.
    ASSERT_TRUE(Select(Lake, true));
    EXPECT_EQ(Changes(), 1) << "no reload, no second notice";
}

TEST_F(BwThemeChoiceTest, WhileTheHostsThemeShowsASelectionIsOnlySaved)
{
    Walk({Moor});
    // Set by hand to put the subsystem in the state where the host's choice is showing. Selecting
    // Lake then returns true and saves it, but leaves Moor active.
    Themes().bHostChoice = true;
    EXPECT_TRUE(Select(Lake, true));
    EXPECT_EQ(Themes().ActiveThemePath, Moor);
    EXPECT_EQ(SavedChoice(), Lake.ToString());
}

TEST_F(BwThemeChoiceTest, TheStartWalksFromTheCommandLineToTheSavedChoiceToTheDefault)
{
    struct FCase
    {
        FString Switch;
        FString Saved;
        FString Default;
        FSoftObjectPath Expected;
    };
    // The third row has Moor on the command line and Lake saved, and Moor wins. In the fourth,
    // neither the switch nor the saved text leads to a theme, so the walk reaches the default,
    // Lake. The first two rows have nothing usable and end with an empty path.
    for (const FCase& Case : {FCase{"", "", "", FSoftObjectPath()},
                              FCase{"-BwTheme=/Temp/BwFolderThemes/Deleted", "", "", FSoftObjectPath()},
                              FCase{FString("-BwTheme=") + MoorText, LakeText, "", Moor},
                              FCase{"-BwTheme=/Temp/BwFolderThemes/Deleted", "not a path at all", LakeText, Lake},
                              FCase{"", MoorText, LakeText, Moor}})
    {
        // Built from the original command line, so a switch from an earlier row doesn't carry
        // over. The saved choice is cleared for the same reason, as a row with an empty Saved
        // writes none.
        FCommandLine::Set(CommandLine + " " + Case.Switch);
        ClearSettings();
        if (!Case.Saved.IsEmpty())
        {
            GConfig->SetString("BwCore.Theme", "SelectedTheme", Case.Saved, GGameUserSettingsIni);
        }
        GetMutableDefault<UBwThemeSettings>()->DefaultTheme =
            TSoftObjectPtr<UBwThemeDataAsset>(FSoftObjectPath(Case.Default));
        EXPECT_EQ(NextStartTheme(), Case.Expected) << *Case.Switch << " | " << *Case.Saved << " | " << *Case.Default;
    }
}

TEST_F(BwThemeChoiceTest, TheMenusPickSelectsAndSavesThroughTheControllersGameInstance)
{
    const FTestPlayer Player(*World->Get());
    EXPECT_TRUE(BwMenuThemePicked(Player.Controller, Lake));
    FBwTestThemePlugin::Pump();
    EXPECT_EQ(Themes().ActiveThemePath, Lake);
    EXPECT_EQ(SavedChoice(), Lake.ToString());
    // A pick that is refused returns false and leaves the saved choice alone, as the last check
    // confirms for this and the two failing picks below.
    EXPECT_FALSE(BwMenuThemePicked(Player.Controller, FSoftObjectPath("/Game/Nowhere.Nowhere")));

    EXPECT_FALSE(BwMenuThemePicked(nullptr, Moor));
    const FTestWorld Alone;
    const FTestPlayer Stranger(*Alone.Get());
    EXPECT_FALSE(BwMenuThemePicked(Stranger.Controller, Moor)) << "no game instance, no theme subsystem";
    EXPECT_EQ(SavedChoice(), Lake.ToString());
}

TEST_F(BwThemeChoiceTest, AFolderThemesBaseIsFoundByAnyOfItsNames)
{
    GetMutableDefault<UBwThemeSettings>()->DefaultTheme = TSoftObjectPtr<UBwThemeDataAsset>(Lake);
    struct FCase
    {
        const char* Name;
        FSoftObjectPath Expected;
    };
    // A blank name gives the project default, Lake. Otherwise case and outer spaces are ignored,
    // and the name may be the full path, the package path, the asset name or that name without
    // "DA_Theme_". Part of a name isn't enough: "Moor" doesn't find TestMoor and gives an empty
    // path.
    for (const FCase& Case : {FCase{"", Lake}, FCase{"  ", Lake}, FCase{"testmoor", Moor},
                              FCase{"DA_THEME_TESTMOOR", Moor}, FCase{"/BwTestThemes/DA_Theme_TestMoor", Moor},
                              FCase{MoorText, Moor}, FCase{" TestLake ", Lake}, FCase{"Moor", FSoftObjectPath()}})
    {
        EXPECT_EQ(Themes().FindBaseTheme(Case.Name), Case.Expected) << Case.Name;
    }
}

TEST(BwGetThemeMountPoint, IsThePackagesFirstSegment)
{
    struct FCase
    {
        const char* Path;
        const char* MountPoint;
    };
    // The segment needs a slash on both sides: "/Game" has none after it and "Game/Themes/X.X"
    // none before it, so both give an empty string.
    for (const FCase& Case : {FCase{"/Game/Themes/DA_Theme_X.DA_Theme_X", "Game"},
                              FCase{"/SpookyTheme/DA_Theme_Spooky.DA_Theme_Spooky", "SpookyTheme"}, FCase{"/Game", ""},
                              FCase{"Game/Themes/X.X", ""}, FCase{"", ""}})
    {
        EXPECT_EQ(BwGetThemeMountPoint(FSoftObjectPath(Case.Path)), FString(Case.MountPoint)) << Case.Path;
    }
}

TEST_F(BwThemeChoiceTest, AChoiceIsShownByTheThemesNameElseItsAssetName)
{
    struct FCase
    {
        FSoftObjectPath Path;
        const char* Shown;
        const char* Lore;
    };
    // Moor brings its own name and lore. The others fall back to the asset name, less a leading
    // "DA_Theme_" in either case, so "da_theme_Gone" shows as "Gone" and "Cube" stays whole. The
    // asset needn't exist for this, and its lore is then empty.
    for (const FCase& Case : {FCase{Moor, "Misty Moor", "Fog rolls over the heather."}, FCase{Lake, "TestLake", ""},
                              FCase{FSoftObjectPath("/BwTestThemes/da_theme_Gone.da_theme_Gone"), "Gone", ""},
                              FCase{FSoftObjectPath("/Temp/BwFolderThemes/Deleted.Deleted"), "Deleted", ""},
                              FCase{FSoftObjectPath("/Engine/BasicShapes/Cube.Cube"), "Cube", ""}})
    {
        EXPECT_EQ(BwGetThemeDisplayName(Case.Path).ToString(), FString(Case.Shown)) << *Case.Path.ToString();
        EXPECT_EQ(Themes().GetThemeLore(Case.Path), FString(Case.Lore)) << *Case.Path.ToString();
    }
}
