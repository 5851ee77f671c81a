/*
 * Answers JSON requests for device accounts, sign-ins, stats, leaderboards, sanctions, join codes
 * and link tickets, and keeps the players in one JSON store file. Answer drives a request: it
 * takes the store's lock, reloads the store if another process changed it, checks the product's
 * secret, then calls the route's handler, with the token's player where a sign-in is needed.
 * Handlers that change State do so in memory first, call Save, and put the old values back if it
 * fails. FPlayer pointers reach into State, which a reload replaces, so players must be looked up
 * after ReloadIfChanged.
 */
#include "OnlineService.h"

#include "Files/FileHelper.h"
#include "Files/FileIo.h"
#include "Files/FileManager.h"
#include "Files/Paths.h"
#include "Hash/Sha256.h"
#include "HttpServer.h"
#include "OnlineLog.h"
#include "Time/DateTime.h"
#include "Json/JsonSerializer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>

namespace OnlineServicePrivate
{
// The one stat that IngestStats adds up; the others keep their highest amount.
constexpr const char* LifetimeStat = "LifetimeScore";
constexpr int32 MaxIngestAmounts = 16;
constexpr int32 MaxStatsPerPlayer = 64;
constexpr int32 MaxSanctionsPerPlayer = 16;
constexpr int32 MaxTokensPerPlayer = 8;
constexpr int32 MaxNameBytes = 32;
// Half of int64's range, so a total at the bound is still far from overflowing.
constexpr int64 MaxLifetime = INT64_MAX / 2;

// Two lower-case digits a byte, high half first: 0xA7 gives "a7". User ids made this way pass
// IsLowerHex32, which takes no capitals.
FString HexOf(const uint8* Bytes, const int32 Count)
{
    static constexpr char Digits[] = "0123456789abcdef";
    FString Text;
    for (int32 Index = 0; Index < Count; ++Index)
    {
        Text.AppendChar(Digits[Bytes[Index] >> 4]);
        Text.AppendChar(Digits[Bytes[Index] & 15]);
    }
    return Text;
}

// The form BwOnlineRandomHex32 gives user ids. Capitals are refused, as look-ups turn a given id
// to lower case before they search.
bool IsLowerHex32(const FString& Text)
{
    if (Text.Len() != 32)
    {
        return false;
    }
    for (int32 Index = 0; Index < Text.Len(); ++Index)
    {
        const char Character = Text[Index];
        if (!((Character >= '0' && Character <= '9') || (Character >= 'a' && Character <= 'f')))
        {
            return false;
        }
    }
    return true;
}

TUniquePtr<FHttpServerResponse> JsonAnswer(const TSharedPtr<FJsonObject>& Object)
{
    FString Text;
    FJsonSerializer::Serialize(Object, TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text));
    return FHttpServerResponse::Create(Text, "application/json");
}

// Null when the body can't be read as JSON, which Answer turns into a 400.
TSharedPtr<FJsonObject> ParseBody(const TArray<uint8>& Body)
{
    TSharedPtr<FJsonObject> Object;
    const FString Text = FFileHelper::BytesToString(Body.data(), static_cast<int64>(Body.size()));
    if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object))
    {
        return nullptr;
    }
    return Object;
}

// The leaderboard's stat; empty for a board the service doesn't keep.
FString StatOfLeaderboard(const FString& LeaderboardId)
{
    if (LeaderboardId == "Lifetime")
    {
        return LifetimeStat;
    }
    if (LeaderboardId == "Flagged")
    {
        return "Flagged";
    }
    if (LeaderboardId.StartsWith("EndlessBest", ESearchCase::CaseSensitive))
    {
        // "EndlessBest" is 11 characters, so the board "EndlessBest3" reads the stat
        // "EndlessScore3", and "EndlessBest" alone reads "EndlessScore".
        return "EndlessScore" + LeaderboardId.RightChop(11);
    }
    return FString();
}

// The lifetime total with Amount (0 or more) added, stopping at MaxLifetime. A total read from the store may stand
// anywhere up to the top of int64 already, so the sum is never formed where it could overflow; it never goes down.
int64 AddToLifetime(const int64 Kept, const int64 Amount)
{
    // With Kept 5 below MaxLifetime and Amount 10, Kept is past MaxLifetime - 10, so the result is
    // MaxLifetime; a Kept already above MaxLifetime comes back unchanged.
    return Kept >= MaxLifetime - Amount ? std::max(Kept, MaxLifetime) : Kept + Amount;
}

