#pragma once

#include "Containers/Containers.h"
#include "CoreTypes.h"
#include "Text/String.h"

class FHttpRouter;
class FJsonObject;
struct FHttpServerRequest;
struct FHttpServerResponse;

// The online-services stand-in: a small service on this PC (or the home network) that the game's
// FOnlineServicesHttp talks to. It keeps device ids, players, their expiring sign-ins, stats, leaderboards,
// sanctions and the addresses of hosts by join code in one JSON file, written owner-only. Device ids and
// sign-in tokens are kept only as SHA-256 digests, and no secret reaches its log.
//
// Stats: "LifetimeScore" adds up; every other stat keeps the best amount given. Leaderboards read stats:
// "Lifetime" is "LifetimeScore", "Flagged" is "Flagged", and "EndlessBest<suffix>" is "EndlessScore<suffix>".
class FOnlineService
{
public:
    static constexpr int32 SignInSeconds = 3600;
    static constexpr int32 MaxPlayers = 10000;
    static constexpr int32 MaxRecords = 100;
    // A link ticket lets the host it names learn who the joiner showing it is, for as long as a sign-in lasts.
    // Tickets live in memory only (a restarted service asks joiners for new ones), at most MaxLinkTickets.
    static constexpr int32 MaxLinkTickets = 4096;
    // The largest store it reads back, and so the largest it writes: a write that would pass it is refused.
    static constexpr int64 MaxStoreBytes = 16 * 1024 * 1024;
    // A new player is refused once the store would be within this of MaxStoreBytes, so the players it has keep
    // room to sign in and send their scores.
    static constexpr int64 RoomForPlayersBytes = 2 * 1024 * 1024;

    // Serves the product whose client secret is Secret, keeping its state in StorePath.
    FOnlineService(const FString& InProductId, const FString& InSecret, const FString& InStorePath);
    ~FOnlineService();

    // Reads the store (an absent file is an empty store); false, with why, for one it can't read or trust.
    bool Load(FString& OutError);
    // Binds the service's routes on the router.
    void Bind(FHttpRouter& Router);

    // An operator's sanction: the player is barred from what Action names ("RESTRICT_LEADERBOARD"). Saved at once.
    bool AddSanction(const FString& UserId, const FString& Action, FString& OutError);

    // One request's answer, routes aside, for the tests and the router: Path is the route ("/connect/login").
    TUniquePtr<FHttpServerResponse> Answer(const FString& Path, const FHttpServerRequest& Request);

    // The clock the sign-ins expire by, in seconds; the tests step it.
    TFunction<double()> Now;

private:
    struct FPlayer;
    struct FState;
    struct FRoute;

    // Every route the service answers, with its handler: Bind binds each, Answer finds the one a request names.
    static const TArray<FRoute>& GetRoutes();

    // Writes the store, refusing one that would be over MaxBytes (a store Load couldn't read back).
    bool Save(int64 MaxBytes = MaxStoreBytes);
    void ReloadIfChanged();
    bool CheckProduct(const FJsonObject& Body) const;
    FPlayer* PlayerOfToken(const FJsonObject& Body);

    // The routes' handlers, each given the request's JSON body once the product and secret in it have passed;
    // those after Login only once its token has passed too, with the player it signed in.
    TUniquePtr<FHttpServerResponse> CreateDeviceId(const FJsonObject& Body, const FHttpServerRequest& Request);
    TUniquePtr<FHttpServerResponse> Login(const FJsonObject& Body, const FHttpServerRequest& Request);
    TUniquePtr<FHttpServerResponse> QueryStats(FPlayer& Player, const FJsonObject& Body,
                                               const FHttpServerRequest& Request);
    TUniquePtr<FHttpServerResponse> IngestStats(FPlayer& Player, const FJsonObject& Body,
                                                const FHttpServerRequest& Request);
    TUniquePtr<FHttpServerResponse> LeaderboardRanks(FPlayer& Player, const FJsonObject& Body,
                                                     const FHttpServerRequest& Request);
    TUniquePtr<FHttpServerResponse> Sanctions(FPlayer& Player, const FJsonObject& Body,
                                              const FHttpServerRequest& Request);
    TUniquePtr<FHttpServerResponse> AnnounceHost(FPlayer& Player, const FJsonObject& Body,
                                                 const FHttpServerRequest& Request);
    TUniquePtr<FHttpServerResponse> FindHost(FPlayer& Player, const FJsonObject& Body,
                                             const FHttpServerRequest& Request);
    TUniquePtr<FHttpServerResponse> MakeLinkTicket(FPlayer& Player, const FJsonObject& Body,
                                                   const FHttpServerRequest& Request);
    TUniquePtr<FHttpServerResponse> CheckLinkTicket(FPlayer& Player, const FJsonObject& Body,
                                                    const FHttpServerRequest& Request);

    struct FLinkTicket
    {
        // The SHA-256 digest of the ticket: the ticket itself is never kept.
        FString Digest;
        FString UserId;
        FString HostId;
        double Until = 0.0;
    };
    // Oldest first.
    TArray<FLinkTicket> LinkTickets;

    FString ProductId;
    FString Secret;
    FString StorePath;
    TUniquePtr<FState> State;
    // The store on disk changed and couldn't be read again: nothing is written over it until it can be.
    bool bStoreUnread = false;
};

// The digest a secret is kept under: 64 lower-case hexadecimal digits of its SHA-256.
FString BwOnlineSecretDigest(const FString& Secret);
// 32 lower-case hexadecimal digits from the system's random source; empty when it fails.
FString BwOnlineRandomHex32();
// A stat's or leaderboard's name: 1 to 64 letters, digits and "_".
bool BwIsOnlineStatName(const FString& Name);
