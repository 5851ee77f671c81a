#include "BwThemedWorldTest.h"
#include "Config/ConfigCacheIni.h"
#include "GameFramework/PlayerController.h"
#include "LogCapture.h"
#include "Misc/CommandLine.h"
#include "Theme/BwMenuThemePicked.h"
#include "Theme/BwThemeSettings.h"

#include <gtest/gtest.h>

namespace BwThemeChoiceTestPrivate
{
const FSoftObjectPath Lake("/Game/Tests/Themes/DA_Theme_TestLake.DA_Theme_TestLake");
const FSoftObjectPath Moor("/Game/Tests/Themes/DA_Theme_TestMoor.DA_Theme_TestMoor");

// The player's saved choice, the project default and the command line are put back as they were.
class BwThemeChoiceTest : public BwThemedWorldTest
{
protected:
    void SetUp() override
    {
        ClearSettings();
        BwThemedWorldTest::SetUp();
        Themes().OnThemeChanged.AddLambda([this] { ++Changes; });
    }
    void TearDown() override
    {
        BwThemedWorldTest::TearDown();
        ClearSettings();
        GetMutableDefault<UBwThemeSettings>()->DefaultTheme = TSoftObjectPtr<UBwThemeDataAsset>();
        FCommandLine::Set(CommandLine);
    }
    static void ClearSettings()
    {
        GConfig->EmptySection("BwCore.Theme", GGameUserSettingsIni);
        GConfig->Flush(false, GGameUserSettingsIni);
    }
    static FString SavedChoice()
    {
        FString Saved;
        GConfig->GetString("BwCore.Theme", "SelectedTheme", Saved, GGameUserSettingsIni);
        return Saved;
    }
    // The theme a fresh game instance starts with.
    static FSoftObjectPath NextStartTheme()
    {
        const TStrongObjectPtr<UGameInstance> Next(NewObject<UGameInstance>());
        Next->Init();
        return Next->GetSubsystem<UBwThemeSubsystem>()->ActiveThemePath;
    }
    void Walk(const TArray<FSoftObjectPath>& Choices)
    {
        Themes().TryThemeChoice(Choices, 0, static_cast<uint32>(Themes().BeginThemeLoad()), false);
    }

    const FString CommandLine = FCommandLine::Get();
    int32 Changes = 0;
};
} // namespace BwThemeChoiceTestPrivate

using namespace BwThemeChoiceTestPrivate;

TEST_F(BwThemeChoiceTest, ASelectedThemeIsActiveSavedAndUsedAtTheNextStart)
{
    FSoftObjectPath Picked = Lake;
    const FLogCapture Log;
    ASSERT_TRUE(Themes().SelectTheme(Picked, true));
    ASSERT_NE(Themes().ActiveTheme, nullptr);
    EXPECT_EQ(Themes().ActiveThemePath, Lake);
    EXPECT_EQ(Themes().ActiveTheme->Water.Depth, 40.0f) << "the test theme's own water";
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Active theme: " + Lake.ToString() + " (0 assets loaded)."), 1);
    EXPECT_EQ(SavedChoice(), Lake.ToString());
    EXPECT_EQ(NextStartTheme(), Lake);

    FSoftObjectPath Unsaved = Moor;
    ASSERT_TRUE(Themes().SelectTheme(Unsaved, false));
    EXPECT_EQ(Themes().ActiveThemePath, Moor);
    EXPECT_EQ(SavedChoice(), Lake.ToString()) << "not saved";
}

TEST_F(BwThemeChoiceTest, OnlyAnAvailableThemeCanBeSelected)
{
    const FLogCapture Log;
    for (const char* const Path :
         {"/Game/Tests/Themes/DA_Theme_Gone.DA_Theme_Gone", "/Game/Tests/Assets/DA_AssetTestItem.DA_AssetTestItem",
          "/Game/../../etc/passwd", "", "/Temp/BwFolderThemes/Lake"})
    {
        FSoftObjectPath Picked(Path);
        EXPECT_FALSE(Themes().SelectTheme(Picked, true)) << Path;
    }
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "it isn't an available theme."), 5);
    EXPECT_EQ(Themes().ActiveTheme, nullptr);
    EXPECT_TRUE(SavedChoice().IsEmpty());
    EXPECT_EQ(Changes, 0);
}

TEST_F(BwThemeChoiceTest, EachChoiceThatFailsIsLoggedAndTheNextIsTried)
{
    const FLogCapture Log;
    Walk({FSoftObjectPath("/Temp/BwFolderThemes/Deleted"), FSoftObjectPath("/Game/../Secrets/Key.Key"),
          FSoftObjectPath("/Engine/BasicShapes/Cube.Cube"),
          FSoftObjectPath("/Game/Tests/Assets/DA_AssetTestItem.DA_AssetTestItem"),
          FSoftObjectPath("/Game/Tests/Themes/DA_Theme_Gone.DA_Theme_Gone"), Moor, Lake});
    EXPECT_EQ(Themes().ActiveThemePath, Moor) << "the first that loads";
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning,
                        "Folder theme '/Temp/BwFolderThemes/Deleted' isn't installed; trying the next choice."),
              1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "is not a valid asset path; trying the next choice."), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "Theme '/Engine/BasicShapes/Cube.Cube' is not inside a registered "
                                                "Game Feature plugin; trying the next choice."),
              1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "could not be loaded as a BwThemeDataAsset; trying the next choice."),
              2)
        << "an asset that isn't a theme, and one that isn't there";
}

