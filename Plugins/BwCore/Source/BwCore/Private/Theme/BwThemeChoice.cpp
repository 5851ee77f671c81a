#include "Assets/AssetRegistry.h"
#include "BwLog.h"
#include "Config/ConfigCacheIni.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemeSettings.h"
#include "Theme/BwThemeSubsystem.h"
#include "UObject/Casts.h"
#include "UObject/ObjectGlobals.h"

#include <algorithm>

namespace BwThemeChoicePrivate
{
const char* const SettingsSection = "BwCore.Theme";
const char* const SelectedThemeKey = "SelectedTheme";
// Folder themes are named by paths under here; the game has no folder themes installed.
const char* const FolderThemePrefix = "/Temp/BwFolderThemes/";
// The mount point of the game's own content, the only place theme data assets are loaded from.
const char* const ContentMountPoint = "Game";

void AddUnique(TArray<FSoftObjectPath>& Paths, const FSoftObjectPath& Path)
{
    if (std::find(Paths.begin(), Paths.end(), Path) == Paths.end())
    {
        Paths.push_back(Path);
    }
}

bool IsFolderThemePath(const FSoftObjectPath& Path)
{
    return Path.ToString().StartsWith(FolderThemePrefix);
}

// The theme at a well-formed path of the game's content, loaded; null for anything else, without a word.
UBwThemeDataAsset* FindContentTheme(const FSoftObjectPath& Path)
{
    if (!Path.IsValid() || BwGetThemeMountPoint(Path) != ContentMountPoint)
    {
        return nullptr;
    }
    return Cast<UBwThemeDataAsset>(Path.TryLoad());
}

FString WithoutThemePrefix(const FString& AssetName)
{
    const FString Prefix = "DA_Theme_";
    return AssetName.StartsWith(Prefix, ESearchCase::IgnoreCase) ? AssetName.RightChop(Prefix.Len()) : AssetName;
}
} // namespace BwThemeChoicePrivate

void UBwThemeSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    Super::Initialize(Collection);
    const TArray<FSoftObjectPath> Choices = GatherThemeChoices();
    // A game set up without any theme (tools, tests) starts without one, quietly.
    if (Choices.empty())
    {
        return;
    }
    TryThemeChoice(Choices, 0, static_cast<uint32>(BeginThemeLoad()), false);
}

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

void UBwThemeSubsystem::TryThemeChoice(TArray<FSoftObjectPath> Choices, const int32 Index, const uint32 Generation,
                                       const bool bForceReload)
{
    if (Generation != static_cast<uint32>(LoadGeneration))
    {
        return;
    }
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
        return;
    }
    const FSoftObjectPath Choice = Choices[Index];
    if (ActiveTheme && Choice == ActiveThemePath && (!bForceReload || Index != 0))
    {
        return;
    }
    if (BwThemeChoicePrivate::IsFolderThemePath(Choice))
    {
        UE_LOG(LogBwCore, Warning, "Folder theme '%s' isn't installed; trying the next choice.", *Choice.ToString());
        TryThemeChoice(std::move(Choices), Index + 1, Generation, false);
        return;
    }
    if (UBwThemeDataAsset* const Theme = LoadThemeAsset(Choice))
    {
        ActivateTheme(Theme, Choice, Generation);
        return;
    }
    TryThemeChoice(std::move(Choices), Index + 1, Generation, false);
}

UBwThemeDataAsset* UBwThemeSubsystem::LoadThemeAsset(const FSoftObjectPath& ThemePath) const
{
    // A path from the command line or the settings file may be anything: only a well-formed path inside the
    // game's content is ever looked up.
    if (!ThemePath.IsValid())
    {
        UE_LOG(LogBwCore, Warning, "Theme '%s' is not a valid asset path; trying the next choice.",
               *ThemePath.ToString());
        return nullptr;
    }
    if (BwGetThemeMountPoint(ThemePath) != BwThemeChoicePrivate::ContentMountPoint)
    {
        UE_LOG(LogBwCore, Warning, "Theme '%s' is not inside a registered Game Feature plugin; trying the next choice.",
               *ThemePath.ToString());
        return nullptr;
    }
    UBwThemeDataAsset* const Theme = BwThemeChoicePrivate::FindContentTheme(ThemePath);
    if (!Theme)
    {
        UE_LOG(LogBwCore, Warning, "'%s' could not be loaded as a BwThemeDataAsset; trying the next choice.",
               *ThemePath.ToString());
    }
    return Theme;
}

