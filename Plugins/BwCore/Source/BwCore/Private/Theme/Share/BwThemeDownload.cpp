/*
 * Fetches a theme package from the host's share service and installs it, as a chain of callbacks
 * on the game thread. RequestManifest gets the file list, which has to be accepted before
 * StartFiles is called. From there StartNextFile picks a file, RequestChunk and OnChunkAnswer
 * append it piece by piece, and CheckFileAsync and OnFileChecked compare its hash and move on;
 * after the last file Install and Finish end the job. FileIndex and FileOffset hold the position
 * in this chain, and the lengths of the files in the working folder are what a later attempt
 * resumes from.
 */
#include "Theme/Share/BwThemeDownload.h"

#include "Async/Async.h"
#include "BwLog.h"
#include "Files/FileHelper.h"
#include "Profile/BwBuildVersion.h"
#include "Text/NumberFormatting.h"
#include "Theme/BwThemeSettings.h"
#include "Theme/Folder/BwFolderThemeFiles.h"
#include "Theme/Folder/BwFolderThemePlaces.h"
#include "Theme/Share/BwThemePackages.h"
#include "UObject/ObjectGlobals.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

namespace BwThemeDownloadPrivate
{
namespace fs = std::filesystem;

// An IPv6 address has colons of its own, so a URL needs it in brackets to tell them from the one
// before the port. A host without a colon passes unchanged.
FString FormatHost(const FString& HostAddress)
{
    return HostAddress.Contains(":") ? FString::Printf("[%s]", *HostAddress) : HostAddress;
}

// The size of a real file at the path; -1 for none, a link or anything else.
int64 RealFileSize(const FString& Path)
{
    std::error_code Error;
    // symlink_status looks at the entry itself, so a link to a regular file isn't a regular file
    // here and gives -1.
    const fs::file_status Status = fs::symlink_status(Path.ToStdString(), Error);
    if (Error || !fs::is_regular_file(Status))
    {
        return -1;
    }
    const uintmax_t Size = fs::file_size(Path.ToStdString(), Error);
    return Error ? -1 : static_cast<int64>(Size);
}

// Removes what lies at the path (a link itself, never what it points at).
void RemoveEntry(const FString& Path)
{
    std::error_code Error;
    // The error is dropped on purpose: a missing entry is fine, and one that couldn't be removed
    // is noticed by the size check before the next write.
    fs::remove(Path.ToStdString(), Error);
}

// Every folder from the working folder down to the file's is a real folder, made when missing.
bool MakeRealFolders(const FString& WorkFolder, const FString& RelativePath)
{
    fs::path Walk(WorkFolder.ToStdString());
    const fs::path Relative(RelativePath.ToStdString());
    // The loop stops before the last part, which is the file's own name: for "Content/Paks/a.pak"
    // it visits "Content" and "Content/Paks". The working folder itself isn't checked here;
    // StartFiles has done that.
    for (auto Part = Relative.begin(); Part != Relative.end() && std::next(Part) != Relative.end(); ++Part)
    {
        Walk /= *Part;
        std::error_code Error;
        const fs::file_status Status = fs::symlink_status(Walk, Error);
        if (fs::exists(Status))
        {
            // A link is refused even when it leads to a folder, since writing through it would
            // land outside the working folder.
            if (!fs::is_directory(Status) || fs::is_symlink(Status))
            {
                return false;
            }
            continue;
        }
        if (!fs::create_directory(Walk, Error) || Error)
        {
            return false;
        }
    }
    return true;
}

// Appends to the file, creating it when missing, so an empty array makes an empty file.
bool AppendBytes(const FString& Path, const TArray<uint8>& Bytes)
{
    std::ofstream Out(Path.ToStdString(), std::ios::binary | std::ios::app);
    Out.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
    // Without the flush a full disk might show only when the stream closes, after the result has
    // been returned.
    Out.flush();
    return static_cast<bool>(Out);
}
} // namespace BwThemeDownloadPrivate

