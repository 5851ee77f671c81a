/*
 * Serves HTTP from the game thread with libmicrohttpd. FHttpServerModule keeps a router for each
 * port and a ticker whose Tick pumps them, and the library calls OnRequest from inside that pump.
 * OnRequest gathers a request over several calls in an FPendingRequest; Dispatch then finds the
 * route, runs its handler and passes the answer to Queue, which makes a library response from
 * bytes or from part of a file. Routes, limits and daemon sit in the router's FState, which must
 * outlive the daemon because the library holds its address.
 */
#include "HttpServer.h"

#include "Containers/Ticker.h"
#include "HAL/PlatformTime.h"
#include "HttpLog.h"

#include <microhttpd.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// How much of a file one read takes; a connection sends at most this much each time the server is pumped.
constexpr size_t FileBlockBytes = 256 * 1024;
// How long a frame's pump may go on while connections have work.
constexpr double PumpBudgetSeconds = 0.002;
// Caps the rounds of one frame even when time is left: at 256 KiB a round, a connection sends at
// most 16 x 256 KiB = 4 MiB a frame.
constexpr int32 MaxPumpRounds = 16;

// Verbs may hold several bits: a route bound to GET | POST is 3, and 3 & 2 isn't zero, so it takes
// a POST.
bool HasVerb(const EHttpServerRequestVerbs Verbs, const EHttpServerRequestVerbs Verb)
{
    return (static_cast<uint8>(Verbs) & static_cast<uint8>(Verb)) != 0;
}

FString DescribePeer(const sockaddr* Address)
{
    char Text[INET6_ADDRSTRLEN] = {};
    if (!Address)
    {
        return FString();
    }
    if (Address->sa_family == AF_INET)
    {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(Address)->sin_addr, Text, sizeof(Text));
        return FString(Text);
    }
    if (Address->sa_family == AF_INET6)
    {
        const in6_addr& Six = reinterpret_cast<const sockaddr_in6*>(Address)->sin6_addr;
        // A dual-stack socket reports an IPv4 peer as ::ffff:127.0.0.1. The IPv4 address is the
        // last four of the sixteen bytes, hence index 12.
        if (IN6_IS_ADDR_V4MAPPED(&Six))
        {
            inet_ntop(AF_INET, &Six.s6_addr[12], Text, sizeof(Text));
        }
        else
        {
            inet_ntop(AF_INET6, &Six, Text, sizeof(Text));
        }
        return FString(Text);
    }
    return FString();
}

// One file being streamed out: its stream and the bytes still to send.
struct FFileStream
{
    std::FILE* Stream = nullptr;
    int64 Left = 0;
};

// Position goes unused because the stream keeps its own place, set by the seek in Queue and moved
// on by each read. With a Max of 256 KiB, a 600 KiB answer goes out as 256, 256 and 88 KiB.
ssize_t ReadFileBlock(void* Context, uint64_t /*Position*/, char* Buffer, size_t Max)
{
    auto* File = static_cast<FFileStream*>(Context);
    if (File->Left <= 0)
    {
        return MHD_CONTENT_READER_END_OF_STREAM;
    }
    const size_t Want = Max < static_cast<size_t>(File->Left) ? Max : static_cast<size_t>(File->Left);
    const size_t Read = std::fread(Buffer, 1, Want, File->Stream);
    if (Read == 0)
    {
        // The file shrank or failed under us: the peer sees a cut-off answer, not made-up bytes.
        return MHD_CONTENT_READER_END_WITH_ERROR;
    }
    File->Left -= static_cast<int64>(Read);
    return static_cast<ssize_t>(Read);
}

// The server library's own complaints (a peer over a limit, a cut-off answer) go to the log, not to stderr.
void LogServerMessage(void* /*Context*/, const char* Format, va_list Args)
{
    FString Text = FString::VPrintf(Format, Args).TrimEnd();
    UE_LOG(LogHttp, Verbose, "%s", *Text);
}

