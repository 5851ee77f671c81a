/*
 * Checks FPaths in two groups. The plain tests feed strings to the functions that split, join,
 * collapse and normalise paths, and look up a few real project folders. The fixture tests set the
 * command line and the XDG and HOME variables, then check which source decides the project, saved
 * and settings folders. Both are state of the whole process, so the fixture saves them before each
 * of its tests and restores them afterwards; a test that changes either belongs on the fixture.
 */
#include "Files/Paths.h"
#include "Misc/CommandLine.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace BwPathsTestPrivate
{
// Changes the command line and environment for one test and puts them back after.
class FPathsEnvironmentTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SavedCommandLine = FCommandLine::Get();
        SaveVariable("XDG_DATA_HOME", SavedDataHome, bHadDataHome);
        SaveVariable("HOME", SavedHome, bHadHome);
        SaveVariable("XDG_CONFIG_HOME", SavedConfigHome, bHadConfigHome);
    }
    // gtest runs this even when an ASSERT ended the test early. Without it, a later test would
    // still see a switch such as -projectdir=/opt/game and look for the project there.
    void TearDown() override
    {
        FCommandLine::Set(SavedCommandLine);
        RestoreVariable("XDG_DATA_HOME", SavedDataHome, bHadDataHome);
        RestoreVariable("HOME", SavedHome, bHadHome);
        RestoreVariable("XDG_CONFIG_HOME", SavedConfigHome, bHadConfigHome);
    }

private:
    static void SaveVariable(const char* Name, FString& OutValue, bool& bOutHad)
    {
        const char* const Value = std::getenv(Name);
        // Remembers an unset variable apart from an empty one, since both leave OutValue empty.
        bOutHad = Value != nullptr;
        OutValue = Value ? Value : "";
    }
    static void RestoreVariable(const char* Name, const FString& Value, bool bHad)
    {
        // A variable that was unset must be removed again, as setting it to an empty string would
        // leave it present.
        if (bHad)
        {
            ::setenv(Name, *Value, 1);
        }
        else
        {
            ::unsetenv(Name);
        }
    }

    FString SavedCommandLine;
    FString SavedDataHome;
    FString SavedHome;
    FString SavedConfigHome;
    bool bHadDataHome = false;
    bool bHadHome = false;
    bool bHadConfigHome = false;
};
} // namespace BwPathsTestPrivate

using BwPathsTestPrivate::FPathsEnvironmentTest;

TEST(PathsTest, SplitsPathsIntoTheirParts)
{
    struct FCase
    {
        const char* Path;
        const char* Clean;
        const char* Base;
        const char* Extension;
        const char* Folder;
    };
    // Only the last dot splits off an extension, so c.tar.gz gives c.tar and gz, and a dot in a
    // folder name doesn't count. A name that starts with its only dot has an empty base.
    // Backslashes separate too, but the folder part keeps them as written.
    const FCase Cases[] = {
        {"a/b/c.txt", "c.txt", "c", "txt", "a/b"},   {"/c.txt", "c.txt", "c", "txt", "/"},
        {"c.tar.gz", "c.tar.gz", "c.tar", "gz", ""}, {"my.dir/file", "file", "file", "", "my.dir"},
        {"only/.png", ".png", "", "png", "only"},    {"win\\dir\\x.LOG", "x.LOG", "x", "LOG", "win\\dir"},
        {"folder/", "", "", "", "folder"},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_STREQ(*FPaths::GetCleanFilename(Case.Path), Case.Clean) << Case.Path;
        EXPECT_STREQ(*FPaths::GetBaseFilename(Case.Path), Case.Base) << Case.Path;
        EXPECT_STREQ(*FPaths::GetExtension(Case.Path), Case.Extension) << Case.Path;
        EXPECT_STREQ(*FPaths::GetPath(Case.Path), Case.Folder) << Case.Path;
    }
    // The optional flag keeps the dot on the extension; for GetBaseFilename, false keeps the
    // folder in front.
    EXPECT_STREQ(*FPaths::GetExtension("a/b.json", true), ".json");
    EXPECT_STREQ(*FPaths::GetBaseFilename("a/b.json", false), "a/b");
}

