/*
 * Pins down how a theme's manifest is built, hashed, written, read and checked. The in-memory
 * tests start from a small valid manifest and change one thing at a time, so a wrong answer points
 * at one rule. The tests on disk write small files whose sizes and hashes are known beforehand.
 * The fingerprint ties the parts together: it decides whether two manifests are equal, while the
 * signature is compared separately because the fingerprint leaves it out.
 */
#include "Theme/Share/BwThemeManifest.h"

#include "BwThemeManifestChanges.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

// The manifest of a shared theme: its fingerprint (pinned with b3sum), its JSON both ways and a hostile host's
// manifests, the add-on package's files, hashing, the signature file and a folder theme's manifest and check.
namespace BwThemeManifestTestPrivate
{
// The encoding is forced so that the bytes on disk are exactly the text. A byte order mark would
// add three bytes: "{}" would have size 5 instead of 2 and the empty file size 3 instead of 0, and
// the pinned hashes would no longer match.
void Write(const FTestFolder& Folder, const FString& Relative, const FString& Text)
{
    const FString Path = Folder / Relative;
    IFileManager::Get().MakeDirectory(FPaths::GetPath(Path), true);
    FFileHelper::SaveStringToFile(Text, Path, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM);
}

// The theme path and base release stay empty, which gives the two blank lines in the text hashed
// for the pinned fingerprint. There must be at least one file, since the fingerprint changes work
// on Files[0]. "abc" is enough as a hash for the fingerprint and the JSON, but the check of a
// folder theme refuses one that short.
FBwThemeManifest ForestManifest()
{
    FBwThemeManifest Manifest;
    Manifest.PluginName = "Forest";
    Manifest.Files.push_back({"theme.json", 2, "abc"});
    return Manifest;
}

// What BwHashFile gives for a file of no bytes. Listed also uses it wherever a hash of the right
// form is needed and its value doesn't matter.
const FString EmptyHash = "af1349b9f5f9a1a6a0404dea36dcc9499bcb25c9adc112b7cc9a93cae41f3262";

// The hash has the right form, so when a check refuses such an entry, the path, the size or the
// number of files is the reason.
FBwThemePackageFile Listed(const FString& Path, const int64 Size = 10)
{
    return {Path, Size, EmptyHash};
}
} // namespace BwThemeManifestTestPrivate

using namespace BwThemeManifestTestPrivate;

// The expected value comes from another tool, so a change in the order or the separators of the
// hashed text shows up here. Such a change would void signatures already made, even if this
// program still agreed with itself.
TEST(BwThemeManifest, TheFingerprintCoversEverythingButTheSignature)
{
    // printf 'Forest\n\n\ntheme.json\n2\nabc\n' | b3sum
    const FBwThemeManifest Manifest = ForestManifest();
    EXPECT_EQ(Manifest.ComputeFingerprint(), "1a4c2ab8786a5972673811945cb0948e19ccda64f9a8cb5f138b2fa595dbc9c4");
    // A signature is made for a fingerprint, so it can't be part of it: adding the signature would
    // change the very value that was signed.
    FBwThemeManifest Signed = Manifest;
    Signed.Signature = "signed";
    EXPECT_EQ(Signed.ComputeFingerprint(), Manifest.ComputeFingerprint());
    for (const auto& Change : BwFingerprintChanges())
    {
        // Each change gets its own copy. If they piled up in one manifest, a change the
        // fingerprint misses would be hidden by the ones before it.
        FBwThemeManifest Changed = Manifest;
        Change(Changed);
        EXPECT_NE(Changed.ComputeFingerprint(), Manifest.ComputeFingerprint());
    }
}

TEST(BwThemeManifest, ItsJsonReadsBackAndNamesMatchIgnoringCase)
{
    FBwThemeManifest Manifest = ForestManifest();
    Manifest.Signature = "sig";
    Manifest.Files.push_back(Listed("Models/Tower.glb", 4194305));
    const FString Json = Manifest.ToJson();
    // Reading ignores the case of member names, so reading back wouldn't notice if the written
    // spelling changed. These two lines check the spelling itself.
    EXPECT_TRUE(Json.Contains("\"pluginName\"")) << *Json;
    EXPECT_TRUE(Json.Contains("\"files\"")) << *Json;
    FBwThemeManifest Read;
    FString Reason;
    ASSERT_TRUE(FBwThemeManifest::FromJson(Json, Read, Reason)) << *Reason;
    // Equal fingerprints cover the name, theme path, base release and both files with their order,
    // sizes and hashes. The signature isn't among them and needs the next line.
    EXPECT_EQ(Read.ComputeFingerprint(), Manifest.ComputeFingerprint());
    EXPECT_EQ(Read.Signature, "sig");
    // Other spellings, unknown members and missing ones.
    ASSERT_TRUE(FBwThemeManifest::FromJson(
        R"({"PLUGINNAME":"Forest","extra":[1,2],"Files":[{"Path":"theme.json","SIZE":2,"hash":"abc","x":true}]})", Read,
        Reason))
        << *Reason;
    // Read still held two files and the signature "sig" from the first half. Matching the one-file
    // manifest, with no signature, shows that FromJson replaces what was there and doesn't merge
    // into it.
    EXPECT_EQ(Read.ComputeFingerprint(), ForestManifest().ComputeFingerprint());
    EXPECT_TRUE(Read.Signature.IsEmpty());
}

