/*
 * Signs a theme's folder with the release key, checks an existing signature, or makes a new key
 * file, as the command line asks. Main turns the folder into a manifest through BuildManifest,
 * then hands it to Check or SignAndWrite; making a key needs no theme and returns before that. The
 * outcome is the exit code, 0 for success and 1 for any refusal, with a log line giving the
 * details.
 */
#include "Theme/Share/BwSignThemeCommandlet.h"

#include "BwLog.h"
#include "Files/FileHelper.h"
#include "Files/Paths.h"
#include "Misc/Parse.h"
#include "Theme/BwThemeSettings.h"
#include "Theme/Folder/BwFolderThemePlaces.h"
#include "Theme/Share/BwThemeManifest.h"
#include "Theme/Share/BwThemeSignature.h"
#include "UObject/ObjectGlobals.h"
#include "UObject/SoftObjectPath.h"
#include "Json/JsonObject.h"
#include "Json/JsonReader.h"
#include "Json/JsonSerializer.h"

namespace BwSignThemeCommandletPrivate
{
// Used for the error text alone; BwIsUsableFolderThemeName applies the limit itself, so the two
// have to change together.
constexpr int32 MaxFolderThemeNameLength = 64;
// A descriptor is a few hundred bytes.
constexpr int64 MaxDescriptorBytes = 1024 * 1024;

// The folder's last part becomes the theme's name, so trailing slashes have to go: "Themes/Neon/"
// must end in "Neon", not in an empty name. The length test leaves a bare "/" as it is.
FString MakeFolder(const FString& Given)
{
    FString Folder = FPaths::ConvertRelativePathToFull(Given);
    FPaths::NormalizeDirectoryName(Folder);
    while (Folder.Len() > 1 && Folder.EndsWith("/"))
    {
        Folder = Folder.LeftChop(1);
    }
    return Folder;
}
} // namespace BwSignThemeCommandletPrivate

UBwSignThemeCommandlet::UBwSignThemeCommandlet()
{
    IsServer = false;
    IsClient = false;
    IsEditor = true;
    LogToConsole = true;
}

int32 UBwSignThemeCommandlet::Main(const FString& Params)
{
    using namespace BwSignThemeCommandletPrivate;
    FString NewKey;
    // Comes first, so a command line with both -NewKey and -Theme makes a key and signs nothing.
    if (FParse::Value(Params, "NewKey=", NewKey) && !NewKey.IsEmpty())
    {
        return MakeNewKey(NewKey);
    }
    FString Given;
    if (!FParse::Value(Params, "Theme=", Given) || Given.IsEmpty())
    {
        UE_LOG(LogBwSignTheme, Error, "Name the theme's folder: -Theme=<folder>.");
        return 1;
    }
    const FString Folder = MakeFolder(Given);
    const FString Name = FPaths::GetCleanFilename(Folder);
    FBwThemeManifest Manifest;
    if (!BuildManifest(Folder, Name, Manifest))
    {
        return 1;
    }
    // Taken once for the log lines of both branches; neither decides anything by it.
    const FString Fingerprint = Manifest.ComputeFingerprint();
    return FParse::Param(Params, "Check") ? Check(Name, Manifest, Fingerprint)
                                          : SignAndWrite(Params, Folder, Name, Manifest, Fingerprint);
}

bool UBwSignThemeCommandlet::BuildManifest(const FString& Folder, const FString& Name, FBwThemeManifest& OutManifest)
{
    using namespace BwSignThemeCommandletPrivate;
    // A descriptor named after its folder, such as Neon/Neon.uplugin, marks an add-on theme. Once
    // it exists the choice is made: a broken one is an error and isn't retried as a folder theme.
    const FString Descriptor = Folder + "/" + Name + ".uplugin";
    if (FPaths::FileExists(Descriptor))
    {
        FString Text;
        TSharedPtr<FJsonObject> Object;
        FString ThemeText;
        // The order matters: the text is parsed only if it loaded, and Object is tested before its
        // field is read.
        if (!FFileHelper::LoadFileToString(Text, Descriptor, FILEREAD_Silent, MaxDescriptorBytes) ||
            !FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object) || !Object ||
            !Object->TryGetStringField("BwTheme", ThemeText))
        {
            UE_LOG(LogBwSignTheme, Error, "%s doesn't name its theme asset (\"BwTheme\"), so it isn't an add-on theme.",
                   *Descriptor);
            return false;
        }
        if (!BwBuildThemeManifest(Folder, FSoftObjectPath(ThemeText).ToString(), OutManifest))
        {
            UE_LOG(LogBwSignTheme, Error, "Couldn't list the add-on theme in %s.", *Folder);
            return false;
        }
        return true;
    }
    if (!BwIsUsableFolderThemeName(Name))
    {
        UE_LOG(LogBwSignTheme, Error, "%s isn't a folder theme's name (letters, digits, _ and -, at most %d).", *Name,
               MaxFolderThemeNameLength);
        return false;
    }
    FString Reason;
    if (!BwMakeFolderThemeManifest(Folder, Name, OutManifest, Reason))
    {
        UE_LOG(LogBwSignTheme, Error, "%s isn't a folder theme or a packaged add-on theme: %s.", *Folder, *Reason);
        return false;
    }
    return true;
}

