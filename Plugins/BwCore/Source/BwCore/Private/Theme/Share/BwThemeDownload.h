#pragma once

#include "Containers/Containers.h"
#include "Containers/Ticker.h"
#include "CoreTypes.h"
#include "HttpClient.h"
#include "Text/String.h"
#include "Text/Text.h"
#include "Theme/Share/BwThemeManifest.h"

#include <memory>

// A size for the player: whole KB below 1 MiB (at least 1), else MB or GB with at most one decimal. The download
// prompt and the loading overlay's progress line both write sizes this way.
FText BwFormatDownloadSize(int64 Bytes);

// One download of the host's theme from its share service: the manifest, checked against what the joiner
// expects before a single file is fetched; then every file in 4 MiB pieces into the working folder ".<name>"
// (pieces of an earlier attempt are carried on with), a failed piece asked again after 2, 4 and 8 s, each
// finished file's hash checked on the thread pool; then the install, which keeps only the manifest's exact paths
// and moves the folder into place or leaves it waiting for the next start. Every answer is bounded (2 MiB of
// manifest, one piece per answer), names are one safe name, paths stay inside the working folder and no link is
// followed. Game thread only; its callbacks hold it weakly.
class FBwThemeDownload : public std::enable_shared_from_this<FBwThemeDownload>
{
public:
    // Base is the downloaded themes folder for a folder theme, the themes folder for an add-on.
    FBwThemeDownload(const FString& HostAddress, int32 SharePort, bool bInFolderTheme, const FString& InThemeName,
                     const FString& InThemePath, const FString& InFingerprint, const FString& Base);
    ~FBwThemeDownload();
    FBwThemeDownload(const FBwThemeDownload&) = delete;
    FBwThemeDownload& operator=(const FBwThemeDownload&) = delete;

    using FOnManifest = TFunction<void(bool bAccepted)>;
    using FOnDone = TFunction<void(bool bSuccess, const FString& InstalledFolder)>;

    // Asks for the manifest; the completion is not called for a job cancelled meanwhile.
    void RequestManifest(FOnManifest OnManifest);
    // Fetches every file and installs; OnDone runs once, at the end.
    void StartFiles(FOnDone InOnDone);
    // Nothing more happens: OnDone is dropped uncalled, the retry timer and the request in flight go.
    void Cancel();

    // Checks the received manifest against the expected name, path and fingerprint and the package rules.
    bool CheckManifest(FString& OutReason) const;
    // Turns the working folder into the theme (or leaves it waiting for the next start).
    bool Install(FString& OutReason);
    FString GetFilePath(int32 Index) const;

    const FBwThemeManifest& GetManifest() const { return Manifest; }
    int64 GetTotalBytes() const { return TotalBytes; }
    int64 GetDoneBytes() const { return DoneBytes + FileOffset; }
    // "{0} of {1}": the bytes received so far (finished files and the current one's part) over the total.
    FText GetProgressText() const;
    bool IsSigned() const { return bSigned; }
    // StartFiles was called: the player agreed (or always downloads), and files are on their way.
    bool HasStartedFiles() const { return bFilesStarted; }
    const FString& GetWorkFolder() const { return WorkFolder; }
    const FString& GetInstallFolder() const { return InstallFolder; }

    static constexpr int64 ChunkBytes = 4 * 1024 * 1024;
    static constexpr double ManifestTimeoutSeconds = 20.0;
    static constexpr double ChunkTimeoutSeconds = 60.0;
    static constexpr int32 ChunkTries = 4;
    static constexpr int32 MaxAddOnFiles = 64;
    static constexpr int64 MaxAddOnBytes = 4ll * 1024 * 1024 * 1024;

    bool bInstallAtNextStart = false;
    // The first wait before a retry, doubled for each next; tests shorten it.
    double RetryBaseSeconds = 2.0;

private:
    void OnManifestAnswer(const FHttpResponse& Response, const FOnManifest& OnManifest);
    void StartNextFile();
    void RequestChunk();
    void OnChunkAnswer(const FHttpResponse& Response, int32 Index, int64 Offset);
    void RetryChunk(const FString& Reason);
    void CheckFileAsync(bool bFresh);
    void OnFileChecked(bool bOk, bool bFresh);
    void Finish(bool bSuccess, const FString& Reason);
    bool HasRoomFor(int64 Bytes) const;

    bool bFolderTheme = true;
    FString BaseUrl;
    FString ThemeName;
    FString ThemePath;
    FString Fingerprint;
    FString WorkFolder;
    FString InstallFolder;
    FBwThemeManifest Manifest;
    int64 TotalBytes = 0;
    int64 DoneBytes = 0;
    int32 FileIndex = 0;
    int64 FileOffset = 0;
    int32 Retries = 0;
    FOnDone OnDone;
    FHttpRequestId Request = 0;
    FTSTicker::FDelegateHandle RetryTicker;
    bool bCancelled = false;
    bool bSigned = false;
    bool bFilesStarted = false;
};
