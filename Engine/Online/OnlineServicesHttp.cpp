/*
 * Talks to the online service for one player by posting JSON to its routes and turning each answer
 * into an EOnlineResult plus parsed data. CreateDeviceId gets an id and keeps it in an owner-only
 * file, SignIn trades that id for a token, and Post then adds the token to later requests, so a
 * fresh PC needs those two calls in that order before the rest. The token, user id and expiry are
 * replaced together on a successful sign-in, which also re-arms the lapse notice. The shared
 * bAlive flag stops late answers from touching a destroyed object.
 */
#include "OnlineServicesHttp.h"

#include "Files/FileHelper.h"
#include "Files/FileIo.h"
#include "Files/FileManager.h"
#include "HAL/PlatformTime.h"
#include "HttpAddress.h"
#include "HttpClient.h"
#include "OnlineLog.h"
#include "Json/JsonSerializer.h"

#include <sys/stat.h>

#include <algorithm>

namespace OnlineServicesHttpPrivate
{
constexpr double RequestSeconds = 10.0;
// Post hands this to the HTTP client as the most it will take from one answer.
constexpr int64 MaxAnswerBytes = 1024 * 1024;
// Well above the 256 characters CreateDeviceId accepts, so white space around the id, which
// ReadDeviceId trims, still fits.
constexpr int64 MaxDeviceIdBytes = 4096;

// An answer known without asking still comes from a later tick, as every answer does, never from inside the call.
void AnswerOnNextTick(const IOnlineServices::FSignInDone& Done, const EOnlineResult Result)
{
    // The ticker holds copies of Done and Result and no pointer to the services object, so the
    // answer still comes if that object is gone by then. Returning false makes it run once.
    FTSTicker::GetCoreTicker().AddTicker("BwOnlineAnswer", 0.0f,
                                         [Done, Result](float)
                                         {
                                             Done(Result);
                                             return false;
                                         });
}
} // namespace OnlineServicesHttpPrivate

FOnlineServicesHttp::FOnlineServicesHttp(const FString& InServiceUrl, const FString& InProductId,
                                         const FString& InSecret, const FString& InDeviceIdPath)
    : ServiceUrl(InServiceUrl), ProductId(InProductId), Secret(InSecret), DeviceIdPath(InDeviceIdPath)
{
    // Each route passed to Post starts with "/", so slashes at the end are dropped to keep the
    // joined URL from having two in a row. The loop matters for a URL that ends in several.
    while (ServiceUrl.EndsWith("/"))
    {
        ServiceUrl = ServiceUrl.LeftChop(1);
    }
}

FOnlineServicesHttp::~FOnlineServicesHttp()
{
    *bAlive = false;
    // The lapse ticker would otherwise stay queued after the object is gone. Requests already sent
    // aren't cancelled here: their answers see the flag cleared above and are dropped.
    FTSTicker::RemoveTicker(LapseTicker);
}

bool FOnlineServicesHttp::IsUsableServiceUrl(const FString& Url, FString& OutWhy)
{
    FString Scheme;
    FString Host;
    if (!BwHttpAddress::IsIpLiteralUrl(Url, OutWhy) || !BwHttpAddress::ReadSchemeAndHost(Url, Scheme, Host))
    {
        // ReadSchemeAndHost gives no reason of its own, so this fills one in. A reason already
        // written by IsIpLiteralUrl is kept, which relies on the caller passing OutWhy in empty.
        if (OutWhy.IsEmpty())
        {
            OutWhy = "not an http:// or https:// address with an IP address";
        }
        return false;
    }
    if (Scheme.Equals("http", ESearchCase::IgnoreCase) && !BwHttpAddress::IsLoopbackHost(Host))
    {
        OutWhy = "http:// would send the client secret in the clear: use https://, or a service on this PC";
        return false;
    }
    return true;
}