// The store's lock, held from reading the store to writing it: the operator's -sanction runs in a process of its
// own, and without it either side could write over the change the other made in between. A lock that can't be had
// (a folder that can't be written, where no write succeeds either) is logged, and the request goes on.
class FStoreLock
{
public:
    explicit FStoreLock(const FString& StorePath)
    {
        const FString LockPath = StorePath + ".lock";
        FString Error;
        const FString Folder = FPaths::GetPath(StorePath);
        if (!Folder.IsEmpty() && !BwFileIo::MakeDirectoryTree(Folder, Error))
        {
            UE_LOG(LogOnline, Warning, "Online service: can't lock the store at %s (%s).", *LockPath, *Error);
            return;
        }
        // The lock is on a file beside the store, so replacing the store's file can't affect it.
        // O_CLOEXEC keeps a started program from inheriting the handle and with it the lock.
        Handle = ::open(*LockPath, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        int Result = Handle < 0 ? -1 : 0;
        // A signal can interrupt the wait, so EINTR is tried again; another error ends the loop
        // with errno kept for the log line.
        while (Handle >= 0 && (Result = ::flock(Handle, LOCK_EX)) != 0 && errno == EINTR)
        {
        }
        if (Result != 0)
        {
            UE_LOG(LogOnline, Warning, "Online service: can't lock the store at %s (%s).", *LockPath,
                   *BwFileIo::DescribeError(errno));
        }
    }
    ~FStoreLock()
    {
        // Closing the handle also releases the flock, so the lock lasts as long as this object.
        if (Handle >= 0)
        {
            ::close(Handle);
        }
    }
    FStoreLock(const FStoreLock&) = delete;
    FStoreLock& operator=(const FStoreLock&) = delete;

private:
    int Handle = -1;
};

// How many times the store has been written under its lock, kept in the lock file's first eight bytes. The file
// system's clock moves in ticks of a few milliseconds, so two writes of the same size in one tick leave the store's
// size and time as they were: the count tells them apart. A lock file that can't be read counts none.
uint64 ReadStoreWrites(const FString& StorePath)
{
    uint64 Writes = 0;
    // A handle of its own: flock belongs to the open file, so closing this one leaves FStoreLock's
    // lock in place.
    const int Handle = ::open(*(StorePath + ".lock"), O_RDONLY | O_CLOEXEC);
    if (Handle >= 0)
    {
        // A new lock file is empty, so the read comes up short and counts as 0 writes.
        if (::pread(Handle, &Writes, sizeof(Writes), 0) != static_cast<ssize_t>(sizeof(Writes)))
        {
            Writes = 0;
        }
        ::close(Handle);
    }
    return Writes;
}

// Counts one more write of the store, made under its lock; returns the new count.
uint64 CountStoreWrite(const FString& StorePath)
{
    // Reading and adding aren't one step, so the caller must hold FStoreLock, or two processes
    // could store the same count.
    const uint64 Writes = ReadStoreWrites(StorePath) + 1;
    const int Handle = ::open(*(StorePath + ".lock"), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (Handle < 0 || ::pwrite(Handle, &Writes, sizeof(Writes), 0) != static_cast<ssize_t>(sizeof(Writes)))
    {
        UE_LOG(LogOnline, Warning,
               "Online service: can't count a write of the store in %s.lock (%s); another process may not see it.",
               *StorePath, *BwFileIo::DescribeError(errno));
    }
    if (Handle >= 0)
    {
        ::close(Handle);
    }
    return Writes;
}

// The name as a display name: control characters out, at most 32 bytes of whole characters.
FString CleanName(const FString& Name)
{
    FString Clean;
    for (int32 Index = 0; Index < Name.Len();)
    {
        // The first byte of a UTF-8 character gives its length in bytes: below 0x80 it is 1, from
        // 0xE0 it is 3, from 0xF0 it is 4, and otherwise 2 is taken.
        const uint8 Lead = static_cast<uint8>(Name[Index]);
        const int32 Length = Lead < 0x80 ? 1 : Lead >= 0xF0 ? 4 : Lead >= 0xE0 ? 3 : 2;
        // Stops before a character that would pass the limit or is cut off by the end of the text:
        // after 31 bytes a two-byte character would make 33, so the name stays at 31.
        if (Clean.Len() + Length > MaxNameBytes || Index + Length > Name.Len())
        {
            break;
        }
        if (Lead >= 0x20 && Lead != 0x7F)
        {
            Clean += Name.Mid(Index, Length);
        }
        Index += Length;
    }
    return Clean;
}
} // namespace OnlineServicePrivate

// One account as the store keeps it. Load and Save each name these fields one by one, so a field
// added here is lost at the next reload unless both handle it.
struct FOnlineService::FPlayer
{
    // 32 lower-case hex digits; it is also the join code that FindHost looks up.
    FString UserId;
    FString Name;
    TMap<FString, int64> Stats;
    TArray<FString> Sanctions;
    // The address a host gave for its join code ("ip:port"); empty when it hosts nothing.
    FString HostAddress;
    // Sign-in token digests and when each lapses (Unix seconds).
    TArray<std::pair<FString, double>> Tokens;
};

// Everything that a reload replaces at once. FPlayer pointers and iterators taken from one state
// are dead once Load puts another in its place.
struct FOnlineService::FState
{
    // Device id digest to user id.
    TMap<FString, FString> Devices;
    // New accounts go at the end, and that may move the players in memory, so pointers from Find
    // don't outlast a push_back.
    TArray<FPlayer> Players;
    // The store's file as last read or written, to notice an operator's change or another process's write.
    int64 FileSize = -1;
    FDateTime FileStamp;
    uint64 StoreWrites = 0;

