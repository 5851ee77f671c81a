#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "HttpServer.h"
#include "Text/String.h"
#include "Theme/Share/BwThemeManifest.h"

// The host's theme share service: on the first free port of the settings' range (7787 to 7796), GET
// "/brambleward/theme/manifest" answers the manifest's JSON and "/brambleward/theme/files/:index/:chunk" the
// 4 MiB piece of a listed file, streamed from disk. It serves only the manifest's files, each by its checked
// path inside the theme folder and never through a link, and a file whose size no longer matches is refused
// with 500 rather than sent in part. Destroying it stops sharing. Game thread only.
class FBwThemeShareServer
{
public:
    // The settings' first port and how many to try (at least 1).
    FBwThemeShareServer(uint32 InBasePort, int32 InPortCount);
    ~FBwThemeShareServer();
    FBwThemeShareServer(const FBwThemeShareServer&) = delete;
    FBwThemeShareServer& operator=(const FBwThemeShareServer&) = delete;

    // Shares the theme in the folder, or switches a started service to it on the same port; true when on a
    // port.
    bool Start(const FString& Folder, const FBwThemeManifest& InManifest);
    void Stop();

    bool ServeManifest(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete) const;
    bool ServeFileChunk(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete) const;

    uint32 GetPort() const { return Port; }
    const FBwThemeManifest& GetManifest() const { return Manifest; }

    static constexpr int64 ChunkBytes = 4 * 1024 * 1024;

private:
    // The file's full path when its path is safe and no part of it is a link; empty otherwise.
    FString ResolveSharedFile(const FString& RelativePath) const;

    uint32 BasePort = 7787;
    int32 PortCount = 10;
    uint32 Port = 0;
    TSharedPtr<FHttpRouter> Router;
    TArray<FHttpRouteHandle> Routes;
    FString ThemeFolder;
    FBwThemeManifest Manifest;
    FString ManifestJson;
};