// Only 401 and 404 get a meaning of their own, and only when the exchange itself succeeded. A
// timeout, a 500 or a 409 all become Failed, so DuplicateNotAllowed never comes from here:
// CreateDeviceId gives it from the local file alone.
EOnlineResult FOnlineServicesHttp::ResultOf(const FHttpResponse& Response)
{
    if (Response.IsOk())
    {
        return EOnlineResult::Success;
    }
    if (Response.Status == EHttpRequestStatus::Succeeded && Response.Code == 401)
    {
        return EOnlineResult::InvalidUser;
    }
    if (Response.Status == EHttpRequestStatus::Succeeded && Response.Code == 404)
    {
        return EOnlineResult::NotFound;
    }
    return EOnlineResult::Failed;
}

// Turns the service's claimed lifetime into one that can be used: 0 or -5 gives 0, which SignIn
// treats as a failed sign-in, and a huge or infinite value is cut to MaxSignInSeconds.
double FOnlineServicesHttp::BoundSignInSeconds(const double ExpiresIn)
{
    // Written so that NaN fails too.
    if (!(ExpiresIn > 0.0))
    {
        return 0.0;
    }
    return std::min(ExpiresIn, MaxSignInSeconds);
}

// The one way out to the service. It writes the product, secret and token into the caller's Body,
// so each call needs a Body of its own. Done gets a non-null object with Success and a null one
// with every other result, which is why the handlers below test the result before they touch
// Answer.
void FOnlineServicesHttp::Post(const FString& Path, const TSharedPtr<FJsonObject>& Body,
                               TFunction<void(EOnlineResult, const TSharedPtr<FJsonObject>&)> Done)
{
    using namespace OnlineServicesHttpPrivate;
    Body->SetStringField("product", ProductId);
    Body->SetStringField("secret", Secret);
    // A "token" field the caller has set wins, even when it is empty: SignIn relies on this to
    // send no token. The token is copied into the request now, so a later sign-in doesn't change
    // requests already sent.
    if (!Token.IsEmpty() && !Body->HasField("token"))
    {
        Body->SetStringField("token", Token);
    }
    FString Text;
    FJsonSerializer::Serialize(Body, TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text));
    FHttpRequest Request;
    Request.Verb = "POST";
    Request.Url = ServiceUrl + Path;
    Request.ContentType = "application/json";
    Request.Body.assign(reinterpret_cast<const uint8*>(*Text), reinterpret_cast<const uint8*>(*Text) + Text.Len());
    Request.TimeoutSeconds = RequestSeconds;
    Request.MaxResponseBytes = MaxAnswerBytes;
    // Held weakly, so a pending request doesn't keep the flag alive. Handlers that capture this
    // depend on the check made with it when the answer arrives.
    const TWeakPtr<bool> Alive = bAlive;
    FHttpClient::Get().Send(
        std::move(Request),
        [Alive, Path, Done = std::move(Done)](const FHttpResponse& Response)
        {
            const TSharedPtr<bool> Living = Alive.lock();
            // Both tests are needed: the lock fails once the flag is freed, and the value is false
            // when the object was destroyed but something else still holds the flag. Done isn't
            // called in either case.
            if (!Living || !*Living)
            {
                return;
            }
            const EOnlineResult Result = ResultOf(Response);
            TSharedPtr<FJsonObject> Answer;
            // A success status with a body that isn't a JSON object counts as Failed, so handlers
            // never see Success without an object.
            if (Result == EOnlineResult::Success &&
                (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Response.GetContentAsString()), Answer) ||
                 !Answer))
            {
                UE_LOG(LogOnline, Warning, "Online services: %s answered with no JSON object.", *Path);
                Done(EOnlineResult::Failed, nullptr);
                return;
            }
            if (Result != EOnlineResult::Success)
            {
                // Response.Code means something only when an HTTP answer came back; otherwise the
                // transport's error text is shown. The log line names the route but not Body,
                // which carries the secret and perhaps a token, device id or ticket.
                const FString Why = Response.Status == EHttpRequestStatus::Succeeded
                                        ? FString::Printf("status %d", Response.Code)
                                        : Response.Error;
                UE_LOG(LogOnline, Log, "Online services: %s failed (%s).", *Path, *Why);
            }
            Done(Result, Answer);
        });
}