    FPlayer* Find(const FString& UserId)
    {
        for (FPlayer& Player : Players)
        {
            if (Player.UserId == UserId)
            {
                return &Player;
            }
        }
        return nullptr;
    }
};

// SHA-256 as 64 hex digits. Device ids, sign-in tokens and link tickets are kept only in this form
// and found by digesting what the client sends, so a change here would lock out the accounts
// already in the store.
FString BwOnlineSecretDigest(const FString& Secret)
{
    uint8 Digest[FSha256::DigestSize];
    FSha256::HashBuffer(*Secret, Secret.Len(), Digest);
    return OnlineServicePrivate::HexOf(Digest, FSha256::DigestSize);
}

// 16 random bytes from the kernel as 32 hex digits. Empty when the kernel doesn't give them all,
// so a caller must check for that before it uses the text as an id or token.
FString BwOnlineRandomHex32()
{
    uint8 Bytes[16];
    if (::getrandom(Bytes, sizeof(Bytes), 0) != static_cast<ssize_t>(sizeof(Bytes)))
    {
        return FString();
    }
    return OnlineServicePrivate::HexOf(Bytes, sizeof(Bytes));
}

// Letters, digits and underscores, 1 to 64 of them. LeaderboardRanks puts board ids through the
// same check.
bool BwIsOnlineStatName(const FString& Name)
{
    if (Name.IsEmpty() || Name.Len() > 64)
    {
        return false;
    }
    for (int32 Index = 0; Index < Name.Len(); ++Index)
    {
        const char Character = Name[Index];
        if (!((Character >= 'a' && Character <= 'z') || (Character >= 'A' && Character <= 'Z') ||
              (Character >= '0' && Character <= '9') || Character == '_'))
        {
            return false;
        }
    }
    return true;
}

// Reads nothing yet: the state starts empty, and the store is read by Load or by the first
// ReloadIfChanged that finds the file. Now gives whole Unix seconds.
FOnlineService::FOnlineService(const FString& InProductId, const FString& InSecret, const FString& InStorePath)
    : Now([] { return static_cast<double>(FDateTime::UtcNow().ToUnixTimestamp()); }), ProductId(InProductId),
      Secret(InSecret), StorePath(InStorePath), State(MakeUnique<FState>())
{
}

// Defined here, where FState is complete, since the unique pointer has to be able to delete it.
FOnlineService::~FOnlineService() = default;

// Replaces the whole state with the store's, or returns false with OutError set and the state
// untouched. Entries that can't be used are left out one by one, so a single bad one doesn't
// refuse the file.
bool FOnlineService::Load(FString& OutError)
{
    using namespace OnlineServicePrivate;
    // Read into a state of its own, so a store that can't be read leaves the players in hand as they were.
    TUniquePtr<FState> Loaded = MakeUnique<FState>();
    IFileManager& Files = IFileManager::Get();
    if (!Files.FileExists(*StorePath))
    {
        State = std::move(Loaded);
        return true;
    }
    // What the file is taken to be is noted before it is read, so a write landing during the read is seen as a
    // change on the next request rather than taken for what was read.
    const uint64 Writes = ReadStoreWrites(StorePath);
    const int64 Size = Files.FileSize(*StorePath);
    const FDateTime Stamp = Files.GetTimeStamp(*StorePath);
    FString Text;
    if (Size > MaxStoreBytes || !FFileHelper::LoadFileToString(Text, *StorePath, FILEREAD_None, MaxStoreBytes))
    {
        OutError = FString::Printf("can't read %s (or it is over %lld bytes)", *StorePath,
                                   static_cast<long long>(MaxStoreBytes));
        return false;
    }
    TSharedPtr<FJsonObject> Root;
    if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Root) || !Root)
    {
        OutError = FString::Printf("%s isn't a store this service wrote", *StorePath);
        return false;
    }
    const TSharedPtr<FJsonObject>* Devices = nullptr;
    if (Root->TryGetObjectField("devices", Devices))
    {
        for (const auto& [Digest, UserId] : (*Devices)->Values)
        {
            if (UserId && IsLowerHex32(UserId->AsString()))
            {
                Loaded->Devices[Digest] = UserId->AsString();
            }
        }
    }
    const TArray<TSharedPtr<FJsonValue>>* Players = nullptr;
    // What the store holds that this run leaves out, said once a read rather than once an entry.
    int32 OverLimit = 0;
    FString FirstOverLimit;
    int32 Unreadable = 0;
    int32 Repeated = 0;
    if (Root->TryGetArrayField("players", Players))
    {
        for (const TSharedPtr<FJsonValue>& Value : *Players)
        {
            const TSharedPtr<FJsonObject> Object = Value ? Value->AsObject() : nullptr;
            FPlayer Player;
            if (!Object || !Object->TryGetStringField("userId", Player.UserId) || !IsLowerHex32(Player.UserId))
            {
                ++Unreadable;
                continue;
            }
            // Find returns the first match, so a second entry with the same id could not be
            // reached; the first one stands.
            if (Loaded->Find(Player.UserId))
            {
                ++Repeated;
                continue;
            }
            if (static_cast<int32>(Loaded->Players.size()) >= MaxPlayers)
            {
                // OverLimit++ gives the count before this entry, so only the first player past the
                // bound sets the id that the warning names.
                FirstOverLimit = OverLimit++ == 0 ? Player.UserId : FirstOverLimit;
                continue;
            }
            Object->TryGetStringField("name", Player.Name);
            // Cleaned again because the file can be edited by hand, past the cleaning in Login.
            Player.Name = CleanName(Player.Name);
            Object->TryGetStringField("host", Player.HostAddress);
            const TSharedPtr<FJsonObject>* Stats = nullptr;
            if (Object->TryGetObjectField("stats", Stats))
            {
                for (const auto& [Name, Amount] : (*Stats)->Values)
                {
                    int64 Number = 0;
                    if (BwIsOnlineStatName(Name) && Amount && Amount->TryGetNumber(Number) &&
                        static_cast<int32>(Player.Stats.size()) < MaxStatsPerPlayer)
                    {
                        Player.Stats[Name] = Number;
                    }
                }
            }
            Object->TryGetStringArrayField("sanctions", Player.Sanctions);
            Player.Sanctions.resize(std::min<size_t>(Player.Sanctions.size(), MaxSanctionsPerPlayer));
            const TArray<TSharedPtr<FJsonValue>>* Tokens = nullptr;
            if (Object->TryGetArrayField("tokens", Tokens))
            {
                // Lapsed tokens are read in as they are: PlayerOfToken refuses them, and Save
                // leaves them out.
                for (const TSharedPtr<FJsonValue>& Token : *Tokens)
                {
                    const TSharedPtr<FJsonObject> Entry = Token ? Token->AsObject() : nullptr;
                    FString Digest;
                    double Until = 0.0;
                    if (Entry && Entry->TryGetStringField("digest", Digest) &&
                        Entry->TryGetNumberField("until", Until) &&
                        static_cast<int32>(Player.Tokens.size()) < MaxTokensPerPlayer)
                    {
                        Player.Tokens.push_back({Digest, Until});
                    }
                }
            }
            Loaded->Players.push_back(std::move(Player));
        }
    }
    if (OverLimit > 0)
    {
        UE_LOG(LogOnline, Warning,
               "Online service: %s holds %d players beyond the %d it keeps; they are left out of this run, from %s "
               "on.",
               *StorePath, OverLimit, MaxPlayers, *FirstOverLimit);
    }
    if (Unreadable + Repeated > 0)
    {
        UE_LOG(LogOnline, Warning,
               "Online service: %s holds %d player entries without a readable id and %d that repeat an id before "
               "them; they are left out.",
               *StorePath, Unreadable, Repeated);
    }
    Loaded->FileSize = Size;
    Loaded->FileStamp = Stamp;
    Loaded->StoreWrites = Writes;
    State = std::move(Loaded);
    return true;
}

