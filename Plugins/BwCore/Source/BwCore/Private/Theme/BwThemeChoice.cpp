/*
 * Decides which theme the game wears and gets it loaded, falling back from one choice to the next
 * until one works. SelectTheme puts a picked path ahead of those from GatherThemeChoices, and
 * TryThemeChoice walks that list by index: plain themes go through LoadThemeAsset, while folder
 * themes load a base theme first and are then built on top of it. The steps finish in callbacks,
 * so they carry a generation number that is compared with LoadGeneration and lets a newer load
 * silence an older one. Add-on plug-ins join the selectable themes through RegisterAddOnTheme,
 * which checks build, signature and content before registering them.
 */
#include "Assets/AssetManager.h"
#include "BwLog.h"
#include "Config/ConfigCacheIni.h"
#include "Files/Paths.h"
#include "GameFeatures/GameFeaturesSubsystem.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Profile/BwBuildVersion.h"
#include "Theme/BwDefaultGameModeRules.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeLoadLog.h"
#include "Theme/BwThemeSettings.h"
#include "Theme/BwThemeSlotRegistry.h"
#include "Theme/BwThemeSubsystem.h"
#include "Theme/Folder/BwFolderThemeBuild.h"
#include "Theme/Folder/BwFolderThemePlaces.h"
#include "Theme/Share/BwThemeManifest.h"
#include "Theme/Share/BwThemePackages.h"
#include "Theme/Share/BwThemeSignature.h"
#include "UObject/Casts.h"
#include "UObject/ObjectGlobals.h"

#include <algorithm>

namespace BwThemeChoicePrivate
{
// GatherThemeChoices reads what SelectTheme writes under this section and key in the game user
// settings, so renaming either one makes choices already saved there unfindable.
const char* const SettingsSection = "BwCore.Theme";
const char* const SelectedThemeKey = "SelectedTheme";
// Folder themes are named by paths under here.
const char* const FolderThemePrefix = "/Temp/BwFolderThemes/";
// The descriptor's keys an add-on theme adds: its theme asset and the build it was made for.
const char* const ThemeAssetKey = "BwTheme";
const char* const BaseReleaseKey = "BwBaseRelease";

// Null paths are dropped and a repeated path keeps its first place, so the order of a list built
// with this is the order in which paths were first offered.
void AddUnique(TArray<FSoftObjectPath>& Paths, const FSoftObjectPath& Path)
{
    if (!Path.IsNull() && std::find(Paths.begin(), Paths.end(), Path) == Paths.end())
    {
        Paths.push_back(Path);
    }
}

// Judges by the text of the path alone; whether such a folder theme is installed is for
// BwFindFolderTheme to answer.
bool IsFolderThemePath(const FSoftObjectPath& Path)
{
    return Path.ToString().StartsWith(FolderThemePrefix);
}

// "DA_Theme_Moss" and "da_theme_Moss" both give "Moss"; a name without the prefix comes back
// whole.
FString WithoutThemePrefix(const FString& AssetName)
{
    const FString Prefix = "DA_Theme_";
    return AssetName.StartsWith(Prefix, ESearchCase::IgnoreCase) ? AssetName.RightChop(Prefix.Len()) : AssetName;
}

// The theme of a path whose plug-in is registered, loaded now; null for anything else, without a word.
UBwThemeDataAsset* LoadRegisteredTheme(const FSoftObjectPath& Path)
{
    FString URL;
    if (!Path.IsValid() || !BwIsThemePluginRegistered(Path, URL))
    {
        return nullptr;
    }
    // TryLoad blocks until the asset is in memory, and the cast turns an asset of another class
    // into null.
    return Cast<UBwThemeDataAsset>(Path.TryLoad());
}

// The theme asset an add-on's descriptor names, when it lies in the add-on's own content.
FSoftObjectPath ReadThemeAssetPath(const FGameFeaturePluginDescriptor& Descriptor)
{
    const FSoftObjectPath Path(Descriptor.GetString(ThemeAssetKey));
    // The first part of the path must be the plug-in's own name: a descriptor named Moss that
    // points at "/Fern/DA_Theme_Fern" yields a null path, so an add-on can't pass off another
    // plug-in's theme as its own.
    return Path.IsValid() && BwGetThemeMountPoint(Path).Equals(Descriptor.Name, ESearchCase::IgnoreCase)
               ? Path
               : FSoftObjectPath();
}

// Why an add-on's packages aren't signed by the makers; empty when they are.
FString UnsignedReason(const FString& Folder, const FSoftObjectPath& ThemePath)
{
    // The checks run from the general to the particular and the first failure is the reason given.
    // The text ends up inside the brackets of a log line, which is why it is a clause and not a
    // sentence.
    FBwThemeManifest Manifest;
    if (!BwHasReleaseKey())
    {
        return "this game has no release key to check it with";
    }
    if (!BwBuildThemeManifest(Folder, ThemePath.ToString(), Manifest))
    {
        return "its files can't be read";
    }
    if (Manifest.Signature.IsEmpty())
    {
        return "it has no theme.sig";
    }
    if (!Manifest.VerifySignature())
    {
        return "its theme.sig is for other files, or another key";
    }
    // What gets mounted must be what was signed (a linked folder isn't listed in the manifest, but is mounted from).
    for (const FString& Package : BwListThemePackages(Folder))
    {
        // The match is exact, case included: a package listed as "A.pak" doesn't cover one found
        // as "a.pak".
        const bool bSigned = std::any_of(Manifest.Files.begin(), Manifest.Files.end(),
                                         [&Package](const FBwThemePackageFile& File)
                                         { return File.Path.Equals(Package, ESearchCase::CaseSensitive); });
        if (!bSigned)
        {
            return FString::Printf("its signature doesn't cover %s", *Package);
        }
    }
    return FString();
}
} // namespace BwThemeChoicePrivate