TEST(BwThemeManifest, AHostileManifestIsRefusedWithOneReason)
{
    struct FCase
    {
        FString Json;
        const char* Reason;
    };
    // The loop runs up to and including MaxFiles, so it lists 10001 entries, one too many. Empty
    // objects keep the text near 30 KB, far below the size limit, so the number of files is what
    // gets it refused.
    FString TooMany = R"({"files":[)";
    for (int32 Index = 0; Index <= FBwThemeManifest::MaxFiles; ++Index)
    {
        TooMany += Index == 0 ? "{}" : ",{}";
    }
    TooMany += "]}";
    // 1e300 is whole but far too large for a 64-bit size, so it gets the same reason as 2.5 and
    // the text "12". In the last case the name alone is MaxJsonBytes long, and the 17 bytes of
    // JSON around it take the text over the limit.
    const FCase Cases[] = {
        {"not json", "the manifest isn't a JSON object"},
        {"[1,2]", "the manifest isn't a JSON object"},
        {R"({"pluginName":7})", "a member of the manifest that should be text isn't"},
        {R"({"signature":{"a":1}})", "a member of the manifest that should be text isn't"},
        {R"({"files":{"path":"a"}})", "the manifest's files aren't a list"},
        {R"({"files":["theme.json"]})", "a file of its list isn't an object"},
        {R"({"files":[{"path":["a"]}]})", "a file's path or hash isn't text"},
        {R"({"files":[{"path":"a","size":2.5}]})", "a file's size isn't a whole number"},
        {R"({"files":[{"path":"a","size":"12"}]})", "a file's size isn't a whole number"},
        {R"({"files":[{"path":"a","size":1e300}]})", "a file's size isn't a whole number"},
        {TooMany, "the manifest lists more than 10000 files"},
        {FString::Printf(R"({"pluginName":"%s"})", *FString::ChrN(FBwThemeManifest::MaxJsonBytes, 'a')),
         "the manifest is larger than 2097152 bytes"},
    };
    for (const FCase& Case : Cases)
    {
        // Starts filled on purpose: only then does an empty result show that a refusal clears the
        // manifest, leaving no half-read one to the caller.
        FBwThemeManifest Read = ForestManifest();
        FString Reason;
        EXPECT_FALSE(FBwThemeManifest::FromJson(Case.Json, Read, Reason)) << Case.Reason;
        EXPECT_EQ(Reason, Case.Reason);
        EXPECT_TRUE(Read.PluginName.IsEmpty() && Read.Files.empty()) << Case.Reason;
    }
}

TEST(BwThemeManifest, AnAddOnPackageHoldsItsDescriptorAndItsPaks)
{
    // The descriptor's name and the extensions match in any case, but the folder must be spelled
    // Content/Paks exactly. A .sig counts under Content/Paks, while theme.sig beside the
    // descriptor doesn't, as it holds the signature itself.
    const std::pair<const char*, bool> Cases[] = {
        {"Forest.uplugin", true},
        {"forest.UPLUGIN", true},
        {"Content/Paks/Windows/Forest.pak", true},
        {"Content/Paks/Windows/Forest.UTOC", true},
        {"Content/Paks/x.ucas", true},
        {"Content/Paks/x.sig", true},
        {"content/paks/x.pak", false},
        {"Content/Paks/x.exe", false},
        {"Content/Paks/pak", false},
        {"Other.uplugin", false},
        {"theme.sig", false},
        {"Readme.txt", false},
    };
    for (const auto& [Path, bQualifies] : Cases)
    {
        EXPECT_EQ(BwIsThemePackageFile("Forest", Path), bQualifies) << Path;
    }
}

