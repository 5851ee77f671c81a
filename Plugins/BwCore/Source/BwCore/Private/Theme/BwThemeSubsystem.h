#pragma once

#include "Containers/Containers.h"
#include "Containers/Ticker.h"
#include "CoreTypes.h"
#include "Delegates/Delegate.h"
#include "Rules/BwGameTypes.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "Text/Name.h"
#include "Text/Text.h"
#include "Theme/BwTowerVisuals.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"
#include "UObject/ScriptDelegates.h"
#include "UObject/SoftObjectPath.h"

#include <utility>

#include "BwThemeSubsystem.generated.h"

class FBwThemeLoadLog;
class FStreamableHandle;
class FBwFolderThemeBuild;
class FBwThemeDownload;
class FBwThemeShareServer;
struct FBwHostThemeInfo;
struct FBwViewportWidget;
class UBwThemeDataAsset;
class UFont;
class UWorld;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FBwThemeChangedSignature, UBwThemeDataAsset*, NewTheme);

// A registered add-on theme: its folder, and the theme asset its descriptor names under "BwTheme" (empty when it
// names none, or one outside its own content).
struct FBwAddOnTheme
{
    FString Folder;
    FSoftObjectPath ThemePath;
};

// The one theme the whole process is dressed in. At start it registers the add-on themes and then tries the
// player's choices in order (the command line's BwTheme=, the saved choice, the project's default theme); a
// theme is loaded through its game feature plug-in, its assets are streamed in and kept, and only then does it
// become active and is announced. Every request gets a generation; a step of an older request does nothing.
// Game thread only.
UCLASS()
class UBwThemeSubsystem : public UGameInstanceSubsystem
{
    GENERATED_BODY()
public:
    // The subsystem of the object's game instance; null without one.
    static UBwThemeSubsystem* Get(const UObject* WorldContextObject);

    void Initialize(FSubsystemCollectionBase& Collection) override;
    void Deinitialize() override;

    // ---- The active theme and its activation (BwThemeSubsystem.cpp)
    UFUNCTION() UBwThemeDataAsset* GetActiveTheme() const;
    // The active theme's visuals of a look; false without a theme or entry.
    UFUNCTION() bool GetTowerVisuals(EBwTowerRole Role, FBwTowerVisuals& OutVisuals) const;
    const FBwTowerVisuals* FindTowerVisuals(EBwTowerRole Look) const;
    // The active theme's visuals of a merged look ("Splash+Slow"); null when its ComboVisuals lack the pair.
    const FBwTowerVisuals* FindComboVisuals(EBwTowerRole Look, EBwTowerRole SecondaryLook) const;
    // Makes a theme active at once, without streaming its assets, and announces it (tools and tests that make
    // themes in memory).
    void SetActiveTheme(UBwThemeDataAsset* Theme);
    // Records the theme as pending and streams its assets in; FinishActivation follows when they are.
    void ActivateTheme(UBwThemeDataAsset* Theme, const FSoftObjectPath& ThemePath, uint32 Generation);
    // Pins what loaded, makes the interface fonts, sets the theme active, logs it and announces it.
    void FinishActivation(const FSoftObjectPath& ThemePath, uint32 Generation);
    // Starts a new request (an older one's steps do nothing from now on); the new generation.
    int32 BeginThemeLoad();
    // Takes the load's log out and writes its report (the theme's path as text, empty when none loaded).
    void FinishLoadReport(const FString& Theme, int32 Assets, bool bLoaded);
    // Back to the player's own choice once the host's theme no longer applies.
    void RestoreOwnTheme();

    // ---- Which theme: the choice list, plug-ins and the player's selection (BwThemeChoice.cpp)
    // The command line's BwTheme=, the player's saved choice, then the project's default theme: those given.
    TArray<FSoftObjectPath> GatherThemeChoices() const;
    // Tries the choice at the index and, when it fails, the ones after it, until one activates or the list
    // ends. Nothing when the generation has moved on.
    void TryThemeChoice(TArray<FSoftObjectPath> Choices, int32 Index, uint32 Generation, bool bForceReload);
    // Loads the theme's game feature plug-in and then the theme; the completion gets null on any failure (each
    // logged) and is called on a later tick, never for a request that has moved on.
    void LoadThemeAsset(const FSoftObjectPath& ThemePath, uint32 Generation,
                        TFunction<void(UBwThemeDataAsset* Theme)> Complete);
    // Builds the folder theme of the choice on its base theme (loaded first) and activates it, or goes on with
    // the next choice.
    void TryFolderThemeChoice(TArray<FSoftObjectPath> Choices, int32 Index, uint32 Generation);
    // The theme a folder theme's base names: empty is the project default; else the first theme whose short
    // name, asset name, package or path matches, ignoring case; null when none does.
    FSoftObjectPath FindBaseTheme(const FString& BaseName) const;
    // Registers every add-on theme folder of the themes folder, then runs the completion once.
    void RegisterAddOnThemesThen(TFunction<void()> Complete);
    void RegisterAddOnTheme(const FString& Folder, TFunction<void(bool bRegistered)> Complete);
    // The player's selection: refused (false) unless it is an available theme; saved as the player's choice
    // with bSave; loaded now unless the host's theme is shown.
    UFUNCTION() bool SelectTheme(FSoftObjectPath& ThemePath, bool bSave);
    // Every theme the player may select.
    UFUNCTION() TArray<FSoftObjectPath> GetAvailableThemes() const;
    // The theme data assets of the plug-ins, built-in and add-on.
    TArray<FSoftObjectPath> GetAllThemePaths() const;
    // The theme's lore; empty when it has none or can't be read.
    FString GetThemeLore(const FSoftObjectPath& ThemePath) const;