int32 UBwSignThemeCommandlet::Check(const FString& Name, const FBwThemeManifest& Manifest, const FString& Fingerprint)
{
    // Without a key nothing can be said about the signature, so this is reported apart from a
    // theme that isn't signed.
    if (!BwHasReleaseKey())
    {
        UE_LOG(LogBwSignTheme, Error,
               "This project has no release key (ReleasePublicKey in Config/DefaultGame.ini), so no signature can be "
               "checked.");
        return 1;
    }
    // The manifest was built from the folder during this run, so a theme changed after signing
    // fails here even though its theme.sig is still present.
    if (Manifest.VerifySignature())
    {
        UE_LOG(LogBwSignTheme, Display, "%s is signed by Brambleward (%d files, fingerprint %s).", *Name,
               static_cast<int32>(Manifest.Files.size()), *Fingerprint);
        return 0;
    }
    UE_LOG(LogBwSignTheme, Error, "%s isn't signed for what's in it now (%s).", *Name,
           Manifest.Signature.IsEmpty() ? "it has no theme.sig" : "its theme.sig is for other files, or another key");
    return 1;
}

// Everything that can refuse the signature runs before the write, so a failure up to that point
// leaves an earlier theme.sig in place.
int32 UBwSignThemeCommandlet::SignAndWrite(const FString& Params, const FString& Folder, const FString& Name,
                                           FBwThemeManifest& Manifest, const FString& Fingerprint)
{
    FString KeyFile;
    if (!FParse::Value(Params, "Key=", KeyFile) || KeyFile.IsEmpty())
    {
        UE_LOG(LogBwSignTheme, Error,
               "Name the release key file: -Key=<file> (-NewKey=<file> makes a throwaway one to try signing with).");
        return 1;
    }
    FString Signature;
    FString PublicKey;
    FString Error;
    if (!Manifest.Sign(KeyFile, Signature, PublicKey, Error))
    {
        UE_LOG(LogBwSignTheme, Error, "Couldn't sign %s: %s.", *Name, *Error);
        return 1;
    }
    // Signing works with any usable key, so the public half is compared with the one the game is
    // set to use. Spaces around the setting and the case of its letters don't count.
    if (!PublicKey.Equals(GetDefault<UBwThemeSettings>()->ReleasePublicKey.TrimStartAndEnd(), ESearchCase::IgnoreCase))
    {
        UE_LOG(LogBwSignTheme, Error,
               "That key isn't the game's release key (ReleasePublicKey in Config/DefaultGame.ini), so the game "
               "couldn't check what it signs. Nothing was written.");
        return 1;
    }
    // The manifest still holds whatever signature it was built with, so the new one has to replace
    // it before VerifySignature can test it.
    Manifest.Signature = Signature;
    if (!Manifest.VerifySignature())
    {
        UE_LOG(LogBwSignTheme, Error, "The signature didn't check out, so nothing was written.");
        return 1;
    }
    const FString SigPath = FPaths::Combine(Folder, FString("theme.sig"));
    if (!BwWriteThemeSignature(Folder, Signature))
    {
        UE_LOG(LogBwSignTheme, Error, "Couldn't write %s.", *SigPath);
        return 1;
    }
    UE_LOG(LogBwSignTheme, Display, "Signed %s (%d files, fingerprint %s): %s", *Name,
           static_cast<int32>(Manifest.Files.size()), *Fingerprint, *SigPath);
    return 0;
}

// The new key isn't put into the settings. Until its public part is set as ReleasePublicKey,
// SignAndWrite refuses to sign with it.
int32 UBwSignThemeCommandlet::MakeNewKey(const FString& KeyFile)
{
    FString PublicKey;
    FString Error;
    const FString Full = FPaths::ConvertRelativePathToFull(KeyFile);
    if (!BwMakeThemeKeyFile(Full, PublicKey, Error))
    {
        UE_LOG(LogBwSignTheme, Error, "Couldn't make a signing key: %s.", *Error);
        return 1;
    }
    UE_LOG(LogBwSignTheme, Display,
           "Made a throwaway signing key in %s (readable by you alone). Its public part, for ReleasePublicKey: %s",
           *Full, *PublicKey);
    return 0;
}
