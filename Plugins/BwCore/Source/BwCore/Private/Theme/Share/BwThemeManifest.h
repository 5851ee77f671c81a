#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"
#include "UObject/ObjectMacros.h"

#include "BwThemeManifest.generated.h"

// One file of a shared theme: its path inside the theme's folder ("/" between parts), size and BLAKE3 hash.
USTRUCT()
struct FBwThemePackageFile
{
    GENERATED_BODY()

    UPROPERTY() FString Path;
    UPROPERTY() int64 Size = 0;
    // 64 lower-case hexadecimal digits.
    UPROPERTY() FString Hash;
};

// What a shared theme is made of: its name, the theme asset of an add-on package (empty for a folder theme),
// the build it was made for, every file and the signature. It travels as JSON ("pluginName", "files", ...);
// the reader matches member names ignoring case, skips members it doesn't know and is bounded, as the text
// comes from the network.
USTRUCT()
struct FBwThemeManifest
{
    GENERATED_BODY()

    UPROPERTY() FString PluginName;
    UPROPERTY() FString ThemePath;
    UPROPERTY() FString BaseRelease;
    UPROPERTY() TArray<FBwThemePackageFile> Files;
    // The package's "theme.sig", trimmed; empty when unsigned.
    UPROPERTY() FString Signature;

    // The most manifest text a reader takes, and the most files it lists.
    static constexpr int64 MaxJsonBytes = 2 * 1024 * 1024;
    static constexpr int32 MaxFiles = 10000;

    // The BLAKE3 digest of name, theme path, base release and each file's path, size and hash, each followed by a
    // line feed: the signature is not part of it.
    FString ComputeFingerprint() const;

    // The SHA-256 of the signed text (the signature format's preamble, then the fingerprint); false, zeroed,
    // when it can't be made. BwThemeSignature.cpp holds these three.
    bool ComputeSignedDigest(uint8 (&OutDigest)[32]) const;
    // True only when the release key and Signature both decode and the signature is the key's over this
    // manifest.
    bool VerifySignature() const;
    // Signs with the private key of a key file (BwThemeSignature.h); OutPublicKey is the Base64 of its X and Y.
    // False with the error ("... isn't a P-256 key ...") when the file can't be read, is open to others, isn't
    // one key or signing fails.
    bool Sign(const FString& KeyFile, FString& OutSignature, FString& OutPublicKey, FString& OutError) const;

    // Pretty-printed JSON.
    FString ToJson() const;
    // False, with the reason and the manifest emptied, for text that is too long, isn't a JSON object or has a
    // member of the wrong kind, too many files or a size that isn't a whole number.
    static bool FromJson(const FString& Text, FBwThemeManifest& OutManifest, FString& OutReason);
};

// Whether an add-on package named PackageName may hold the relative path: its "<name>.uplugin" (any case) or a
// .pak, .utoc, .ucas or .sig file under "Content/Paks/" (that prefix exactly).
bool BwIsThemePackageFile(const FString& PackageName, const FString& RelativePath);

// The file's BLAKE3 hash text and size, read through one 1 MiB buffer; false when it can't be opened or read.
bool BwHashFile(const FString& FilePath, FString& OutHash, int64& OutSize);

// The folder's "theme.sig", trimmed, when it is at most 1024 bytes; empty otherwise (unsigned).
FString BwReadThemeSignature(const FString& Folder);

// An add-on theme's manifest from its plug-in folder: its name, the given theme path, the descriptor's
// "BwBaseRelease", every file a package may hold (BwIsThemePackageFile) in path order ignoring case, and the
// signature. False, with a warning, when a file can't be read, or when the folder holds no such file.
bool BwBuildThemeManifest(const FString& ThemeFolder, const FString& ThemePathText, FBwThemeManifest& OutManifest);

// The "BwBaseRelease" of the folder's "<folder name>.uplugin"; empty when it can't be read or has none.
FString BwReadThemeBaseRelease(const FString& ThemeFolder);

// A folder theme's manifest: its listed files (BwListFolderThemeFiles) with their hashes, and its signature. False
// with a reason ("it has no theme.json") when the folder can't be shared.
bool BwMakeFolderThemeManifest(const FString& Folder, const FString& ThemeName, FBwThemeManifest& OutManifest,
                               FString& OutReason);

// Whether a manifest a host sent can be a folder theme's: a usable name, no theme path, 1 to 1000 files, each a
// folder theme file within its kind's size, no path twice (ignoring case), a theme.json and at most 1 GB in all.
// False with the reason ("it lists a file it may not hold (x.exe)").
bool BwCheckFolderThemePackage(const FBwThemeManifest& Manifest, FString& OutReason);
