#pragma once

#include "Containers/Containers.h"
#include "Text/String.h"

// The online services the game reads its online boards and sanctions from. Nothing here talks to a vendor: the
// process holds one services object, and unless a real one is installed it is the built-in one, which is not
// configured and refuses every query at once. It never answers as if it were online.

// How a query ended.
enum class EOnlineResult : uint8
{
    Success,
    // No services are configured in this run: the query can't be made.
    NotConfigured,
    // The services know no such board (or player).
    NotFound,
    // The id given is not one the services can read, or the sign-in it needs has lapsed.
    InvalidUser,
    // What was asked to be made exists already (this PC's device id).
    DuplicateNotAllowed,
    // Anything else: the services or the link to them failed.
    Failed,
};

// The result's name, as a log line shows it ("Success", "NotConfigured", ...).
const char* LexToString(EOnlineResult Result);

// One row of a leaderboard, as the services give it: the player's product user id, the name they are shown by
// (may be empty) and their score. Nothing in it has been checked.
struct FOnlineLeaderboardRecord
{
    FString UserId;
    FString DisplayName;
    int32 Score = 0;
};

// One active sanction of a player; Action says what it bars them from.
struct FOnlinePlayerSanction
{
    FString Action;
};

class IOnlineServices
{
public:
    using FLeaderboardRanksDone = TFunction<void(EOnlineResult, const TArray<FOnlineLeaderboardRecord>&)>;
    using FPlayerSanctionsDone = TFunction<void(EOnlineResult, const TArray<FOnlinePlayerSanction>&)>;
    using FSignInDone = TFunction<void(EOnlineResult)>;
    using FStatsDone = TFunction<void(EOnlineResult, const TMap<FString, int64>&)>;
    using FJoinAddressDone = TFunction<void(EOnlineResult, const FString&)>;

    virtual ~IOnlineServices() = default;

    // Whether any services stand behind this object. The built-in object has none.
    virtual bool IsConfigured() const = 0;
    // The product user id these services are signed in as; empty when not signed in.
    virtual FString GetLocalUserId() const = 0;
    // Asks for a leaderboard's rows, best first, on behalf of LocalUserId. Done runs once, on the game thread:
    // at once when the query can't be made, else when the services answer.
    virtual void QueryLeaderboardRanks(const FString& LeaderboardId, const FString& LocalUserId,
                                       FLeaderboardRanksDone Done) = 0;
    // Asks for a player's active sanctions, on behalf of LocalUserId. Done runs once, as above.
    virtual void QueryActivePlayerSanctions(const FString& TargetUserId, const FString& LocalUserId,
                                            FPlayerSanctionsDone Done) = 0;
    // A sign-in lasts about an hour: signs in again as the same user, shown by DisplayName. Done runs once, as
    // above. Services without a sign-in of their own can't, and say so at once.
    virtual void SignInAgain(const FString& /*DisplayName*/, FSignInDone Done)
    {
        if (Done)
        {
            Done(EOnlineResult::NotConfigured);
        }
    }
    // Whom to tell when the sign-in is about to lapse (null: nobody). Services that never lapse never tell.
    virtual void SetSignInLapseNotice(TFunction<void()> /*Notice*/) {}

    // The rest of a sign-in without an account, for services that have one; the others say NotConfigured at
    // once. Every Done runs once, as above.
    // Makes this PC's device id; DuplicateNotAllowed when it has one already.
    virtual void CreateDeviceId(const FString& /*DeviceModel*/, FSignInDone Done) { Refuse(Done); }
    // Signs in with this PC's device id, shown by DisplayName; InvalidUser when there is no device id yet.
    virtual void SignIn(const FString& /*DisplayName*/, FSignInDone Done) { Refuse(Done); }
    // The signed-in player's stats by name; a stat never given counts as 0.
    virtual void QueryStats(const TArray<FString>& /*StatNames*/, FStatsDone Done)
    {
        if (Done)
        {
            Done(EOnlineResult::NotConfigured, {});
        }
    }
    // Adds the amounts to the signed-in player's stats.
    virtual void IngestStats(const TArray<std::pair<FString, int32>>& /*Amounts*/, FSignInDone Done) { Refuse(Done); }
    // Tells the services that this player hosts a game on Port, so that joiners with their join code find it.
    virtual void AnnounceHost(int32 /*Port*/, FSignInDone Done) { Refuse(Done); }
    // The address ("ip:port") of the game hosted under a join code; NotFound when none is.
    virtual void FindHost(const FString& /*JoinCode*/, FJoinAddressDone Done)
    {
        if (Done)
        {
            Done(EOnlineResult::NotConfigured, FString());
        }
    }

    // A ticket that shows the host signed in as HostUserId who this player is (FJoinAddressDone's text is the
    // ticket). It is a secret between the two: never logged.
    virtual void MakeLinkTicket(const FString& /*HostUserId*/, FJoinAddressDone Done)
    {
        if (Done)
        {
            Done(EOnlineResult::NotConfigured, FString());
        }
    }
    // Who showed this host the ticket: the text is their product user id; NotFound when the ticket proves
    // nobody to this host (made for another, lapsed, or never made).
    virtual void CheckLinkTicket(const FString& /*Ticket*/, FJoinAddressDone Done)
    {
        if (Done)
        {
            Done(EOnlineResult::NotConfigured, FString());
        }
    }

private:
    static void Refuse(const FSignInDone& Done)
    {
        if (Done)
        {
            Done(EOnlineResult::NotConfigured);
        }
    }
};

// The process's services: the installed ones, else the built-in ones that are not configured.
TSharedRef<IOnlineServices> GetOnlineServices();
// Installs services for the rest of the process (null: back to the built-in ones). Game thread only.
void SetOnlineServices(TSharedPtr<IOnlineServices> Services);