TEST(PathsTest, CombineAddsOneSlashWhereNeeded)
{
    EXPECT_STREQ(*FPaths::Combine("a", "b"), "a/b");
    EXPECT_STREQ(*FPaths::Combine("a/", "b"), "a/b");
    // A leading slash on a later part doesn't make it absolute; it merely serves as the separator.
    // Empty parts add no slash of their own.
    EXPECT_STREQ(*FPaths::Combine("a", "/b"), "a/b");
    EXPECT_STREQ(*FPaths::Combine("", "b"), "b");
    EXPECT_STREQ(*FPaths::Combine("a", "", "b", "c.txt"), "a/b/c.txt");
    EXPECT_STREQ(*FPaths::Combine("/", "x"), "/x");
    EXPECT_STREQ(*FPaths::Combine(FString("Saved/"), "Themes", FString("Downloaded")), "Saved/Themes/Downloaded");
}

TEST(PathsTest, CollapsesDotsAndRefusesToClimbAboveARelativeStart)
{
    struct FCase
    {
        const char* Path;
        bool bCollapses;
        const char* Expected;
    };
    // At the root a .. has nowhere to go and is dropped, so /../x becomes /x. A relative path
    // can't climb past its start: a/../../b uses up a and still has one .. left, so the call
    // returns false and leaves the text as it was, not half collapsed. On success backslashes come
    // out as slashes.
    const FCase Cases[] = {
        {"a/./b/../c", true, "a/c"},  {"/a/b/../../c/", true, "/c/"}, {"a/..", true, ""},
        {"/../x", true, "/x"},        {"../a", false, "../a"},        {"a/../../b", false, "a/../../b"},
        {"a\\b\\..\\c", true, "a/c"},
    };
    for (const FCase& Case : Cases)
    {
        FString Path = Case.Path;
        EXPECT_EQ(FPaths::CollapseRelativeDirectories(Path), Case.bCollapses) << Case.Path;
        EXPECT_STREQ(*Path, Case.Expected) << Case.Path;
    }
}

TEST(PathsTest, MakesFullAndRelativePaths)
{
    EXPECT_STREQ(*FPaths::ConvertRelativePathToFull("/base", "x/./y"), "/base/x/y");
    EXPECT_STREQ(*FPaths::ConvertRelativePathToFull("/base/", "../x"), "/x");
    // An absolute path ignores the base, but is still tidied.
    EXPECT_STREQ(*FPaths::ConvertRelativePathToFull("/base", "/abs//file"), "/abs/file");
    EXPECT_FALSE(FPaths::IsRelative(FPaths::ConvertRelativePathToFull("relative/file")));
    EXPECT_TRUE(FPaths::IsRelative("relative/file"));
    EXPECT_FALSE(FPaths::IsRelative("/root"));

    struct FCase
    {
        const char* Path;
        const char* RelativeTo;
        const char* Expected;
    };
    // What follows the last slash of RelativeTo counts as a file name and is dropped, so
    // /a/b/other.txt stands for the folder /a/b/. From /a/b/ to /x/y nothing is shared, which
    // takes two steps up: ../../x/y.
    const FCase Cases[] = {
        {"/a/b/c.txt", "/a/d/", "../b/c.txt"},
        {"/a/b/c.txt", "/a/b/other.txt", "c.txt"},
        {"/a/b/", "/a/", "b/"},
        {"/x/y", "/a/b/", "../../x/y"},
    };
    for (const FCase& Case : Cases)
    {
        FString Path = Case.Path;
        EXPECT_TRUE(FPaths::MakeRelativeTo(Path, Case.RelativeTo));
        EXPECT_STREQ(*Path, Case.Expected) << Case.Path << " from " << Case.RelativeTo;
    }
}

TEST(PathsTest, NormalisesSlashes)
{
    FString File = "a\\b\\c";
    FPaths::NormalizeFilename(File);
    EXPECT_STREQ(*File, "a/b/c");
    FString Folder = "a\\b//";
    FPaths::NormalizeDirectoryName(Folder);
    EXPECT_STREQ(*Folder, "a/b");
    // The root keeps its slash, because stripping it would leave an empty, relative path.
    FString Root = "/";
    FPaths::NormalizeDirectoryName(Root);
    EXPECT_STREQ(*Root, "/");
    FString Doubled = "a//b///c";
    FPaths::RemoveDuplicateSlashes(Doubled);
    EXPECT_STREQ(*Doubled, "a/b/c");
}