// The order is the priority: command line switch, saved choice, project default. Empty ones are
// left out, so the list can be empty, and a path named by two sources stays in twice. Nothing is
// checked here; a bad path fails later, when its turn comes.
TArray<FSoftObjectPath> UBwThemeSubsystem::GatherThemeChoices() const
{
    using namespace BwThemeChoicePrivate;
    TArray<FSoftObjectPath> Choices;
    FString FromSwitch;
    if (FParse::Value(FCommandLine::Get(), "BwTheme=", FromSwitch) && !FromSwitch.IsEmpty())
    {
        Choices.push_back(FSoftObjectPath(FromSwitch));
    }
    FString Saved;
    // Without a config system the saved choice is simply skipped and the default still counts.
    if (GConfig && GConfig->GetString(SettingsSection, SelectedThemeKey, Saved, GGameUserSettingsIni) &&
        !Saved.IsEmpty())
    {
        Choices.push_back(FSoftObjectPath(Saved));
    }
    const FSoftObjectPath& Default = GetDefault<UBwThemeSettings>()->DefaultTheme.ToSoftObjectPath();
    if (!Default.IsNull())
    {
        Choices.push_back(Default);
    }
    return Choices;
}

// Tries the choice at Index and, if it fails, calls itself with Index + 1 from the loading
// callback. The list is taken by value because those callbacks outlive this call and carry their
// own copy.
void UBwThemeSubsystem::TryThemeChoice(TArray<FSoftObjectPath> Choices, const int32 Index, const uint32 Generation,
                                       const bool bForceReload)
{
    using namespace BwThemeChoicePrivate;
    // A different number means another load has begun since; the overlay and the load log may
    // belong to that one by now, so this chain stops without touching them.
    if (Generation != static_cast<uint32>(LoadGeneration))
    {
        return;
    }
    // Running off the end is how a chain of failures finishes. An empty list arrives here at once
    // with Index 0. A theme that is already active stays on.
    if (Index < 0 || Index >= static_cast<int32>(Choices.size()))
    {
        if (ActiveTheme)
        {
            UE_LOG(LogBwCore, Warning, "None of the requested themes could be loaded; keeping %s.",
                   *ActiveThemePath.ToString());
        }
        else
        {
            UE_LOG(LogBwCore, Error,
                   "No theme could be loaded. Set a Default Theme in Project Settings > Game > Themes.");
        }
        FinishLoadReport(FString(), 0, false);
        EndLoading();
        return;
    }
    const FSoftObjectPath Choice = Choices[static_cast<size_t>(Index)];
    // Reaching the active theme ends the chain without loading it again. Only the first choice can
    // be forced. If folder theme A is active and picked again, it is rebuilt at index 0; should
    // that fail and A also be the saved choice at index 1, the chain stops there and the A already
    // in use stays.
    if (ActiveTheme && Choice == ActiveThemePath && (!bForceReload || Index != 0))
    {
        LoadLog.reset();
        EndLoading();
        return;
    }
    if (IsFolderThemePath(Choice))
    {
        // Choice is a copy, not a reference into Choices, so moving the list away leaves it
        // intact.
        TryFolderThemeChoice(std::move(Choices), Index, Generation);
        return;
    }
    // The overlay's name is taken from the path, since the asset that holds the display name isn't
    // loaded yet.
    BeginLoadingOverlay(FText::FromString(WithoutThemePrefix(Choice.GetAssetName())));
    const TWeakObjectPtr<UBwThemeSubsystem> Weak(this);
    LoadThemeAsset(Choice, Generation,
                   [Weak, Choices, Index, Generation, Choice](UBwThemeDataAsset* const Theme)
                   {
                       UBwThemeSubsystem* const Themes = Weak.Get();
                       if (!Themes)
                       {
                           return;
                       }
                       if (Theme)
                       {
                           Themes->ActivateTheme(Theme, Choice, Generation);
                           return;
                       }
                       Themes->TryThemeChoice(Choices, Index + 1, Generation, false);
                   });
}