// The working folder is the install folder's name with a dot in front, under the same Base, so
// Install can move it into place with one rename.
FBwThemeDownload::FBwThemeDownload(const FString& HostAddress, const int32 SharePort, const bool bInFolderTheme,
                                   const FString& InThemeName, const FString& InThemePath, const FString& InFingerprint,
                                   const FString& Base)
    : bFolderTheme(bInFolderTheme),
      BaseUrl(FString::Printf("http://%s:%d/brambleward/theme", *BwThemeDownloadPrivate::FormatHost(HostAddress),
                              SharePort)),
      ThemeName(InThemeName), ThemePath(InThemePath), Fingerprint(InFingerprint), WorkFolder(Base + "/." + InThemeName),
      InstallFolder(Base + "/" + InThemeName)
{
}

FBwThemeDownload::~FBwThemeDownload()
{
    // Takes the retry timer and the running request along, so neither outlives the job.
    Cancel();
}

void FBwThemeDownload::Cancel()
{
    // The flag is never set back, so a cancelled job can't be used again. It stops the callbacks
    // that can't be withdrawn, such as a hash check already on the thread pool.
    bCancelled = true;
    OnDone = nullptr;
    FTSTicker::RemoveTicker(RetryTicker);
    RetryTicker.Reset();
    if (Request != 0)
    {
        FHttpClient::Get().Cancel(Request);
        Request = 0;
    }
}

void FBwThemeDownload::RequestManifest(FOnManifest OnManifest)
{
    // The name comes from the host and names folders that get written and deleted: one name, never a path.
    const bool bOneName =
        bFolderTheme ? BwIsUsableFolderThemeName(ThemeName) : BwIsSafeThemePath(ThemeName) && !ThemeName.Contains("/");
    if (!bOneName)
    {
        UE_LOG(LogBwCore, Warning, "Theme %s can't be downloaded: its name isn't one plain name.", *ThemeName.Left(64));
        // This refusal is reported before RequestManifest returns, unlike the others, which come
        // with the answer.
        OnManifest(false);
        return;
    }
    UE_LOG(LogBwCore, Log, "Asking %s for theme %s.", *BaseUrl, *ThemeName);
    FHttpRequest Ask;
    Ask.Url = BaseUrl + "/manifest";
    Ask.TimeoutSeconds = ManifestTimeoutSeconds;
    // Reading stops at the byte past the cap, not after a host's endless answer.
    Ask.MaxResponseBytes = FBwThemeManifest::MaxJsonBytes;
    // The request holds the job weakly, so dropping the last owner ends the download instead of
    // keeping it alive until the host answers.
    const std::weak_ptr<FBwThemeDownload> Weak = weak_from_this();
    Request = FHttpClient::Get().Send(std::move(Ask),
                                      [Weak, OnManifest = std::move(OnManifest)](const FHttpResponse& Response)
                                      {
                                          if (const std::shared_ptr<FBwThemeDownload> Job = Weak.lock())
                                          {
                                              Job->OnManifestAnswer(Response, OnManifest);
                                          }
                                      });
}

// Runs the checks from cheapest to strictest and turns the first failure into a Reason; an empty
// Reason at the end means the manifest is accepted.
void FBwThemeDownload::OnManifestAnswer(const FHttpResponse& Response, const FOnManifest& OnManifest)
{
    Request = 0;
    if (bCancelled)
    {
        return;
    }
    FString Reason;
    FString ReadReason;
    if (Response.Status == EHttpRequestStatus::TooLarge)
    {
        Reason = "the manifest isn't a theme manifest";
    }
    else if (Response.Status != EHttpRequestStatus::Succeeded || Response.Code != 200)
    {
        Reason = FString::Printf("the host didn't send the theme's manifest (HTTP %d)", Response.Code);
    }
    else if (!FBwThemeManifest::FromJson(Response.GetContentAsString(), Manifest, ReadReason))
    {
        // The parser's own reason stays in ReadReason; the log gets this general one.
        Reason = "the manifest isn't a theme manifest";
    }
    else if (CheckManifest(Reason))
    {
        // Kept for Install too, which writes theme.sig only for a signature that checked out here.
        bSigned = Manifest.VerifySignature();
        // An add-on package is mounted content, not data read by bounded readers: only the makers' signature lets
        // one in, whatever the setting says.
        if (!bSigned && (!bFolderTheme || GetDefault<UBwThemeSettings>()->bRequireSignedThemes))
        {
            const char* const Takes = bFolderTheme ? "themes" : "add-on packages";
            Reason = Manifest.Signature.IsEmpty()
                         ? FString::Printf("Brambleward hasn't signed it, and this game only takes signed %s", Takes)
                         : FString("its signature isn't Brambleward's");
        }
    }
    if (Reason.IsEmpty())
    {
        // Needed by StartFiles for the room check and by the progress text. The sizes were found
        // non-negative and bounded by CheckManifest, so the sum is sound.
        TotalBytes = 0;
        for (const FBwThemePackageFile& File : Manifest.Files)
        {
            TotalBytes += File.Size;
        }
        OnManifest(true);
        return;
    }
    UE_LOG(LogBwCore, Warning, "Theme %s can't be downloaded: %s.", *ThemeName, *Reason);
    OnManifest(false);
}

