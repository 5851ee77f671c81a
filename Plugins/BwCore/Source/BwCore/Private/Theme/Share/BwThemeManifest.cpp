/*
 * Builds, reads, writes and judges the manifest that describes a theme package: its name, its
 * files with sizes and hashes, and its signature. The sharing side makes one from a folder, with
 * BwBuildThemeManifest for an add-on or BwMakeFolderThemeManifest for a folder theme, and ToJson
 * turns it into text. The receiving side parses that text with FromJson, which checks only its
 * form; ComputeFingerprint and the package rules then decide whether the content is acceptable.
 * Both sides must feed the fingerprint the same fields in the same order, or they won't agree on
 * the same theme.
 */
#include "Theme/Share/BwThemeManifest.h"

#include "BwLog.h"
#include "Files/FileHelper.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "GameFeatures/GameFeaturePluginDescriptor.h"
#include "Hash/Blake3.h"
#include "Serialization/Archive.h"
#include "Theme/Folder/BwFolderThemeFiles.h"
#include "Theme/Folder/BwFolderThemePlaces.h"
#include "Json/JsonObject.h"
#include "Json/JsonReader.h"
#include "Json/JsonSerializer.h"
#include "Json/JsonValue.h"
#include "Json/JsonWriter.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace BwThemeManifestPrivate
{
// Files are hashed in pieces of this size, so a package of several GB never has to fit in memory.
constexpr int64 HashBufferBytes = 1024 * 1024;
constexpr int64 MaxSignatureBytes = 1024;
// A BLAKE3 hash has 32 bytes, written as two hex digits each.
constexpr int32 HashLength = 64;
// Without the dot, because BwIsThemePackageFile compares the text after it.
constexpr const char* PackageExtensions[] = {"pak", "utoc", "ucas", "sig"};
// JSON numbers hold whole numbers exactly up to 2^53.
constexpr double MaxExactSize = 9007199254740992.0;

// The size limit of a folder theme's file, by its kind.
int64 FolderFileLimit(const FString& Path)
{
    constexpr int64 MiB = 1024 * 1024;
    if (Path.EndsWith(".glb", ESearchCase::IgnoreCase))
    {
        return 64 * MiB;
    }
    if (Path.EndsWith(".png", ESearchCase::IgnoreCase))
    {
        return 96 * MiB;
    }
    if (Path.EndsWith(".wav", ESearchCase::IgnoreCase))
    {
        return 512 * MiB;
    }
    // The whole path is compared, so only the theme.json at the top gets the 1 MiB limit; one in a
    // subfolder falls under the 16 MiB for other files.
    return Path.Equals("theme.json", ESearchCase::IgnoreCase) ? MiB : 16 * MiB;
}

// A string member: absent leaves it empty; any other kind refuses the manifest.
bool ReadString(const FJsonObject& Object, const char* Name, FString& Out)
{
    const TSharedPtr<FJsonValue> Value = Object.TryGetField(Name);
    // A JSON null counts as absent too.
    if (!Value || Value->IsNull())
    {
        return true;
    }
    if (Value->Type != EJson::String)
    {
        return false;
    }
    Out = Value->AsString();
    return true;
}

// Reads one entry of the list and checks only its types. Whether path, size and hash are
// acceptable is left to the package checks, so a negative size gets through here.
bool ReadPackageFile(const TSharedPtr<FJsonValue>& Value, FBwThemePackageFile& Out, FString& OutReason)
{
    const TSharedPtr<FJsonObject> Object = Value && Value->Type == EJson::Object ? Value->AsObject() : nullptr;
    if (!Object)
    {
        OutReason = "a file of its list isn't an object";
        return false;
    }
    if (!ReadString(*Object, "path", Out.Path) || !ReadString(*Object, "hash", Out.Hash))
    {
        OutReason = "a file's path or hash isn't text";
        return false;
    }
    const TSharedPtr<FJsonValue> Size = Object->TryGetField("size");
    // Without a size, Out.Size keeps its default and the entry is still read.
    if (!Size || Size->IsNull())
    {
        return true;
    }
    // Any other kind becomes 0.5, which fails the whole-number test below and so shares its
    // message.
    const double Number = Size->Type == EJson::Number ? Size->AsNumber() : 0.5;
    // Beyond 2^53 a double skips whole numbers, and casting one that doesn't fit into int64 is
    // undefined, so the range is checked before the cast.
    if (!std::isfinite(Number) || std::floor(Number) != Number || std::fabs(Number) > MaxExactSize)
    {
        OutReason = "a file's size isn't a whole number";
        return false;
    }
    Out.Size = static_cast<int64>(Number);
    return true;
}
} // namespace BwThemeManifestPrivate

