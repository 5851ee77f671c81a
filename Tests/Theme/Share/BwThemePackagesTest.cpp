/*
 * Takes add-on themes through installing, finding, checking and mounting, with real files in the
 * game's own themes folder. A waiting version sits in a folder with a leading dot until it is
 * moved to its proper name. At a start, a plugin folder's signature is compared with its files,
 * and only a match gets its packages mounted and its theme offered. Mounts, registered plugins and
 * the release key outlast a test, so the fixture undoes them after each one. Results are read from
 * the disk, the mounted files and the captured log.
 */
#include "Theme/Share/BwThemePackages.h"

#include "Assets/PakMounts.h"
#include "BwTestSigningKey.h"
#include "BwTestThemePlugin.h"
#include "Delegates/CoreDelegates.h"
#include "Engine/GameInstance.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "LogCapture.h"
#include "PakWriter.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSettings.h"
#include "Theme/BwThemeSubsystem.h"
#include "Theme/Share/BwThemeManifest.h"
#include "Theme/Share/BwThemeSignature.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/StrongObjectPtr.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

// Add-on packages in the themes folder: waiting versions put in place at the start (or left where they wait, and
// the warning says where), packages mounted through the engine's hook, and an add-on theme whose packages are
// mounted only when the makers signed it.
namespace BwThemePackagesTestPrivate
{
// The descriptor, the signed manifest and the list of offered themes all have to use this same
// path. It is part of the fingerprint, so signing with another one would give a signature that
// doesn't match.
constexpr const char* MoorTheme = "/PakMoor/DA_Theme_PakMoor.DA_Theme_PakMoor";

class BwThemePackagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Clears what an interrupted run may have left, since any folder found here could be taken
        // for a theme.
        std::filesystem::remove_all(Themes.ToStdString());
        IFileManager::Get().MakeDirectory(Themes, true);
        // The old key is kept before it is replaced, so that TearDown can put it back. With the
        // test key in place, signatures made by SignMoor can match.
        SavedKey = GetDefault<UBwThemeSettings>()->ReleasePublicKey;
        GetMutableDefault<UBwThemeSettings>()->ReleasePublicKey = BwTestSigningKey::ReleaseKey;
    }
    void TearDown() override
    {
        // Unmounting comes before the files are deleted. The list has a path once for each time it
        // was written, and also packages that were never mounted, so Unmount is called for those
        // too.
        for (const FString& Package : Packages)
        {
            FPakMounts::Unmount(Package);
        }
        UGameFeaturesSubsystem::Get().UnregisterGameFeaturePlugin(
            UGameFeaturesSubsystem::GetPluginURL_FileProtocol(Themes + "/PakMoor/PakMoor.uplugin"));
        std::filesystem::remove_all(Themes.ToStdString());
        GetMutableDefault<UBwThemeSettings>()->ReleasePublicKey = SavedKey;
        CollectGarbage();
    }

    // A failed ASSERT leaves only this helper: the test is marked as failed but goes on with its
    // next line. The same holds for the other helpers that use ASSERT.
    void Write(const FString& Relative, const FString& Text) const
    {
        const FString Path = Themes + "/" + Relative;
        IFileManager::Get().MakeDirectory(FPaths::GetPath(Path), true);
        ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, Path));
    }
    bool Exists(const FString& Relative) const { return FPaths::FileExists(Themes + "/" + Relative); }
    FString Read(const FString& Relative) const
    {
        FString Text;
        FFileHelper::LoadFileToString(Text, Themes + "/" + Relative);
        return Text;
    }
    // Each package written here is remembered for TearDown to unmount. One written with Write
    // isn't, so that is only for files that can't be mounted.
    void WritePak(const FString& Relative, const TArray<std::pair<FString, std::string>>& Entries)
    {
        IFileManager::Get().MakeDirectory(FPaths::GetPath(Themes + "/" + Relative), true);
        ASSERT_TRUE(BwPakWriter::WritePak(Themes + "/" + Relative, Entries));
        Packages.push_back(Themes + "/" + Relative);
    }
    // An add-on theme of one data asset in one package.
    void MakeMoor()
    {
        // The descriptor names the theme, and the package holds the asset of that name. Once
        // mounted, the asset shows up as Content/DA_Theme_PakMoor.json in the plugin's folder,
        // though no such file is on the disk.
        Write("PakMoor/PakMoor.uplugin",
              FString::Printf("{\"CanContainContent\": true, \"BwTheme\": \"%s\"}", MoorTheme));
        WritePak("PakMoor/Content/Paks/Windows/PakMoor.pak",
                 {{"DA_Theme_PakMoor.json", "{\"Class\": \"/Script/BwCore.BwThemeDataAsset\", \"Properties\": "
                                            "{\"DisplayName\": \"Packed Moor\"}}"}});
    }
    // Signs the files as they are at this moment, so it has to come after the last change to them.
    // Signing again over an old theme.sig works, because the fingerprint leaves the signature out.
    void SignMoor() const
    {
        // The key file goes beside the themes folder and not into it, so it isn't among the themes
        // and stays when the folder is cleared.
        const FString KeyFile = Themes + "/../release.json";
        ASSERT_TRUE(BwTestSigningKey::WriteKeyFile(KeyFile));
        FString Error;
        FBwThemeManifest Manifest;
        ASSERT_TRUE(BwBuildThemeManifest(Themes + "/PakMoor", MoorTheme, Manifest));
        FString Signature;
        FString Public;
        ASSERT_TRUE(Manifest.Sign(KeyFile, Signature, Public, Error)) << *Error;
        ASSERT_TRUE(BwWriteThemeSignature(Themes + "/PakMoor", Signature));
    }
    // The themes a fresh start offers.
    static TArray<FSoftObjectPath> StartAndList()
    {
        // The strong pointer keeps the instance from being garbage collected while it is in use.
        // The list is copied before Shutdown, so it doesn't depend on the subsystem afterwards.
        const TStrongObjectPtr<UGameInstance> Started(NewObject<UGameInstance>());
        Started->Init();
        FBwTestThemePlugin::Pump();
        const TArray<FSoftObjectPath> Available = Started->GetSubsystem<UBwThemeSubsystem>()->GetAvailableThemes();
        Started->Shutdown();
        return Available;
    }
    static bool Offers(const TArray<FSoftObjectPath>& Themes, const char* Theme)
    {
        return std::find(Themes.begin(), Themes.end(), FSoftObjectPath(Theme)) != Themes.end();
    }

    // The last character, the closing slash, is dropped because the helpers and the expected log
    // texts add their own. Otherwise the paths would have a double slash and the messages wouldn't
    // match.
    FString Themes = FPaths::ConvertRelativePathToFull(BwGetThemesFolder()).LeftChop(1);
    TArray<FString> Packages;
    FString SavedKey;
};
} // namespace BwThemePackagesTestPrivate

