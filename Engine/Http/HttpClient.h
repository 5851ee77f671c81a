#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"

// An HTTP client that runs on the game thread: requests go out as the frame's ticker pumps them, and every
// completion is called from that pump, never from inside Send and never from another thread. Addresses are IP
// literals ("http://192.168.1.20:7787/...", "http://[::1]:80/"): the client resolves no names, so it never waits
// on a name server or starts a resolver thread, unless a request says it may look its host's name up.

// How a request ended. Anything but Succeeded has no status code from the server.
enum class EHttpRequestStatus : uint8
{
    // The server answered (with any status code).
    Succeeded,
    // The request was never sent: its address, verb or body file can't be used (the error says which).
    Refused,
    // Nothing listens at the address, or the link to it broke.
    ConnectionFailed,
    // The request took longer than its time-out.
    TimedOut,
    // The answer grew past the request's cap on received bytes; what came stays unread.
    TooLarge,
    // Any other failure of the transfer.
    Failed,
};

// The status's name as a log line shows it ("TimedOut").
const char* LexToString(EHttpRequestStatus Status);

struct FHttpRequest
{
    // "GET" or "POST".
    FString Verb = "GET";
    FString Url;
    // Extra request headers, name and value.
    TArray<std::pair<FString, FString>> Headers;
    // The body of a POST, from memory, or from the file BodyFile when that is set (read as it is sent).
    TArray<uint8> Body;
    FString BodyFile;
    FString ContentType;
    // The whole request, from connecting to the last byte received.
    double TimeoutSeconds = 30.0;
    // A larger answer ends the request as TooLarge as soon as the byte past the cap arrives.
    int64 MaxResponseBytes = 16 * 1024 * 1024;
    // For a server on the internet, named by its host: the name is looked up on the transfer library's own
    // resolver thread (the game thread still never waits), and https:// checks the server's certificate and name.
    bool bMayLookUpName = false;
};

struct FHttpResponse
{
    EHttpRequestStatus Status = EHttpRequestStatus::Failed;
    // The server's status code when the status is Succeeded, else 0.
    int32 Code = 0;
    TArray<uint8> Body;
    FString ContentType;
    // Why it failed, a sentence fragment in lower case ("nothing answers at 127.0.0.1:9"); empty on success.
    FString Error;

    // Answered with a status code from 200 to 299.
    bool IsOk() const { return Status == EHttpRequestStatus::Succeeded && Code >= 200 && Code < 300; }
    FString GetContentAsString() const;
};

using FHttpRequestId = uint64;
using FHttpCompletion = TFunction<void(const FHttpResponse&)>;

class FHttpClient
{
public:
    // The process's client, pumped by the core ticker while it has requests.
    static FHttpClient& Get();

    FHttpClient();
    ~FHttpClient();
    FHttpClient(const FHttpClient&) = delete;
    FHttpClient& operator=(const FHttpClient&) = delete;

    // Starts the request; OnComplete runs once, from a later Tick, unless the request is cancelled first. A
    // request that can't be sent completes as Refused on the next Tick. The id is never 0.
    FHttpRequestId Send(FHttpRequest Request, FHttpCompletion OnComplete);
    // Drops the request: its completion never runs, also when it is cancelled from inside another request's
    // completion in the same Tick. Nothing for an id that has finished or never was.
    void Cancel(FHttpRequestId Id);
    bool IsPending(FHttpRequestId Id) const;
    int32 GetPendingCount() const;

    // Moves every transfer on without waiting and runs the completions of those that ended.
    void Tick();

private:
    struct FTransfer;
    struct FState;

    void EnsureTicking();
    FHttpResponse& Finish(FTransfer& Transfer, int CurlResult);

    TUniquePtr<FState> State;
};