// Gives the id with surrounding white space trimmed, or an empty string when the file is absent,
// can't be read, is open to others or holds only white space. Callers can't tell these cases
// apart, so CreateDeviceId looks at the path again itself.
FString FOnlineServicesHttp::ReadDeviceId() const
{
    FString Text;
    // Anyone who can read it can sign in as this player.
    if (BwFileIo::IsOpenToOthers(DeviceIdPath))
    {
        UE_LOG(LogOnline, Warning, "Online services: %s can be read by others, so it isn't used.", *DeviceIdPath);
        return FString();
    }
    if (!FFileHelper::LoadFileToString(Text, *DeviceIdPath, FILEREAD_None, OnlineServicesHttpPrivate::MaxDeviceIdBytes))
    {
        return FString();
    }
    return Text.TrimStartAndEnd();
}

// Asks the service for a new id only when nothing exists at DeviceIdPath. A usable id there ends
// in DuplicateNotAllowed, and a file that can't be used ends in Failed, both without a request.
void FOnlineServicesHttp::CreateDeviceId(const FString& DeviceModel, FSignInDone Done)
{
    if (!ReadDeviceId().IsEmpty())
    {
        OnlineServicesHttpPrivate::AnswerOnNextTick(Done, EOnlineResult::DuplicateNotAllowed);
        return;
    }
    // A device id that is there but can't be used (others may read it) is still this player's account: a new one
    // would leave its stats and places behind for good.
    struct stat Info
    {
    };
    // Tests only that something is there, so an empty file stops the request too.
    if (::stat(*DeviceIdPath, &Info) == 0)
    {
        UE_LOG(LogOnline, Warning,
               "Online services: %s holds this PC's device id but can't be used; make it readable by you alone "
               "(chmod 600) to sign in with it again.",
               *DeviceIdPath);
        OnlineServicesHttpPrivate::AnswerOnNextTick(Done, EOnlineResult::Failed);
        return;
    }
    TSharedPtr<FJsonObject> Body = MakeShared<FJsonObject>();
    Body->SetStringField("deviceModel", DeviceModel);
    Post("/connect/deviceid", Body,
         [this, Done](const EOnlineResult Result, const TSharedPtr<FJsonObject>& Answer)
         {
             FString DeviceId;
             // An empty id, or one over 256 characters, is refused before the disk is touched, so
             // it can't block later tries by leaving a file behind.
             if (Result != EOnlineResult::Success || !Answer->TryGetStringField("deviceId", DeviceId) ||
                 DeviceId.IsEmpty() || DeviceId.Len() > 256)
             {
                 // A success status with unusable contents must not reach the caller as Success;
                 // real failures pass through unchanged. SignIn does the same.
                 Done(Result == EOnlineResult::Success ? EOnlineResult::Failed : Result);
                 return;
             }
             BwFileIo::FWriteOptions Options;
             Options.bOwnerOnly = true;
             // The file was absent when the request left, but another process may have made one
             // since. That id should survive, so the write is asked not to replace it.
             Options.bNeverReplace = true;
             FString Error;
             if (!BwFileIo::WriteFile(DeviceIdPath, *DeviceId, DeviceId.Len(), Options, Error))
             {
                 UE_LOG(LogOnline, Warning, "Online services: couldn't keep this PC's device id in %s (%s).",
                        *DeviceIdPath, *Error);
                 // The service has made the id by now, but without the file this PC can't sign in
                 // with it, so the whole call counts as failed.
                 Done(EOnlineResult::Failed);
                 return;
             }
             Done(EOnlineResult::Success);
         });
}