// Makes a theme in two waits: the base theme asset is loaded, then a build turns it and the
// folder's entry into a new theme asset. A failure at either stage goes back to TryThemeChoice
// with the next index. Index must be within Choices, which TryThemeChoice has checked before
// calling.
void UBwThemeSubsystem::TryFolderThemeChoice(TArray<FSoftObjectPath> Choices, const int32 Index,
                                             const uint32 Generation)
{
    const FSoftObjectPath Choice = Choices[static_cast<size_t>(Index)];
    FBwThemeEntry Entry;
    if (!BwFindFolderTheme(Choice, Entry))
    {
        UE_LOG(LogBwCore, Warning, "Folder theme '%s' isn't installed; trying the next choice.", *Choice.ToString());
        TryThemeChoice(std::move(Choices), Index + 1, Generation, false);
        return;
    }
    // An empty base name means the project's default theme, so this is also null when the name is
    // empty and no default is set.
    const FSoftObjectPath BasePath = FindBaseTheme(Entry.BaseTheme);
    if (BasePath.IsNull())
    {
        UE_LOG(LogBwCore, Warning,
               "Folder theme %s is based on '%s', which isn't a theme this game has; trying the next choice.",
               *Entry.Name, *Entry.BaseTheme);
        TryThemeChoice(std::move(Choices), Index + 1, Generation, false);
        return;
    }
    BeginLoadingOverlay(FText::FromString(Entry.DisplayName));
    const TWeakObjectPtr<UBwThemeSubsystem> Weak(this);
    // The lambda is mutable so that its captured Entry can be moved into the build further down; a
    // const capture would be copied instead.
    LoadThemeAsset(BasePath, Generation,
                   [Weak, Choices, Index, Generation, Choice, Entry](UBwThemeDataAsset* const Base) mutable
                   {
                       UBwThemeSubsystem* const Themes = Weak.Get();
                       if (!Themes)
                       {
                           return;
                       }
                       if (!Base)
                       {
                           Themes->TryThemeChoice(Choices, Index + 1, Generation, false);
                           return;
                       }
                       FString Reason;
                       const UBwGameRules* const Rules = BwLoadDefaultRules(Reason);
                       if (!Rules)
                       {
                           UE_LOG(LogBwCore, Warning,
                                  "Folder theme %s can't be built: no slot list (%s); trying the next choice.",
                                  *Entry.Name, *Reason);
                           Themes->TryThemeChoice(Choices, Index + 1, Generation, false);
                           return;
                       }
                       // At most one build is held at a time, so one still held is cancelled
                       // before its place is taken.
                       if (Themes->FolderThemeBuild)
                       {
                           Themes->FolderThemeBuild->Cancel();
                       }
                       const TSharedPtr<FBwFolderThemeBuild> Build =
                           MakeShared<FBwFolderThemeBuild>(std::move(Entry), BwBuildThemeSlotRegistry(*Rules));
                       // Stored before Start because the completion callback looks for the build
                       // in this member. The local reference keeps the object alive through Start
                       // even if the callback runs inside it and resets the member.
                       Themes->FolderThemeBuild = Build;
                       Build->Start(Base,
                                    [Weak, Choices, Index, Generation, Choice](UBwThemeDataAsset* const Built)
                                    {
                                        UBwThemeSubsystem* const Owner = Weak.Get();
                                        // Checked before FolderThemeBuild is touched: after a
                                        // newer load has begun, that member may hold the newer
                                        // load's build, which this callback must not reset.
                                        if (!Owner || Generation != static_cast<uint32>(Owner->LoadGeneration))
                                        {
                                            return;
                                        }
                                        if (Built && Owner->FolderThemeBuild)
                                        {
                                            Owner->ActiveFolderTheme = Choice;
                                            if (Owner->LoadLog)
                                            {
                                                // The log is filled while the build still exists;
                                                // the reset below lets go of it.
                                                Owner->FolderThemeBuild->FillLoadLog(*Owner->LoadLog);
                                            }
                                        }
                                        Owner->FolderThemeBuild.reset();
                                        if (Built)
                                        {
                                            // Activated under the folder theme's path, not the
                                            // base's, so ActiveThemePath comparisons in
                                            // TryThemeChoice are made against what was picked.
                                            Owner->ActivateTheme(Built, Choice, Generation);
                                            return;
                                        }
                                        Owner->TryThemeChoice(Choices, Index + 1, Generation, false);
                                    });
                   });
}

