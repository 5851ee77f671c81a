/*
 * Answers HTTP requests for one shared theme: first its manifest as JSON, then its files piece by
 * piece. Start stores the folder, the manifest and its JSON, and binds two routes whose handlers
 * read those members at each request. A client needs the manifest first, because a file is asked
 * for by its position in the manifest's list. The handlers hold a pointer to this object, so the
 * routes must be unbound before it goes, which the destructor does through Stop. Nothing is
 * locked, so all calls belong on one thread.
 */
#include "Theme/Share/BwThemeShareServer.h"

#include "BwLog.h"
#include "Files/Paths.h"
#include "Theme/Folder/BwFolderThemeFiles.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

namespace BwThemeShareServerPrivate
{
constexpr const char* ManifestRoute = "/brambleward/theme/manifest";
// The names after the colons are the keys ServeFileChunk looks up; rename them in both places.
constexpr const char* FileRoute = "/brambleward/theme/files/:index/:chunk";

// A whole decimal number, all of the text, in the type's range.
template <class T>
bool ParseWhole(const FString* const Text, T& Out)
{
    if (!Text || Text->IsEmpty())
    {
        return false;
    }
    // The first star follows the pointer, the second gives the string's characters.
    const char* const Begin = **Text;
    const char* const End = Begin + Text->Len();
    const std::from_chars_result Result = std::from_chars(Begin, End, Out);
    // "12x" stops at the x and fails the end test, and 99999999999 is out of range for an int32.
    // "-1" does parse, so callers test the sign themselves.
    return Result.ec == std::errc() && Result.ptr == End;
}

const FString* FindParam(const FHttpServerRequest& Request, const char* const Name)
{
    // A missing parameter gives null, which ParseWhole treats as no number.
    const auto Found = Request.PathParams.find(Name);
    return Found == Request.PathParams.end() ? nullptr : &Found->second;
}
} // namespace BwThemeShareServerPrivate

// With a count of 0 the base port is still tried, and the range in the error message doesn't end
// below its start.
FBwThemeShareServer::FBwThemeShareServer(const uint32 InBasePort, const int32 InPortCount)
    : BasePort(InBasePort), PortCount(std::max(InPortCount, 1))
{
}

FBwThemeShareServer::~FBwThemeShareServer()
{
    Stop();
}

bool FBwThemeShareServer::Start(const FString& Folder, const FBwThemeManifest& InManifest)
{
    using namespace BwThemeShareServerPrivate;
    // On a running service these three assignments are the whole switch to another theme, as port
    // and routes stay as they are.
    ManifestJson = InManifest.ToJson();
    ThemeFolder = Folder;
    Manifest = InManifest;
    FHttpServerModule& Module = FHttpServerModule::Get();
    Module.StartAllListeners();
    // Skipped when already on a port, so the routes aren't bound twice.
    if (!Router)
    {
        for (int32 Offset = 0; Offset < PortCount && !Router; ++Offset)
        {
            // If 7787 is taken, the next candidate is 7788. Port stays 0 until a router is found.
            const uint32 Candidate = BasePort + static_cast<uint32>(Offset);
            Router = Module.GetHttpRouter(Candidate);
            Port = Router ? Candidate : 0;
            if (!Router)
            {
                UE_LOG(LogBwCore, Log, "Port %u is in use (another host on this PC?); trying the next to share themes.",
                       Candidate);
            }
        }
        if (!Router)
        {
            UE_LOG(LogBwCore, Error,
                   "Could not open any of ports %u to %u to share themes; players missing theme %s will use their "
                   "own.",
                   BasePort, BasePort + static_cast<uint32>(PortCount) - 1, *Manifest.PluginName);
            // Router is still null here, so a later Start tries the ports again.
            return false;
        }
        Routes.push_back(Router->BindRoute(ManifestRoute, EHttpServerRequestVerbs::GET,
                                           [this](const FHttpServerRequest& Request, const FHttpResultCallback& Done)
                                           { return ServeManifest(Request, Done); }));
        Routes.push_back(Router->BindRoute(FileRoute, EHttpServerRequestVerbs::GET,
                                           [this](const FHttpServerRequest& Request, const FHttpResultCallback& Done)
                                           { return ServeFileChunk(Request, Done); }));
    }
    UE_LOG(LogBwCore, Log, "Sharing theme %s (%d files) on port %u.", *Manifest.PluginName,
           static_cast<int32>(Manifest.Files.size()), Port);
    return true;
}