// Writes the whole state as one JSON text. It returns false, with the reason logged, if that
// wasn't kept, and the caller then undoes its change in memory. It must run under FStoreLock with
// the state up to date, or it would write over another process's change. MaxBytes lets a caller
// stop short of the full store size, as CreateDeviceId does.
bool FOnlineService::Save(const int64 MaxBytes)
{
    // A store changed on disk that couldn't be read is the operator's to mend: writing the players in hand over it
    // would lose whatever it holds.
    if (bStoreUnread)
    {
        UE_LOG(LogOnline, Error, "Online service: the store %s can't be read, so it isn't written over.", *StorePath);
        return false;
    }
    TSharedPtr<FJsonObject> Root = MakeShared<FJsonObject>();
    TSharedPtr<FJsonObject> Devices = MakeShared<FJsonObject>();
    for (const auto& [Digest, UserId] : State->Devices)
    {
        Devices->SetStringField(Digest, UserId);
    }
    Root->SetObjectField("devices", Devices);
    TArray<TSharedPtr<FJsonValue>> Players;
    const double Time = Now();
    for (const FPlayer& Player : State->Players)
    {
        TSharedPtr<FJsonObject> Object = MakeShared<FJsonObject>();
        Object->SetStringField("userId", Player.UserId);
        Object->SetStringField("name", Player.Name);
        Object->SetStringField("host", Player.HostAddress);
        TSharedPtr<FJsonObject> Stats = MakeShared<FJsonObject>();
        for (const auto& [Name, Amount] : Player.Stats)
        {
            Stats->SetNumberField(Name, static_cast<double>(Amount));
        }
        Object->SetObjectField("stats", Stats);
        TArray<TSharedPtr<FJsonValue>> Sanctions;
        for (const FString& Action : Player.Sanctions)
        {
            Sanctions.push_back(MakeShared<FJsonValueString>(Action));
        }
        Object->SetArrayField("sanctions", Sanctions);
        TArray<TSharedPtr<FJsonValue>> Tokens;
        for (const auto& [Digest, Until] : Player.Tokens)
        {
            // Lapsed tokens are left out, so they don't take up the store's bytes; in memory they
            // stay until the player's next sign-in or a reload.
            if (Until > Time)
            {
                TSharedPtr<FJsonObject> Entry = MakeShared<FJsonObject>();
                Entry->SetStringField("digest", Digest);
                Entry->SetNumberField("until", Until);
                Tokens.push_back(MakeShared<FJsonValueObject>(Entry));
            }
        }
        Object->SetArrayField("tokens", Tokens);
        Players.push_back(MakeShared<FJsonValueObject>(Object));
    }
    Root->SetArrayField("players", Players);
    FString Text;
    FJsonSerializer::Serialize(Root, TJsonWriterFactory<>::Create(&Text));
    // Checked before the file is touched, so a text over the bound leaves the old store in place.
    if (Text.Len() > MaxBytes)
    {
        UE_LOG(LogOnline, Error,
               "Online service: the store would be %lld bytes, over the %lld it keeps, so the change isn't kept.",
               static_cast<long long>(Text.Len()), static_cast<long long>(MaxBytes));
        return false;
    }
    BwFileIo::FWriteOptions Options;
    Options.bOwnerOnly = true;
    // Players' accounts and totals live only here: a crash just after the write must not leave an empty store.
    Options.bDurable = true;
    FString Error;
    if (!BwFileIo::WriteFile(StorePath, *Text, Text.Len(), Options, Error))
    {
        UE_LOG(LogOnline, Error, "Online service: couldn't write the store %s (%s).", *StorePath, *Error);
        return false;
    }
    // Taken after the write and still under the lock, so this service's own write doesn't look
    // like another's change and cause a reload.
    State->FileSize = IFileManager::Get().FileSize(*StorePath);
    State->FileStamp = IFileManager::Get().GetTimeStamp(*StorePath);
    State->StoreWrites = OnlineServicePrivate::CountStoreWrite(StorePath);
    return true;
}