TEST(BwThemeManifest, AnAddOnsManifestListsItsPackageFilesInOrderWithItsBuildAndSignature)
{
    const FTestFolder Themes("BwThemeManifest");
    const FString Forest = Themes / "Forest";
    const FTestFolder* const Root = &Themes;
    const auto Put = [Root](const FString& Relative, const FString& Text) { Write(*Root, "Forest/" + Relative, Text); };
    // The files are written out of order, .utoc before .pak and .ucas, so the expected order has
    // to come from the manifest and not from when they were made.
    Put("Forest.uplugin", "{\"BwBaseRelease\": \"1.4\", \"BwTheme\": \"/Forest/DA_Theme_Forest.DA_Theme_Forest\"}");
    Put("Content/Paks/Windows/Forest.utoc", "t");
    Put("Content/Paks/Windows/Forest.pak", "{}");
    Put("Content/Paks/Windows/Forest.ucas", "c");
    // The line break at the end isn't part of the signature: "c2ln\n" is read as "c2ln".
    Put("theme.sig", "c2ln\n");
    Put("Readme.txt", "r");
    FBwThemeManifest Manifest;
    ASSERT_TRUE(BwBuildThemeManifest(Forest, "/Forest/DA_Theme_Forest.DA_Theme_Forest", Manifest));
    EXPECT_EQ(Manifest.PluginName, "Forest");
    EXPECT_EQ(Manifest.ThemePath, "/Forest/DA_Theme_Forest.DA_Theme_Forest");
    EXPECT_EQ(Manifest.BaseRelease, "1.4");
    EXPECT_EQ(Manifest.Signature, "c2ln");
    const char* const Expected[] = {"Content/Paks/Windows/Forest.pak", "Content/Paks/Windows/Forest.ucas",
                                    "Content/Paks/Windows/Forest.utoc", "Forest.uplugin"};
    // Stops the test here if the number is wrong, since the loop below would otherwise index past
    // the end.
    ASSERT_EQ(Manifest.Files.size(), 4u);
    for (size_t Index = 0; Index < 4; ++Index)
    {
        EXPECT_EQ(Manifest.Files[Index].Path, Expected[Index]);
    }
    EXPECT_EQ(Manifest.Files[0].Size, 2);
    // printf '{}' | b3sum
    EXPECT_EQ(Manifest.Files[0].Hash, "6e46dd10defc9b56c29a6ec56b508c21f54c08192194e4df25bf36f0c9c3c279");
    EXPECT_EQ(BwReadThemeBaseRelease(Forest), "1.4");

    // A folder with only a signature and notes has nothing that belongs to a package, so no
    // manifest is made. Manifest still holds the four files from above, so the empty list shows
    // that a failure clears it.
    const FTestFolder Bare("BwThemeManifest");
    Write(Bare, "Bare/theme.sig", "s");
    Write(Bare, "Bare/notes.txt", "n");
    EXPECT_FALSE(BwBuildThemeManifest(Bare / "Bare", "", Manifest));
    EXPECT_TRUE(Manifest.Files.empty());
    EXPECT_TRUE(BwReadThemeBaseRelease(Bare / "Bare").IsEmpty());
}

TEST(BwThemeManifest, FilesHashAndTheSignatureFileIsReadWhenSmall)
{
    const FTestFolder Folder("BwThemeManifest");
    Write(Folder, "empty.txt", "");
    FString Hash;
    // Set to -1 so that the 0 expected below can only come from the call.
    int64 Size = -1;
    ASSERT_TRUE(BwHashFile(Folder / "empty.txt", Hash, Size));
    EXPECT_EQ(Hash, EmptyHash);
    EXPECT_EQ(Size, 0);
    EXPECT_FALSE(BwHashFile(Folder / "missing.txt", Hash, Size));

    EXPECT_TRUE(BwReadThemeSignature(Folder.Get()).IsEmpty());
    // 1023 characters and the line break make 1024 bytes, which are still read. The 1025 bytes
    // written next are too many and give the same empty text as a missing file.
    Write(Folder, "theme.sig", FString::ChrN(1023, 'S') + "\n");
    EXPECT_EQ(BwReadThemeSignature(Folder.Get()), FString::ChrN(1023, 'S'));
    Write(Folder, "theme.sig", FString::ChrN(1025, 'S'));
    EXPECT_TRUE(BwReadThemeSignature(Folder.Get()).IsEmpty());
}

