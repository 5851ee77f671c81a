/*
 * Settles which theme the player sees when the host uses an add-on theme, one that lives in a
 * plug-in. The first step decides whether the player's registered copy equals the host's, hashing
 * it on the thread pool when there is something to compare, and the second step acts on that
 * answer back on the game thread. The second step uses the copy, uses it while fetching the host's
 * version for the next start, downloads a missing add-on, or falls back to the player's own
 * choices. Work that finishes later carries the load generation, so a result overtaken by a newer
 * load starts nothing.
 */
#include "Async/Async.h"
#include "BwLog.h"
#include "Files/FileManager.h"
#include "Theme/BwThemeReplicationComponent.h"
#include "Theme/BwThemeSubsystem.h"
#include "Theme/Folder/BwFolderThemeFiles.h"
#include "Theme/Folder/BwFolderThemePlaces.h"
#include "Theme/Share/BwThemeDownload.h"
#include "Theme/Share/BwThemeManifest.h"
#include "Theme/Share/BwThemePackages.h"
#include "UObject/WeakObjectPtr.h"

namespace BwThemeSubsystemHostAddOnPrivate
{
// The registered add-on of that plug-in name (names compare ignoring case); null for none.
const FBwAddOnTheme* FindAddOn(const TMap<FString, FBwAddOnTheme>& AddOns, const FString& PluginName)
{
    for (const auto& [Name, AddOn] : AddOns)
    {
        if (Name.Equals(PluginName, ESearchCase::IgnoreCase))
        {
            // Points into the map itself, so it holds only while the map is unchanged.
            return &AddOn;
        }
    }
    return nullptr;
}

// An add-on installs into the player's themes folder, beside their own folder themes and the downloaded ones, and
// an install replaces what stands there: never one of those. (ApplyHostTheme has made sure the name is one usable
// name, never "Downloaded".)
bool MayInstallAddOn(const FString& PluginName)
{
    // For a plug-in named Foo: no Foo folder gives true, a folder holding Foo/Foo.uplugin gives
    // true, and a Foo folder without that file gives false, which leaves the folder untouched.
    const FString Folder = BwAbsoluteThemesFolder() + "/" + PluginName;
    return !IFileManager::Get().DirectoryExists(Folder) ||
           IFileManager::Get().FileExists(Folder + "/" + PluginName + ".uplugin");
}
} // namespace BwThemeSubsystemHostAddOnPrivate

void UBwThemeSubsystem::ApplyHostAddOnTheme(const FBwHostThemeInfo& Info, const FString& HostAddress,
                                            TArray<FSoftObjectPath> Choices, const uint32 Generation)
{
    using namespace BwThemeSubsystemHostAddOnPrivate;
    FString URL;
    const bool bRegistered = BwIsThemePluginRegistered(Info.Theme, URL);
    const FBwAddOnTheme* const AddOn = FindAddOn(AddOnThemes, BwGetThemeMountPoint(Info.Theme));
    // With no fingerprint from the host, or no add-on entry to tell which folder to read, there is
    // nothing to compare. The registered copy then counts as not differing and is used as it is.
    if (bRegistered && (Info.Fingerprint.IsEmpty() || !AddOn))
    {
        ApplyHostAddOnThemeAfterCopy(Info, HostAddress, std::move(Choices), Generation, false);
        return;
    }
    // Only an unregistered plug-in gets this far without returning. The true passed on has no
    // effect then, because the next step looks at it only when a copy is registered.
    if (!bRegistered || !AddOn)
    {
        ApplyHostAddOnThemeAfterCopy(Info, HostAddress, std::move(Choices), Generation, true);
        return;
    }
    // The player's copy is read back whole to compare: on the thread pool, so a large package never stalls the game.
    const TWeakObjectPtr<UBwThemeSubsystem> WeakThis(this);
    // Folder and theme path are captured as values, since the AddOn pointer leads into a map that
    // may change while the task runs.
    Async(EAsyncExecution::ThreadPool,
          [WeakThis, Info, HostAddress, Folder = AddOn->Folder, ThemePath = AddOn->ThemePath.ToString(),
           Choices = std::move(Choices), Generation]() mutable
          {
              FBwThemeManifest Mine;
              // A copy whose manifest can't be built counts as differing, and its fingerprint is
              // then never computed.
              const bool bDiffers = !BwBuildThemeManifest(Folder, ThemePath, Mine) ||
                                    !Mine.ComputeFingerprint().Equals(Info.Fingerprint, ESearchCase::IgnoreCase);
              AsyncTask(ENamedThreads::GameThread,
                        [WeakThis, Info = std::move(Info), HostAddress = std::move(HostAddress),
                         Choices = std::move(Choices), Generation, bDiffers]() mutable
                        {
                            UBwThemeSubsystem* const Themes = WeakThis.Get();
                            // The hash may take long enough for another load to begin or for the
                            // subsystem to go away; either way the answer is dropped.
                            if (Themes && Generation == static_cast<uint32>(Themes->LoadGeneration))
                            {
                                Themes->ApplyHostAddOnThemeAfterCopy(Info, HostAddress, std::move(Choices), Generation,
                                                                     bDiffers);
                            }
                        });
          });
}

