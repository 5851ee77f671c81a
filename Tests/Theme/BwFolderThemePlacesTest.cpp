/*
 * Runs the folder theme functions on real folders: the fixture creates them on disk under the
 * player's themes folder, and the tests then list or look up themes and compare the answers. Two
 * tests need no fixture, since they deal only with names and with the soft object paths made from
 * them. The fixture tests write the folders first and start a log capture afterwards, because a
 * refused folder is an outcome in its own right, checked by counting warnings. The listing also
 * returns the game's own themes, so the helper filters by folder before comparing.
 */
#include "Theme/Folder/BwFolderThemePlaces.h"

#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "LogCapture.h"
#include "Misc/Guid.h"
#include "Theme/BwThemeSubsystem.h"
#include "Theme/Folder/BwFolderThemeEntry.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace BwFolderThemePlacesTestPrivate
{
// The player's themes folder, emptied of folder themes for the test and again afterwards.
class BwFolderThemePlacesTest : public ::testing::Test
{
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    // The first flag lets a missing folder pass without an error, as on a first run. The second
    // deletes the whole tree, downloaded themes included.
    static void Clear() { IFileManager::Get().DeleteDirectory(Players(), false, true); }
    static FString Players()
    {
        // A trailing slash is cut off, since callers append "/" themselves and ListedFolders
        // counts on exactly one separator after this path.
        FString Folder = FPaths::ConvertRelativePathToFull(BwGetThemesFolder());
        return Folder.EndsWith("/") ? Folder.LeftChop(1) : Folder;
    }
    // A folder theme folder in the player's themes folder (or a folder inside it), with this theme.json.
    static FString Make(const FString& Relative, const FString& Json = "{ \"Format\": 1 }")
    {
        // Relative may name a nested folder such as "Downloaded/Moss"; the tree flag of
        // MakeDirectory creates the parents too. The full path is returned.
        const FString Folder = Players() + "/" + Relative;
        IFileManager::Get().MakeDirectory(Folder, true);
        // An empty Json means a folder without any theme.json, which is a case of its own and not
        // the same as an empty file.
        if (!Json.IsEmpty())
        {
            FFileHelper::SaveStringToFile(Json, Folder + "/theme.json",
                                          FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM);
        }
        return Folder;
    }
    // Lists the themes in the listing's own order, with paths cut down to what follows the
    // player's folder, so "<players>/Downloaded/Moss" becomes "Downloaded/Moss". Themes that lie
    // elsewhere, such as the game's own, are left out, so the result doesn't depend on what the
    // game ships.
    static TArray<FString> ListedFolders()
    {
        TArray<FString> Folders;
        for (const FBwThemeEntry& Entry : BwListFolderThemes())
        {
            if (Entry.Folder.StartsWith(Players()))
            {
                // The extra 1 drops the slash after the folder.
                Folders.push_back(Entry.Folder.RightChop(Players().Len() + 1));
            }
        }
        return Folders;
    }
};
} // namespace BwFolderThemePlacesTestPrivate

using BwFolderThemePlacesTestPrivate::BwFolderThemePlacesTest;

// The cases sit on both sides of the limits: 64 characters pass and 65 don't. "Downloaded" is
// refused in either case of letters because that folder name holds the downloaded themes, and the
// accented letter shows that only ASCII letters count.
TEST(BwFolderThemePlaces, UsableNamesAreShortPlainAndNotTheDownloadedFolder)
{
    struct FCase
    {
        FString Name;
        bool bUsable;
    };
    const FCase Cases[] = {
        {"Moss", true},
        {"a-b_C9", true},
        {FString::ChrN(64, 'x'), true},
        {FString::ChrN(65, 'x'), false},
        {"", false},
        {"has space", false},
        {"dot.ted", false},
        {".hidden", false},
        {"Downloaded", false},
        {"downloaded", false},
        {"caf\xC3\xA9", false},
        {"slash/ed", false},
    };
    for (const FCase& Case : Cases)
    {
        // The name is streamed so that a failure says which case broke.
        EXPECT_EQ(BwIsUsableFolderThemeName(Case.Name), Case.bUsable) << *Case.Name;
    }
}

// Covers both directions: a name and a downloaded flag become a path, and a path is split back
// into them. Reading back is strict about the root and the Downloaded folder, letter case
// included, but the object name after the dot may differ from the package name in case, and the
// name then comes from the package part.
TEST(BwFolderThemePlaces, ThemePathsAreMadeAndReadBack)
{
    EXPECT_EQ(BwFolderThemeAssetPath("Moss", false).ToString(), "/Temp/BwFolderThemes/Moss.Moss");
    EXPECT_EQ(BwFolderThemeAssetPath("Moss", true).ToString(), "/Temp/BwFolderThemes/Downloaded/Moss.Moss");
    struct FCase
    {
        const char* Path;
        bool bFolderTheme;
        const char* Name;
        bool bDownloaded;
    };
    const FCase Cases[] = {
        {"/Temp/BwFolderThemes/Moss.Moss", true, "Moss", false},
        {"/Temp/BwFolderThemes/Downloaded/Moss.Moss", true, "Moss", true},
        {"/Temp/BwFolderThemes/Moss.moss", true, "Moss", false},
        {"/temp/BwFolderThemes/Moss.Moss", false, "", false},
        {"/Temp/BwFolderThemes/Moss.Fern", false, "", false},
        {"/Temp/BwFolderThemes/downloaded/Moss.Moss", false, "", false},
        {"/Temp/BwFolderThemes/Downloaded.Downloaded", false, "", false},
        {"/Temp/BwFolderThemes/Bad Name.Bad Name", false, "", false},
        {"/Hedgerow/DA_Theme_Hedgerow.DA_Theme_Hedgerow", false, "", false},
    };
    for (const FCase& Case : Cases)
    {
        FString Name;
        bool bDownloaded = false;
        EXPECT_EQ(BwParseFolderThemePath(FSoftObjectPath(Case.Path), Name, bDownloaded), Case.bFolderTheme)
            << Case.Path;
        // On a refused path only the return value is checked; what the two outputs hold then is
        // left open.
        if (Case.bFolderTheme)
        {
            EXPECT_EQ(Name, Case.Name) << Case.Path;
            EXPECT_EQ(bDownloaded, Case.bDownloaded) << Case.Path;
        }
    }
}