// The library calls this when it frees the response; Queue calls it itself while no response owns
// the file. Stream is null when fopen failed.
void FreeFileStream(void* Context)
{
    auto* File = static_cast<FFileStream*>(Context);
    if (File->Stream)
    {
        std::fclose(File->Stream);
    }
    delete File;
}

TUniquePtr<FHttpServerResponse> MakeBytesResponse(const int32 Code, const std::string_view Bytes,
                                                  const FString& ContentType)
{
    auto Response = MakeUnique<FHttpServerResponse>();
    Response->Code = Code;
    Response->ContentType = ContentType;
    Response->Body.assign(Bytes.begin(), Bytes.end());
    return Response;
}

// The request being read: made on its first call, freed when it completes.
struct FPendingRequest
{
    FHttpServerRequest Request;
    bool bBodyTooLarge = false;
    bool bAnswered = false;
};

// An argument without a value ("?a") is stored as an empty string, and the last of a repeated one
// stays: "?a=1&a=2" gives 2. MHD_YES asks for the next.
MHD_Result CollectValue(void* Context, MHD_ValueKind /*Kind*/, const char* Key, const char* Value)
{
    if (Key)
    {
        static_cast<TMap<FString, FString>*>(Context)->insert_or_assign(FString(Key), FString(Value ? Value : ""));
    }
    return MHD_YES;
}
} // namespace

TArray<FString> BwSplitHttpPath(const FString& Path)
{
    TArray<FString> Parts;
    Path.ParseIntoArray(Parts, "/", true);
    return Parts;
}

bool BwMatchHttpRoute(const TArray<FString>& RouteParts, const TArray<FString>& PathParts,
                      TMap<FString, FString>& OutParams)
{
    if (RouteParts.size() != PathParts.size())
    {
        return false;
    }
    // Gathered aside because a mismatch can follow a capture: "/files/:index/meta" against
    // "/files/3/0" takes index = 3, then fails on "meta". FindRoute passes the same map to route
    // after route, so that 3 must not stay in it.
    TMap<FString, FString> Params;
    for (size_t Index = 0; Index < RouteParts.size(); ++Index)
    {
        const FString& Want = RouteParts[Index];
        if (Want.StartsWith(":"))
        {
            Params.insert_or_assign(Want.RightChop(1), PathParts[Index]);
        }
        else if (!Want.Equals(PathParts[Index]))
        {
            return false;
        }
    }
    OutParams = std::move(Params);
    return true;
}

TUniquePtr<FHttpServerResponse> FHttpServerResponse::Create(const FString& Text, const FString& ContentType)
{
    return MakeBytesResponse(200, Text.ToStdString(), ContentType + "; charset=utf-8");
}

TUniquePtr<FHttpServerResponse> FHttpServerResponse::Create(TArray<uint8> Bytes, const FString& ContentType)
{
    auto Response = MakeUnique<FHttpServerResponse>();
    Response->ContentType = ContentType;
    Response->Body = std::move(Bytes);
    return Response;
}

TUniquePtr<FHttpServerResponse> FHttpServerResponse::Error(const int32 Code)
{
    return MakeBytesResponse(Code, R"({"errorCode":"","errorMessage":""})", "application/json");
}

// Only notes what to send. Queue opens the file and checks the range, so a wrong path or range
// turns into a 500 there.
TUniquePtr<FHttpServerResponse> FHttpServerResponse::FromFile(const FString& Path, const int64 Offset,
                                                              const int64 Length, const FString& ContentType)
{
    auto Response = MakeUnique<FHttpServerResponse>();
    Response->ContentType = ContentType;
    Response->FilePath = Path;
    Response->FileOffset = Offset;
    Response->FileLength = Length;
    return Response;
}

// Holds the router's state and the library's callbacks. The library gets a pointer to this object
// as its context, so it must stay at one address while the daemon runs.
struct FHttpRouter::FState
{
    struct FRoute
    {
        uint64 Id = 0;
        TArray<FString> Parts;
        EHttpServerRequestVerbs Verbs = EHttpServerRequestVerbs::None;
        FHttpRequestHandler Handler;
    };