// Identity comes first, then the rules for the kind of theme. Nothing here touches the disk; the
// sizes and hashes are still only the host's claims, which CheckFileAsync later holds the real
// files to.
bool FBwThemeDownload::CheckManifest(FString& OutReason) const
{
    if (!Manifest.PluginName.Equals(ThemeName, ESearchCase::IgnoreCase) ||
        !Manifest.ThemePath.Equals(ThemePath, ESearchCase::IgnoreCase))
    {
        OutReason = FString::Printf("the host offered %s instead", *Manifest.PluginName.Left(64));
        return false;
    }
    // The fingerprint covers the name, path, release and the whole file list, so past this point
    // the manifest is the one the joiner was told about.
    if (!Manifest.ComputeFingerprint().Equals(Fingerprint, ESearchCase::IgnoreCase))
    {
        OutReason = "the manifest doesn't match the fingerprint the host announced";
        return false;
    }
    // Folder themes have their own rules and leave here, so the build check and the add-on limits
    // below don't apply to them.
    if (bFolderTheme)
    {
        return BwCheckFolderThemePackage(Manifest, OutReason);
    }
    const FString Build = BwBuildVersion();
    // An add-on that names no release is taken by every build; one that names a release needs the
    // same build, letter case aside.
    if (!Manifest.BaseRelease.IsEmpty() && !Manifest.BaseRelease.Equals(Build, ESearchCase::IgnoreCase))
    {
        OutReason =
            FString::Printf("it was made for build %s, and this is build %s", *Manifest.BaseRelease.Left(40), *Build);
        return false;
    }
    const int32 Count = static_cast<int32>(Manifest.Files.size());
    if (Count > MaxAddOnFiles)
    {
        OutReason = FString::Printf("it has %d files; an add-on theme may have %d", Count, MaxAddOnFiles);
        return false;
    }
    // FString's order ignores case, so "a.pak" and "A.pak" count as the same file and the second
    // one is refused.
    std::set<FString> Seen;
    bool bDescriptor = false;
    int64 Total = 0;
    for (const FBwThemePackageFile& File : Manifest.Files)
    {
        // The order matters: the path is judged before it is inserted. The size limit for one file
        // is the same 4 GiB as for the whole package, so 64 files add up to 256 GiB at most and
        // Total can't overflow before it is checked below.
        if (!BwIsSafeThemePath(File.Path) || !BwIsThemePackageFile(ThemeName, File.Path) ||
            !Seen.insert(File.Path).second || File.Size < 0 || File.Size > MaxAddOnBytes || File.Hash.Len() != 64)
        {
            OutReason =
                FString::Printf("the manifest lists a file an add-on theme can't have (%s)", *File.Path.Left(80));
            return false;
        }
        // Only "<theme name>.uplugin" at the top of the package counts as the descriptor.
        bDescriptor = bDescriptor || File.Path.Equals(ThemeName + ".uplugin", ESearchCase::IgnoreCase);
        Total += File.Size;
    }
    if (!bDescriptor)
    {
        OutReason = "the package has no plugin descriptor";
        return false;
    }
    if (Total > MaxAddOnBytes)
    {
        OutReason = "it's bigger than 4 GB";
        return false;
    }
    return true;
}