// Brings in what another process wrote since the last look; it belongs under FStoreLock and before
// a player is looked up. A difference in write count, size or time is enough by itself: the count
// shows a write made through Save, while size and time show a hand edit, which doesn't touch the
// count.
void FOnlineService::ReloadIfChanged()
{
    IFileManager& Files = IFileManager::Get();
    if (!Files.FileExists(*StorePath) ||
        (OnlineServicePrivate::ReadStoreWrites(StorePath) == State->StoreWrites &&
         Files.FileSize(*StorePath) == State->FileSize && Files.GetTimeStamp(*StorePath) == State->FileStamp))
    {
        return;
    }
    FString Error;
    // A failed Load leaves the old marks in State, so they still differ from the file's and the
    // next request tries again. Until a read succeeds, Save refuses to write.
    bStoreUnread = !Load(Error);
    if (bStoreUnread)
    {
        UE_LOG(LogOnline, Error, "Online service: the store changed and can't be read again (%s).", *Error);
    }
}

// Adds a sanction to the store, with the lock, reload and undo that a request has. A service
// running in another process sees the changed write count at its next request and reads the
// sanction in.
bool FOnlineService::AddSanction(const FString& UserId, const FString& Action, FString& OutError)
{
    const OnlineServicePrivate::FStoreLock Lock(StorePath);
    ReloadIfChanged();
    FPlayer* const Player = State->Find(UserId.ToLower());
    if (!Player)
    {
        OutError = FString::Printf("no player %s", *UserId);
        return false;
    }
    if (Action.IsEmpty() || Action.Len() > 64 ||
        static_cast<int32>(Player->Sanctions.size()) >= OnlineServicePrivate::MaxSanctionsPerPlayer)
    {
        OutError = "the action must be 1 to 64 characters, and a player has at most 16 sanctions";
        return false;
    }
    Player->Sanctions.push_back(Action);
    if (!Save())
    {
        // Undone, so the operator's second try doesn't give the player the sanction twice.
        Player->Sanctions.pop_back();
        OutError = FString::Printf("couldn't write %s", *StorePath);
        return false;
    }
    return true;
}

// One row of the route table. One of the two handlers must be set: Answer takes Handle if there is
// one, and otherwise calls HandleSignedIn without looking whether it is set.
struct FOnlineService::FRoute
{
    const char* Path;
    // Routes open to anyone with the product's secret have Handle; those that need a sign-in, HandleSignedIn,
    // reached only with a token that holds (401 otherwise).
    TUniquePtr<FHttpServerResponse> (FOnlineService::*Handle)(const FJsonObject& Body,
                                                              const FHttpServerRequest& Request) = nullptr;
    TUniquePtr<FHttpServerResponse> (FOnlineService::*HandleSignedIn)(FPlayer& Player, const FJsonObject& Body,
                                                                      const FHttpServerRequest& Request) = nullptr;
};

// The one list of routes: Bind registers from it and Answer looks up in it, so a new route needs
// just a new row here.
const TArray<FOnlineService::FRoute>& FOnlineService::GetRoutes()
{
    static const TArray<FRoute> Routes = {
        {"/connect/deviceid", &FOnlineService::CreateDeviceId},
        {"/connect/login", &FOnlineService::Login},
        {"/stats/query", nullptr, &FOnlineService::QueryStats},
        {"/stats/ingest", nullptr, &FOnlineService::IngestStats},
        {"/leaderboards/ranks", nullptr, &FOnlineService::LeaderboardRanks},
        {"/sanctions/query", nullptr, &FOnlineService::Sanctions},
        {"/joincodes/host", nullptr, &FOnlineService::AnnounceHost},
        {"/joincodes/find", nullptr, &FOnlineService::FindHost},
        {"/links/ticket", nullptr, &FOnlineService::MakeLinkTicket},
        {"/links/check", nullptr, &FOnlineService::CheckLinkTicket},
    };
    return Routes;
}