TEST(BwThemeManifest, AFolderThemesManifestListsItsFilesInOrderAndNeedsThemeJson)
{
    const FTestFolder Folder("BwThemeManifest");
    Write(Folder, "notes.txt", "n");
    FBwThemeManifest Manifest;
    FString Reason;
    EXPECT_FALSE(BwMakeFolderThemeManifest(Folder.Get(), "Forest", Manifest, Reason));
    EXPECT_EQ(Reason, "it has no theme.json");
    Write(Folder, "theme.json", "{}");
    Write(Folder, "Images/Ground.png", "png");
    // The signature goes into its own member and isn't listed with the files. notes.txt is listed,
    // though an add-on's manifest would leave such a file out.
    Write(Folder, "theme.sig", "signature\n");
    ASSERT_TRUE(BwMakeFolderThemeManifest(Folder.Get(), "Forest", Manifest, Reason)) << *Reason;
    EXPECT_EQ(Manifest.PluginName, "Forest");
    EXPECT_TRUE(Manifest.ThemePath.IsEmpty());
    ASSERT_EQ(Manifest.Files.size(), 3u);
    EXPECT_EQ(Manifest.Files[0].Path, "Images/Ground.png");
    EXPECT_EQ(Manifest.Files[1].Path, "notes.txt");
    EXPECT_EQ(Manifest.Files[2].Path, "theme.json");
    EXPECT_EQ(Manifest.Files[2].Size, 2);
    // printf '{}' | b3sum
    EXPECT_EQ(Manifest.Files[2].Hash, "6e46dd10defc9b56c29a6ec56b508c21f54c08192194e4df25bf36f0c9c3c279");
    EXPECT_EQ(Manifest.Signature, "signature");
}

TEST(BwThemeManifest, AFolderThemeFromAHostIsCheckedBeforeAnythingIsFetched)
{
    struct FCase
    {
        const char* Name;
        TFunction<void(FBwThemeManifest&)> Change;
        const char* Reason;
    };
    // An empty reason marks the manifest that passes. The 1001 files repeat one path, yet the
    // reason is their number, so that is checked before the single files. THEME.json counts as a
    // second theme.json because paths are compared ignoring case. The sizes of the picture and of
    // theme.json are one byte over their limits of 96 MiB and 1 MiB.
    const FCase Cases[] = {
        {"fine", [](FBwThemeManifest&) {}, ""},
        {"a path for a name", [](FBwThemeManifest& M) { M.PluginName = "../Themes"; }, "it isn't a folder theme"},
        {"an add-on", [](FBwThemeManifest& M) { M.ThemePath = "/Forest/T.T"; }, "it isn't a folder theme"},
        {"no files", [](FBwThemeManifest& M) { M.Files.clear(); }, "it has 0 files; a theme may have 1 to 1000"},
        {"1001 files", [](FBwThemeManifest& M) { M.Files.resize(1001, Listed("a.txt")); },
         "it has 1001 files; a theme may have 1 to 1000"},
        {"twice", [](FBwThemeManifest& M) { M.Files.push_back(Listed("THEME.json")); },
         "it lists a file it may not hold (THEME.json)"},
        {"a way out", [](FBwThemeManifest& M) { M.Files.push_back(Listed("../../.bashrc.txt")); },
         "it lists a file it may not hold (../../.bashrc.txt)"},
        {"a program", [](FBwThemeManifest& M) { M.Files.push_back(Listed("run.exe")); },
         "it lists a file it may not hold (run.exe)"},
        {"a big picture", [](FBwThemeManifest& M) { M.Files.push_back(Listed("a.png", 96ll * 1024 * 1024 + 1)); },
         "it lists a file it may not hold (a.png)"},
        {"a big theme.json", [](FBwThemeManifest& M) { M.Files[0].Size = 1024 * 1024 + 1; },
         "it lists a file it may not hold (theme.json)"},
        {"a negative size", [](FBwThemeManifest& M) { M.Files.push_back(Listed("a.txt", -1)); },
         "it lists a file it may not hold (a.txt)"},
        {"a short hash",
         [](FBwThemeManifest& M) {
             // Path and size are fine here; only the hash, 3 characters instead of 64, is wrong.
             M.Files.push_back({"a.txt", 1, "abc"});
         },
         "it lists a file it may not hold (a.txt)"},
        {"no theme.json", [](FBwThemeManifest& M) { M.Files[0].Path = "other.json"; }, "it has no theme.json"},
        {"over 1 GB",
         [](FBwThemeManifest& M)
         {
             // Three files of 400 MiB make 1200 MiB, over the limit of 1024, where two would make
             // only 800. The index gives each its own name, or the second would be refused as a
             // duplicate before the total matters.
             for (int32 Index = 0; Index < 3; ++Index)
             {
                 M.Files.push_back(Listed(FString::Printf("s%d.wav", Index), 400ll * 1024 * 1024));
             }
         },
         "it's bigger than 1 GB"},
    };
    for (const FCase& Case : Cases)
    {
        FBwThemeManifest Manifest;
        Manifest.PluginName = "Forest";
        // This manifest passes as it is, so whatever a case reports comes from its own change.
        // Cases that alter Files[0] rely on theme.json being first.
        Manifest.Files.push_back(Listed("theme.json", 2));
        Case.Change(Manifest);
        FString Reason;
        EXPECT_EQ(BwCheckFolderThemePackage(Manifest, Reason), FString(Case.Reason).IsEmpty()) << Case.Name;
        EXPECT_EQ(Reason, Case.Reason) << Case.Name;
    }
}
