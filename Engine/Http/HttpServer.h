#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"

// An HTTP server that runs on the game thread: each port's router listens from the moment it is made, and the
// core ticker moves every connection on without waiting, a piece at a time, so no request stalls a frame. No
// thread is started. A route's handler runs on the game thread and answers before it returns.

enum class EHttpServerRequestVerbs : uint8
{
    None = 0,
    GET = 1 << 0,
    POST = 1 << 1,
};

constexpr EHttpServerRequestVerbs operator|(const EHttpServerRequestVerbs A, const EHttpServerRequestVerbs B)
{
    return static_cast<EHttpServerRequestVerbs>(static_cast<uint8>(A) | static_cast<uint8>(B));
}

struct FHttpServerRequest
{
    EHttpServerRequestVerbs Verb = EHttpServerRequestVerbs::GET;
    // The path as it was asked for, decoded ("/brambleward/theme/files/3/0").
    FString RelativePath;
    // The values of the route's ":name" parts, by name ("index" -> "3").
    TMap<FString, FString> PathParams;
    TMap<FString, FString> QueryParams;
    // The body of a POST, at most the server's MaxBodyBytes.
    TArray<uint8> Body;
    // The asking machine's IP address ("127.0.0.1"; IPv4 peers are never written in IPv6's mapped form).
    FString PeerAddress;
};

struct FHttpServerResponse
{
    int32 Code = 200;
    FString ContentType;
    TArray<uint8> Body;
    // A response of a file's bytes streams FileLength bytes from FileOffset, read as they are sent.
    FString FilePath;
    int64 FileOffset = 0;
    int64 FileLength = 0;

    // Text, sent as UTF-8 with "; charset=utf-8" after the content type.
    static TUniquePtr<FHttpServerResponse> Create(const FString& Text, const FString& ContentType);
    static TUniquePtr<FHttpServerResponse> Create(TArray<uint8> Bytes, const FString& ContentType);
    // The standard error reply: the code, and a JSON body {"errorCode":"","errorMessage":""}.
    static TUniquePtr<FHttpServerResponse> Error(int32 Code);
    static TUniquePtr<FHttpServerResponse> FromFile(const FString& Path, int64 Offset, int64 Length,
                                                    const FString& ContentType);
};

using FHttpResultCallback = TFunction<void(TUniquePtr<FHttpServerResponse>)>;
// Answers through OnComplete before returning; true when it handled the request. A request left unanswered
// gets a 500; one the handler declines (false) a 404.
using FHttpRequestHandler = TFunction<bool(const FHttpServerRequest&, const FHttpResultCallback&)>;

struct FHttpRouteHandle
{
    uint64 Id = 0;
    bool IsValid() const { return Id != 0; }
};

// What one port's server lets its peers do. Requests over a limit are refused or closed, never queued.
struct FHttpServerLimits
{
    // Connections open at once, from everyone and from one IP address.
    int32 MaxConnections = 64;
    int32 MaxConnectionsPerAddress = 8;
    // A connection that says and takes nothing for this long is closed.
    int32 ConnectionTimeoutSeconds = 30;
    // Longer request lines get 414.
    int32 MaxUrlLength = 2048;
    // Longer POST bodies get 413.
    int64 MaxBodyBytes = 1024 * 1024;
};

// A path's parts: what lies between its slashes, empty ones dropped ("/a//b/" gives "a" and "b").
TArray<FString> BwSplitHttpPath(const FString& Path);
// Whether a request path's parts match a route's, part by part and case and all; a route part written ":name"
// matches any one part, which goes to OutParams["name"] (filled only on a match).
bool BwMatchHttpRoute(const TArray<FString>& RouteParts, const TArray<FString>& PathParts,
                      TMap<FString, FString>& OutParams);

// The routes of one port. Paths are matched part by part; a part written ":name" matches any one part and
// hands it to the handler as PathParams["name"].
class FHttpRouter
{
public:
    ~FHttpRouter();

    // An invalid handle, with a log line, for a path already bound to one of the verbs.
    FHttpRouteHandle BindRoute(const FString& Path, EHttpServerRequestVerbs Verbs, FHttpRequestHandler Handler);
    void UnbindRoute(const FHttpRouteHandle& Handle);

    uint32 GetPort() const { return Port; }
    bool IsListening() const;
    int32 GetConnectionCount() const;

private:
    friend class FHttpServerModule;
    struct FState;

    FHttpRouter();
    bool Listen(uint32 InPort, const FHttpServerLimits& Limits);
    void StopListening();
    // Moves the port's connections on; true while any is open.
    bool Pump();

    uint32 Port = 0;
    TUniquePtr<FState> State;
};

class FHttpServerModule
{
public:
    static FHttpServerModule& Get();
    // Whether the process has made its server (a caller tearing down late need not make it to stop it).
    static bool IsAvailable();

    // Routers listen from the moment they are made; this only lets GetHttpRouter make them again after a stop.
    void StartAllListeners();
    // Closes every port; the routers made so far stop listening for good.
    void StopAllListeners();
    // The router of the port, made and listening on every address at once when there is none; null, with a
    // log line, when the port can't be bound (another program holds it).
    TSharedPtr<FHttpRouter> GetHttpRouter(uint32 Port);

    // For the routers made after it.
    void SetLimits(const FHttpServerLimits& InLimits) { Limits = InLimits; }
    const FHttpServerLimits& GetLimits() const { return Limits; }

    // Moves every connection on, for as long as there is work and at most a couple of milliseconds.
    void Tick();

private:
    FHttpServerModule();
    ~FHttpServerModule();

    struct FState;
    FHttpServerLimits Limits;
    TUniquePtr<FState> State;
};