// Trades the stored device id for a user id and a token. InvalidUser without a request means
// ReadDeviceId found nothing usable; the same result can also come from the service as a 401. A
// failed attempt leaves the previous user id, token and expiry as they were.
void FOnlineServicesHttp::SignIn(const FString& DisplayName, FSignInDone Done)
{
    const FString DeviceId = ReadDeviceId();
    if (DeviceId.IsEmpty())
    {
        OnlineServicesHttpPrivate::AnswerOnNextTick(Done, EOnlineResult::InvalidUser);
        return;
    }
    TSharedPtr<FJsonObject> Body = MakeShared<FJsonObject>();
    Body->SetStringField("deviceId", DeviceId);
    Body->SetStringField("displayName", DisplayName);
    // A new sign-in never rides on the last one's token.
    Body->SetStringField("token", "");
    Post("/connect/login", Body,
         [this, Done](const EOnlineResult Result, const TSharedPtr<FJsonObject>& Answer)
         {
             FString NewUserId;
             FString NewToken;
             double ExpiresIn = 0.0;
             if (Result != EOnlineResult::Success || !Answer->TryGetStringField("userId", NewUserId) ||
                 !Answer->TryGetStringField("token", NewToken) || NewToken.IsEmpty() ||
                 !Answer->TryGetNumberField("expiresIn", ExpiresIn))
             {
                 Done(Result == EOnlineResult::Success ? EOnlineResult::Failed : Result);
                 return;
             }
             const double Seconds = BoundSignInSeconds(ExpiresIn);
             if (Seconds <= 0.0)
             {
                 UE_LOG(LogOnline, Warning, "Online services: the sign-in's answer gave no time it lasts for.");
                 Done(EOnlineResult::Failed);
                 return;
             }
             // Nothing is stored until the whole answer has passed, so the user id, token and
             // expiry always belong to the same sign-in. The id is lower-cased, so code that
             // compares it with another id must use the same case.
             UserId = NewUserId.ToLower();
             Token = NewToken;
             // Counted from when the answer arrives, on this process's own clock, so the service's
             // clock needn't agree with it. It has to be set before ArmLapseNotice, which works
             // out its delay from it.
             SignedInUntil = FPlatformTime::Seconds() + Seconds;
             ArmLapseNotice();
             // Comes last, so a callback that sends a query at once already uses the new token.
             Done(EOnlineResult::Success);
         });
}

void FOnlineServicesHttp::SignInAgain(const FString& DisplayName, FSignInDone Done)
{
    // The device id file decides who is signed in, so a second sign-in reaches the same player as
    // long as that file is unchanged.
    SignIn(DisplayName, std::move(Done));
}

void FOnlineServicesHttp::SetSignInLapseNotice(TFunction<void()> Notice)
{
    LapseNotice = std::move(Notice);
    // Lets a notice set after the sign-in still take effect. A null notice just removes the
    // waiting ticker.
    ArmLapseNotice();
}

// Schedules one call of LapseNotice, LapseNoticeSeconds before the sign-in runs out. SignIn and
// SetSignInLapseNotice both call it, in either order, and it does nothing until there is both a
// notice and a sign-in.
void FOnlineServicesHttp::ArmLapseNotice()
{
    // The old ticker goes first, so a renewed sign-in doesn't leave a second notice running on the
    // earlier expiry.
    FTSTicker::RemoveTicker(LapseTicker);
    LapseTicker.Reset();
    if (!LapseNotice || SignedInUntil <= 0.0)
    {
        return;
    }
    // With 3600 seconds left the delay is 3600 less LapseNoticeSeconds. If that point has passed
    // already, the result is held at 0 and the notice comes on the next tick.
    const double Delay = std::max(SignedInUntil - LapseNoticeSeconds - FPlatformTime::Seconds(), 0.0);
    const TWeakPtr<bool> Alive = bAlive;
    LapseTicker = FTSTicker::GetCoreTicker().AddTicker("BwSignInLapse", static_cast<float>(Delay),
                                                       [this, Alive](float)
                                                       {
                                                           if (const TSharedPtr<bool> Living = Alive.lock();
                                                               Living && *Living && LapseNotice)
                                                           {
                                                               LapseNotice();
                                                           }
                                                           // One notice per arming: the next one needs another
                                                           // successful sign-in or a new SetSignInLapseNotice
                                                           // call.
                                                           return false;
                                                       });
}

