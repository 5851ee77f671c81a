#pragma once

#include "Containers/Containers.h"
#include "Containers/Ticker.h"
#include "CoreTypes.h"
#include "Delegates/Delegate.h"
#include "Online/BwOnlineBoards.h"
#include "Rules/BwGameTypes.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "Text/Text.h"
#include "UObject/ObjectMacros.h"
#include "UObject/WeakObjectPtr.h"

#include "BwEpicOnlineSubsystem.generated.h"

class IOnlineServices;
class IBwScoreReporter;
class UNetDriver;
class UWorld;
enum class EOnlineResult : uint8;
struct FBwOnlineStanding;

DECLARE_MULTICAST_DELEGATE(FBwOnOnlineChanged);

class UBwEpicOnlineSubsystem;

// A run nobody plays by hand: unattended, never drawn (-nullrhi, a commandlet), -BwAutoPlay, or -BwProfileSlot= with
// a value.
bool BwIsAutomatedRun();

// Whether this copy sends its finished games to the online boards: SendsScores=True in the online ids' section
// ([EOSSDK.Platform.Brambleward]), and no -BwProfileSlot= test profile. Other copies only read the boards.
bool BwCopySendsScores();

// What one sanction query's reply handler holds: the subsystem that asked (weakly), the player asked about, and
// the batch's shared count of replies still to come and its completion. Every handler of a batch shares the
// count and the completion.
struct FBwSanctionReply
{
    TWeakObjectPtr<UBwEpicOnlineSubsystem> Subsystem;
    FString UserId;
    TSharedRef<int32> Outstanding;
    TSharedRef<TFunction<void()>> Complete;
};

// The online services for the whole run: its sign-in status, and the online boards with the players who are
// hidden from them. Without configured services it stays Off and every game is on the home network only.
// Game thread only.
UCLASS()
class UBwEpicOnlineSubsystem : public UGameInstanceSubsystem
{
    GENERATED_BODY()
public:
    // The subsystem of the object's game instance; null without one.
    static UBwEpicOnlineSubsystem* Get(const UObject* WorldContextObject);

    void Initialize(FSubsystemCollectionBase& Collection) override;
    void Deinitialize() override;

    // -BwOffline, or an automated run without -BwOnline.
    static bool IsOffForThisRun();
    // ProductId, ClientSecret and ServiceUrl (the online service's address) are all set in
    // [EOSSDK.Platform.Brambleward] of the engine configuration.
    static bool HasProductIds();

    void SetStatus(EBwOnlineStatus NewStatus, const FText& NewStatusText);
    // The services to ask; null when none are configured for this run.
    IOnlineServices* GetPlatformHandle() const;

    // The boards (BwOnlineBoards.cpp).
    // Refreshes the boards when signed in and no read runs; unless forced, at most once a minute.
    void RequestBoards(bool bForce);
    // Reads the flagged board, the four boards in turn, then checks the shown players' sanctions.
    void RefreshBoards(TFunction<void()> Completion = nullptr);
    // Reads one leaderboard; Done gets the read, failed with its reason when it can't be made.
    void QueryBoardRanks(const FString& LeaderboardId, TFunction<void(const FBwBoardRead&)> Done);
    // The last step of a read: asks, all at once, about every shown player without a verdict, then finishes.
    void CheckBoardSanctions(TFunction<void()> Completion);
    // Asks whether the player is barred from the boards; Handler gets (succeeded, barred) exactly once.
    void QuerySanctions(const FString& UserId, TFunction<void(bool, bool)> Handler);
    // One sanction query's reply: records the verdict and, on the batch's last reply, finishes the read.
    static void OnSanctionChecked(const FBwSanctionReply& Reply, bool bSucceeded, bool bBarred);
    // Ends a read: shows the boards without flagged and barred players, tells listeners, runs Completion.
    void FinishBoardRead(const TFunction<void()>& Completion);
    // Remakes the four views from the stored reads.
    void RebuildBoardViews();

    // The name on the boards (BwBoardName.cpp): the profile's when longer than one character, else "Player " and
    // the first four characters of the signed-in user id.
    FString GetBoardName() const;
    // Keeps the name, cleaned (BwCleanBoardName), in the profile and saves it; a signed-in copy that sends scores
    // also gives it to the boards and reads them again.
    void SetBoardName(const FString& Name);

    FBwOnOnlineChanged OnStatusChanged;
    // Raised when a board read starts or ends and when the views change.
    FBwOnOnlineChanged OnBoardsChanged;
    TSharedPtr<IOnlineServices> OnlineServices;
    EBwOnlineStatus Status = EBwOnlineStatus::Off;
    FText StatusText;
    // This PC's product user id in lower case; empty until signed in.
    FString EpicId;
    bool bOffBoards = false;
    FString OffBoardsReason;
    bool bBoardsLoading = false;
    // When the last refresh started (FPlatformTime::Seconds); below 0 when never.
    double BoardsReadAt = -1.0;
    // Product user ids with a score above 0 on the flagged board (FString compares without case).
    TSet<FString> FlaggedPlayers;
    // Product user id to whether an active sanction bars them from the boards; kept for the whole run.
    TMap<FString, bool> BoardSanctions;
    TArray<FBwBoardRead> BoardReads;
    TArray<FBwBoardView> BoardViews;