TEST_F(BwFolderThemePlacesTest, TheListingPassesOverHiddenDownloadedAndAddOnFoldersAndReportsTheRestOnce)
{
    // Fern is made before alder, and Downloaded/Moss before Downloaded/Fern, so the expected order
    // below can't come from the order of creation.
    Make("Fern");
    Make("alder");
    Make(".hidden");
    Make("downloaded", "");
    // This folder has a valid theme.json as well; the .uplugin file beside it is what keeps it out
    // of the listing.
    Make("Package");
    FFileHelper::SaveStringToFile("{}", Players() + "/Package/Package.uplugin");
    Make("NoJson", "");
    Make("dot.ted");
    Make("Downloaded/Moss");
    Make("Downloaded/Fern");

    const FLogCapture Log;
    const TArray<FString> Listed = ListedFolders();
    // Installed themes come first and downloaded ones after them, sorted by name within each
    // group. Letter case is ignored in sorting: by plain byte order "Fern" would come before
    // "alder".
    const TArray<FString> Expected = {"alder", "Fern", "Downloaded/Fern", "Downloaded/Moss"};
    EXPECT_EQ(Listed, Expected);
    EXPECT_EQ(
        Log.Count(ELogVerbosity::Warning, "Skipped the theme folder " + Players() + "/NoJson: it has no theme.json."),
        1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "Skipped the theme folder " + Players() +
                                                    "/dot.ted: its name may only have letters, digits, _ and -, at "
                                                    "most 64 of them."),
              1);
    // This counts all warnings, so it also needs the game's own folder themes to list without one.
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 2) << "hidden, downloaded and add-on folders aren't reported";
    ListedFolders();
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 2) << "a refused folder is reported once for its reason";
    // NoJson now has a theme.json, but with a format that is refused. The reason differs from the
    // one already reported, so the count goes from 2 to 3, while dot.ted, refused as before, adds
    // nothing.
    FFileHelper::SaveStringToFile("{ \"Format\": 7 }", Players() + "/NoJson/theme.json");
    ListedFolders();
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 3) << "broken another way, it is reported again";

    // An installed and a downloaded theme of one name are two themes.
    FBwThemeEntry Installed;
    FBwThemeEntry Downloaded;
    ASSERT_TRUE(BwFindFolderTheme(BwFolderThemeAssetPath("Fern", false), Installed));
    ASSERT_TRUE(BwFindFolderTheme(BwFolderThemeAssetPath("Fern", true), Downloaded));
    EXPECT_FALSE(Installed.bDownloaded);
    EXPECT_TRUE(Downloaded.bDownloaded);
    EXPECT_NE(Installed.Folder, Downloaded.Folder);
    FBwThemeEntry Gone;
    // An unused name and a path outside the folder themes both end in a plain false.
    EXPECT_FALSE(BwFindFolderTheme(BwFolderThemeAssetPath("Nowhere", false), Gone));
    EXPECT_FALSE(BwFindFolderTheme(FSoftObjectPath("/Hedgerow/DA_Theme_Hedgerow.DA_Theme_Hedgerow"), Gone));
}

// Needs a theme folder that the game itself ships, so the test looks for one and skips itself
// where there is none. It then puts an empty folder of that name in the player's folder and
// expects it to win.
TEST_F(BwFolderThemePlacesTest, APlayersFolderHidesTheGamesOwnOfTheSameNameEvenWhenRefused)
{
    TArray<FString> Games;
    // The flags ask for folders and not files, and the results are bare names, which is why the
    // path is put together again below.
    IFileManager::Get().FindFiles(Games, BwThemeFolder() + "/*", false, true);
    const auto Own =
        std::find_if(Games.begin(), Games.end(),
                     [](const FString& Name)
                     { return IFileManager::Get().FileExists(BwThemeFolder() + "/" + Name + "/theme.json"); });
    if (Own == Games.end())
    {
        GTEST_SKIP() << "the game has no folder theme of its own";
    }
    const FString Name = *Own;
    EXPECT_EQ(BwFindInstalledFolderTheme(Name), BwThemeFolder() + "/" + Name);
    // Counts by name across all places. The fixture has emptied the player's folder, so no
    // downloaded theme of that name can add to the count.
    const auto CountListed = [&Name]()
    {
        int32 Count = 0;
        for (const FBwThemeEntry& Entry : BwListFolderThemes())
        {
            Count += Entry.Name == Name ? 1 : 0;
        }
        return Count;
    };
    EXPECT_EQ(CountListed(), 1) << "the game's own";
    Make(Name, "");
    // The lookup goes by the folder alone: it already answers with the player's one although that
    // has no theme.json. Only the listing refuses it.
    EXPECT_EQ(BwFindInstalledFolderTheme(Name), Players() + "/" + Name);
    const FLogCapture Log;
    EXPECT_EQ(CountListed(), 0) << "the player's copy without theme.json hides the game's and is refused";
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "it has no theme.json"), 1);
}