void UBwThemeSubsystem::ApplyHostAddOnThemeAfterCopy(const FBwHostThemeInfo& Info, const FString& HostAddress,
                                                     TArray<FSoftObjectPath> Choices, const uint32 Generation,
                                                     const bool bCopyDiffers)
{
    using namespace BwThemeSubsystemHostAddOnPrivate;
    const FString PluginName = BwGetThemeMountPoint(Info.Theme);
    FString URL;
    // Asked again instead of handed over, because registrations may have changed while the copy
    // was being hashed.
    const bool bHasCopy = BwIsThemePluginRegistered(Info.Theme, URL);
    // Two lists from here on: with choices A and B, HostsFirst is host, A, B, while Choices stays
    // A, B for the ways out where the host's theme can't be had.
    TArray<FSoftObjectPath> HostsFirst = Choices;
    HostsFirst.insert(HostsFirst.begin(), Info.Theme);
    // A download needs all four: a fingerprint to check against, a port, an address and a folder
    // that may be replaced.
    const bool bShared =
        !Info.Fingerprint.IsEmpty() && Info.SharePort > 0 && !HostAddress.IsEmpty() && MayInstallAddOn(PluginName);
    if (bHasCopy && !bCopyDiffers)
    {
        TryThemeChoice(HostsFirst, 0, Generation, false);
        return;
    }
    if (bHasCopy)
    {
        UE_LOG(LogBwCore, Warning, "Your copy of theme %s differs from the host's; using your copy.", *PluginName);
        // The player's copy goes on at once; whatever becomes of the offer below, this load
        // doesn't wait for it.
        TryThemeChoice(HostsFirst, 0, Generation, false);
        if (!bShared)
        {
            return;
        }
        // Its packages are mounted and in use: the host's version can only take its place at the next start.
        const TSharedPtr<FBwThemeDownload> Job =
            MakeShared<FBwThemeDownload>(HostAddress, Info.SharePort, false, PluginName, Info.Theme.ToString(),
                                         Info.Fingerprint, BwAbsoluteThemesFolder());
        // Must be set before the offer: the manifest callback and StartFileDownload both read it
        // to keep the loading overlay out of the player's way.
        Job->bInstallAtNextStart = true;
        // The offer's callbacks hold the job weakly, so this member is what keeps it alive. It is
        // kept apart from HostThemeDownload, which the overlay reads for its progress and text.
        BackgroundThemeDownload = Job;
        const TWeakObjectPtr<UBwThemeSubsystem> WeakThis(this);
        OfferThemeDownload(
            Job, FText::FromString(Info.DisplayName.IsEmpty() ? PluginName : Info.DisplayName), true, Generation,
            [WeakThis, PluginName](const bool bOk, const FString&)
            {
                if (UBwThemeSubsystem* const Themes = WeakThis.Get())
                {
                    Themes->BackgroundThemeDownload.reset();
                }
                if (bOk)
                {
                    UE_LOG(LogBwCore, Log, "The host's version of theme %s is used from the next start.", *PluginName);
                }
            });
        return;
    }
    if (!bShared)
    {
        UE_LOG(LogBwCore, Warning,
               "You don't have the host's theme %s and it can't be downloaded here (the host isn't sharing it, or this "
               "isn't a packaged build).",
               *Info.Theme.ToString());
        // Choices and not HostsFirst, as there is no copy of the host's theme to try.
        TryThemeChoice(Choices, 0, Generation, false);
        return;
    }
    const TSharedPtr<FBwThemeDownload> Job =
        MakeShared<FBwThemeDownload>(HostAddress, Info.SharePort, false, PluginName, Info.Theme.ToString(),
                                     Info.Fingerprint, BwAbsoluteThemesFolder());
    HostThemeDownload = Job;
    const TWeakObjectPtr<UBwThemeSubsystem> WeakThis(this);
    // Every way out ends here: the downloaded add-on registered and tried first when it came, else the player's own.
    const auto Done = [WeakThis, Generation, Choices, HostsFirst](const bool bOk, const FString& Folder)
    {
        UBwThemeSubsystem* const Themes = WeakThis.Get();
        // Tested before the reset below, so a late finish can't drop the job that a newer load has
        // put in HostThemeDownload.
        if (!Themes || Generation != static_cast<uint32>(Themes->LoadGeneration))
        {
            return;
        }
        Themes->HostThemeDownload.reset();
        if (!bOk || Folder.IsEmpty())
        {
            Themes->TryThemeChoice(Choices, 0, Generation, false);
            return;
        }
        // The plug-in has to be registered before its theme path is tried. The success flag goes
        // unread because HostsFirst carries the player's own choices behind the host's theme in
        // either case.
        Themes->RegisterAddOnTheme(Folder,
                                   [WeakThis, Generation, HostsFirst](bool)
                                   {
                                       UBwThemeSubsystem* const Owner = WeakThis.Get();
                                       if (Owner && Generation == static_cast<uint32>(Owner->LoadGeneration))
                                       {
                                           Owner->TryThemeChoice(HostsFirst, 0, Generation, false);
                                       }
                                   });
    };
    OfferThemeDownload(Job, FText::FromString(Info.DisplayName.IsEmpty() ? PluginName : Info.DisplayName), false,
                       Generation, Done);
}