// Activates the plug-in that holds the theme, then loads the asset from it. Complete gets null on
// failure, possibly before this function returns, as for an unregistered path. It isn't called at
// all when the subsystem is gone or a newer load has begun, so callers can't rely on it for
// cleaning up.
void UBwThemeSubsystem::LoadThemeAsset(const FSoftObjectPath& ThemePath, const uint32 Generation,
                                       TFunction<void(UBwThemeDataAsset* Theme)> Complete)
{
    FString URL;
    // A path from the command line or the settings file may be anything: only a path inside a registered
    // plug-in's content is ever looked up.
    if (!ThemePath.IsValid() || !BwIsThemePluginRegistered(ThemePath, URL))
    {
        UE_LOG(LogBwCore, Warning, "Theme '%s' is not inside a registered Game Feature plugin; trying the next choice.",
               *ThemePath.ToString());
        Complete(nullptr);
        return;
    }
    const TWeakObjectPtr<UBwThemeSubsystem> Weak(this);
    UGameFeaturesSubsystem::Get().LoadAndActivateGameFeaturePlugin(
        URL,
        [Weak, ThemePath, Generation, Complete = std::move(Complete)](const FGameFeaturePluginResult& Result)
        {
            UBwThemeSubsystem* const Themes = Weak.Get();
            if (!Themes || Generation != static_cast<uint32>(Themes->LoadGeneration))
            {
                return;
            }
            if (Result.HasError())
            {
                UE_LOG(LogBwCore, Warning, "Theme plugin for '%s' failed to load (%s); trying the next choice.",
                       *ThemePath.ToString(), *Result.Error);
                Complete(nullptr);
                return;
            }
            // Loaded only now because the plug-in's content has to be active before the path can
            // be resolved.
            UBwThemeDataAsset* const Theme = Cast<UBwThemeDataAsset>(ThemePath.TryLoad());
            if (!Theme)
            {
                UE_LOG(LogBwCore, Warning, "'%s' could not be loaded as a BwThemeDataAsset; trying the next choice.",
                       *ThemePath.ToString());
            }
            Complete(Theme);
        });
}