using namespace BwThemePackagesTestPrivate;

TEST_F(BwThemePackagesTest, WaitingVersionsAreMovedInOnceAndAFailureSaysWhereTheyWait)
{
    // Has no marker file, and the marker is what tells a version ready to install from one that
    // must be left alone.
    Write(".Pending/Pending.uplugin", "{}");
    Write(".a/a.uplugin", "new");
    Write(".a/.install-at-next-start", "fingerprint");
    Write(".Forest/Forest.uplugin", "new");
    Write(".Forest/.install-at-next-start", "fingerprint");
    Write("Forest/Forest.uplugin", "old");
    Write("Forest/Content/Paks/Windows/Old.pak", "old");
    // Without its leading dot this name is "..", the folder above the themes. Installing it would
    // replace that whole folder.
    Write(".../.install-at-next-start", "fingerprint");
    // A file where the theme's folder would go: the move can't be made.
    Write(".Blocked/Blocked.uplugin", "new");
    Write(".Blocked/.install-at-next-start", "fingerprint");
    // A plain file now has the name the folder needs, which makes the move fail while the waiting
    // version stays complete.
    Write("Blocked", "a file");
    const FLogCapture Log;
    BwInstallWaitingThemes();

    EXPECT_TRUE(Exists(".Pending/Pending.uplugin")) << "a version without its marker is left alone";
    EXPECT_FALSE(Exists("Pending/Pending.uplugin"));
    EXPECT_EQ(Read("a/a.uplugin"), "new");
    EXPECT_FALSE(Exists("a/.install-at-next-start")) << "the marker goes before the move";
    EXPECT_EQ(Read("Forest/Forest.uplugin"), "new");
    EXPECT_FALSE(Exists("Forest/Content/Paks/Windows/Old.pak")) << "the old copy goes whole";
    EXPECT_TRUE(Exists(".../.install-at-next-start")) << "the waiting version of \"..\" is never taken";
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Theme Forest updated to the version that was waiting"), 1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Theme a updated to the version that was waiting"), 1);

    EXPECT_EQ(Read("Blocked"), "a file");
    EXPECT_EQ(Read(".Blocked/Blocked.uplugin"), "new");
    EXPECT_FALSE(Exists(".Blocked/.install-at-next-start")) << "a version is tried once";
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning,
                        "Couldn't put the waiting version of theme Blocked in place: it couldn't be moved to " +
                            Themes + "/Blocked"),
              1);
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "so the new version waits in " + Themes + "/.Blocked."), 1);

    // The first attempt removed the marker, so this call passes over .Blocked although its files
    // are still there.
    BwInstallWaitingThemes();
    EXPECT_EQ(Read(".Blocked/Blocked.uplugin"), "new") << "without its marker it waits for the next download";
}