TEST(PathsTest, ProjectFoldersLieInTheRepository)
{
    const FString Project = FPaths::ProjectDir();
    EXPECT_TRUE(Project.EndsWith("/"));
    EXPECT_FALSE(FPaths::IsRelative(Project));
    EXPECT_TRUE(FPaths::DirectoryExists(FPaths::ProjectConfigDir()));
    EXPECT_TRUE(FPaths::DirectoryExists(FPaths::ProjectContentDir()));
    EXPECT_STREQ(*FPaths::ProjectPluginsDir(), *(Project + "Plugins/"));
    EXPECT_STREQ(*FPaths::RootDir(), *Project);
    EXPECT_TRUE(FPaths::FileExists(FPaths::Combine(Project, "CMakeLists.txt")));
    // Each check answers for its own kind only: a folder isn't a file, nor a file a folder.
    EXPECT_FALSE(FPaths::FileExists(Project));
    EXPECT_FALSE(FPaths::DirectoryExists(FPaths::Combine(Project, "CMakeLists.txt")));
}

TEST_F(FPathsEnvironmentTest, SavedFolderFollowsTheSwitchThenXdgThenHome)
{
    FCommandLine::Set("-unattended -saveddir=\"/tmp/with space/Saved\" -other");
    EXPECT_STREQ(*FPaths::ProjectSavedDir(), "/tmp/with space/Saved/");
    EXPECT_STREQ(*FPaths::ProjectLogDir(), "/tmp/with space/Saved/Logs/");
    EXPECT_STREQ(*FPaths::GeneratedConfigDir(), "/tmp/with space/Saved/Config/");
    EXPECT_STREQ(*FPaths::ProjectPersistentDownloadDir(), "/tmp/with space/Saved/PersistentDownloadDir/");
    EXPECT_STREQ(*FPaths::AutomationTransientDir(), "/tmp/with space/Saved/Automation/Tmp/");
    EXPECT_STREQ(*FPaths::ScreenShotDir(), "/tmp/with space/Saved/Screenshots/");

    // Without -saveddir the environment decides, so both variables are set to known values first.
    FCommandLine::Set("-unattended");
    ::setenv("XDG_DATA_HOME", "/data/home", 1);
    ::setenv("HOME", "/home/player", 1);
    EXPECT_STREQ(*FPaths::ProjectSavedDir(), "/data/home/Brambleward/Saved/");
    // A relative XDG folder doesn't count.
    ::setenv("XDG_DATA_HOME", "relative", 1);
    EXPECT_STREQ(*FPaths::ProjectSavedDir(), "/home/player/.local/share/Brambleward/Saved/");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_STREQ(*FPaths::ProjectSavedDir(), "/home/player/.local/share/Brambleward/Saved/");
}

TEST_F(FPathsEnvironmentTest, TheUserSettingsFolderIsXdgConfigHomeUnlessTheCommandLineGivesOne)
{
    FCommandLine::Set("-unattended");
    ::setenv("HOME", "/home/player", 1);
    ::setenv("XDG_CONFIG_HOME", "/config/home", 1);
    EXPECT_STREQ(*FPaths::UserSettingsDir(), "/config/home/");
    ::setenv("XDG_CONFIG_HOME", "relative", 1);
    EXPECT_STREQ(*FPaths::UserSettingsDir(), "/home/player/.config/");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_STREQ(*FPaths::UserSettingsDir(), "/home/player/.config/");
    // With both switches given, the settings folder follows its own and not -saveddir.
    FCommandLine::Set("-unattended -usersettingsdir=\"/tmp/with space/Settings\" -saveddir=/tmp/saved");
    EXPECT_STREQ(*FPaths::UserSettingsDir(), "/tmp/with space/Settings/");
}

TEST_F(FPathsEnvironmentTest, ProjectFolderCanBeGivenOnTheCommandLine)
{
    FCommandLine::Set("-projectdir=/opt/game");
    EXPECT_STREQ(*FPaths::ProjectDir(), "/opt/game/");
    EXPECT_STREQ(*FPaths::ProjectContentDir(), "/opt/game/Content/");
}

TEST(PathsTest, TestRunsUseTheirOwnSavedFolder)
{
    // The test main gives every run a fresh folder; nothing here may touch a real profile.
    const FString Saved = FPaths::ProjectSavedDir();
    EXPECT_TRUE(Saved.Contains("BwTest-")) << *Saved;
    // GetPath first takes off only the closing slash, then the last folder: /t/BwTest-1/Saved/
    // becomes /t/BwTest-1/Saved, then /t/BwTest-1. The settings must lie under that same run
    // folder.
    EXPECT_TRUE(FPaths::UserSettingsDir().StartsWith(FPaths::GetPath(FPaths::GetPath(Saved)))) << *Saved;
}