void UBwThemeSubsystem::ActivateTheme(UBwThemeDataAsset* const Theme, const FSoftObjectPath& ThemePath,
                                      const uint32 Generation)
{
    if (Generation != static_cast<uint32>(LoadGeneration) || !Theme)
    {
        return;
    }
    ActiveThemePath = ThemePath;
    UE_LOG(LogBwCore, Log, "Active theme: %s (%d assets loaded%s).", *ThemePath.ToString(), 0,
           bHostChoice ? ", host's choice" : "");
    SetActiveTheme(Theme);
}

int32 UBwThemeSubsystem::BeginThemeLoad()
{
    return ++LoadGeneration;
}

bool UBwThemeSubsystem::SelectTheme(FSoftObjectPath& ThemePath, const bool bSave)
{
    using namespace BwThemeChoicePrivate;
    const TArray<FSoftObjectPath> Available = GetAvailableThemes();
    if (std::find(Available.begin(), Available.end(), ThemePath) == Available.end())
    {
        UE_LOG(LogBwCore, Warning, "Cannot select theme '%s': it isn't an available theme.", *ThemePath.ToString());
        return false;
    }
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
    Choices.insert(Choices.begin(), ThemePath);
    const uint32 Generation = static_cast<uint32>(BeginThemeLoad());
    TryThemeChoice(std::move(Choices), 0, Generation, IsFolderThemePath(ThemePath));
    return true;
}

TArray<FSoftObjectPath> UBwThemeSubsystem::GetAvailableThemes() const
{
    return GetAllThemePaths();
}

TArray<FSoftObjectPath> UBwThemeSubsystem::GetAllThemePaths() const
{
    TArray<FAssetData> Assets;
    FAssetRegistry::GetAssetsByClass(UBwThemeDataAsset::StaticClass(), Assets);
    TArray<FSoftObjectPath> Paths;
    for (const FAssetData& Asset : Assets)
    {
        BwThemeChoicePrivate::AddUnique(Paths, Asset.GetSoftObjectPath());
    }
    return Paths;
}

FString BwGetThemeMountPoint(const FSoftObjectPath& ThemePath)
{
    const FString Package = ThemePath.GetLongPackageName();
    if (!Package.StartsWith("/"))
    {
        return FString();
    }
    const int32 Second = Package.Find("/", ESearchCase::CaseSensitive, ESearchDir::FromStart, 1);
    return Second >= 2 ? Package.Mid(1, Second - 1) : FString();
}

FString UBwThemeSubsystem::GetThemeLore(const FSoftObjectPath& ThemePath) const
{
    const UBwThemeDataAsset* const Theme = BwThemeChoicePrivate::IsFolderThemePath(ThemePath)
                                               ? nullptr
                                               : BwThemeChoicePrivate::FindContentTheme(ThemePath);
    return Theme ? Theme->Voice.Lore : FString();
}

FText BwGetThemeDisplayName(const FSoftObjectPath& ThemePath)
{
    using namespace BwThemeChoicePrivate;
    if (IsFolderThemePath(ThemePath))
    {
        // No folder theme is installed: a folder theme is shown by its asset name.
        return FText::FromString(ThemePath.GetAssetName());
    }
    const UBwThemeDataAsset* const Theme = FindContentTheme(ThemePath);
    if (Theme && !Theme->DisplayName.IsEmpty())
    {
        return Theme->DisplayName;
    }
    return FText::FromString(WithoutThemePrefix(ThemePath.GetAssetName()));
}