    MHD_Daemon* Daemon = nullptr;
    FHttpServerLimits Limits;
    TArray<FRoute> Routes;
    uint64 NextRouteId = 1;

    // The route bound first wins: with "/files/:index" bound before "/files/list", a request for
    // "/files/list" goes to the former with index = "list". A path bound only to another verb
    // counts as not found.
    const FRoute* FindRoute(const TArray<FString>& Parts, const EHttpServerRequestVerbs Verb,
                            TMap<FString, FString>& OutParams) const
    {
        for (const FRoute& Route : Routes)
        {
            if (!HasVerb(Route.Verbs, Verb))
            {
                continue;
            }
            if (BwMatchHttpRoute(Route.Parts, Parts, OutParams))
            {
                return &Route;
            }
        }
        return nullptr;
    }

    static MHD_Result Queue(MHD_Connection* Connection, const FHttpServerResponse& Answer)
    {
        MHD_Response* Response = nullptr;
        if (!Answer.FilePath.IsEmpty())
        {
            auto* File = new FFileStream;
            File->Stream = std::fopen(*Answer.FilePath, "rb");
            File->Left = Answer.FileLength;
            // The range is checked before a response is made, since the length is promised to the
            // peer up front: 200 bytes from 900 of a 1000-byte file need 1100, so that is refused.
            // ftell gives the size at the end of the file, so the seek to the offset must come
            // last.
            if (!File->Stream || Answer.FileOffset < 0 || Answer.FileLength < 0 ||
                std::fseek(File->Stream, 0, SEEK_END) != 0 ||
                std::ftell(File->Stream) < Answer.FileOffset + Answer.FileLength ||
                std::fseek(File->Stream, static_cast<long>(Answer.FileOffset), SEEK_SET) != 0)
            {
                UE_LOG(LogHttp, Warning, "Could not open %s to send %lld bytes from %lld of it.", *Answer.FilePath,
                       static_cast<long long>(Answer.FileLength), static_cast<long long>(Answer.FileOffset));
                FreeFileStream(File);
                return Queue(Connection, *FHttpServerResponse::Error(500));
            }
            Response = MHD_create_response_from_callback(static_cast<uint64_t>(Answer.FileLength), FileBlockBytes,
                                                         &ReadFileBlock, File, &FreeFileStream);
            // Without a response the library won't call the free callback, so the file is closed
            // here. Otherwise the response owns it.
            if (!Response)
            {
                FreeFileStream(File);
            }
        }
        else
        {
            // The answer is destroyed soon after this returns, while the library may still be
            // sending, so the library needs its own copy.
            Response = MHD_create_response_from_buffer(Answer.Body.size(), const_cast<uint8*>(Answer.Body.data()),
                                                       MHD_RESPMEM_MUST_COPY);
        }
        if (!Response)
        {
            return MHD_NO;
        }
        if (!Answer.ContentType.IsEmpty())
        {
            MHD_add_response_header(Response, MHD_HTTP_HEADER_CONTENT_TYPE, *Answer.ContentType);
        }
        const MHD_Result Result = MHD_queue_response(Connection, static_cast<unsigned int>(Answer.Code), Response);
        // Gives up this function's reference. The connection keeps a queued response until it is
        // done with it; if queuing failed, this frees it, and its file.
        MHD_destroy_response(Response);
        return Result;
    }

    MHD_Result Dispatch(MHD_Connection* Connection, FPendingRequest& Pending)
    {
        FHttpServerRequest& Request = Pending.Request;
        const FRoute* Route = FindRoute(BwSplitHttpPath(Request.RelativePath), Request.Verb, Request.PathParams);
        if (!Route)
        {
            return Queue(Connection, *FHttpServerResponse::Error(404));
        }
        MHD_get_connection_values(Connection, MHD_GET_ARGUMENT_KIND, &CollectValue, &Request.QueryParams);
        TUniquePtr<FHttpServerResponse> Answer;
        // A copy, so a handler may unbind its own route.
        const FHttpRequestHandler Handler = Route->Handler;
        // The callback writes to Answer in this stack frame, so a handler must use it before
        // returning and not keep it. The first answer that isn't null counts; later ones are
        // dropped.
        const bool bHandled = Handler(Request,
                                      [&Answer](TUniquePtr<FHttpServerResponse> Given)
                                      {
                                          if (!Answer)
                                          {
                                              Answer = std::move(Given);
                                          }
                                      });
        if (!bHandled)
        {
            return Queue(Connection, *FHttpServerResponse::Error(404));
        }
        if (!Answer)
        {
            UE_LOG(LogHttp, Warning, "The handler of %s gave no answer: it gets a 500.", *Request.RelativePath);
            return Queue(Connection, *FHttpServerResponse::Error(500));
        }
        return Queue(Connection, *Answer);
    }