// Hashes the fields as text, each ended by a line break, so that "ab" and "c" don't hash like "a"
// and "bc". The order of the files and the letter case count. The signature isn't part of it, so
// signing a theme leaves its fingerprint as it was.
FString FBwThemeManifest::ComputeFingerprint() const
{
    FBlake3 Hasher;
    const auto Feed = [&Hasher](const FString& Text)
    {
        Hasher.Update(*Text, Text.Len());
        Hasher.Update("\n", 1);
    };
    Feed(PluginName);
    Feed(ThemePath);
    Feed(BaseRelease);
    for (const FBwThemePackageFile& File : Files)
    {
        Feed(File.Path);
        // The size goes in as decimal digits, which gives the same bytes on every machine.
        Feed(FString::Printf("%lld", static_cast<long long>(File.Size)));
        Feed(File.Hash);
    }
    return Hasher.Finalize().ToString();
}

FString FBwThemeManifest::ToJson() const
{
    const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
    Object->SetStringField("pluginName", PluginName);
    Object->SetStringField("themePath", ThemePath);
    Object->SetStringField("baseRelease", BaseRelease);
    TArray<TSharedPtr<FJsonValue>> FileValues;
    for (const FBwThemePackageFile& File : Files)
    {
        const TSharedRef<FJsonObject> Entry = MakeShared<FJsonObject>();
        Entry->SetStringField("path", File.Path);
        // A JSON number is a double here, exact up to 2^53 bytes, far above any size the package
        // checks let through.
        Entry->SetNumberField("size", static_cast<double>(File.Size));
        Entry->SetStringField("hash", File.Hash);
        FileValues.push_back(MakeShared<FJsonValueObject>(Entry));
    }
    Object->SetArrayField("files", FileValues);
    Object->SetStringField("signature", Signature);
    FString Text;
    FJsonSerializer::Serialize(Object, TJsonWriterFactory<>::Create(&Text));
    return Text;
}

// Parses into a local manifest and hands it over only when everything was read, so after a failure
// OutManifest is empty rather than half filled.
bool FBwThemeManifest::FromJson(const FString& Text, FBwThemeManifest& OutManifest, FString& OutReason)
{
    using namespace BwThemeManifestPrivate;
    OutManifest = FBwThemeManifest();
    // Checked before parsing, so an oversized text costs no parser work.
    if (Text.Len() > MaxJsonBytes)
    {
        OutReason = FString::Printf("the manifest is larger than %lld bytes", static_cast<long long>(MaxJsonBytes));
        return false;
    }
    TSharedPtr<FJsonObject> Object;
    if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object) || !Object)
    {
        OutReason = "the manifest isn't a JSON object";
        return false;
    }
    FBwThemeManifest Read;
    if (!ReadString(*Object, "pluginName", Read.PluginName) || !ReadString(*Object, "themePath", Read.ThemePath) ||
        !ReadString(*Object, "baseRelease", Read.BaseRelease) || !ReadString(*Object, "signature", Read.Signature))
    {
        OutReason = "a member of the manifest that should be text isn't";
        return false;
    }
    const TSharedPtr<FJsonValue> FilesValue = Object->TryGetField("files");
    if (FilesValue && !FilesValue->IsNull())
    {
        if (FilesValue->Type != EJson::Array)
        {
            OutReason = "the manifest's files aren't a list";
            return false;
        }
        const TArray<TSharedPtr<FJsonValue>>& Entries = FilesValue->AsArray();
        // The count is checked before the list is allocated.
        if (static_cast<int64>(Entries.size()) > MaxFiles)
        {
            OutReason = FString::Printf("the manifest lists more than %d files", MaxFiles);
            return false;
        }
        Read.Files.resize(Entries.size());
        for (size_t Index = 0; Index < Entries.size(); ++Index)
        {
            if (!ReadPackageFile(Entries[Index], Read.Files[Index], OutReason))
            {
                return false;
            }
        }
    }
    OutManifest = std::move(Read);
    return true;
}