TEST_F(BwThemePackagesTest, PackagesMountInNameOrderUntilOneFails)
{
    // The packages folder exists but holds no package, so this tests an empty result and not a
    // missing folder.
    Write("Empty/Content/Paks/Windows/readme.txt", "no packages here");
    const FLogCapture Log;
    EXPECT_FALSE(BwHasThemePackages(Themes + "/Empty"));
    EXPECT_FALSE(BwMountThemePackages(Themes + "/Empty"));
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "No content packages in " + Themes + "/Empty/Content/Paks/Windows."),
              1);

    WritePak("Two/Content/Paks/Windows/A.pak", {{"DA_A.json", "{}"}});
    // Comes after A.pak by name, so A is already mounted when this one fails. The call returns
    // false but doesn't undo the first mount.
    Write("Two/Content/Paks/Windows/B.pak", "this isn't a package, though it is named like one");
    EXPECT_TRUE(BwHasThemePackages(Themes + "/Two"));
    EXPECT_FALSE(BwMountThemePackages(Themes + "/Two"));
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "Could not mount " + Themes + "/Two/Content/Paks/Windows/B.pak."), 1);
    EXPECT_TRUE(FPakMounts::HoldsFile(Themes + "/Two/Content/DA_A.json")) << "the first stays mounted";

    // The hook is shared by the whole program, so it is kept and put back. Between the two only
    // EXPECT is used, which doesn't leave the test when it fails; an ASSERT could skip putting it
    // back.
    const FCoreDelegates::FMountPak Hook = FCoreDelegates::MountPak;
    FCoreDelegates::MountPak.Unbind();
    EXPECT_FALSE(BwMountThemePackages(Themes + "/Two"));
    FCoreDelegates::MountPak = Hook;
    EXPECT_EQ(Log.Count(ELogVerbosity::Error,
                        "Cannot mount theme packages: the pak system isn't running (packaged builds only)."),
              1);
}

TEST_F(BwThemePackagesTest, AnAddOnsPackagesAreMountedOnlyWhenTheMakersSignedThem)
{
    MakeMoor();
    // Neither folder may be found as a plugin: this one starts with a dot, and the next has a
    // package but no descriptor.
    Write(".Hidden/Hidden.uplugin", "{}");
    Write("NoDescriptor/Content/Paks/Windows/x.pak", "");
    const TArray<FString> Folders = BwFindThemePluginFolders();
    ASSERT_EQ(Folders.size(), 1u);
    EXPECT_EQ(Folders[0], Themes + "/PakMoor");
    {
        // Each start has its own capture in its own block, so a message from an earlier start
        // isn't counted again.
        const FLogCapture Log;
        EXPECT_FALSE(Offers(StartAndList(), MoorTheme));
        EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "Add-on theme PakMoor isn't signed by Brambleward (it has no "
                                                    "theme.sig), so its packages aren't mounted; skipping it."),
                  1);
        EXPECT_FALSE(FPakMounts::HoldsFile(Themes + "/PakMoor/Content/DA_Theme_PakMoor.json"));
    }
    // The package is written again right after this under the same name but with other content.
    // Its hash changes, so the fingerprint no longer fits the signature.
    SignMoor();
    // A file changed after signing: the signature is for other files.
    WritePak("PakMoor/Content/Paks/Windows/PakMoor.pak", {{"DA_Theme_PakMoor.json", "{}"}});
    {
        const FLogCapture Log;
        EXPECT_FALSE(Offers(StartAndList(), MoorTheme));
        EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "(its theme.sig is for other files, or another key)"), 1);
    }
    // The packages' folder a link to one outside: the signature covers the descriptor alone, not what is mounted.
    std::filesystem::remove_all((Themes + "/PakMoor/Content").ToStdString());
    // Elsewhere has no descriptor, so it isn't taken for an add-on itself and only serves as the
    // target of the link.
    WritePak("Elsewhere/Windows/PakMoor.pak", {{"DA_Theme_PakMoor.json", "{}"}});
    IFileManager::Get().MakeDirectory(Themes + "/PakMoor/Content/Paks", true);
    std::filesystem::create_directory_symlink((Themes + "/Elsewhere/Windows").ToStdString(),
                                              (Themes + "/PakMoor/Content/Paks/Windows").ToStdString());
    // Signing still succeeds, since the descriptor is a file to list. The package behind the link
    // is not in that list, yet mounting would reach it through the link, so the theme is refused
    // with that file named.
    SignMoor();
    {
        const FLogCapture Log;
        EXPECT_FALSE(Offers(StartAndList(), MoorTheme));
        EXPECT_EQ(Log.Count(ELogVerbosity::Warning, "(its signature doesn't cover Content/Paks/Windows/PakMoor.pak)"),
                  1);
    }
    // Removes the link itself and not the folder it points to. The theme is then made anew and
    // signed last, so the signature covers the real package.
    std::filesystem::remove_all((Themes + "/PakMoor").ToStdString());
    MakeMoor();
    SignMoor();
    {
        const FLogCapture Log;
        EXPECT_TRUE(Offers(StartAndList(), MoorTheme));
        EXPECT_EQ(Log.Count(ELogVerbosity::Log, "Registered add-on theme PakMoor from " + Themes + "/PakMoor."), 1);
        // The asset exists only inside the package, so loading it with the right display name
        // shows that the package was really mounted, beyond the theme being listed.
        const UBwThemeDataAsset* const Theme = LoadObject<UBwThemeDataAsset>(nullptr, MoorTheme);
        ASSERT_TRUE(Theme);
        EXPECT_EQ(Theme->DisplayName.ToString(), "Packed Moor");
    }
}
