// The theme loading overlay: a theme that takes a moment to load, build or download shows what it is doing and
// how far it has got, over everything but the download prompt; a theme that is active keeps it up for the frame
// that first draws it, and a little longer while the renderer still compiles its shaders.
#include "Assets/StreamableManager.h"
#include "BwLog.h"
#include "HAL/PlatformTime.h"
#include "ShaderCompilingManager.h"
#include "Theme/BwThemeDataAsset.h"
#include "Theme/BwThemePromptHooks.h"
#include "Theme/BwThemeSubsystem.h"
#include "Theme/Folder/BwFolderThemeBuild.h"
#include "Theme/Share/BwThemeDownload.h"

#include <algorithm>

#define LOCTEXT_NAMESPACE "BwTheme"

namespace BwThemeSubsystemLoadingOverlayPrivate
{
// A load quicker than this shows nothing, so a quick switch doesn't flash.
constexpr double ShowAfterSeconds = 0.25;
// A theme is playable without its last shaders; the overlay never holds the player longer than this for them.
constexpr double MaxShaderWaitSeconds = 10.0;

uint32 ShadersStillCompiling()
{
    return GShaderCompilingManager ? GShaderCompilingManager->GetNumRemainingJobs() : 0;
}
} // namespace BwThemeSubsystemLoadingOverlayPrivate

void UBwThemeSubsystem::BeginLoadingOverlay(const FText& Name)
{
    LoadingName = Name;
    if (!bLoading)
    {
        bLoading = true;
        LoadingStartTime = FPlatformTime::Seconds();
        ShaderWaitStart = 0.0;
    }
    if (OverlayTicker.IsValid())
    {
        return;
    }
    const TWeakObjectPtr<UBwThemeSubsystem> WeakThis(this);
    OverlayTicker = FTSTicker::GetCoreTicker().AddTicker(
        FTickerDelegate([WeakThis](const float DeltaTime)
                        { return WeakThis.IsValid() && WeakThis.Get()->TickLoadingOverlay(DeltaTime); },
                        [WeakThis] { return WeakThis.IsValid(); }),
        0.0f);
}

void UBwThemeSubsystem::EndLoading(const bool bActivated)
{
    bLoading = false;
    bStarting = false;
    // Over a theme just made active, a shown overlay waits at least for the next tick, so the frame that first
    // draws the theme draws under it: that frame's draws are where a software driver builds the shaders of the new
    // materials and the last of the theme's pictures go up, a tenth of a second and more that the match would
    // otherwise show.
    if (LoadingOverlay && OverlayTicker.IsValid() &&
        (bActivated || BwThemeSubsystemLoadingOverlayPrivate::ShadersStillCompiling() > 0))
    {
        ShaderWaitStart = FPlatformTime::Seconds();
        return;
    }
    ShaderWaitStart = 0.0;
    HideLoadingOverlay();
}

void UBwThemeSubsystem::HideLoadingOverlay()
{
    // Dropping the holder takes the overlay off its viewport.
    LoadingOverlay.reset();
    FTSTicker::RemoveTicker(OverlayTicker);
    OverlayTicker.Reset();
}

bool UBwThemeSubsystem::TickLoadingOverlay(float /*DeltaTime*/)
{
    using namespace BwThemeSubsystemLoadingOverlayPrivate;
    const double Now = FPlatformTime::Seconds();
    if (!bLoading)
    {
        const uint32 Left = ShadersStillCompiling();
        if (ShaderWaitStart > 0.0 && Left > 0 && Now - ShaderWaitStart < MaxShaderWaitSeconds)
        {
            return true;
        }
        if (ShaderWaitStart > 0.0)
        {
            UE_LOG(LogBwCore, Log, "Theme shaders ready after %.1f s (%u still compiling).", Now - ShaderWaitStart,
                   Left);
        }
        // The ticker drops this tick by its answer; the handle goes with it.
        OverlayTicker.Reset();
        ShaderWaitStart = 0.0;
        LoadingOverlay.reset();
        return false;
    }
    const FBwThemePromptHooks& Hooks = BwThemePromptHooks();
    if (Now - LoadingStartTime < ShowAfterSeconds || !Hooks.ShowLoadingOverlay)
    {
        return true;
    }
    // The overlay and the prompt never show together; the overlay comes back once the player has answered.
    if (DownloadPrompt)
    {
        LoadingOverlay.reset();
        return true;
    }
    if (LoadingOverlay)
    {
        // A map change takes every widget off the viewport; the overlay comes back on the new one.
        if (Hooks.KeepLoadingOverlayShown)
        {
            Hooks.KeepLoadingOverlayShown(*LoadingOverlay);
        }
        return true;
    }
    const TWeakObjectPtr<UBwThemeSubsystem> WeakThis(this);
    LoadingOverlay = Hooks.ShowLoadingOverlay(
        [WeakThis] { return WeakThis.IsValid() ? WeakThis.Get()->GetLoadingStatusText() : FText(); },
        [WeakThis] { return WeakThis.IsValid() ? WeakThis.Get()->GetLoadingProgress() : TOptional<float>(); },
        [WeakThis] { return WeakThis.IsValid() ? WeakThis.Get()->GetDownloadProgressText() : FText(); });
    if (LoadingOverlay)
    {
        UE_LOG(LogBwCore, Log, "Theme loading overlay: %s.", *GetLoadingStatusText().ToString());
    }
    return true;
}

TOptional<float> UBwThemeSubsystem::GetLoadingProgress() const
{
    if (const FBwThemeDownload* const Download = GetFileDownload())
    {
        const int64 Total = Download->GetTotalBytes();
        return Total < 1
                   ? 0.0f
                   : std::clamp(static_cast<float>(Download->GetDoneBytes()) / static_cast<float>(Total), 0.0f, 1.0f);
    }
    if (FolderThemeBuild)
    {
        return 0.9f * FolderThemeBuild->GetProgress();
    }
    if (LoadHandle && LoadHandle->IsActive())
    {
        const float Progress = LoadHandle->GetProgress();
        // A built folder theme's bar goes on from where its build left it.
        const bool bBuilt = PendingTheme && !PendingTheme->RuntimeAssets.empty();
        return bBuilt ? 0.9f + 0.1f * Progress : Progress;
    }
    return TOptional<float>();
}

FText UBwThemeSubsystem::GetLoadingStatusText() const
{
    if (ShaderWaitStart > 0.0)
    {
        return FText::Format(LOCTEXT("Preparing", "Preparing {0}"), LoadingName);
    }
    if (GetFileDownload())
    {
        return FText::Format(LOCTEXT("Downloading", "Downloading {0} from the host"), LoadingName);
    }
    return FText::Format(LOCTEXT("Loading", "Loading {0}"), LoadingName);
}

FText UBwThemeSubsystem::GetDownloadProgressText() const
{
    const FBwThemeDownload* const Download = GetFileDownload();
    return Download && Download->GetTotalBytes() > 0 ? Download->GetProgressText() : FText();
}

const FBwThemeDownload* UBwThemeSubsystem::GetFileDownload() const
{
    return HostThemeDownload && HostThemeDownload->HasStartedFiles() ? HostThemeDownload.get() : nullptr;
}

#undef LOCTEXT_NAMESPACE