// Says whether a file belongs to an add-on package: its descriptor at the top, or a file with a
// known extension under Content/Paks, subfolders included. It doesn't look for parts such as "..";
// CheckManifest has BwIsSafeThemePath do that first.
bool BwIsThemePackageFile(const FString& PackageName, const FString& RelativePath)
{
    if (RelativePath.Equals(PackageName + ".uplugin", ESearchCase::IgnoreCase))
    {
        return true;
    }
    if (!RelativePath.StartsWith("Content/Paks/", ESearchCase::CaseSensitive))
    {
        return false;
    }
    // The last dot counts: "Content/Paks/a.b.pak" gives "pak" and is taken,
    // "Content/Paks/a.pak.txt" gives "txt" and isn't. A path without a dot gives an empty
    // extension, which matches nothing.
    const int32 Dot = RelativePath.Find(".", ESearchCase::CaseSensitive, ESearchDir::FromEnd);
    const FString Extension = Dot >= 0 ? RelativePath.RightChop(Dot + 1) : FString();
    return std::any_of(
        std::begin(BwThemeManifestPrivate::PackageExtensions), std::end(BwThemeManifestPrivate::PackageExtensions),
        [&Extension](const char* const Allowed) { return Extension.Equals(Allowed, ESearchCase::IgnoreCase); });
}

// Hashes a file piece by piece. OutHash is set only on success, while OutSize may be set although
// reading failed later, so use both only after true.
bool BwHashFile(const FString& FilePath, FString& OutHash, int64& OutSize)
{
    const TUniquePtr<FArchive> Reader = IFileManager::Get().CreateFileReader(FilePath);
    if (!Reader)
    {
        return false;
    }
    OutSize = Reader->TotalSize();
    // A small file gets a buffer of its own size. A file of 2.5 MiB is read as 1, 1 and 0.5 MiB;
    // an empty one skips the loop and gets the hash of no data.
    TArray<uint8> Buffer(static_cast<size_t>(std::min(OutSize, BwThemeManifestPrivate::HashBufferBytes)));
    FBlake3 Hasher;
    for (int64 Left = OutSize; Left > 0;)
    {
        const int64 Piece = std::min(Left, static_cast<int64>(Buffer.size()));
        Reader->Serialize(Buffer.data(), Piece);
        // Checked before hashing, because after a failed read the buffer may not hold the file's
        // bytes.
        if (Reader->IsError())
        {
            return false;
        }
        Hasher.Update(Buffer.data(), Piece);
        Left -= Piece;
    }
    OutHash = Hasher.Finalize().ToString();
    return true;
}

FString BwReadThemeSignature(const FString& Folder)
{
    const FString Path = FPaths::Combine(Folder, FString("theme.sig"));
    const int64 Size = IFileManager::Get().FileSize(Path);
    FString Text;
    // A missing, oversized or unreadable theme.sig gives an empty signature, which callers treat
    // as an unsigned theme.
    if (Size < 0 || Size > BwThemeManifestPrivate::MaxSignatureBytes ||
        !FFileHelper::LoadFileToString(Text, Path, 0, BwThemeManifestPrivate::MaxSignatureBytes))
    {
        return FString();
    }
    // Drops the line break that the download's Install writes after the signature.
    return Text.TrimStartAndEnd();
}

// Makes an add-on's manifest from its folder. The folder's name becomes the plug-in's name, so it
// has to match the .uplugin file for the descriptor to be listed.
bool BwBuildThemeManifest(const FString& ThemeFolder, const FString& ThemePathText, FBwThemeManifest& OutManifest)
{
    OutManifest = FBwThemeManifest();
    // With the slash left on, the clean file name below would be empty.
    const FString Folder = ThemeFolder.EndsWith("/") ? ThemeFolder.LeftChop(1) : ThemeFolder;
    OutManifest.PluginName = FPaths::GetCleanFilename(Folder);
    OutManifest.ThemePath = ThemePathText;
    OutManifest.BaseRelease = BwReadThemeBaseRelease(Folder);
    TArray<FString> Paths;
    IFileManager::Get().FindFilesRecursive(Paths, Folder, "*", true, false);
    // FString's order ignores case; every machine with the same files lists them alike, so fingerprints agree.
    std::sort(Paths.begin(), Paths.end());
    const FString Prefix = Folder + "/";
    for (const FString& Full : Paths)
    {
        // Fails instead of skipping the file, since a manifest that silently lacks one would
        // describe a broken package.
        if (!Full.StartsWith(Prefix, ESearchCase::CaseSensitive))
        {
            UE_LOG(LogBwCore, Warning, "Could not place %s in the theme %s while building its manifest.", *Full,
                   *OutManifest.PluginName);
            return false;
        }
        const FString Relative = Full.RightChop(Prefix.Len()).Replace("\\", "/");
        // Other files in the folder are left out, theme.sig at the top among them, so adding a
        // signature doesn't change the file list.
        if (!BwIsThemePackageFile(OutManifest.PluginName, Relative))
        {
            continue;
        }
        FBwThemePackageFile File;
        File.Path = Relative;
        if (!BwHashFile(Full, File.Hash, File.Size))
        {
            UE_LOG(LogBwCore, Warning, "Could not read %s while building the theme manifest.", *Full);
            return false;
        }
        OutManifest.Files.push_back(std::move(File));
    }
    OutManifest.Signature = BwReadThemeSignature(Folder);
    // A folder without a single package file gives false, without a log line.
    return !OutManifest.Files.empty();
}