FSoftObjectPath UBwThemeSubsystem::FindBaseTheme(const FString& BaseName) const
{
    using namespace BwThemeChoicePrivate;
    const FString Name = BaseName.TrimStartAndEnd();
    if (Name.IsEmpty())
    {
        return GetDefault<UBwThemeSettings>()->DefaultTheme.ToSoftObjectPath();
    }
    // For "/Moss/DA_Theme_Moss.DA_Theme_Moss" the names "Moss", "DA_Theme_Moss", the package path
    // and the full path all match, in any case. The first match wins, so themes known to the asset
    // manager come before add-ons. The folder theme list isn't searched, so a folder theme can't
    // be named as a base through it.
    for (const FSoftObjectPath& Path : GetAllThemePaths())
    {
        const FString AssetName = Path.GetAssetName();
        for (const FString& Candidate :
             {WithoutThemePrefix(AssetName), AssetName, Path.GetLongPackageName(), Path.ToString()})
        {
            if (Candidate.Equals(Name, ESearchCase::IgnoreCase))
            {
                return Path;
            }
        }
    }
    return FSoftObjectPath();
}

// Calls Complete once the last folder has reported, whether it was registered or refused, so one
// bad add-on doesn't hold up the rest. With no folders it is called at once.
void UBwThemeSubsystem::RegisterAddOnThemesThen(TFunction<void()> Complete)
{
    BwInstallWaitingThemes();
    const TArray<FString> Folders = BwFindThemePluginFolders();
    if (Folders.empty())
    {
        Complete();
        return;
    }
    // The count is set in full before the loop because a refused add-on reports inside the call.
    // With three folders and two refused at once it goes 3, 2, 1, and Complete waits for the
    // third; counting up as they start would reach zero too early.
    const TSharedPtr<int32> Left = MakeShared<int32>(static_cast<int32>(Folders.size()));
    const TSharedPtr<TFunction<void()>> Shared = MakeShared<TFunction<void()>>(std::move(Complete));
    for (const FString& Folder : Folders)
    {
        RegisterAddOnTheme(Folder,
                           [Left, Shared](bool)
                           {
                               if (--*Left == 0)
                               {
                                   (*Shared)();
                               }
                           });
    }
}

