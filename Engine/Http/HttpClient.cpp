/*
 * Runs HTTP requests side by side on one curl multi handle, without blocking the thread that ticks
 * it. Send checks a request, sets up its easy handle and files the transfer by id; Tick then lets
 * curl move data through the transfer's callbacks, has Finish turn each ended transfer into a
 * response, and lastly calls the completions. A request that fails inside Send is filed as already
 * done, so it reaches its completion by the same path. Each transfer owns its curl handle, header
 * list and body file, so erasing it from the list is all it takes to abort it.
 */
#include "HttpClient.h"

#include "Containers/Ticker.h"
#include "HttpAddress.h"
#include "HttpLog.h"

#include <curl/curl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

const char* LexToString(const EHttpRequestStatus Status)
{
    switch (Status)
    {
    case EHttpRequestStatus::Succeeded:
        return "Succeeded";
    case EHttpRequestStatus::Refused:
        return "Refused";
    case EHttpRequestStatus::ConnectionFailed:
        return "ConnectionFailed";
    case EHttpRequestStatus::TimedOut:
        return "TimedOut";
    case EHttpRequestStatus::TooLarge:
        return "TooLarge";
    case EHttpRequestStatus::Failed:
        return "Failed";
    }
    return "Failed";
}

FString FHttpResponse::GetContentAsString() const
{
    // The length is passed along because the body has no terminating zero and may contain zeros.
    return FString(std::string(reinterpret_cast<const char*>(Body.data()), Body.size()));
}

// One request with everything curl uses while it runs. Curl keeps raw pointers to this object, its
// body and its header list, so it must stay at one address until the easy handle is cleaned up;
// the map holds it by unique pointer for that reason.
struct FHttpClient::FTransfer
{
    FHttpRequestId Id = 0;
    FHttpRequest Request;
    FHttpCompletion OnComplete;
    FHttpResponse Response;
    CURL* Easy = nullptr;
    // Borrowed from FState for the destructor's use, not owned.
    CURLM* Multi = nullptr;
    curl_slist* HeaderList = nullptr;
    std::FILE* BodyStream = nullptr;
    bool bInMulti = false;
    // Remembers why WriteBody stopped the transfer, since curl itself reports just a write error.
    bool bOverCap = false;
    // Marks a transfer whose response is ready; Tick delivers those at its end.
    bool bDone = false;

    // Keeps what arrives up to the cap; the byte past it ends the transfer, so nothing beyond it is read.
    static size_t WriteBody(char* Data, size_t Size, size_t Count, void* UserData)
    {
        auto* Transfer = static_cast<FTransfer*>(UserData);
        const size_t Bytes = Size * Count;
        TArray<uint8>& Body = Transfer->Response.Body;
        // With a cap of 10 bytes and 8 held, a chunk of 2 is kept and a chunk of 3 ends the
        // transfer.
        if (static_cast<int64>(Body.size() + Bytes) > Transfer->Request.MaxResponseBytes)
        {
            Transfer->bOverCap = true;
            // Any count other than the one offered makes curl abort the transfer.
            return 0;
        }
        Body.insert(Body.end(), reinterpret_cast<const uint8*>(Data), reinterpret_cast<const uint8*>(Data) + Bytes);
        return Bytes;
    }

    static size_t ReadBodyFile(char* Buffer, size_t Size, size_t Count, void* UserData)
    {
        std::FILE* Stream = static_cast<FTransfer*>(UserData)->BodyStream;
        const size_t Read = std::fread(Buffer, 1, Size * Count, Stream);
        // Reading 0 bytes means the end of the body to curl, so a read error needs its own code or
        // it would pass for a normal end.
        if (Read == 0 && std::ferror(Stream))
        {
            return CURL_READFUNC_ABORT;
        }
        return Read;
    }

    ~FTransfer()
    {
        if (Easy)
        {
            // The easy handle leaves the multi handle before it is cleaned up, and the header list
            // and file go after it, because curl may use them for as long as the handle exists.
            if (bInMulti)
            {
                curl_multi_remove_handle(Multi, Easy);
            }
            curl_easy_cleanup(Easy);
        }
        curl_slist_free_all(HeaderList);
        if (BodyStream)
        {
            std::fclose(BodyStream);
        }
    }
};

struct FHttpClient::FState
{
    CURLM* Multi = nullptr;
    // Starts at 1, which leaves 0 free to mean no request.
    FHttpRequestId NextId = 1;
    TMap<FHttpRequestId, TUniquePtr<FTransfer>> Transfers;
    FTSTicker::FDelegateHandle TickerHandle;
};