    // Raised with the new theme each time one becomes active.
    FBwThemeChangedSignature OnThemeChanged;
    UPROPERTY(Transient) TObjectPtr<UBwThemeDataAsset> ActiveTheme;
    // The runtime fonts of the active theme's Interface faces, and every one made so far (kept alive).
    UPROPERTY(Transient) TObjectPtr<UFont> InterfaceFont;
    UPROPERTY(Transient) TObjectPtr<UFont> InterfaceBoldFont;
    UPROPERTY(Transient) TArray<TObjectPtr<UFont>> KeptFonts;
    // The theme whose assets are being streamed in, and the loaded assets of the active theme.
    UPROPERTY(Transient) TObjectPtr<UBwThemeDataAsset> PendingTheme;
    UPROPERTY(Transient) TArray<TObjectPtr<UObject>> PinnedThemeAssets;

    // Fonts by "<Face path>|<BoldFace path>".
    TMap<FString, std::pair<UFont*, UFont*>> FontCache;
    // The path the active theme was chosen under.
    FSoftObjectPath ActiveThemePath;
    TSharedPtr<FStreamableHandle> LoadHandle;
    // The folder theme being built, and the path of the active theme when it is a folder theme.
    TSharedPtr<FBwFolderThemeBuild> FolderThemeBuild;
    FSoftObjectPath ActiveFolderTheme;
    // The registered add-on themes by plug-in name.
    TMap<FString, FBwAddOnTheme> AddOnThemes;
    int32 LoadGeneration = 0;
    // The warnings, errors and missing assets of the request under way.
    TSharedPtr<FBwThemeLoadLog> LoadLog;
    // The theme loading or in force is the host's, not the player's.
    bool bHostChoice = false;
    // A request is under way, showing this name.
    bool bLoading = false;
    // From start-up until the first choices have been tried (the add-on themes are registered first): what is
    // dressed only once waits for it.
    bool bStarting = false;
    FText LoadingName;
    double LoadingStartTime = 0.0;

    // ---- The theme loading overlay (BwThemeSubsystemLoadingOverlay.cpp)
    // While a load has run for a quarter of a second, the overlay shows what loads and how far it is; once the
    // theme is active it stays for the frame that first draws it and while the renderer still compiles shaders (at
    // most 10 s), and it never shows with the download prompt (it comes back after, for a load that went on).
    // Ticked on the core ticker, which runs in a paused game too.
    void BeginLoadingOverlay(const FText& Name);
    // A load ended in any way (active, already active, every choice failed, or the prompt for the host's theme is
    // about to ask); bActivated when it made a theme active, whose first frame the overlay still covers.
    void EndLoading(bool bActivated = false);
    bool TickLoadingOverlay(float DeltaTime);
    // Takes the overlay off and stops its tick.
    void HideLoadingOverlay();
    // The download's bytes once its files come, else the folder build's part (to 0.9), else the asset streaming's;
    // none otherwise.
    TOptional<float> GetLoadingProgress() const;
    // "Preparing {0}" while shaders compile, "Downloading {0} from the host" while the host's theme's files come,
    // else "Loading {0}" (while the player's copies are read back, the host is asked and the player is).
    FText GetLoadingStatusText() const;
    // The overlay's progress line: "{0} of {1}" in bytes while the host's theme's files come; empty before the
    // player agreed and while the total isn't known.
    FText GetDownloadProgressText() const;
    // The host's theme's download once its files are being fetched; null before the player agreed.
    const FBwThemeDownload* GetFileDownload() const;
    TSharedPtr<FBwViewportWidget> LoadingOverlay;
    FTSTicker::FDelegateHandle OverlayTicker;
    // When the shader wait began; 0 while there is none.
    double ShaderWaitStart = 0.0;