// The LocalUserId argument is ignored here and in QueryActivePlayerSanctions: the token that Post
// adds tells the service who is asking.
void FOnlineServicesHttp::QueryLeaderboardRanks(const FString& LeaderboardId, const FString&,
                                                FLeaderboardRanksDone Done)
{
    TSharedPtr<FJsonObject> Body = MakeShared<FJsonObject>();
    Body->SetStringField("leaderboardId", LeaderboardId);
    Post("/leaderboards/ranks", Body,
         [Done](const EOnlineResult Result, const TSharedPtr<FJsonObject>& Answer)
         {
             TArray<FOnlineLeaderboardRecord> Records;
             const TArray<TSharedPtr<FJsonValue>>* Rows = nullptr;
             if (Result == EOnlineResult::Success && Answer->TryGetArrayField("records", Rows))
             {
                 for (const TSharedPtr<FJsonValue>& Row : *Rows)
                 {
                     const TSharedPtr<FJsonObject> Object = Row ? Row->AsObject() : nullptr;
                     FOnlineLeaderboardRecord Record;
                     // A row without a user id or a numeric score is skipped and the others are
                     // kept, so the list can be shorter than the one sent. The order of the rows
                     // stays as the service gave it.
                     if (Object && Object->TryGetStringField("userId", Record.UserId) &&
                         Object->TryGetNumberField("score", Record.Score))
                     {
                         // The result is ignored on purpose, since a row without a name is still
                         // valid and keeps an empty DisplayName.
                         Object->TryGetStringField("displayName", Record.DisplayName);
                         Records.push_back(std::move(Record));
                     }
                 }
             }
             Done(Result, Records);
         });
}

void FOnlineServicesHttp::QueryActivePlayerSanctions(const FString& TargetUserId, const FString&,
                                                     FPlayerSanctionsDone Done)
{
    TSharedPtr<FJsonObject> Body = MakeShared<FJsonObject>();
    Body->SetStringField("targetUserId", TargetUserId);
    Post("/sanctions/query", Body,
         [Done](const EOnlineResult Result, const TSharedPtr<FJsonObject>& Answer)
         {
             TArray<FOnlinePlayerSanction> Sanctions;
             TArray<FString> Actions;
             // Each action is passed on as plain text, with no check that it is one the game
             // knows.
             if (Result == EOnlineResult::Success && Answer->TryGetStringArrayField("sanctions", Actions))
             {
                 for (const FString& Action : Actions)
                 {
                     Sanctions.push_back({Action});
                 }
             }
             Done(Result, Sanctions);
         });
}

void FOnlineServicesHttp::QueryStats(const TArray<FString>& StatNames, FStatsDone Done)
{
    TSharedPtr<FJsonObject> Body = MakeShared<FJsonObject>();
    TArray<TSharedPtr<FJsonValue>> Names;
    for (const FString& Name : StatNames)
    {
        Names.push_back(MakeShared<FJsonValueString>(Name));
    }
    Body->SetArrayField("names", Names);
    Post("/stats/query", Body,
         [Done](const EOnlineResult Result, const TSharedPtr<FJsonObject>& Answer)
         {
             TMap<FString, int64> Stats;
             const TSharedPtr<FJsonObject>* Values = nullptr;
             if (Result == EOnlineResult::Success && Answer->TryGetObjectField("stats", Values))
             {
                 // Takes every stat the answer holds, without comparing it with the names asked
                 // for.
                 for (const auto& [Name, Value] : (*Values)->Values)
                 {
                     int64 Amount = 0;
                     // An entry that is null or can't be read as a number is left out of the map,
                     // not stored as 0.
                     if (Value && Value->TryGetNumber(Amount))
                     {
                         Stats[Name] = Amount;
                     }
                 }
             }
             Done(Result, Stats);
         });
}