namespace
{
void EnsureCurlStarted()
{
    // A static local, so curl's global start-up runs once however many clients are made.
    static const bool bStarted = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)bStarted;
}
} // namespace

FHttpClient& FHttpClient::Get()
{
    static FHttpClient Client;
    return Client;
}

FHttpClient::FHttpClient() : State(MakeUnique<FState>())
{
    EnsureCurlStarted();
    State->Multi = curl_multi_init();
}

FHttpClient::~FHttpClient()
{
    // The ticker's function captures this client, so it has to go before the state it uses.
    FTSTicker::RemoveTicker(State->TickerHandle);
    // Each transfer detaches itself from the multi handle as it is destroyed, so the handle must
    // still exist here.
    State->Transfers.clear();
    if (State->Multi)
    {
        curl_multi_cleanup(State->Multi);
    }
}

namespace
{
// A sentence fragment for what curl said, naming the address where that helps.
FString DescribeCurlFailure(const int CurlResult, const FString& Url)
{
    switch (CurlResult)
    {
    case CURLE_COULDNT_CONNECT:
        return FString::Printf("nothing answers at %s", *Url);
    case CURLE_OPERATION_TIMEDOUT:
        return FString::Printf("%s took longer than the time allowed", *Url);
    default:
        return FString::Printf("the transfer from %s failed (%s)", *Url,
                               curl_easy_strerror(static_cast<CURLcode>(CurlResult)));
    }
}

EHttpRequestStatus StatusOfCurlFailure(const int CurlResult)
{
    switch (CurlResult)
    {
    case CURLE_COULDNT_CONNECT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        return EHttpRequestStatus::ConnectionFailed;
    case CURLE_OPERATION_TIMEDOUT:
        return EHttpRequestStatus::TimedOut;
    case CURLE_FILESIZE_EXCEEDED:
        return EHttpRequestStatus::TooLarge;
    // This includes the write error WriteBody causes, which is why Finish looks at bOverCap before
    // it asks for a status.
    default:
        return EHttpRequestStatus::Failed;
    }
}
} // namespace