// Units step by 1024. 0 and 1500 bytes both give "1 KB", 1048575 bytes give "1023 KB", and 1572864
// bytes give 1.5 MB, with the decimal sign of the player's language.
FText BwFormatDownloadSize(const int64 Bytes)
{
    constexpr int64 Mebibyte = 1048576;
    constexpr int64 Gibibyte = 1073741824;
    if (Bytes < Mebibyte)
    {
        return FText::Format(NSLOCTEXT("BwThemePrompt", "KB", "{0} KB"),
                             FText::AsNumber(std::max<int64>(Bytes / 1024, 1)));
    }
    FNumberFormattingOptions OneDecimal;
    OneDecimal.MaximumFractionalDigits = 1;
    if (Bytes < Gibibyte)
    {
        return FText::Format(NSLOCTEXT("BwThemePrompt", "MB", "{0} MB"),
                             FText::AsNumber(static_cast<double>(Bytes) / static_cast<double>(Mebibyte), &OneDecimal));
    }
    return FText::Format(NSLOCTEXT("BwThemePrompt", "GB", "{0} GB"),
                         FText::AsNumber(static_cast<double>(Bytes) / static_cast<double>(Gibibyte), &OneDecimal));
}

FText FBwThemeDownload::GetProgressText() const
{
    // Each side picks its own unit, so a large download starts as "1 KB" of some GB, because the
    // formatter never shows less than 1 KB.
    return FText::Format(NSLOCTEXT("BwTheme", "DownloadProgress", "{0} of {1}"), BwFormatDownloadSize(GetDoneBytes()),
                         BwFormatDownloadSize(TotalBytes));
}

// Index must lie within the manifest's list; it isn't checked here.
FString FBwThemeDownload::GetFilePath(const int32 Index) const
{
    return WorkFolder + "/" + Manifest.Files[static_cast<size_t>(Index)].Path;
}

bool FBwThemeDownload::HasRoomFor(const int64 Bytes) const
{
    namespace fs = std::filesystem;
    std::error_code Error;
    // Asks about the parent folder, the Base both theme folders lie in. A failed query counts as
    // no room.
    const fs::space_info Space = fs::space(fs::path(WorkFolder.ToStdString()).parent_path(), Error);
    // The free space is unsigned and is capped before the cast; a value above INT64_MAX would
    // otherwise turn negative and read as a full disk.
    return !Error && static_cast<int64>(std::min<uintmax_t>(Space.available, INT64_MAX)) >= Bytes;
}

// Call it only after RequestManifest reported true, since it relies on the manifest and
// TotalBytes. When the folder or the disk space fails, OnDone runs before this returns.
void FBwThemeDownload::StartFiles(FOnDone InOnDone)
{
    OnDone = std::move(InOnDone);
    bFilesStarted = true;
    UE_LOG(LogBwCore, Log, "Downloading theme %s (%lld bytes) from %s.", *ThemeName, static_cast<long long>(TotalBytes),
           *BaseUrl);
    std::error_code Error;
    std::filesystem::create_directories(WorkFolder.ToStdString(), Error);
    // This overwrites the error of create_directories: what counts is that a real folder, not a
    // link, is there now.
    const std::filesystem::file_status Status = std::filesystem::symlink_status(WorkFolder.ToStdString(), Error);
    if (Error || !std::filesystem::is_directory(Status) || std::filesystem::is_symlink(Status))
    {
        Finish(false, FString::Printf("couldn't make the folder %s", *WorkFolder));
        return;
    }
    // A marker left by an earlier attempt must go before files change, or a half-filled folder
    // could pass for a download that is ready to install.
    BwThemeDownloadPrivate::RemoveEntry(BwInstallMarkerPath(WorkFolder));
    if (!HasRoomFor(TotalBytes))
    {
        Finish(false,
               FString::Printf("there isn't room for %lld bytes on the disk", static_cast<long long>(TotalBytes)));
        return;
    }
    // Counting starts at the first file even after an earlier attempt; files already complete on
    // disk are hashed again rather than fetched.
    FileIndex = 0;
    DoneBytes = 0;
    StartNextFile();
}