TEST_F(BwThemeChoiceTest, WhenEveryChoiceFailsTheActiveThemeStays)
{
    const FLogCapture Log;
    const TArray<FSoftObjectPath> Broken = {FSoftObjectPath("/Game/Tests/Themes/DA_Theme_Gone.DA_Theme_Gone")};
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
    EXPECT_EQ(Changes, 1);
}

TEST_F(BwThemeChoiceTest, SelectingTheActiveThemeAgainChangesNothing)
{
    FSoftObjectPath Picked = Lake;
    ASSERT_TRUE(Themes().SelectTheme(Picked, true));
    ASSERT_TRUE(Themes().SelectTheme(Picked, true));
    EXPECT_EQ(Changes, 1) << "no reload, no second notice";
}

TEST_F(BwThemeChoiceTest, WhileTheHostsThemeShowsASelectionIsOnlySaved)
{
    Walk({Moor});
    Themes().bHostChoice = true;
    FSoftObjectPath Picked = Lake;
    EXPECT_TRUE(Themes().SelectTheme(Picked, true));
    EXPECT_EQ(Themes().ActiveThemePath, Moor);
    EXPECT_EQ(SavedChoice(), Lake.ToString());
}

TEST_F(BwThemeChoiceTest, TheStartWalksFromTheCommandLineToTheSavedChoiceToTheDefault)
{
    struct FCase
    {
        const char* Switch;
        const char* Saved;
        const char* Default;
        FSoftObjectPath Expected;
    };
    const FString Gone = "/Game/Tests/Themes/DA_Theme_Gone.DA_Theme_Gone";
    for (const FCase& Case : {FCase{"", "", "", FSoftObjectPath()},
                              FCase{"-BwTheme=/Temp/BwFolderThemes/Deleted", "", "", FSoftObjectPath()},
                              FCase{"-BwTheme=/Game/Tests/Themes/DA_Theme_TestMoor.DA_Theme_TestMoor",
                                    "/Game/Tests/Themes/DA_Theme_TestLake.DA_Theme_TestLake", "", Moor},
                              FCase{"-BwTheme=/Temp/BwFolderThemes/Deleted", "not a path at all",
                                    "/Game/Tests/Themes/DA_Theme_TestLake.DA_Theme_TestLake", Lake},
                              FCase{"", "/Game/Tests/Themes/DA_Theme_TestMoor.DA_Theme_TestMoor",
                                    "/Game/Tests/Themes/DA_Theme_TestLake.DA_Theme_TestLake", Moor}})
    {
        FCommandLine::Set(CommandLine + " " + Case.Switch);
        ClearSettings();
        if (*Case.Saved)
        {
            GConfig->SetString("BwCore.Theme", "SelectedTheme", Case.Saved, GGameUserSettingsIni);
        }
        GetMutableDefault<UBwThemeSettings>()->DefaultTheme =
            TSoftObjectPtr<UBwThemeDataAsset>(FSoftObjectPath(Case.Default));
        EXPECT_EQ(NextStartTheme(), Case.Expected) << Case.Switch << " | " << Case.Saved << " | " << Case.Default;
    }
}

TEST_F(BwThemeChoiceTest, TheMenusPickSelectsAndSavesThroughTheControllersGameInstance)
{
    const FTestPlayer Player(*World->Get());
    EXPECT_TRUE(BwMenuThemePicked(Player.Controller, Lake));
    EXPECT_EQ(Themes().ActiveThemePath, Lake);
    EXPECT_EQ(SavedChoice(), Lake.ToString());
    EXPECT_FALSE(BwMenuThemePicked(Player.Controller, FSoftObjectPath("/Game/Nowhere.Nowhere")));

    EXPECT_FALSE(BwMenuThemePicked(nullptr, Moor));
    const FTestWorld Alone;
    const FTestPlayer Stranger(*Alone.Get());
    EXPECT_FALSE(BwMenuThemePicked(Stranger.Controller, Moor)) << "no game instance, no theme subsystem";
    EXPECT_EQ(SavedChoice(), Lake.ToString());
}

TEST(BwGetThemeMountPoint, IsThePackagesFirstSegment)
{
    struct FCase
    {
        const char* Path;
        const char* MountPoint;
    };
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
    for (const FCase& Case : {FCase{Moor, "Misty Moor", "Fog rolls over the heather."}, FCase{Lake, "TestLake", ""},
                              FCase{FSoftObjectPath("/Game/Tests/Themes/da_theme_Gone.da_theme_Gone"), "Gone", ""},
                              FCase{FSoftObjectPath("/Temp/BwFolderThemes/Deleted.Deleted"), "Deleted", ""},
                              FCase{FSoftObjectPath("/Engine/BasicShapes/Cube.Cube"), "Cube", ""}})
    {
        EXPECT_EQ(BwGetThemeDisplayName(Case.Path).ToString(), FString(Case.Shown)) << *Case.Path.ToString();
        EXPECT_EQ(Themes().GetThemeLore(Case.Path), FString(Case.Lore)) << *Case.Path.ToString();
    }
}