// Sends an array of name and amount pairs, such as "LifetimeScore" with 50, so order and repeated
// names survive, which an object keyed by name wouldn't allow. Failed after a timeout doesn't
// prove the amounts weren't counted, and since LifetimeScore adds up, sending them again could
// count them twice.
void FOnlineServicesHttp::IngestStats(const TArray<std::pair<FString, int32>>& Amounts, FSignInDone Done)
{
    TSharedPtr<FJsonObject> Body = MakeShared<FJsonObject>();
    TArray<TSharedPtr<FJsonValue>> Stats;
    for (const auto& [Name, Amount] : Amounts)
    {
        TSharedPtr<FJsonObject> Entry = MakeShared<FJsonObject>();
        Entry->SetStringField("name", Name);
        Entry->SetNumberField("amount", Amount);
        Stats.push_back(MakeShared<FJsonValueObject>(Entry));
    }
    Body->SetArrayField("stats", Stats);
    Post("/stats/ingest", Body, [Done](const EOnlineResult Result, const TSharedPtr<FJsonObject>&) { Done(Result); });
}

// Sends only the port: neither this PC's address nor a join code is in the request.
void FOnlineServicesHttp::AnnounceHost(const int32 Port, FSignInDone Done)
{
    TSharedPtr<FJsonObject> Body = MakeShared<FJsonObject>();
    Body->SetNumberField("port", Port);
    Post("/joincodes/host", Body, [Done](const EOnlineResult Result, const TSharedPtr<FJsonObject>&) { Done(Result); });
}

namespace OnlineServicesHttpPrivate
{
// An answer's one text field, Failed when a successful answer lacks it.
TFunction<void(EOnlineResult, const TSharedPtr<FJsonObject>&)> TextAnswer(const char* Field,
                                                                          IOnlineServices::FJoinAddressDone Done)
{
    // Field is kept as a bare pointer until the answer arrives, so it must outlive the request;
    // the callers below pass string literals. On failure the text handed to Done is empty.
    return [Field, Done](const EOnlineResult Result, const TSharedPtr<FJsonObject>& Answer)
    {
        FString Text;
        if (Result == EOnlineResult::Success && !Answer->TryGetStringField(Field, Text))
        {
            Done(EOnlineResult::Failed, FString());
            return;
        }
        Done(Result, Text);
    };
}
} // namespace OnlineServicesHttpPrivate

void FOnlineServicesHttp::FindHost(const FString& JoinCode, FJoinAddressDone Done)
{
    TSharedPtr<FJsonObject> Body = MakeShared<FJsonObject>();
    Body->SetStringField("code", JoinCode);
    // A code that nobody hosts under arrives as NotFound if the service answers 404.
    Post("/joincodes/find", Body, OnlineServicesHttpPrivate::TextAnswer("address", std::move(Done)));
}

void FOnlineServicesHttp::MakeLinkTicket(const FString& HostUserId, FJoinAddressDone Done)
{
    TSharedPtr<FJsonObject> Body = MakeShared<FJsonObject>();
    Body->SetStringField("host", HostUserId);
    // The ticket is tied to the host named here, so a joiner needs the host's user id before
    // asking for one.
    Post("/links/ticket", Body, OnlineServicesHttpPrivate::TextAnswer("ticket", std::move(Done)));
}

void FOnlineServicesHttp::CheckLinkTicket(const FString& Ticket, FJoinAddressDone Done)
{
    TSharedPtr<FJsonObject> Body = MakeShared<FJsonObject>();
    Body->SetStringField("ticket", Ticket);
    // The host's side of MakeLinkTicket: the host sends the ticket it was shown, under its own
    // sign-in, and gets back the joiner's user id. The id is passed on as received, without the
    // lower-casing SignIn applies.
    Post("/links/check", Body, OnlineServicesHttpPrivate::TextAnswer("userId", std::move(Done)));
}