// The hub of the download: called for the first file and after each one that passed its check, it
// installs once the list is used up. What lies on disk decides how a file begins.
void FBwThemeDownload::StartNextFile()
{
    using namespace BwThemeDownloadPrivate;
    if (bCancelled)
    {
        return;
    }
    if (FileIndex >= static_cast<int32>(Manifest.Files.size()))
    {
        FString Reason;
        const bool bInstalled = Install(Reason);
        Finish(bInstalled, Reason);
        return;
    }
    const FBwThemePackageFile& File = Manifest.Files[static_cast<size_t>(FileIndex)];
    const FString Path = GetFilePath(FileIndex);
    if (!MakeRealFolders(WorkFolder, File.Path))
    {
        Finish(false, FString::Printf("couldn't write %s to disk", *File.Path));
        return;
    }
    const int64 Existing = RealFileSize(Path);
    // The count belongs to one piece, so a new file starts with all its tries.
    Retries = 0;
    if (Existing == File.Size)
    {
        // Shows the file as received while its hash is checked; OnFileChecked then moves these
        // bytes to DoneBytes. The false says the content comes from an earlier attempt, so a
        // mismatch leads to a new fetch, not to failure.
        FileOffset = Existing;
        CheckFileAsync(false);
        return;
    }
    // Only whole pieces can be carried on with. Of a 10 MiB file, 8 MiB on disk go on with piece
    // 2, while 5 MiB are deleted and start over. An empty leftover goes too, because OnChunkAnswer
    // expects no file at offset 0.
    if (Existing < 1 || Existing > File.Size || Existing % ChunkBytes != 0)
    {
        RemoveEntry(Path);
        FileOffset = 0;
    }
    else
    {
        FileOffset = Existing;
        UE_LOG(LogBwCore, Log, "Carrying on with %s from %lld bytes.", *File.Path, static_cast<long long>(Existing));
    }
    // A file of size 0 has no piece to ask for; it is created here and still goes through the hash
    // check.
    if (File.Size != 0)
    {
        RequestChunk();
        return;
    }
    if (!AppendBytes(Path, {}))
    {
        Finish(false, FString::Printf("couldn't write %s to disk", *File.Path));
        return;
    }
    CheckFileAsync(true);
}

void FBwThemeDownload::RequestChunk()
{
    if (bCancelled)
    {
        return;
    }
    FHttpRequest Ask;
    // The host is asked by the file's place in the manifest's list and the piece's number: offset
    // 8 MiB is piece 2. The division is exact, since FileOffset starts at 0 or a whole number of
    // pieces and each piece before the last is full.
    Ask.Url = BaseUrl + FString::Printf("/files/%d/%lld", FileIndex, static_cast<long long>(FileOffset / ChunkBytes));
    Ask.TimeoutSeconds = ChunkTimeoutSeconds;
    Ask.MaxResponseBytes = ChunkBytes;
    const std::weak_ptr<FBwThemeDownload> Weak = weak_from_this();
    // The position is remembered with the request, so the answer can be matched to it.
    const int32 Index = FileIndex;
    const int64 Offset = FileOffset;
    Request = FHttpClient::Get().Send(std::move(Ask),
                                      [Weak, Index, Offset](const FHttpResponse& Response)
                                      {
                                          if (const std::shared_ptr<FBwThemeDownload> Job = Weak.lock())
                                          {
                                              Job->OnChunkAnswer(Response, Index, Offset);
                                          }
                                      });
}

void FBwThemeDownload::OnChunkAnswer(const FHttpResponse& Response, const int32 Index, const int64 Offset)
{
    Request = 0;
    // An answer for a position the job has left would be appended at the wrong place, so it is
    // dropped.
    if (bCancelled || Index != FileIndex || Offset != FileOffset)
    {
        return;
    }
    const FBwThemePackageFile& File = Manifest.Files[static_cast<size_t>(FileIndex)];
    // The last piece is shorter: a 10 MiB file at offset 8 MiB expects 2 MiB.
    const int64 Expected = std::min(File.Size - FileOffset, ChunkBytes);
    if (Response.Status == EHttpRequestStatus::TooLarge)
    {
        RetryChunk(FString::Printf("the host sent a piece of %s of the wrong size", *File.Path));
        return;
    }
    if (Response.Status != EHttpRequestStatus::Succeeded || Response.Code != 200)
    {
        RetryChunk(FString::Printf("the host didn't send %s (HTTP %d)", *File.Path, Response.Code));
        return;
    }
    // A piece of the wrong size is never written, so the file on disk keeps ending on a piece
    // boundary and the same piece can be asked for again.
    if (static_cast<int64>(Response.Body.size()) != Expected)
    {
        RetryChunk(FString::Printf("the host sent a piece of %s of the wrong size", *File.Path));
        return;
    }
    // A link put in the file's place since is never written through.
    if (BwThemeDownloadPrivate::RealFileSize(GetFilePath(FileIndex)) != (FileOffset == 0 ? -1 : FileOffset) ||
        !BwThemeDownloadPrivate::AppendBytes(GetFilePath(FileIndex), Response.Body))
    {
        Finish(false, FString::Printf("couldn't write %s to disk", *File.Path));
        return;
    }
    // Moves on only after the write succeeded, which keeps FileOffset equal to the file's length
    // on disk.
    FileOffset += static_cast<int64>(Response.Body.size());
    Retries = 0;
    if (FileOffset < File.Size)
    {
        RequestChunk();
        return;
    }
    CheckFileAsync(true);
}