void FBwThemeShareServer::Stop()
{
    // False when Start never got a port or Stop has already run, so calling Stop again does no
    // harm.
    if (Router)
    {
        for (const FHttpRouteHandle& Route : Routes)
        {
            Router->UnbindRoute(Route);
        }
        // The destructor may run at shutdown, when the module can already be gone.
        if (FHttpServerModule::IsAvailable())
        {
            FHttpServerModule::Get().StopAllListeners();
        }
        // Logged before the manifest is emptied, as it needs the name.
        UE_LOG(LogBwCore, Log, "Stopped sharing theme %s.", *Manifest.PluginName);
    }
    ManifestJson.Empty();
    Manifest = FBwThemeManifest();
    ThemeFolder.Empty();
    Routes.clear();
    Router.reset();
    Port = 0;
}

bool FBwThemeShareServer::ServeManifest(const FHttpServerRequest& /*Request*/,
                                        const FHttpResultCallback& OnComplete) const
{
    // The text was made once in Start, so a request costs no new serialisation.
    OnComplete(FHttpServerResponse::Create(ManifestJson, "application/json"));
    return true;
}

bool FBwThemeShareServer::ServeFileChunk(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete) const
{
    using namespace BwThemeShareServerPrivate;
    int32 Index = 0;
    int64 Chunk = 0;
    // Both numbers come from the URL. The index is checked against the list before it is used on
    // it.
    if (!ParseWhole(FindParam(Request, "index"), Index) || !ParseWhole(FindParam(Request, "chunk"), Chunk) ||
        Index < 0 || Index >= static_cast<int32>(Manifest.Files.size()) || Chunk < 0)
    {
        OnComplete(FHttpServerResponse::Error(404));
        return true;
    }
    // An empty file counts as one empty piece, so chunk 0 of it can still be fetched.
    const FBwThemePackageFile& File = Manifest.Files[static_cast<size_t>(Index)];
    // Compared by division, so no chunk number, however large, overflows its offset.
    const int64 Pieces = File.Size == 0 ? 1 : (File.Size + ChunkBytes - 1) / ChunkBytes;
    if (Chunk >= Pieces)
    {
        OnComplete(FHttpServerResponse::Error(404));
        return true;
    }
    // A 10 MiB file has 3 pieces: chunk 2 starts at 8 MiB and is cut to the 2 MiB that are left,
    // and chunk 3 was refused above.
    const int64 Offset = Chunk * ChunkBytes;
    const int64 Length = std::min(File.Size - Offset, ChunkBytes);
    const FString FullPath = ResolveSharedFile(File.Path);
    std::error_code Error;
    // Checked for each piece, as the file may have changed since the manifest was made, and offset
    // and length rest on the listed size. The empty path needs its own test below, because its 0
    // would match a file listed as empty.
    const uintmax_t OnDisk = FullPath.IsEmpty() ? 0 : std::filesystem::file_size(FullPath.ToStdString(), Error);
    if (FullPath.IsEmpty() || Error || static_cast<int64>(OnDisk) != File.Size)
    {
        UE_LOG(LogBwCore, Warning, "Could not read shared theme file %s.", *File.Path);
        OnComplete(FHttpServerResponse::Error(500));
        return true;
    }
    OnComplete(FHttpServerResponse::FromFile(FullPath, Offset, Length, "application/octet-stream"));
    return true;
}

FString FBwThemeShareServer::ResolveSharedFile(const FString& RelativePath) const
{
    namespace fs = std::filesystem;
    if (!BwIsSafeThemePath(RelativePath))
    {
        return FString();
    }
    // Every step below the theme folder must be a real folder, and the last a real file: a link could lead
    // anywhere on this PC, and the service answers anyone.
    fs::path Walk(ThemeFolder.ToStdString());
    std::error_code Error;
    // This call follows links, so the theme folder itself may be one; the strict rule starts with
    // the first part below it.
    if (!fs::is_directory(fs::status(Walk, Error)) || Error)
    {
        return FString();
    }
    const fs::path Relative(RelativePath.ToStdString());
    for (auto Part = Relative.begin(); Part != Relative.end(); ++Part)
    {
        Walk /= *Part;
        // For "Content/Paks/a.pak", Content and Paks must be folders and a.pak a regular file. A
        // missing part is neither, so it ends the walk as well.
        const fs::file_status Status = fs::symlink_status(Walk, Error);
        const bool bLast = std::next(Part) == Relative.end();
        if (Error || fs::is_symlink(Status) || (bLast ? !fs::is_regular_file(Status) : !fs::is_directory(Status)))
        {
            return FString();
        }
    }
    return FString(Walk.string());
}