// The bound functions hold this, so the service must outlive the router's use of them. Route is
// copied into each, as the loop's own string is gone by the time a request comes.
void FOnlineService::Bind(FHttpRouter& Router)
{
    for (const FRoute& Each : GetRoutes())
    {
        const FString Route(Each.Path);
        Router.BindRoute(Route, EHttpServerRequestVerbs::POST,
                         [this, Route](const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
                         {
                             OnComplete(Answer(Route, Request));
                             return true;
                         });
    }
}

// The order of the checks sets the answer: 400 for a body that isn't JSON, 403 for a wrong product
// or secret, 404 for an unknown path, 401 for a token that doesn't hold. A caller without the
// secret therefore gets 403 for known and unknown paths alike.
TUniquePtr<FHttpServerResponse> FOnlineService::Answer(const FString& Path, const FHttpServerRequest& Request)
{
    using namespace OnlineServicePrivate;
    // Held until the answer is made, so the reload, the handler's change and its Save are one step
    // to other processes.
    const FStoreLock Lock(StorePath);
    ReloadIfChanged();
    const TSharedPtr<FJsonObject> Body = ParseBody(Request.Body);
    if (!Body)
    {
        return FHttpServerResponse::Error(400);
    }
    if (!CheckProduct(*Body))
    {
        UE_LOG(LogOnline, Warning, "Online service: %s from %s refused: not this product, or a wrong secret.", *Path,
               *Request.PeerAddress);
        return FHttpServerResponse::Error(403);
    }
    const TArray<FRoute>& Routes = GetRoutes();
    const auto Found =
        std::find_if(Routes.begin(), Routes.end(), [&Path](const FRoute& Route) { return Path == Route.Path; });
    if (Found == Routes.end())
    {
        return FHttpServerResponse::Error(404);
    }
    if (Found->Handle)
    {
        return (this->*Found->Handle)(*Body, Request);
    }
    FPlayer* const Player = PlayerOfToken(*Body);
    return Player ? (this->*Found->HandleSignedIn)(*Player, *Body, Request) : FHttpServerResponse::Error(401);
}

bool FOnlineService::CheckProduct(const FJsonObject& Body) const
{
    FString Product;
    FString GivenSecret;
    // Digests compared, so the comparison's time says nothing of how much of the secret was right.
    return Body.TryGetStringField("product", Product) && Product == ProductId &&
           Body.TryGetStringField("secret", GivenSecret) &&
           BwOnlineSecretDigest(GivenSecret) == BwOnlineSecretDigest(Secret);
}

FOnlineService::FPlayer* FOnlineService::PlayerOfToken(const FJsonObject& Body)
{
    FString Token;
    if (!Body.TryGetStringField("token", Token) || Token.IsEmpty())
    {
        return nullptr;
    }
    const FString Digest = BwOnlineSecretDigest(Token);
    const double Time = Now();
    for (FPlayer& Player : State->Players)
    {
        for (const auto& [Kept, Until] : Player.Tokens)
        {
            if (Kept == Digest)
            {
                // The first matching digest decides, so a lapsed token ends the search. At exactly
                // Until it has already lapsed, as in Login and Save.
                return Until > Time ? &Player : nullptr;
            }
        }
    }
    return nullptr;
}

// Makes an account with no name or stats and gives the device id out once: only its digest is
// kept, so a lost one can't be looked up again.
TUniquePtr<FHttpServerResponse> FOnlineService::CreateDeviceId(const FJsonObject&, const FHttpServerRequest&)
{
    const FString DeviceToken = BwOnlineRandomHex32();
    const FString UserId = BwOnlineRandomHex32();
    if (DeviceToken.IsEmpty() || UserId.IsEmpty() || static_cast<int32>(State->Players.size()) >= MaxPlayers)
    {
        return FHttpServerResponse::Error(503);
    }
    const FString DeviceDigest = BwOnlineSecretDigest(DeviceToken);
    State->Devices[DeviceDigest] = UserId;
    FPlayer Player;
    Player.UserId = UserId;
    State->Players.push_back(std::move(Player));
    // A smaller bound than the whole store: new accounts stop RoomForPlayersBytes short of it,
    // which leaves the players already there room for sign-ins and stats.
    if (!Save(MaxStoreBytes - RoomForPlayersBytes))
    {
        // The game never learns this device id, so a player kept for it would only take a place.
        State->Devices.erase(DeviceDigest);
        State->Players.pop_back();
        return FHttpServerResponse::Error(500);
    }
    UE_LOG(LogOnline, Log, "Online service: a new device id, for player %s.", *UserId);
    TSharedPtr<FJsonObject> Answer = MakeShared<FJsonObject>();
    Answer->SetStringField("deviceId", DeviceToken);
    return OnlineServicePrivate::JsonAnswer(Answer);
}

// Turns a device id into a sign-in token that holds for SignInSeconds. The old name and tokens are
// set aside before the first change and put back if the store can't be written.
TUniquePtr<FHttpServerResponse> FOnlineService::Login(const FJsonObject& Body, const FHttpServerRequest&)
{
    FString DeviceToken;
    // A missing, empty or unknown device id gives the end iterator, and so the same 401 as a
    // device whose player isn't in the state.
    const auto Device = Body.TryGetStringField("deviceId", DeviceToken) && !DeviceToken.IsEmpty()
                            ? State->Devices.find(BwOnlineSecretDigest(DeviceToken))
                            : State->Devices.end();
    FPlayer* const Player = Device != State->Devices.end() ? State->Find(Device->second) : nullptr;
    if (!Player)
    {
        return FHttpServerResponse::Error(401);
    }
    const FString Token = BwOnlineRandomHex32() + BwOnlineRandomHex32();
    // Two random halves of 32 digits each; if either came back empty, the length is under 64.
    if (Token.Len() != 64)
    {
        return FHttpServerResponse::Error(503);
    }
    FString Name;
    const FString NameBefore = Player->Name;
    const TArray<std::pair<FString, double>> TokensBefore = Player->Tokens;
    if (Body.TryGetStringField("displayName", Name))
    {
        Player->Name = OnlineServicePrivate::CleanName(Name);
    }
    const double Time = Now();
    std::erase_if(Player->Tokens, [Time](const std::pair<FString, double>& Kept) { return Kept.second <= Time; });
    // Tokens are appended, so the first is the oldest: with 8 held, one goes and the new one makes
    // 8 again, which ends the oldest sign-in.
    while (static_cast<int32>(Player->Tokens.size()) >= OnlineServicePrivate::MaxTokensPerPlayer)
    {
        Player->Tokens.erase(Player->Tokens.begin());
    }
    Player->Tokens.push_back({BwOnlineSecretDigest(Token), Time + SignInSeconds});
    bool bSaved = Save();
    // At the store's bound the player's earlier sign-ins make room for this one: a full store still lets its
    // players in.
    if (!bSaved && Player->Tokens.size() > 1)
    {
        // Keeps the last token alone, the one just made; the player's other sessions have to sign
        // in again.
        Player->Tokens.erase(Player->Tokens.begin(), Player->Tokens.end() - 1);
        bSaved = Save();
    }
    if (!bSaved)
    {
        Player->Name = NameBefore;
        Player->Tokens = TokensBefore;
        return FHttpServerResponse::Error(500);
    }
    UE_LOG(LogOnline, Log, "Online service: %s signed in as \"%s\".", *Player->UserId, *Player->Name);
    TSharedPtr<FJsonObject> Answer = MakeShared<FJsonObject>();
    Answer->SetStringField("userId", Player->UserId);
    Answer->SetStringField("token", Token);
    Answer->SetNumberField("expiresIn", SignInSeconds);
    return OnlineServicePrivate::JsonAnswer(Answer);
}

// Gives an amount for the valid names asked for, up to 64 of them, with 0 for a stat the player
// doesn't have. Invalid names are skipped without an error.
TUniquePtr<FHttpServerResponse> FOnlineService::QueryStats(FPlayer& Player, const FJsonObject& Body,
                                                           const FHttpServerRequest&)
{
    TArray<FString> Names;
    Body.TryGetStringArrayField("names", Names);
    TSharedPtr<FJsonObject> Stats = MakeShared<FJsonObject>();
    for (const FString& Name : Names)
    {
        if (BwIsOnlineStatName(Name) && Stats->Values.Num() < OnlineServicePrivate::MaxStatsPerPlayer)
        {
            const auto Amount = Player.Stats.find(Name);
            Stats->SetNumberField(Name, Amount != Player.Stats.end() ? static_cast<double>(Amount->second) : 0.0);
        }
    }
    TSharedPtr<FJsonObject> Answer = MakeShared<FJsonObject>();
    Answer->SetObjectField("stats", Stats);
    return OnlineServicePrivate::JsonAnswer(Answer);
}

// Checks the whole batch before it applies the first entry, so a bad one refuses it with nothing
// changed. The lifetime stat adds: 500 and an amount of 300 make 800. Another stat keeps its best:
// 500 and 300 stay 500.
TUniquePtr<FHttpServerResponse> FOnlineService::IngestStats(FPlayer& Player, const FJsonObject& Body,
                                                            const FHttpServerRequest&)
{
    using namespace OnlineServicePrivate;
    const TArray<TSharedPtr<FJsonValue>>* Amounts = nullptr;
    if (!Body.TryGetArrayField("stats", Amounts) || static_cast<int32>(Amounts->size()) > MaxIngestAmounts)
    {
        return FHttpServerResponse::Error(400);
    }
    TArray<std::pair<FString, int64>> Checked;
    for (const TSharedPtr<FJsonValue>& Value : *Amounts)
    {
        const TSharedPtr<FJsonObject> Entry = Value ? Value->AsObject() : nullptr;
        FString Name;
        int32 Amount = 0;
        // A new name is refused once the stats held and the entries checked so far make 64, so the
        // bound holds whatever the mix: with 62 held and 2 checked, a third entry must name a stat
        // the player has.
        if (!Entry || !Entry->TryGetStringField("name", Name) || !BwIsOnlineStatName(Name) ||
            !Entry->TryGetNumberField("amount", Amount) || Amount < 0 ||
            (!Player.Stats.count(Name) && Player.Stats.size() + Checked.size() >= MaxStatsPerPlayer))
        {
            return FHttpServerResponse::Error(400);
        }
        Checked.push_back({Name, Amount});
    }
    const TMap<FString, int64> StatsBefore = Player.Stats;
    for (const auto& [Name, Amount] : Checked)
    {
        int64& Kept = Player.Stats[Name];
        Kept = Name == LifetimeStat ? AddToLifetime(Kept, Amount) : std::max(Kept, Amount);
    }
    if (!Save())
    {
        // The game sends these amounts again when the write fails: kept now, they would count twice.
        Player.Stats = StatsBefore;
        return FHttpServerResponse::Error(500);
    }
    return FHttpServerResponse::Create(FString("{}"), "application/json");
}

// The best players for a board's stat, at most MaxRecords. Players without the stat are left out
// rather than listed with 0.
TUniquePtr<FHttpServerResponse> FOnlineService::LeaderboardRanks(FPlayer&, const FJsonObject& Body,
                                                                 const FHttpServerRequest&)
{
    FString LeaderboardId;
    Body.TryGetStringField("leaderboardId", LeaderboardId);
    const FString Stat =
        BwIsOnlineStatName(LeaderboardId) ? OnlineServicePrivate::StatOfLeaderboard(LeaderboardId) : FString();
    if (Stat.IsEmpty())
    {
        return FHttpServerResponse::Error(404);
    }
    TArray<const FPlayer*> Ranked;
    for (const FPlayer& Player : State->Players)
    {
        if (Player.Stats.count(Stat))
        {
            Ranked.push_back(&Player);
        }
    }
    // Best first; equal scores in the order the players first signed in.
    std::stable_sort(Ranked.begin(), Ranked.end(),
                     [&Stat](const FPlayer* A, const FPlayer* B) { return A->Stats.at(Stat) > B->Stats.at(Stat); });
    TArray<TSharedPtr<FJsonValue>> Records;
    for (const FPlayer* const Player : Ranked)
    {
        if (static_cast<int32>(Records.size()) >= MaxRecords)
        {
            break;
        }
        TSharedPtr<FJsonObject> Record = MakeShared<FJsonObject>();
        Record->SetStringField("userId", Player->UserId);
        Record->SetStringField("displayName", Player->Name);
        // The ranking used the full amount; the score sent is capped at INT32_MAX, so
        // 3,000,000,000 goes out as 2,147,483,647.
        Record->SetNumberField("score", static_cast<double>(std::min<int64>(Player->Stats.at(Stat), INT32_MAX)));
        Records.push_back(MakeShared<FJsonValueObject>(Record));
    }
    TSharedPtr<FJsonObject> Answer = MakeShared<FJsonObject>();
    Answer->SetArrayField("records", Records);
    return OnlineServicePrivate::JsonAnswer(Answer);
}

// The player asked about is the one named in the body, not the one signed in. A 404 means there is
// no such player; one without sanctions gives an empty list.
TUniquePtr<FHttpServerResponse> FOnlineService::Sanctions(FPlayer&, const FJsonObject& Body, const FHttpServerRequest&)
{
    FString TargetUserId;
    Body.TryGetStringField("targetUserId", TargetUserId);
    const FPlayer* const Target = State->Find(TargetUserId.ToLower());
    if (!Target)
    {
        return FHttpServerResponse::Error(404);
    }
    TArray<TSharedPtr<FJsonValue>> Actions;
    for (const FString& Action : Target->Sanctions)
    {
        Actions.push_back(MakeShared<FJsonValueString>(Action));
    }
    TSharedPtr<FJsonObject> Answer = MakeShared<FJsonObject>();
    Answer->SetArrayField("sanctions", Actions);
    return OnlineServicePrivate::JsonAnswer(Answer);
}

TUniquePtr<FHttpServerResponse> FOnlineService::AnnounceHost(FPlayer& Player, const FJsonObject& Body,
                                                             const FHttpServerRequest& Request)
{
    const FString& PeerAddress = Request.PeerAddress;
    int32 Port = 0;
    if (!Body.TryGetNumberField("port", Port) || Port < 1 || Port > 65535 || PeerAddress.IsEmpty())
    {
        return FHttpServerResponse::Error(400);
    }
    // Where the host was seen from, never where it says it is: a code can't send joiners to someone else.
    const FString HostBefore = Player.HostAddress;
    // A colon in the address means IPv6; the brackets keep its own colons apart from the one
    // before the port.
    Player.HostAddress = PeerAddress.Contains(":") ? FString::Printf("[%s]:%d", *PeerAddress, Port)
                                                   : FString::Printf("%s:%d", *PeerAddress, Port);
    if (!Save())
    {
        Player.HostAddress = HostBefore;
        return FHttpServerResponse::Error(500);
    }
    UE_LOG(LogOnline, Log, "Online service: %s hosts at %s.", *Player.UserId, *Player.HostAddress);
    return FHttpServerResponse::Create(FString("{}"), "application/json");
}

// The code is the host's user id, so spaces around it and capitals are forgiven. A player with no
// announced address gives the same 404 as an unknown code.
TUniquePtr<FHttpServerResponse> FOnlineService::FindHost(FPlayer&, const FJsonObject& Body, const FHttpServerRequest&)
{
    FString Code;
    Body.TryGetStringField("code", Code);
    const FPlayer* const Host = State->Find(Code.TrimStartAndEnd().ToLower());
    if (!Host || Host->HostAddress.IsEmpty())
    {
        return FHttpServerResponse::Error(404);
    }
    TSharedPtr<FJsonObject> Answer = MakeShared<FJsonObject>();
    Answer->SetStringField("address", Host->HostAddress);
    return OnlineServicePrivate::JsonAnswer(Answer);
}

// Gives the signed-in player a ticket to show to one host, who learns the player's id from it
// through CheckLinkTicket without being given the sign-in token.
TUniquePtr<FHttpServerResponse> FOnlineService::MakeLinkTicket(FPlayer& Player, const FJsonObject& Body,
                                                               const FHttpServerRequest&)
{
    FString HostId;
    Body.TryGetStringField("host", HostId);
    HostId = HostId.TrimStartAndEnd().ToLower();
    // The host must have an account but needn't have announced an address, and a player can't make
    // a ticket for itself.
    if (!State->Find(HostId) || HostId == Player.UserId)
    {
        return FHttpServerResponse::Error(404);
    }
    const FString Ticket = BwOnlineRandomHex32() + BwOnlineRandomHex32();
    if (Ticket.Len() != 64)
    {
        return FHttpServerResponse::Error(503);
    }
    const double Time = Now();
    // Lapsed tickets go first, so one that still holds is pushed out only when MaxLinkTickets of
    // them do. Tickets are appended, so the first is the oldest.
    std::erase_if(LinkTickets, [Time](const FLinkTicket& Each) { return Each.Until <= Time; });
    if (static_cast<int32>(LinkTickets.size()) >= MaxLinkTickets)
    {
        LinkTickets.erase(LinkTickets.begin());
    }
    // Kept beside State and not in it: a reload leaves the tickets alone, and since Save doesn't
    // write them they end with the process.
    LinkTickets.push_back({BwOnlineSecretDigest(Ticket), Player.UserId, HostId, Time + SignInSeconds});
    TSharedPtr<FJsonObject> Answer = MakeShared<FJsonObject>();
    Answer->SetStringField("ticket", Ticket);
    return OnlineServicePrivate::JsonAnswer(Answer);
}

// A check doesn't use the ticket up: its host can ask again until it lapses or is pushed out by
// newer ones.
TUniquePtr<FHttpServerResponse> FOnlineService::CheckLinkTicket(FPlayer& Host, const FJsonObject& Body,
                                                                const FHttpServerRequest&)
{
    FString Ticket;
    Body.TryGetStringField("ticket", Ticket);
    const FString Digest = BwOnlineSecretDigest(Ticket);
    const double Time = Now();
    // Only the host a ticket was made for learns whose it is: another host shown it learns nothing.
    const auto Found = std::find_if(LinkTickets.begin(), LinkTickets.end(),
                                    [&](const FLinkTicket& Each) {
                                        return Each.Digest == Digest && Each.HostId == Host.UserId && Each.Until > Time;
                                    });
    if (Ticket.IsEmpty() || Found == LinkTickets.end())
    {
        return FHttpServerResponse::Error(404);
    }
    TSharedPtr<FJsonObject> Answer = MakeShared<FJsonObject>();
    Answer->SetStringField("userId", Found->UserId);
    return OnlineServicePrivate::JsonAnswer(Answer);
}