    // Sign-in renewal (BwSignInRenewal.cpp). A sign-in lasts about an hour: it is renewed on a schedule, when the
    // services say it is about to lapse, and 20 s after a renewal that failed; one renewal at a time, and only
    // while signed in. Returns the services asked (null without any).
    IOnlineServices* RenewSignIn(const FString& Reason);
    // Once signed in: the lapse notice and the repeating renewal, every -BwSignInRefresh= seconds (at least 5),
    // else every 1,500 s. A second call does nothing.
    void ScheduleSignInRefresh();
    // The lapse notice's renewal, at most once per renewal interval: a sign-in that lasts less than the notice's lead
    // brings the notice back at once after every renewal, which would sign in again on every tick.
    void RenewOnLapseNotice();
    void OnSignInRenewed(const FString& Reason, EOnlineResult Result);
    void StopSignInRefresh();
    static float GetSignInRefreshSeconds();
    // A renewal's request is out.
    bool bRenewing = false;
    // When the last sign-in or renewal succeeded (FPlatformTime::Seconds).
    double SignedInAt = 0.0;
    // When the lapse notice last asked for a renewal (FPlatformTime::Seconds); below 0 when never.
    double LapseRenewedAt = -1.0;
    bool bLapseNoticeSet = false;
    FTSTicker::FDelegateHandle RefreshTicker;
    FTSTicker::FDelegateHandle RetryTicker;

    // Sign-in with this PC's device id (BwEpicOnlineSubsystem.cpp): a PC without one makes it once and logs in
    // again.
    void SignIn(bool bDeviceIdMade);
    void OnSignInComplete(EOnlineResult Result, bool bDeviceIdMade);
    void CreateDeviceId();
    void OnDeviceIdCreated(bool bSucceeded, const FString& Reason);
    void OnSignedIn();
    // A sign-in that couldn't be renewed in time: online play ends for this run.
    void OnSignInLapsed();
    // Tells the services where this PC hosts a game over the internet, so that its join code finds it.
    void AnnounceHostedGame(UWorld* World);
    // The address of the game hosted under a join code; Done gets it, or empty with why.
    void FindHostOfCode(const FString& JoinCode, TFunction<void(const FString& Address, const FText& Why)> Done);

    // Links to other players' games over the internet (BwPeerLinks.cpp). Once signed in this PC hears when a link
    // to a player known by their Epic id opens or closes, and checks the tickets joiners show it.
    void AddLinkNotices();
    void RemoveLinkNotices();
    // A link closed: unless this PC closed it, the peer's game connection is looked at.
    void OnPeerLinkClosed(UNetDriver& Driver, const FString& RemoteId, int32 Reason);
    // Only a new link counts: the peer came back, so an old connection of theirs is dead.
    void OnPeerLinkEstablished(UNetDriver& Driver, const FString& RemoteId, bool bNewLink);
    // The peer's link is gone. On a host: their game connections silent for QuietSeconds close now, so they can
    // join again straight away. On a joiner: OnHostLinkClosed after QuietSeconds, once the engine has settled.
    void OnPeerLinkGone(const FString& RemoteId, const FString& Reason, double QuietSeconds);
    // Ends the game on this joiner when its host's connection is the peer's and has been silent QuietSeconds,
    // unless this PC is following the host into a new game.
    void OnHostLinkClosed(const FString& RemoteId, const FString& Reason, double QuietSeconds);
    // Asks the service for the ticket that shows the join code's host at Address who this player is; Done runs
    // once, whatever the answer (without one, the host knows this player by address).
    void TakeLinkTicket(const FString& HostCode, const FString& Address, TFunction<void()> Done);
    // The registered notices' ids; 0 when none.
    uint64 LinkClosedNotice = 0;
    uint64 LinkEstablishedNotice = 0;

    // Sending finished games to the boards (BwOnlineScores.cpp).
    // The score path of a sign-in: off-the-boards state, the game-recorded hook, the name, the record check.
    void StartScorePath();
    // Reads this player's totals; Done gets (succeeded, totals, why).
    void QueryTotals(TFunction<void(bool, const FBwOnlineStanding&, const FString&)> Done);
    // Adds the amounts to this player's stats; Done gets (succeeded, the result's text).
    void IngestStats(const TArray<std::pair<FString, int32>>& Amounts, TFunction<void(bool, const FString&)> Done);
    void ApplyScoreRecordCheck(const FBwOnlineStanding& Totals);
    void TakeOffBoards(const FString& Reason);
    // Sends the oldest unsent game that has something to send.
    void SendNextGame();
    // Tells the boards this player's name (GetBoardName); Done runs after, whatever the outcome.
    void GiveBoardsName(TFunction<void()> Done);
    // The board probe (-BwBoardProbe) in place of the score path.
    void RunBoardProbe();

    // The process-wide game-recorded hook while the score path runs.
    TSharedPtr<IBwScoreReporter> GameRecordedHook;
    bool bMaySendScores = false;
    bool bSending = false;
    bool bSentSinceRefresh = false;
    FDelegateHandle MapLoadedHandle;

private:
    // Reads board Index and those after it, then checks the sanctions.
    void ReadBoardsFrom(int32 Index, TFunction<void()> Completion);
};
