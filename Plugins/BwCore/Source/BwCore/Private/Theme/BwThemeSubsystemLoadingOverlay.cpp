// The theme loading overlay: a theme that takes a moment to load, build or download shows what it is doing and
// how far it has got, over everything but the download prompt.
#include "BwLog.h"
#include "HAL/PlatformTime.h"
#include "Theme/BwThemePromptHooks.h"
#include "Theme/BwThemeSubsystem.h"
#include "Theme/Folder/BwFolderThemeBuild.h"
#include "Theme/Share/BwThemeDownload.h"

#define LOCTEXT_NAMESPACE "BwTheme"

namespace BwThemeSubsystemLoadingOverlayPrivate
{
// A request quicker than this shows nothing, so a quick switch doesn't flash.
constexpr double ShowAfterSeconds = 0.25;
} // namespace BwThemeSubsystemLoadingOverlayPrivate

void UBwThemeSubsystem::WatchLoadingOverlay()
{
    if (LoadingOverlayTicker.IsValid())
    {
        return;
    }
    const TWeakObjectPtr<UBwThemeSubsystem> WeakThis(this);
    LoadingOverlayTicker = FTSTicker::GetCoreTicker().AddTicker(
        FTickerDelegate([WeakThis](float) { return WeakThis.IsValid() && WeakThis.Get()->UpdateLoadingOverlay(); },
                        [WeakThis] { return WeakThis.IsValid(); }),
        0.0f);
}

bool UBwThemeSubsystem::UpdateLoadingOverlay()
{
    using namespace BwThemeSubsystemLoadingOverlayPrivate;
    if (!bLoading)
    {
        LoadingOverlay.reset();
        // The ticker ends by this answer.
        LoadingOverlayTicker.Reset();
        return false;
    }
    // The prompt asks first; the overlay comes back once the player has answered and the download runs.
    if (DownloadPrompt)
    {
        LoadingOverlay.reset();
        return true;
    }
    const FBwThemePromptHooks& Hooks = BwThemePromptHooks();
    if (LoadingOverlay || !Hooks.ShowLoadingOverlay || FPlatformTime::Seconds() - LoadingStartTime < ShowAfterSeconds)
    {
        return true;
    }
    const TWeakObjectPtr<UBwThemeSubsystem> WeakThis(this);
    LoadingOverlay = Hooks.ShowLoadingOverlay(
        [WeakThis] { return WeakThis.IsValid() ? WeakThis.Get()->GetLoadingCaption() : FText(); },
        [WeakThis] { return WeakThis.IsValid() ? WeakThis.Get()->GetLoadProgress() : TOptional<float>(); },
        [WeakThis]
        {
            const UBwThemeSubsystem* const Themes = WeakThis.Get();
            const FBwThemeDownload* const Download = Themes ? Themes->HostThemeDownload.get() : nullptr;
            return Download ? std::pair<int64, int64>(Download->GetDoneBytes(), Download->GetTotalBytes())
                            : std::pair<int64, int64>(0, 0);
        });
    if (LoadingOverlay)
    {
        UE_LOG(LogBwCore, Log, "Theme loading overlay: %s.", *GetLoadingCaption().ToString());
    }
    return true;
}

FText UBwThemeSubsystem::GetLoadingCaption() const
{
    if (HostThemeDownload && HostThemeDownload->GetTotalBytes() > 0)
    {
        return FText::Format(LOCTEXT("Downloading", "Downloading {0} from the host"), LoadingName);
    }
    if (FolderThemeBuild)
    {
        return FText::Format(LOCTEXT("Preparing", "Preparing {0}"), LoadingName);
    }
    return FText::Format(LOCTEXT("Loading", "Loading {0}"), LoadingName);
}

#undef LOCTEXT_NAMESPACE