    // ---- Sharing the host's theme with its joiners (BwThemeSubsystemShare.cpp)
    // While the world hosts a game in a folder theme, the share service serves it; otherwise it is stopped.
    void UpdateThemeShare(const UWorld* World);
    // The host's theme as its joiners are told it: shared (fingerprint and port) while the service serves it.
    FBwHostThemeInfo MakeHostThemeInfo(const UWorld* World);
    TSharedPtr<FBwThemeShareServer> ThemeShareServer;

    // ---- The host's theme on a joiner (BwThemeSubsystemHostTheme.cpp)
    // A joiner plays in the host's theme: its own copy when it matches, else the host's, downloaded (asked
    // first unless the player always downloads); declined or failed, the player's own theme.
    void ApplyHostTheme(const FBwHostThemeInfo& Info, const FString& HostAddress);
    // The rest of it, on the game thread once the player's copies were read back (MatchingCopy null: none matches).
    void ApplyHostThemeAfterCopies(const FBwHostThemeInfo& Info, const FString& HostAddress, const FString& Name,
                                   TArray<FSoftObjectPath> Choices, uint32 Generation,
                                   const FSoftObjectPath& MatchingCopy);
    // Drops the prompt and both downloads of the host's theme.
    void CloseThemePrompts();
    // Takes the download prompt off the viewport.
    void CloseDownloadPrompt();
    // Fetches the accepted download's files behind the theme loading overlay, which shows its progress.
    void StartFileDownload(const TSharedPtr<FBwThemeDownload>& Job, const FText& DisplayName,
                           TFunction<void(bool bSuccess, const FString& InstalledFolder)> Done);
    TSharedPtr<FBwThemeDownload> HostThemeDownload;
    TSharedPtr<FBwViewportWidget> DownloadPrompt;
    // Asks for the job's manifest, then the player (unless they always download signed themes), and starts its
    // files on a yes; every other way ends in Done(false). bUpdate: it replaces a copy the player has. A job for
    // the next start leaves the load under way running.
    void OfferThemeDownload(const TSharedPtr<FBwThemeDownload>& Job, const FText& DisplayName, bool bUpdate,
                            uint32 Generation, TFunction<void(bool bSuccess, const FString& InstalledFolder)> Done);

    // ---- An add-on theme of the host's on a joiner (BwThemeSubsystemHostAddOn.cpp)
    // The host plays an add-on theme: the player's copy when it is the host's version (or the host doesn't say),
    // else the host's package, downloaded and registered, or, for a copy of another version that is mounted and
    // in use, downloaded to replace it at the next start.
    void ApplyHostAddOnTheme(const FBwHostThemeInfo& Info, const FString& HostAddress, TArray<FSoftObjectPath> Choices,
                             uint32 Generation);
    void ApplyHostAddOnThemeAfterCopy(const FBwHostThemeInfo& Info, const FString& HostAddress,
                                      TArray<FSoftObjectPath> Choices, uint32 Generation, bool bCopyDiffers);
    // The host's version of an add-on the player has in another one, fetched while they play with theirs.
    TSharedPtr<FBwThemeDownload> BackgroundThemeDownload;

private:
    // Back to the player's own theme when a map loads outside a joined game.
    void HandlePostLoadMap(UWorld* World);
    void MakeInterfaceFonts(const UBwThemeDataAsset& Theme);
    // The menus' style takes the active theme's palette and interface fonts (the defaults without a theme).
    void HandOverInterfaceStyle() const;

    FDelegateHandle PostLoadMapHandle;
};

// The active theme of the object's game instance (of the process's game instance for no object); null without
// one.
UBwThemeDataAsset* BwGetActiveTheme(const UObject* WorldContextObject);
// The active theme has a sound for the key (an entry of its Sounds that names an asset).
bool BwThemeHasSound(const UObject* WorldContextObject, FName Key);
// The first segment of the path's package ("Hedgerow" for "/Hedgerow/DA_Theme_Hedgerow.DA_Theme_Hedgerow");
// empty when it has none.
FString BwGetThemeMountPoint(const FSoftObjectPath& ThemePath);
// Whether the theme's plug-in is a registered game feature; its URL when it is.
bool BwIsThemePluginRegistered(const FSoftObjectPath& ThemePath, FString& OutURL);
// The name a theme choice is shown by: the theme's display name, else its asset name without "DA_Theme_".
FText BwGetThemeDisplayName(const FSoftObjectPath& ThemePath);
// The theme's DisplayName as plain text; empty without a theme.
FString BwGetThemeDisplayNameText(const UBwThemeDataAsset* Theme);
// Where folder, downloaded and add-on themes live: "Themes" in the persistent download folder.
FString BwGetThemesFolder();