// Takes an add-on through its gates in order: descriptor, build, packages or content folder,
// registration. Each refusal logs its reason and reports false. The folder's own name doubles as
// the plug-in's name, so ".../Moss" must hold "Moss.uplugin".
void UBwThemeSubsystem::RegisterAddOnTheme(const FString& Folder, TFunction<void(bool bRegistered)> Complete)
{
    using namespace BwThemeChoicePrivate;
    const FString Name = FPaths::GetCleanFilename(Folder);
    for (const auto& [Known, AddOn] : AddOnThemes)
    {
        // An add-on already in AddOnThemes counts as success and is left as it is, so running the
        // registration again is harmless for it.
        if (Known.Equals(Name, ESearchCase::IgnoreCase))
        {
            Complete(true);
            return;
        }
    }
    const FString Descriptor = Folder + "/" + Name + ".uplugin";
    FGameFeaturePluginDescriptor Read;
    FString Error;
    if (!FGameFeaturePluginDescriptor::Read(Descriptor, Read, Error))
    {
        UE_LOG(LogBwCore, Warning, "Add-on theme %s couldn't be registered (%s).", *Name, *Error);
        Complete(false);
        return;
    }
    const FString MadeFor = Read.GetString(BaseReleaseKey);
    // An add-on that names no build is accepted by any; one that does must match this build's
    // version, letter case aside.
    if (!MadeFor.IsEmpty() && !MadeFor.Equals(BwBuildVersion(), ESearchCase::IgnoreCase))
    {
        UE_LOG(LogBwCore, Warning, "Add-on theme %s was made for build %s, and this is build %s; skipping it.", *Name,
               *MadeFor, *BwBuildVersion());
        Complete(false);
        return;
    }
    const FSoftObjectPath ThemePath = ReadThemeAssetPath(Read);
    // Packages are mounted content: only the makers' signature lets them in, whatever bRequireSignedThemes says. A
    // player's own unpacked plug-in (a Content folder of asset files) is read as the game's own content is.
    if (Read.bCanContainContent && BwHasThemePackages(Folder))
    {
        const FString Unsigned = UnsignedReason(Folder, ThemePath);
        if (!Unsigned.IsEmpty())
        {
            UE_LOG(LogBwCore, Warning,
                   "Add-on theme %s isn't signed by Brambleward (%s), so its packages aren't mounted; skipping it.",
                   *Name, *Unsigned);
            Complete(false);
            return;
        }
        // Mounting comes after the signature check, so packages that fail the check are not
        // mounted here.
        if (!BwMountThemePackages(Folder))
        {
            UE_LOG(LogBwCore, Warning, "Add-on theme %s has no usable content packages; skipping it.", *Name);
            Complete(false);
            return;
        }
    }
    else if (!Read.bCanContainContent || !FPaths::DirectoryExists(Read.ContentDir))
    {
        UE_LOG(LogBwCore, Warning, "Add-on theme %s has no usable content packages; skipping it.", *Name);
        Complete(false);
        return;
    }
    const TWeakObjectPtr<UBwThemeSubsystem> Weak(this);
    UGameFeaturesSubsystem::Get().RegisterGameFeaturePlugin(
        UGameFeaturesSubsystem::GetPluginURL_FileProtocol(Descriptor),
        [Weak, Name, Folder, ThemePath, Complete = std::move(Complete)](const FGameFeaturePluginResult& Result)
        {
            UBwThemeSubsystem* const Themes = Weak.Get();
            if (!Themes)
            {
                return;
            }
            if (Result.HasError())
            {
                UE_LOG(LogBwCore, Warning, "Add-on theme %s couldn't be registered (%s).", *Name, *Result.Error);
                Complete(false);
                return;
            }
            // Recorded only after registration succeeded, so an add-on that failed can be tried
            // again by a later call. An entry with a null theme path stays too, and AddUnique
            // keeps it out of the theme lists.
            Themes->AddOnThemes[Name] = FBwAddOnTheme{Folder, ThemePath};
            if (ThemePath.IsNull())
            {
                UE_LOG(LogBwCore, Warning,
                       "Add-on theme %s doesn't declare its theme asset (\"BwTheme\" in its .uplugin), so it can't "
                       "be picked.",
                       *Name);
            }
            UE_LOG(LogBwCore, Log, "Registered add-on theme %s from %s.", *Name, *Folder);
            Complete(true);
        });
}

// True means the choice was accepted, not that the theme has loaded: loading goes on afterwards
// and may still fall back to another choice.
bool UBwThemeSubsystem::SelectTheme(FSoftObjectPath& ThemePath, const bool bSave)
{
    using namespace BwThemeChoicePrivate;
    const TArray<FSoftObjectPath> Available = GetAvailableThemes();
    if (std::find(Available.begin(), Available.end(), ThemePath) == Available.end())
    {
        UE_LOG(LogBwCore, Warning, "Cannot select theme '%s': it isn't an available theme.", *ThemePath.ToString());
        return false;
    }
    // Saved ahead of the bHostChoice return, so the player's pick is kept even when it isn't put
    // on now. Flush writes it to disk at once.
    if (bSave && GConfig)
    {
        GConfig->SetString(SettingsSection, SelectedThemeKey, ThemePath.ToString(), GGameUserSettingsIni);
        GConfig->Flush(false, GGameUserSettingsIni);
    }
    if (bHostChoice)
    {
        return true;
    }
    TArray<FSoftObjectPath> Choices = GatherThemeChoices();
    // The pick goes first and the usual choices stay behind it as fallbacks. After saving T with
    // no switch given, the list is T, T, default.
    Choices.insert(Choices.begin(), ThemePath);
    const uint32 Generation = static_cast<uint32>(BeginThemeLoad());
    // Picking the active folder theme again forces a rebuild from its folder, while picking any
    // other active theme again changes nothing.
    TryThemeChoice(std::move(Choices), 0, Generation, IsFolderThemePath(ThemePath));
    return true;
}