    // The library calls this several times for a request: first with the headers alone, then with
    // each piece of body, and at the end with an upload size of 0. *RequestContext carries the
    // FPendingRequest between calls, and null marks the first one. A request refused there leaves
    // it null.
    static MHD_Result OnRequest(void* Context, MHD_Connection* Connection, const char* Url, const char* Method,
                                const char* /*Version*/, const char* UploadData, size_t* UploadDataSize,
                                void** RequestContext)
    {
        FState& Self = *static_cast<FState*>(Context);
        auto* Pending = static_cast<FPendingRequest*>(*RequestContext);
        if (!Pending)
        {
            const size_t UrlLength = Url ? std::strlen(Url) : 0;
            if (UrlLength > static_cast<size_t>(Self.Limits.MaxUrlLength))
            {
                return Queue(Connection, *FHttpServerResponse::Error(414));
            }
            EHttpServerRequestVerbs Verb = EHttpServerRequestVerbs::None;
            if (std::strcmp(Method, MHD_HTTP_METHOD_GET) == 0)
            {
                Verb = EHttpServerRequestVerbs::GET;
            }
            else if (std::strcmp(Method, MHD_HTTP_METHOD_POST) == 0)
            {
                Verb = EHttpServerRequestVerbs::POST;
            }
            else
            {
                return Queue(Connection, *FHttpServerResponse::Error(405));
            }
            // A body that says up front it is too large is refused before any of it is read.
            const char* Length =
                MHD_lookup_connection_value(Connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
            // A chunked body comes without this header, so the running total below is what limits
            // it. strtoll turns a number too big for 64 bits into its largest value.
            if (Length && std::strtoll(Length, nullptr, 10) > Self.Limits.MaxBodyBytes)
            {
                return Queue(Connection, *FHttpServerResponse::Error(413));
            }
            Pending = new FPendingRequest;
            Pending->Request.Verb = Verb;
            Pending->Request.RelativePath = FString(Url ? Url : "/");
            const MHD_ConnectionInfo* Info = MHD_get_connection_info(Connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
            Pending->Request.PeerAddress = DescribePeer(Info ? Info->client_addr : nullptr);
            *RequestContext = Pending;
            return MHD_YES;
        }
        if (*UploadDataSize > 0)
        {
            TArray<uint8>& Body = Pending->Request.Body;
            // Checked before the insert, so Body stays within the limit. With 1048576 allowed,
            // 1048000 held and a piece of 1000, the sum is 1049000 and the piece is left out.
            if (static_cast<int64>(Body.size() + *UploadDataSize) > Self.Limits.MaxBodyBytes)
            {
                Pending->bBodyTooLarge = true;
            }
            else
            {
                Body.insert(Body.end(), reinterpret_cast<const uint8*>(UploadData),
                            reinterpret_cast<const uint8*>(UploadData) + *UploadDataSize);
            }
            // Past the limit the rest is read and dropped: the server can only answer once it has the request.
            *UploadDataSize = 0;
            // The size set to 0 above reports the whole piece as taken; the library would offer
            // any remainder again.
            return MHD_YES;
        }
        if (Pending->bAnswered)
        {
            return MHD_YES;
        }
        Pending->bAnswered = true;
        if (Pending->bBodyTooLarge)
        {
            return Queue(Connection, *FHttpServerResponse::Error(413));
        }
        return Self.Dispatch(Connection, *Pending);
    }

    // Runs when a request ends, answered or cut off. One refused in its first call has a null
    // context, which delete ignores.
    static void OnCompleted(void* /*Context*/, MHD_Connection* /*Connection*/, void** RequestContext,
                            MHD_RequestTerminationCode /*Code*/)
    {
        delete static_cast<FPendingRequest*>(*RequestContext);
        *RequestContext = nullptr;
    }
};

FHttpRouter::FHttpRouter() : State(MakeUnique<FState>()) {}

FHttpRouter::~FHttpRouter()
{
    // Must happen while State still exists: stopping closes the open connections, which can call
    // OnCompleted, and the daemon's context is State.
    StopListening();
}

bool FHttpRouter::Listen(const uint32 InPort, const FHttpServerLimits& Limits)
{
    State->Limits = Limits;
    const auto Start = [&](const unsigned int Flags)
    {
        // The options are variadic, so nothing converts them: the library reads each of these
        // limits as an unsigned int, and a wider or signed type must be cast.
        return MHD_start_daemon(
            Flags, static_cast<uint16_t>(InPort), nullptr, nullptr, &FState::OnRequest, State.get(),
            MHD_OPTION_CONNECTION_LIMIT, static_cast<unsigned int>(Limits.MaxConnections),
            MHD_OPTION_PER_IP_CONNECTION_LIMIT, static_cast<unsigned int>(Limits.MaxConnectionsPerAddress),
            MHD_OPTION_CONNECTION_TIMEOUT, static_cast<unsigned int>(Limits.ConnectionTimeoutSeconds),
            MHD_OPTION_NOTIFY_COMPLETED, &FState::OnCompleted, nullptr, MHD_OPTION_EXTERNAL_LOGGER, &LogServerMessage,
            nullptr, MHD_OPTION_END);
    };
    // No threads: the core ticker runs the server. Epoll, so descriptors past select's limit still work; both
    // families where the machine has IPv6, else IPv4 alone.
    const unsigned int Flags = MHD_USE_EPOLL | MHD_USE_ERROR_LOG;
    State->Daemon = Start(Flags | MHD_USE_DUAL_STACK);
    if (!State->Daemon)
    {
        State->Daemon = Start(Flags);
    }
    Port = State->Daemon ? InPort : 0;
    return State->Daemon != nullptr;
}

// Does nothing when already stopped, so StopAllListeners and the destructor can both call it. Port
// keeps its number.
void FHttpRouter::StopListening()
{
    if (State->Daemon)
    {
        MHD_stop_daemon(State->Daemon);
        State->Daemon = nullptr;
        UE_LOG(LogHttp, Log, "Stopped listening on port %u.", Port);
    }
}

bool FHttpRouter::IsListening() const
{
    return State->Daemon != nullptr;
}

int32 FHttpRouter::GetConnectionCount() const
{
    if (!State->Daemon)
    {
        return 0;
    }
    const MHD_DaemonInfo* Info = MHD_get_daemon_info(State->Daemon, MHD_DAEMON_INFO_CURRENT_CONNECTIONS);
    return Info ? static_cast<int32>(Info->num_connections) : 0;
}

// MHD_run handles what is ready without waiting, and route handlers run inside it. An idle open
// connection still counts as work.
bool FHttpRouter::Pump()
{
    if (!State->Daemon)
    {
        return false;
    }
    MHD_run(State->Daemon);
    return GetConnectionCount() > 0;
}

// Routes clash only when their parts are written alike and they share a verb. "/files/:a" and
// "/files/:b" can both be bound, and FindRoute then picks the earlier.
FHttpRouteHandle FHttpRouter::BindRoute(const FString& Path, const EHttpServerRequestVerbs Verbs,
                                        FHttpRequestHandler Handler)
{
    TArray<FString> Parts = BwSplitHttpPath(Path);
    for (const FState::FRoute& Route : State->Routes)
    {
        if (Route.Parts.size() == Parts.size() && (static_cast<uint8>(Route.Verbs) & static_cast<uint8>(Verbs)) != 0 &&
            std::equal(Parts.begin(), Parts.end(), Route.Parts.begin(),
                       [](const FString& A, const FString& B) { return A.Equals(B); }))
        {
            UE_LOG(LogHttp, Warning, "Port %u already has a route %s.", Port, *Path);
            return FHttpRouteHandle();
        }
    }
    FState::FRoute Route;
    Route.Id = State->NextRouteId++;
    Route.Parts = std::move(Parts);
    Route.Verbs = Verbs;
    Route.Handler = std::move(Handler);
    State->Routes.push_back(std::move(Route));
    return FHttpRouteHandle{State->Routes.back().Id};
}

// A default or already unbound handle removes nothing: ids start at 1 and aren't reused.
void FHttpRouter::UnbindRoute(const FHttpRouteHandle& Handle)
{
    std::erase_if(State->Routes, [&](const FState::FRoute& Route) { return Route.Id == Handle.Id; });
}

struct FHttpServerModule::FState
{
    TMap<uint32, TSharedPtr<FHttpRouter>> Routers;
    FTSTicker::FDelegateHandle TickerHandle;
};

namespace
{
// Kept outside the module so that IsAvailable needn't call Get, which would make the server.
bool GHttpServerMade = false;
}

FHttpServerModule& FHttpServerModule::Get()
{
    static FHttpServerModule Module;
    return Module;
}

bool FHttpServerModule::IsAvailable()
{
    return GHttpServerMade;
}

FHttpServerModule::FHttpServerModule() : State(MakeUnique<FState>())
{
    GHttpServerMade = true;
}

FHttpServerModule::~FHttpServerModule()
{
    // The ticker's lambda holds this, so it must go before the module does. The routers go
    // afterwards, with State.
    FTSTicker::RemoveTicker(State->TickerHandle);
    GHttpServerMade = false;
}

void FHttpServerModule::StartAllListeners() {}

void FHttpServerModule::StopAllListeners()
{
    // Callers may still hold routers, so clearing the map alone wouldn't close their ports.
    for (auto& [Port, Router] : State->Routers)
    {
        Router->StopListening();
    }
    State->Routers.clear();
    FTSTicker::RemoveTicker(State->TickerHandle);
    State->TickerHandle.Reset();
}

TSharedPtr<FHttpRouter> FHttpServerModule::GetHttpRouter(const uint32 Port)
{
    if (const auto Found = State->Routers.find(Port); Found != State->Routers.end())
    {
        return Found->second;
    }
    TSharedPtr<FHttpRouter> Router(new FHttpRouter());
    // The range is checked before Listen cuts the port to 16 bits, where 65616 would become 80. A
    // router that fails isn't stored, so a later call tries again.
    if (Port == 0 || Port > 65535 || !Router->Listen(Port, Limits))
    {
        UE_LOG(LogHttp, Log, "Could not listen for HTTP on port %u: it is in use or can't be had.", Port);
        return nullptr;
    }
    UE_LOG(LogHttp, Log, "Listening for HTTP on port %u.", Port);
    State->Routers.emplace(Port, Router);
    if (!State->TickerHandle.IsValid())
    {
        State->TickerHandle = FTSTicker::GetCoreTicker().AddTicker("Http server", 0.0f,
                                                                   [this](float)
                                                                   {
                                                                       Tick();
                                                                       return true;
                                                                   });
    }
    return Router;
}

void FHttpServerModule::Tick()
{
    const double Start = FPlatformTime::Seconds();
    // The clock is read after a full round, so each port is pumped at least once a tick, and a
    // slow handler can run past the budget.
    for (int32 Round = 0; Round < MaxPumpRounds; ++Round)
    {
        bool bBusy = false;
        for (const auto& [Port, Router] : State->Routers)
        {
            // Pump stands left of || so that it runs for each port; the other way round, a busy
            // port would keep later ones from being pumped.
            bBusy = Router->Pump() || bBusy;
        }
        if (!bBusy || FPlatformTime::Seconds() - Start > PumpBudgetSeconds)
        {
            return;
        }
    }
}