// Reads the release an add-on was made for from its descriptor, which carries the folder's name:
// "Themes/Foo/" leads to "Themes/Foo/Foo.uplugin". An unreadable descriptor gives an empty text,
// which CheckManifest takes as fitting any build.
FString BwReadThemeBaseRelease(const FString& ThemeFolder)
{
    const FString Folder = ThemeFolder.EndsWith("/") ? ThemeFolder.LeftChop(1) : ThemeFolder;
    FGameFeaturePluginDescriptor Descriptor;
    FString Error;
    const FString File = Folder + "/" + FPaths::GetCleanFilename(Folder) + ".uplugin";
    return FGameFeaturePluginDescriptor::Read(File, Descriptor, Error) ? Descriptor.GetString("BwBaseRelease")
                                                                       : FString();
}

// Makes a folder theme's manifest. ThemePath and BaseRelease stay empty, and
// BwCheckFolderThemePackage insists on the empty path. After false, OutManifest may hold part of
// the list and shouldn't be used.
bool BwMakeFolderThemeManifest(const FString& Folder, const FString& ThemeName, FBwThemeManifest& OutManifest,
                               FString& OutReason)
{
    OutManifest = FBwThemeManifest();
    OutManifest.PluginName = ThemeName;
    TArray<FString> Paths;
    int64 TotalBytes = 0;
    if (!BwListFolderThemeFiles(Folder, Paths, TotalBytes, OutReason))
    {
        return false;
    }
    bool bHasThemeJson = false;
    for (const FString& Path : Paths)
    {
        FBwThemePackageFile File;
        File.Path = Path;
        // The listed paths are relative to the folder, as the manifest needs them, so the folder
        // is put in front only for reading.
        if (!BwHashFile(FPaths::Combine(Folder, Path), File.Hash, File.Size))
        {
            OutReason = FString::Printf("%s can't be read", *Path);
            return false;
        }
        bHasThemeJson = bHasThemeJson || Path.Equals("theme.json", ESearchCase::IgnoreCase);
        OutManifest.Files.push_back(std::move(File));
    }
    if (!bHasThemeJson)
    {
        OutReason = "it has no theme.json";
        return false;
    }
    OutManifest.Signature = BwReadThemeSignature(Folder);
    return true;
}

// Judges a folder theme's manifest by its text alone, before any file is fetched. The sizes are
// claims at this point; the download compares them with the real files later.
bool BwCheckFolderThemePackage(const FBwThemeManifest& Manifest, FString& OutReason)
{
    if (!BwIsUsableFolderThemeName(Manifest.PluginName) || !Manifest.ThemePath.IsEmpty())
    {
        OutReason = "it isn't a folder theme";
        return false;
    }
    const int32 Count = static_cast<int32>(Manifest.Files.size());
    if (Count == 0 || Count > BwMaxFolderThemeFiles)
    {
        OutReason = FString::Printf("it has %d files; a theme may have 1 to %d", Count, BwMaxFolderThemeFiles);
        return false;
    }
    // FString's order ignores case, so a path spelled twice meets itself here.
    std::set<FString> Seen;
    bool bHasThemeJson = false;
    int64 Total = 0;
    for (const FBwThemePackageFile& File : Manifest.Files)
    {
        // The insert runs first and fails for a repeated path. The size limit depends on the
        // file's kind, so a 90 MiB .png passes while a 90 MiB .glb is refused.
        const bool bRefused = !Seen.insert(File.Path).second || !BwIsFolderThemeFilePath(File.Path) || File.Size < 0 ||
                              File.Size > BwThemeManifestPrivate::FolderFileLimit(File.Path) ||
                              File.Hash.Len() != BwThemeManifestPrivate::HashLength;
        if (bRefused)
        {
            OutReason = FString::Printf("it lists a file it may not hold (%s)", *File.Path.Left(80));
            return false;
        }
        bHasThemeJson = bHasThemeJson || File.Path.Equals("theme.json", ESearchCase::IgnoreCase);
        // Each size is at most 512 MiB here, so the sum stays far from overflowing.
        Total += File.Size;
    }
    if (!bHasThemeJson)
    {
        OutReason = "it has no theme.json";
        return false;
    }
    // The limits per file don't bound the package: three .wav files of 400 MiB each pass one by
    // one but are too big together.
    if (Total > BwMaxFolderThemeBytes)
    {
        OutReason = "it's bigger than 1 GB";
        return false;
    }
    return true;
}