TArray<FSoftObjectPath> UBwThemeSubsystem::GetAvailableThemes() const
{
    TArray<FSoftObjectPath> Paths = GetAllThemePaths();
    for (const FBwThemeEntry& Entry : BwListFolderThemes())
    {
        BwThemeChoicePrivate::AddUnique(Paths, BwFolderThemeAssetPath(Entry.Name, Entry.bDownloaded));
    }
    return Paths;
}

// "BwTheme" is the asset type that UBwThemeDataAsset::GetPrimaryAssetId reports, and the two must
// stay the same. A theme known both to the asset manager and as an add-on is listed once.
TArray<FSoftObjectPath> UBwThemeSubsystem::GetAllThemePaths() const
{
    TArray<FSoftObjectPath> Paths;
    TArray<FPrimaryAssetId> Ids;
    UAssetManager& Manager = UAssetManager::Get();
    Manager.GetPrimaryAssetIdList(FName("BwTheme"), Ids);
    for (const FPrimaryAssetId& Id : Ids)
    {
        BwThemeChoicePrivate::AddUnique(Paths, Manager.GetPrimaryAssetPath(Id));
    }
    for (const auto& [Name, AddOn] : AddOnThemes)
    {
        BwThemeChoicePrivate::AddUnique(Paths, AddOn.ThemePath);
    }
    return Paths;
}

// A folder theme's lore comes from its entry, with no asset loaded; for other themes the asset is
// loaded on the spot. A path under the folder prefix that isn't installed gives an empty text
// without a load being tried.
FString UBwThemeSubsystem::GetThemeLore(const FSoftObjectPath& ThemePath) const
{
    FBwThemeEntry Entry;
    if (BwFindFolderTheme(ThemePath, Entry))
    {
        return Entry.Lore.value_or(FString());
    }
    const UBwThemeDataAsset* const Theme = BwThemeChoicePrivate::IsFolderThemePath(ThemePath)
                                               ? nullptr
                                               : BwThemeChoicePrivate::LoadRegisteredTheme(ThemePath);
    return Theme ? Theme->Voice.Lore : FString();
}

FString BwGetThemeMountPoint(const FSoftObjectPath& ThemePath)
{
    const FString Package = ThemePath.GetLongPackageName();
    if (!Package.StartsWith("/"))
    {
        return FString();
    }
    // In "/Moss/Themes/DA_Theme_Moss" the second slash is at 5, so four characters from position 1
    // give "Moss". A path without a second slash gives -1 and "//Moss" gives 1; both fall below 2
    // and return empty.
    const int32 Second = Package.Find("/", ESearchCase::CaseSensitive, ESearchDir::FromStart, 1);
    return Second >= 2 ? Package.Mid(1, Second - 1) : FString();
}

// OutURL is meaningful only when this returns true; with an empty mount point it isn't written.
bool BwIsThemePluginRegistered(const FSoftObjectPath& ThemePath, FString& OutURL)
{
    const FString MountPoint = BwGetThemeMountPoint(ThemePath);
    return !MountPoint.IsEmpty() && UGameFeaturesSubsystem::Get().GetPluginURLByName(MountPoint, OutURL);
}

// Outside folder themes this may load the asset on the spot to read its name. If that fails or the
// name is empty, the asset's name without its prefix stands in, so a caller still has something to
// show.
FText BwGetThemeDisplayName(const FSoftObjectPath& ThemePath)
{
    using namespace BwThemeChoicePrivate;
    if (IsFolderThemePath(ThemePath))
    {
        FBwThemeEntry Entry;
        return FText::FromString(BwFindFolderTheme(ThemePath, Entry) ? Entry.DisplayName : ThemePath.GetAssetName());
    }
    const UBwThemeDataAsset* const Theme = LoadRegisteredTheme(ThemePath);
    if (Theme && !Theme->DisplayName.IsEmpty())
    {
        return Theme->DisplayName;
    }
    return FText::FromString(WithoutThemePrefix(ThemePath.GetAssetName()));
}

FString BwGetThemesFolder()
{
    return FPaths::ProjectPersistentDownloadDir() + "Themes/";
}
