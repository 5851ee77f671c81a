/*
 * Keeps the host's theme share server in step with the active theme and describes that theme for
 * joiners. A packaged add-on theme is tried first, then the active folder theme; either one yields
 * a folder and a manifest, which the server is started with. ThemeShareServer outlives the calls
 * and is null after an update that found nothing to share. MakeHostThemeInfo runs the update first
 * and then reads port and fingerprint from the server.
 */
#include "BwLog.h"
#include "Engine/World.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeReplicationComponent.h"
#include "Theme/BwThemeSettings.h"
#include "Theme/BwThemeSubsystem.h"
#include "Theme/Folder/BwFolderThemeEntry.h"
#include "Theme/Folder/BwFolderThemePlaces.h"
#include "Theme/Share/BwThemeManifest.h"
#include "Theme/Share/BwThemePackages.h"
#include "Theme/Share/BwThemeShareServer.h"
#include "UObject/ObjectGlobals.h"

namespace BwThemeSubsystemSharePrivate
{
// The registered add-on theme whose plug-in holds the theme, when it comes in packages; null otherwise.
const FBwAddOnTheme* FindPackagedAddOn(const TMap<FString, FBwAddOnTheme>& AddOns, const FSoftObjectPath& Theme)
{
    const FString PluginName = BwGetThemeMountPoint(Theme);
    for (const auto& [Name, AddOn] : AddOns)
    {
        // The name alone isn't enough: the registered add-on must also point at this very theme
        // asset and have packages in its folder.
        if (Name.Equals(PluginName, ESearchCase::IgnoreCase) && AddOn.ThemePath == Theme &&
            BwHasThemePackages(AddOn.Folder))
        {
            return &AddOn;
        }
    }
    return nullptr;
}
} // namespace BwThemeSubsystemSharePrivate

void UBwThemeSubsystem::UpdateThemeShare(const UWorld* const World)
{
    // A null world or a standalone game counts as not hosting, so a server left from an earlier
    // session is dropped below.
    const bool bHosting = World && (World->IsNetMode(NM_ListenServer) || World->IsNetMode(NM_DedicatedServer));
    FBwThemeEntry Entry;
    // Points into AddOnThemes, so the map must not change while AddOn is in use.
    const FBwAddOnTheme* const AddOn =
        bHosting ? BwThemeSubsystemSharePrivate::FindPackagedAddOn(AddOnThemes, ActiveThemePath) : nullptr;
    FBwThemeManifest Manifest;
    FString Reason;
    if (AddOn)
    {
        if (!BwBuildThemeManifest(AddOn->Folder, AddOn->ThemePath.ToString(), Manifest))
        {
            UE_LOG(LogBwCore, Warning,
                   "Couldn't read add-on theme %s to share it; players without it will use their own.",
                   *BwGetThemeMountPoint(AddOn->ThemePath));
            // A server still offering the previous theme must not outlive the switch to one that
            // can't be read.
            ThemeShareServer.reset();
            return;
        }
        Entry.Folder = AddOn->Folder;
    }
    else if (!bHosting || !ActiveFolderTheme.IsValid())
    {
        // Not hosting, or a theme every joiner has: nothing to share.
        ThemeShareServer.reset();
        return;
    }
    else if (!BwFindFolderTheme(ActiveFolderTheme, Entry) ||
             !BwMakeFolderThemeManifest(Entry.Folder, Entry.Name, Manifest, Reason))
    {
        const FString Name = ActiveFolderTheme.GetAssetName();
        UE_LOG(LogBwCore, Warning, "Folder theme %s can't be shared; players without it will use their own.", *Name);
        // The why, for the theme's maker.
        UE_LOG(LogBwCore, Log, "Folder theme %s: %s.", *Name, Reason.IsEmpty() ? "it can't be found or read" : *Reason);
        ThemeShareServer.reset();
        return;
    }
    if (!ThemeShareServer)
    {
        // The port settings are read only when a server is made, so a changed setting waits until
        // the server has been reset.
        const UBwThemeSettings* const Settings = GetDefault<UBwThemeSettings>();
        ThemeShareServer = MakeShared<FBwThemeShareServer>(static_cast<uint32>(Settings->ThemeSharePort),
                                                           Settings->ThemeSharePortCount);
    }
    // Port 0 counts as not serving, so a start that got no port is tried again at the next call.
    // With a port and an equal fingerprint the running server is left alone.
    const bool bSameTheme = ThemeShareServer->GetPort() != 0 &&
                            ThemeShareServer->GetManifest().ComputeFingerprint() == Manifest.ComputeFingerprint();
    if (!bSameTheme)
    {
        ThemeShareServer->Start(Entry.Folder, Manifest);
    }
}

FBwHostThemeInfo UBwThemeSubsystem::MakeHostThemeInfo(const UWorld* const World)
{
    // Must come first: the port and fingerprint read below then belong to the theme that is active
    // now.
    UpdateThemeShare(World);
    FBwHostThemeInfo Info;
    Info.Theme = ActiveThemePath;
    Info.DisplayName = BwGetThemeDisplayNameText(ActiveTheme);
    // Without a serving port both fields keep their defaults, while the theme's path and name are
    // still sent.
    if (ThemeShareServer && ThemeShareServer->GetPort() != 0)
    {
        Info.Fingerprint = ThemeShareServer->GetManifest().ComputeFingerprint();
        Info.SharePort = static_cast<int32>(ThemeShareServer->GetPort());
    }
    return Info;
}