void FBwThemeDownload::RetryChunk(const FString& Reason)
{
    Retries += 1;
    // ChunkTries counts the first request too: with 4, a piece is asked for four times with three
    // waits between, and the fourth failure ends the job.
    if (Retries >= ChunkTries)
    {
        Finish(false, Reason + ", and trying again didn't help (what arrived is kept for the next try)");
        return;
    }
    // With the base of 2 s, Retries of 1, 2 and 3 give 2, 4 and 8 s.
    const double Delay = RetryBaseSeconds * std::pow(2.0, Retries - 1);
    UE_LOG(LogBwCore, Log, "Theme %s: %s; asking again in %.0f s.", *ThemeName, *Reason, Delay);
    const std::weak_ptr<FBwThemeDownload> Weak = weak_from_this();
    RetryTicker =
        FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate(
                                                 [Weak](float)
                                                 {
                                                     if (const std::shared_ptr<FBwThemeDownload> Job = Weak.lock())
                                                     {
                                                         // The timer is ending, so its handle is cleared
                                                         // before the next request; a later failure of the
                                                         // piece stores a new one.
                                                         Job->RetryTicker.Reset();
                                                         Job->RequestChunk();
                                                     }
                                                     // Returning false makes the ticker fire once.
                                                     return false;
                                                 },
                                                 [Weak] { return !Weak.expired(); }),
                                             static_cast<float>(Delay));
}

// Hashes the current file off the game thread, then reports back on it. bFresh is true when this
// attempt completed the file and false when it was found complete on disk.
void FBwThemeDownload::CheckFileAsync(const bool bFresh)
{
    const FBwThemePackageFile& File = Manifest.Files[static_cast<size_t>(FileIndex)];
    const std::weak_ptr<FBwThemeDownload> Weak = weak_from_this();
    // Path, size and hash are copied into the task, so the pool thread reads nothing from the job.
    Async(EAsyncExecution::ThreadPool,
          [Weak, Path = GetFilePath(FileIndex), Size = File.Size, Hash = File.Hash, bFresh]
          {
              FString Got;
              int64 GotSize = -1;
              const bool bOk =
                  BwHashFile(Path, Got, GotSize) && GotSize == Size && Got.Equals(Hash, ESearchCase::IgnoreCase);
              AsyncTask(ENamedThreads::GameThread,
                        [Weak, bOk, bFresh]
                        {
                            // The weak pointer is locked only here, on the game thread. Locking it
                            // on the pool thread could make that thread the last owner and run the
                            // destructor there.
                            const std::shared_ptr<FBwThemeDownload> Job = Weak.lock();
                            if (Job && !Job->bCancelled)
                            {
                                Job->OnFileChecked(bOk, bFresh);
                            }
                        });
          });
}

void FBwThemeDownload::OnFileChecked(const bool bOk, const bool bFresh)
{
    const FBwThemePackageFile& File = Manifest.Files[static_cast<size_t>(FileIndex)];
    if (bOk)
    {
        // The file's bytes move from FileOffset to DoneBytes in one go, so GetDoneBytes doesn't
        // count them twice or drop back.
        DoneBytes += File.Size;
        FileIndex += 1;
        FileOffset = 0;
        StartNextFile();
        return;
    }
    // A bad file has to go in both cases: its full length would otherwise pass for a complete file
    // in the next attempt, and a new fetch needs an empty place.
    BwThemeDownloadPrivate::RemoveEntry(GetFilePath(FileIndex));
    // Failing here ends what could be an endless loop: a leftover is fetched again once, and that
    // copy is checked as fresh.
    if (bFresh)
    {
        Finish(false, FString::Printf("%s doesn't match its fingerprint", *File.Path));
        return;
    }
    FileOffset = 0;
    RequestChunk();
}