FHttpRequestId FHttpClient::Send(FHttpRequest Request, FHttpCompletion OnComplete)
{
    auto Transfer = MakeUnique<FTransfer>();
    // Refers to the object, not the pointer, so T stays valid once the unique pointer has moved
    // into the map.
    FTransfer& T = *Transfer;
    T.Id = State->NextId++;
    T.Request = std::move(Request);
    T.OnComplete = std::move(OnComplete);
    T.Multi = State->Multi;
    const FHttpRequestId Id = T.Id;

    FString Refusal;
    const bool bPost = T.Request.Verb.Equals("POST");
    // The checks run in order and the first to fail writes Refusal. The body file is opened only
    // for an acceptable address, and the easy handle is made last.
    if (!bPost && !T.Request.Verb.Equals("GET"))
    {
        Refusal = FString::Printf("the verb %s is not GET or POST", *T.Request.Verb);
    }
    else if (!(T.Request.bMayLookUpName ? BwHttpAddress::IsWebUrl(T.Request.Url, Refusal)
                                        : BwHttpAddress::IsIpLiteralUrl(T.Request.Url, Refusal)))
    {
    }
    else if (!T.Request.BodyFile.IsEmpty() && !(T.BodyStream = std::fopen(*T.Request.BodyFile, "rb")))
    {
        Refusal = FString::Printf("the body file %s can't be read (%s)", *T.Request.BodyFile, std::strerror(errno));
    }
    else if (!State->Multi || !(T.Easy = curl_easy_init()))
    {
        Refusal = "the transfer library could not start";
    }
    if (!Refusal.IsEmpty())
    {
        // Filed as done with no handle in curl, so the next Tick delivers the refusal and
        // OnComplete isn't called from inside Send.
        T.bDone = true;
        T.Response.Status = EHttpRequestStatus::Refused;
        T.Response.Error = Refusal;
        State->Transfers.emplace(Id, std::move(Transfer));
        EnsureTicking();
        return Id;
    }

    CURL* Easy = T.Easy;
    curl_easy_setopt(Easy, CURLOPT_URL, *T.Request.Url);
    // Lets Tick get from curl's finished message back to this transfer.
    curl_easy_setopt(Easy, CURLOPT_PRIVATE, &T);
    // Keeps curl from using signals for its time-outs, which would affect the whole process.
    curl_easy_setopt(Easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(Easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect comes back to the caller as its own 3xx answer. Following it could lead to a host
    // that never went through the address check above.
    curl_easy_setopt(Easy, CURLOPT_FOLLOWLOCATION, 0L);
    // The library's defaults, stated so no build of it can turn them off: an https:// server proves who it is.
    curl_easy_setopt(Easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(Easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Adding 0.5 rounds to the nearest millisecond, as the cast alone would cut the fraction off:
    // 0.0126 seconds is 12.6, then 13.1, and becomes 13.
    curl_easy_setopt(Easy, CURLOPT_TIMEOUT_MS, static_cast<long>(T.Request.TimeoutSeconds * 1000.0 + 0.5));
    curl_easy_setopt(Easy, CURLOPT_WRITEFUNCTION, &FTransfer::WriteBody);
    curl_easy_setopt(Easy, CURLOPT_WRITEDATA, &T);
    // An answer that says up front it is too large is refused before any of it arrives.
    curl_easy_setopt(Easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(T.Request.MaxResponseBytes));
    if (bPost)
    {
        curl_easy_setopt(Easy, CURLOPT_POST, 1L);
        if (T.BodyStream)
        {
            // The size is found by seeking to the end; without the seek back, curl would start
            // reading there and find no body.
            std::fseek(T.BodyStream, 0, SEEK_END);
            const long Size = std::ftell(T.BodyStream);
            std::fseek(T.BodyStream, 0, SEEK_SET);
            curl_easy_setopt(Easy, CURLOPT_READFUNCTION, &FTransfer::ReadBodyFile);
            curl_easy_setopt(Easy, CURLOPT_READDATA, &T);
            curl_easy_setopt(Easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(Size < 0 ? 0 : Size));
        }
        else
        {
            // Never null: curl would read a null body from its default reader, the process's standard input.
            static const char NoBody[] = "";
            // Curl doesn't copy this body, so the bytes must stay untouched in T.Request until the
            // transfer ends.
            curl_easy_setopt(Easy, CURLOPT_POSTFIELDS,
                             T.Request.Body.empty() ? NoBody : reinterpret_cast<const char*>(T.Request.Body.data()));
            // The size is given outright because curl would otherwise measure the body as text and
            // stop at its first zero byte.
            curl_easy_setopt(Easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(T.Request.Body.size()));
        }
        // Bodies go at once instead of waiting a second for a "100 Continue" that small servers never send.
        T.HeaderList = curl_slist_append(T.HeaderList, "Expect:");
    }
    if (!T.Request.ContentType.IsEmpty())
    {
        T.HeaderList = curl_slist_append(T.HeaderList, *("Content-Type: " + T.Request.ContentType));
    }
    for (const auto& [Name, Value] : T.Request.Headers)
    {
        // The temporary string may die after this line, since curl_slist_append copies it.
        T.HeaderList = curl_slist_append(T.HeaderList, *(Name + ": " + Value));
    }
    if (T.HeaderList)
    {
        // Unlike the strings in it, the list is not copied, so it is freed only in the transfer's
        // destructor.
        curl_easy_setopt(Easy, CURLOPT_HTTPHEADER, T.HeaderList);
    }
    // Added once every option is set; the data itself starts to move in Tick.
    T.bInMulti = curl_multi_add_handle(State->Multi, Easy) == CURLM_OK;
    if (!T.bInMulti)
    {
        T.bDone = true;
        T.Response.Status = EHttpRequestStatus::Failed;
        T.Response.Error = "the transfer library refused the request";
    }
    State->Transfers.emplace(Id, std::move(Transfer));
    EnsureTicking();
    return Id;
}

void FHttpClient::Cancel(const FHttpRequestId Id)
{
    // Destroying the transfer takes it out of curl and closes its body file, and the completion is
    // destroyed with it, uncalled.
    State->Transfers.erase(Id);
}

bool FHttpClient::IsPending(const FHttpRequestId Id) const
{
    // False inside a request's own completion too, because Tick takes it out of the list first.
    return State->Transfers.contains(Id);
}

int32 FHttpClient::GetPendingCount() const
{
    // Counts refused and finished requests as well, until their completions are due to run.
    return static_cast<int32>(State->Transfers.size());
}

FHttpResponse& FHttpClient::Finish(FTransfer& Transfer, const int CurlResult)
{
    Transfer.bDone = true;
    FHttpResponse& Response = Transfer.Response;
    // Comes before the curl result, which for this case is a write error and would be reported as
    // Failed.
    if (Transfer.bOverCap)
    {
        Response.Status = EHttpRequestStatus::TooLarge;
        Response.Error = FString::Printf("the answer from %s is larger than %lld bytes", *Transfer.Request.Url,
                                         static_cast<long long>(Transfer.Request.MaxResponseBytes));
        Response.Body.clear();
        return Response;
    }
    if (CurlResult != CURLE_OK)
    {
        Response.Status = StatusOfCurlFailure(CurlResult);
        Response.Error = DescribeCurlFailure(CurlResult, Transfer.Request.Url);
        // Whatever arrived before the failure is dropped, so a caller never takes part of a body
        // for a whole one.
        Response.Body.clear();
        return Response;
    }
    long Code = 0;
    curl_easy_getinfo(Transfer.Easy, CURLINFO_RESPONSE_CODE, &Code);
    const char* ContentType = nullptr;
    curl_easy_getinfo(Transfer.Easy, CURLINFO_CONTENT_TYPE, &ContentType);
    Response.Status = EHttpRequestStatus::Succeeded;
    Response.Code = static_cast<int32>(Code);
    // The text belongs to the easy handle and is null when the server sent no such header, so it
    // is copied, or left empty.
    Response.ContentType = ContentType ? ContentType : "";
    return Response;
}

void FHttpClient::Tick()
{
    if (State->Transfers.empty())
    {
        return;
    }
    int Running = 0;
    // Does what can be done at once and returns, without waiting for the network.
    curl_multi_perform(State->Multi, &Running);
    int Left = 0;
    while (CURLMsg* Message = curl_multi_info_read(State->Multi, &Left))
    {
        if (Message->msg != CURLMSG_DONE)
        {
            continue;
        }
        FTransfer* Transfer = nullptr;
        curl_easy_getinfo(Message->easy_handle, CURLINFO_PRIVATE, &Transfer);
        if (Transfer)
        {
            // Only fills in the response. The transfer stays alive while messages are being read,
            // because taking its handle out of curl would invalidate the message.
            Finish(*Transfer, Message->data.result);
        }
    }

    // Completions run last, one at a time, each taken out of the list first: a completion may send, cancel
    // (itself or another finished request, whose completion then never runs) or destroy what owned it.
    TArray<FHttpRequestId> Finished;
    for (const auto& [Id, Transfer] : State->Transfers)
    {
        if (Transfer->bDone)
        {
            // Ids are collected instead of pointers, since a completion may erase other transfers
            // or add new ones to the map.
            Finished.push_back(Id);
        }
    }
    for (const FHttpRequestId Id : Finished)
    {
        const auto Found = State->Transfers.find(Id);
        // An earlier completion in this pass cancelled the request.
        if (Found == State->Transfers.end())
        {
            continue;
        }
        // Held here until the end of the pass, so the response stays valid for the completion
        // although the map no longer has the transfer.
        TUniquePtr<FTransfer> Transfer = std::move(Found->second);
        State->Transfers.erase(Found);
        if (Transfer->Response.Status != EHttpRequestStatus::Succeeded)
        {
            UE_LOG(LogHttp, Log, "%s %s: %s.", *Transfer->Request.Verb, *Transfer->Request.Url,
                   *Transfer->Response.Error);
        }
        if (Transfer->OnComplete)
        {
            Transfer->OnComplete(Transfer->Response);
        }
    }
}

void FHttpClient::EnsureTicking()
{
    // Also the case when a completion calls Send from inside the ticker: the handle is still set,
    // and the running ticker carries on for the new request.
    if (State->TickerHandle.IsValid())
    {
        return;
    }
    // The ticker goes away with the last request, so an idle client costs the frame nothing.
    State->TickerHandle = FTSTicker::GetCoreTicker().AddTicker("Http client", 0.0f,
                                                               [this](float)
                                                               {
                                                                   Tick();
                                                                   // Looked at after Tick, so requests sent by
                                                                   // completions count. Returning true keeps the ticker
                                                                   // and false removes it.
                                                                   if (!State->Transfers.empty())
                                                                   {
                                                                       return true;
                                                                   }
                                                                   // Emptied along with the ticker; otherwise the next
                                                                   // Send would take it for a live one and its request
                                                                   // would never be pumped.
                                                                   State->TickerHandle.Reset();
                                                                   return false;
                                                               });
}