// Removes what the manifest doesn't list, adds the signature, then either marks the folder as
// ready or moves it into place. It runs after every file has passed its hash check, and a failure
// leaves the working folder where it is.
bool FBwThemeDownload::Install(FString& OutReason)
{
    namespace fs = std::filesystem;
    // Exact paths: this file system tells "A.png" from "a.png", so a path of another case is a stray.
    std::set<std::string> Listed;
    for (const FBwThemePackageFile& File : Manifest.Files)
    {
        Listed.insert(File.Path.ToStdString());
    }
    const fs::path Root(WorkFolder.ToStdString());
    std::error_code Error;
    // Collected first and deleted after the walk, since removing entries while iterating may or
    // may not affect what the iterator visits.
    TArray<fs::path> Strays;
    for (fs::recursive_directory_iterator It(Root, Error), End; !Error && It != End; It.increment(Error))
    {
        // The status of the entry itself: a link to a folder isn't a folder here, so it reaches
        // the link test below, and the iterator doesn't descend into it either.
        const fs::file_status Status = It->symlink_status(Error);
        if (Error || fs::is_directory(Status))
        {
            continue;
        }
        const std::string Relative = fs::relative(It->path(), Root, Error).generic_string();
        // A link is never a theme's file, whatever it is called.
        if (fs::is_symlink(Status) || !Listed.count(Relative))
        {
            Strays.push_back(It->path());
        }
    }
    for (const fs::path& Stray : Strays)
    {
        fs::remove(Stray, Error);
    }
    // Written after the sweep, which would take an unlisted theme.sig for a stray.
    if (bSigned && !FFileHelper::SaveStringToFile(Manifest.Signature + "\n", WorkFolder + "/theme.sig",
                                                  FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM))
    {
        OutReason = "couldn't keep the theme's signature";
        return false;
    }
    if (bInstallAtNextStart)
    {
        // The marker comes last, when files and signature are complete. The installed copy isn't
        // touched in this case.
        if (!FFileHelper::SaveStringToFile(Fingerprint, BwInstallMarkerPath(WorkFolder)))
        {
            OutReason = "couldn't mark the download as ready";
            return false;
        }
        return true;
    }
    const fs::path Installed(InstallFolder.ToStdString());
    // The old copy must be gone first, because a rename can't replace a folder that has content.
    if (fs::exists(fs::symlink_status(Installed, Error)))
    {
        // A link in the theme's place goes itself; what it points at is left alone.
        fs::remove_all(Installed, Error);
        if (Error || fs::exists(fs::symlink_status(Installed, Error)))
        {
            OutReason = FString::Printf("couldn't replace the old copy in %s (the new version waits in %s)",
                                        *InstallFolder, *WorkFolder);
            return false;
        }
    }
    fs::rename(Root, Installed, Error);
    if (Error)
    {
        OutReason = FString::Printf("couldn't move the download into %s (it waits in %s)", *InstallFolder, *WorkFolder);
        return false;
    }
    return true;
}

void FBwThemeDownload::Finish(const bool bSuccess, const FString& Reason)
{
    if (bSuccess)
    {
        UE_LOG(LogBwCore, Log, "Downloaded theme %s (%d files) %s %s.", *ThemeName,
               static_cast<int32>(Manifest.Files.size()),
               bInstallAtNextStart ? "to replace, at the next start," : "into", *InstallFolder);
    }
    else
    {
        UE_LOG(LogBwCore, Warning, "Theme %s wasn't downloaded: %s.", *ThemeName, *Reason);
    }
    // The callback is moved out before it runs, so it is called at most once and stays alive even
    // if it cancels or drops this job. No member is used after the call.
    const FOnDone Done = std::move(OnDone);
    OnDone = nullptr;
    if (Done)
    {
        // A download waiting for the next start succeeds with an empty folder name, as nothing is
        // installed yet.
        Done(bSuccess, bSuccess && !bInstallAtNextStart ? InstallFolder : FString());
    }
}
