// Sending finished games to the online boards, one at a time, after the score record was checked against what the
// services hold; and the board probe, which walks the whole chain once.
#include "BwLog.h"
#include "Config/ConfigCacheIni.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Online/BwEpicOnlineSubsystem.h"
#include "Online/BwOnlineLog.h"
#include "Online/BwOnlineLogRecord.h"
#include "Online/BwScoreReporter.h"
#include "OnlineServices.h"
#include "Profile/BwOnlineStanding.h"
#include "Profile/BwScoreLedger.h"
#include "Rules/BwMapList.h"
#include "UObject/WeakObjectPtr.h"
#include "Json/JsonObject.h"
#include "Json/JsonValue.h"

namespace BwOnlineScoresPrivate
{
// Offers every recorded game to the subsystem's sender; the game's own details are read from the score record.
class FGameRecordedHook final : public IBwScoreReporter
{
public:
    explicit FGameRecordedHook(UBwEpicOnlineSubsystem* InOnline) : Online(InOnline) {}
    // Both arguments are ignored: the call is only a nudge. SendNextGame picks the first unsent
    // game in the score record, which may be an older one whose sending failed, so the new game
    // must already be recorded when this is called.
    void SubmitScore(const FString&, const FBwScoreRecord&) override
    {
        if (UBwEpicOnlineSubsystem* const Self = Online.Get())
        {
            Self->SendNextGame();
        }
    }

private:
    // Weak, so that the hook doesn't keep the subsystem alive; a call after the subsystem is gone
    // does nothing.
    TWeakObjectPtr<UBwEpicOnlineSubsystem> Online;
};

TSharedPtr<FJsonObject> WhyField(const FString& Why)
{
    return BwMakeJsonWithField("why", MakeShared<FJsonValueString>(Why));
}

const char* VerdictName(const EBwRecordVerdict Verdict)
{
    switch (Verdict)
    {
    case EBwRecordVerdict::Agrees:
        return "agrees";
    case EBwRecordVerdict::Wait:
        return "wait";
    case EBwRecordVerdict::Adopt:
        return "adopt";
    case EBwRecordVerdict::Flag:
        break;
    }
    // Flag leaves the switch to end here, so the function has an answer for any value. The names
    // become the outcome of the log's "recordCheck" step.
    return "flag";
}

const char* YesNo(const bool bYes)
{
    return bYes ? "yes" : "no";
}
} // namespace BwOnlineScoresPrivate

// Needs SendsScores to be true in the engine config and no named profile slot on the command line:
// -BwProfileSlot=Test gives false whatever the config says. A missing config or key gives false
// too.
bool BwCopySendsScores()
{
    bool bSends = false;
    FString ProfileSlot;
    return GConfig && GConfig->GetBool("EOSSDK.Platform.Brambleward", "SendsScores", bSends, GEngineIni) && bSends &&
           !(FParse::Value(FCommandLine::Get(), "BwProfileSlot=", ProfileSlot) && !ProfileSlot.IsEmpty());
}

// Runs a chain in which each step starts from the answer to the one before: name, totals,
// sanctions, then ApplyScoreRecordCheck, which alone may open sending. A failed name or sanctions
// query doesn't stop the chain; failed totals do, because the score record then has nothing to be
// compared with.
void UBwEpicOnlineSubsystem::StartScorePath()
{
    using namespace BwOnlineScoresPrivate;
    const UBwScoreLedger* const Ledger = UBwScoreLedger::Load();
    // Read before anything is asked of the services, so a player flagged in an earlier run is off
    // the boards from the start.
    bOffBoards = Ledger->FindFlagged(OffBoardsReason);
    GameRecordedHook = MakeShared<FGameRecordedHook>(this);
    // The hook may be called before the chain has finished. SendNextGame then returns because
    // bMaySendScores is not set, the game stays unsent in the record, and the SendNextGame call
    // that ends ApplyScoreRecordCheck picks it up.
    BwSharedOnlineState::Get().Set(GameRecordedHook);
    // The answers can come after the subsystem is gone, so each callback holds this weak pointer
    // and looks it up again before touching a member.
    const TWeakObjectPtr<UBwEpicOnlineSubsystem> Weak(this);
    GiveBoardsName(
        [Weak]
        {
            UBwEpicOnlineSubsystem* const Self = Weak.Get();
            if (!Self)
            {
                return;
            }
            Self->QueryTotals(
                [Weak](const bool bRead, const FBwOnlineStanding& Read, const FString& Why)
                {
                    UBwEpicOnlineSubsystem* const Self = Weak.Get();
                    if (!Self)
                    {
                        return;
                    }
                    if (!bRead)
                    {
                        UE_LOG(LogBwCore, Warning,
                               "Online boards: couldn't read your totals from Epic (%s), so no scores go this time; "
                               "they wait for the next start.",
                               *Why);
                        BwAppendOnlineLog("totals", "failed", WhyField(Why));
                        return;
                    }
                    Self->QuerySanctions(Self->EpicId,
                                         [Weak, Read](const bool bAsked, const bool bBarred)
                                         {
                                             if (UBwEpicOnlineSubsystem* const Self = Weak.Get())
                                             {
                                                 FBwOnlineStanding Totals = Read;
                                                 // A sanctions query that failed counts as no
                                                 // sanction, and the check goes on with the totals
                                                 // alone.
                                                 Totals.bSanctioned = bAsked && bBarred;
                                                 Self->ApplyScoreRecordCheck(Totals);
                                             }
                                         });
                });
        });
}

// Asks for the lifetime, flagged and endless stats in one query. Done runs once on each path; when
// not signed in it runs before this method returns, so a caller must have its own state ready
// beforehand.
void UBwEpicOnlineSubsystem::QueryTotals(TFunction<void(bool, const FBwOnlineStanding&, const FString&)> Done)
{
    IOnlineServices* const Services = GetPlatformHandle();
    if (!Services || EpicId.IsEmpty())
    {
        Done(false, FBwOnlineStanding(), "not signed in");
        return;
    }
    TArray<FString> Names = {BwLifetimeStatName, BwFlaggedStatName};
    for (const FBwEndlessBoardRow& Row : BwEndlessBoardRows())
    {
        Names.push_back(Row.StatName);
    }
    Services->QueryStats(Names,
                         [Done](const EOnlineResult Result, const TMap<FString, int64>& Stats)
                         {
                             FBwOnlineStanding Totals;
                             if (Result != EOnlineResult::Success)
                             {
                                 Done(false, Totals, LexToString(Result));
                                 return;
                             }
                             // A stat missing from the answer is 0, so a player who has never sent
                             // a score reads as all zeros and not as a failure.
                             const auto StatOf = [&Stats](const FString& Name)
                             {
                                 const auto Found = Stats.find(Name);
                                 return Found != Stats.end() ? Found->second : 0;
                             };
                             Totals.LifetimePoints = StatOf(BwLifetimeStatName);
                             Totals.bOffBoardsBefore = StatOf(BwFlaggedStatName) > 0;
                             for (const FBwEndlessBoardRow& Row : BwEndlessBoardRows())
                             {
                                 // Keyed by the map key, which is how BwEndlessBestsText looks the
                                 // bests up; another spelling would print 0 there.
                                 Totals.EndlessBests[BwMapKey(Row.MapType).ToString()] = StatOf(Row.StatName);
                             }
                             Done(true, Totals, FString());
                         });
}

// Done gets the result's text on success as well, so callers must go by the flag and not by
// whether the text is empty. Like QueryTotals, it can call Done before returning. The callback
// holds only Done, so a caller that uses the subsystem in it needs its own weak pointer.
void UBwEpicOnlineSubsystem::IngestStats(const TArray<std::pair<FString, int32>>& Amounts,
                                         TFunction<void(bool, const FString&)> Done)
{
    IOnlineServices* const Services = GetPlatformHandle();
    if (!Services || EpicId.IsEmpty())
    {
        Done(false, "not signed in");
        return;
    }
    Services->IngestStats(Amounts, [Done](const EOnlineResult Result)
                          { Done(Result == EOnlineResult::Success, LexToString(Result)); });
}

// Compares the local score record with the services' totals and acts on the verdict. Wait and Flag
// return with sending still closed; Adopt and Agrees first settle the record, then save it, and
// only then open sending.
void UBwEpicOnlineSubsystem::ApplyScoreRecordCheck(const FBwOnlineStanding& Totals)
{
    using namespace BwOnlineScoresPrivate;
    UBwScoreLedger* const Ledger = UBwScoreLedger::Load();
    const FBwRecordCheck Check = BwCheckScoreRecord(*Ledger, EpicId, Totals);
    int32 BrokenAt = -1;
    // The chain is verified here for the log line; which branch runs below rests on Check.Verdict.
    // BrokenAt is logged only when the chain doesn't hold.
    const bool bChainHolds = Ledger->Verify(&BrokenAt);
    const TSharedRef<FJsonObject> Fields = MakeShared<FJsonObject>();
    Fields->SetBoolField("chainHolds", bChainHolds);
    if (!bChainHolds)
    {
        Fields->SetNumberField("brokenAt", BrokenAt);
    }
    Fields->SetNumberField("entries", static_cast<double>(Ledger->Entries.size()));
    Fields->SetNumberField("pending", static_cast<double>(Ledger->GetUnsentGames().size()));
    Fields->SetNumberField("epicLifetime", static_cast<double>(Totals.LifetimePoints));
    Fields->SetBoolField("sanctioned", Totals.bSanctioned);
    Fields->SetStringField("reason", Check.Reason);
    Fields->SetNumberField("landed", static_cast<double>(Check.Landed.size()));
    Fields->SetNumberField("covered", static_cast<double>(Check.Covered.size()));
    // Written before the switch, so the verdicts that return early leave a line too, and "pending"
    // counts the unsent games as they were before any are marked below.
    BwAppendOnlineLog("recordCheck", VerdictName(Check.Verdict), Fields);
    switch (Check.Verdict)
    {
    case EBwRecordVerdict::Wait:
        UE_LOG(LogBwCore, Log, "Online boards: %s No scores go this time.", *Check.Reason);
        return;
    case EBwRecordVerdict::Flag:
        TakeOffBoards(Check.Reason);
        return;
    case EBwRecordVerdict::Adopt:
        Ledger->AdoptTotals(EpicId, Totals);
        for (const int32 Covered : Check.Covered)
        {
            Ledger->MarkCovered(Covered, EpicId);
        }
        UE_LOG(LogBwCore, Log,
               "Online boards: a new score record on a PC Epic knows: it takes Epic's totals (%lld lifetime; best "
               "endless: %s).",
               static_cast<long long>(Totals.LifetimePoints), *BwEndlessBestsText(Totals));
        break;
    case EBwRecordVerdict::Agrees:
        // These are games the services already hold, for example one that was sent just before its
        // mark couldn't be saved. Marking them sent keeps SendNextGame from sending them a second
        // time.
        for (const int32 Landed : Check.Landed)
        {
            Ledger->AppendSent(Landed, EpicId);
        }
        UE_LOG(LogBwCore, Log, "Online boards: your score record agrees with Epic (%lld lifetime points)%s.",
               static_cast<long long>(Totals.LifetimePoints),
               Check.Landed.empty()
                   ? ""
                   : *FString::Printf("; %d game(s) it had were marked sent", static_cast<int32>(Check.Landed.size())));
        break;
    }
    // The marks must be on disk before anything is sent. If they were lost, the next start would
    // work from a record that doesn't know which games were settled.
    if (!Ledger->Save())
    {
        UE_LOG(LogBwCore, Warning, "Online boards: couldn't save the score record, so no scores go this time.");
        BwAppendOnlineLog("recordSave", "failed", nullptr);
        return;
    }
    bMaySendScores = true;
    SendNextGame();
}

// Takes this player off the boards on this PC at once, without waiting for the services: the flag
// and reason are set first, since SendNextGame stops on the flag.
void UBwEpicOnlineSubsystem::TakeOffBoards(const FString& Reason)
{
    using namespace BwOnlineScoresPrivate;
    bOffBoards = true;
    OffBoardsReason = Reason;
    UBwScoreLedger* const Ledger = UBwScoreLedger::Load();
    FString Note;
    // The record gets one flagged entry however often this runs. StartScorePath finds it at the
    // next start and restores the flag and its reason.
    if (!Ledger->FindFlagged(Note))
    {
        Ledger->AppendFlagged(EpicId, Reason);
        Ledger->Save();
    }
    UE_LOG(LogBwCore, Warning, "Online boards: off them: %s", *Reason);
    BwAppendOnlineLog("offBoards", "flagged", WhyField(Reason));
    // The callback only logs and touches no member, so it needs no weak pointer.
    IngestStats({{BwFlaggedStatName, 1}},
                [](const bool bSent, const FString& Why)
                {
                    if (!bSent)
                    {
                        UE_LOG(LogBwCore, Warning,
                               "Online boards: couldn't tell Epic (%s); the next start tries again.", *Why);
                    }
                });
    // The views are rebuilt before the broadcast, so listeners that read them in response see the
    // new ones.
    RebuildBoardViews();
    OnBoardsChanged.Broadcast();
}

// Sends at most one game per call. The callback of a successful send calls it again, so a backlog
// of three games goes out as three sends in a row, and a fourth call finds nothing left and
// refreshes the boards.
void UBwEpicOnlineSubsystem::SendNextGame()
{
    using namespace BwOnlineScoresPrivate;
    // A call during a send is dropped without loss: the game it was made for is in the record, and
    // the callback looks there again once the send succeeds.
    if (!bMaySendScores || bOffBoards || bSending || Status != EBwOnlineStatus::SignedIn)
    {
        return;
    }
    UBwScoreLedger* const Ledger = UBwScoreLedger::Load();
    const FBwLedgerEntry* Chosen = nullptr;
    TArray<std::pair<FString, int32>> Amounts;
    for (const int32 Index : Ledger->GetUnsentGames())
    {
        const FBwLedgerEntry& Entry = Ledger->Entries[static_cast<size_t>(Index)];
        const FBwEndlessBoardRow* const Row = BwEndlessBoardOfMap(Entry.GetMapOrDefault());
        const int32 Lifetime = BwClampPoints(Entry.Points);
        // A map without an endless board gives 0 here, which also guards Row: it is used below
        // only when Endless is at least 1, and then it can't be null.
        const int64 Endless = Row ? Entry.EndlessBoardScore() : 0;
        if (Lifetime > 0 || Endless > 0)
        {
            // The lifetime amount goes along even when it is 0. A Valley game with 350 points and
            // an endless score of 200 sends LifetimeScore 350 and EndlessScore 200; on a map
            // without an endless board only the 350 goes.
            Amounts.push_back({BwLifetimeStatName, Lifetime});
            if (Endless >= 1)
            {
                Amounts.push_back({Row->StatName, BwClampPoints(Endless)});
            }
            Chosen = &Entry;
            break;
        }
        // A game worth nothing on either board is marked sent without a request; otherwise it
        // would be looked at again on every call.
        Ledger->AppendSent(Index, EpicId);
    }
    if (!Chosen)
    {
        // Keeps the marks the loop may have made for games worth nothing.
        Ledger->Save();
        // The boards are read again once the backlog is empty, not after each game of it.
        if (bSentSinceRefresh)
        {
            bSentSinceRefresh = false;
            if (Status == EBwOnlineStatus::SignedIn && !bBoardsLoading)
            {
                RefreshBoards();
            }
        }
        return;
    }
    // The answer comes later, when the record may have changed, so the callback gets copies and
    // not the pointer into Entries.
    const int32 HeldIndex = Chosen->Index;
    const FString HeldMatch = Chosen->MatchId;
    const int64 HeldPoints = Chosen->Points;
    Ledger->Save();
    // Set before the call, because IngestStats may run the callback before it returns, and the
    // callback clears the flag. Set afterwards, it would stay true and block every later send.
    bSending = true;
    const TWeakObjectPtr<UBwEpicOnlineSubsystem> Weak(this);
    IngestStats(Amounts,
                [Weak, HeldIndex, HeldMatch, HeldPoints](const bool bSent, const FString& Why)
                {
                    UBwEpicOnlineSubsystem* const Self = Weak.Get();
                    if (!Self)
                    {
                        return;
                    }
                    Self->bSending = false;
                    // Nothing is retried from here: the game stays unsent and the next call finds
                    // it again.
                    if (!bSent)
                    {
                        UE_LOG(LogBwCore, Warning,
                               "Online boards: couldn't send game %s (%s); it goes after the next game or start.",
                               *HeldMatch, *Why);
                        const TSharedRef<FJsonObject> Fields = MakeShared<FJsonObject>();
                        Fields->SetStringField("match", HeldMatch);
                        Fields->SetStringField("why", Why);
                        BwAppendOnlineLog("send", "failed", Fields);
                        return;
                    }
                    UBwScoreLedger* const Ledger = UBwScoreLedger::Load();
                    // Makes sure the index still names the game that was sent, so that another
                    // game isn't marked in its place. The range is tested before the entry is
                    // read.
                    const bool bSame = HeldIndex >= 0 && HeldIndex < static_cast<int32>(Ledger->Entries.size()) &&
                                       Ledger->Entries[static_cast<size_t>(HeldIndex)].MatchId.Equals(
                                           HeldMatch, ESearchCase::IgnoreCase);
                    // Evaluated left to right: nothing is marked unless the entry matches, and
                    // nothing is saved unless the mark was made.
                    if (!bSame || !Ledger->AppendSent(HeldIndex, Self->EpicId) || !Ledger->Save())
                    {
                        UE_LOG(LogBwCore, Warning,
                               "Online boards: sent game %s, but couldn't mark it in the score record; the next "
                               "start will.",
                               *HeldMatch);
                        BwAppendOnlineLog("send", "sentNotMarked",
                                          BwMakeJsonWithField("match", MakeShared<FJsonValueString>(HeldMatch)));
                        // The services have the game but the record may not say so. Another call
                        // could choose the same game and send it twice, so sending stays closed
                        // until a record check opens it again.
                        Self->bMaySendScores = false;
                        return;
                    }
                    UE_LOG(LogBwCore, Log, "Online boards: sent game %s (%lld lifetime points).", *HeldMatch,
                           static_cast<long long>(HeldPoints));
                    const TSharedRef<FJsonObject> Fields = MakeShared<FJsonObject>();
                    Fields->SetStringField("match", HeldMatch);
                    Fields->SetNumberField("points", static_cast<double>(HeldPoints));
                    BwAppendOnlineLog("send", "ok", Fields);
                    // Set before the call below, which reads it when no game is left.
                    Self->bSentSinceRefresh = true;
                    Self->SendNextGame();
                });
}

// Done runs whether or not the name was taken, because the steps after it don't depend on the
// name. It is left out only when the subsystem is gone by the time the answer comes.
void UBwEpicOnlineSubsystem::GiveBoardsName(TFunction<void()> Done)
{
    using namespace BwOnlineScoresPrivate;
    IOnlineServices* const Services = GetPlatformHandle();
    if (!Services)
    {
        // The chain goes on without services as well; QueryTotals then reports "not signed in" to
        // its caller.
        Done();
        return;
    }
    const FString Name = GetBoardName();
    const TWeakObjectPtr<UBwEpicOnlineSubsystem> Weak(this);
    // The services take the name with a sign-in, as the renewals do.
    Services->SignInAgain(Name,
                          [Weak, Name, Done](const EOnlineResult Result)
                          {
                              if (!Weak.Get())
                              {
                                  return;
                              }
                              if (Result == EOnlineResult::Success)
                              {
                                  UE_LOG(LogBwCore, Log, "Online boards: your name on them is \"%s\".", *Name);
                                  BwAppendOnlineLog("boardName", "ok", nullptr);
                              }
                              else
                              {
                                  UE_LOG(LogBwCore, Warning,
                                         "Online boards: couldn't give them your name (%s); they keep the last one.",
                                         LexToString(Result));
                                  BwAppendOnlineLog("boardName", "failed", WhyField(LexToString(Result)));
                              }
                              Done();
                          });
}

// Walks name, totals, sanctions, a send of zeros and a board refresh, logging what each gave. A
// step that fails is logged and the next one still runs, so one probe shows the state of every
// link. The steps are written last first, because each lambda captures the one that follows it.
void UBwEpicOnlineSubsystem::RunBoardProbe()
{
    using namespace BwOnlineScoresPrivate;
    // Whether this copy sends scores is only reported; the probe runs either way.
    UE_LOG(LogBwCore, Log, "Board probe: signed in as %s (sends scores here: %s); giving the boards your name.",
           *EpicId, YesNo(BwCopySendsScores()));
    const TWeakObjectPtr<UBwEpicOnlineSubsystem> Weak(this);
    const auto Finish = [Weak]
    {
        UBwEpicOnlineSubsystem* const Self = Weak.Get();
        if (!Self)
        {
            return;
        }
        Self->RefreshBoards(
            [Weak]
            {
                const UBwEpicOnlineSubsystem* const Self = Weak.Get();
                if (!Self)
                {
                    return;
                }
                UE_LOG(LogBwCore, Log, "Board probe: %d player(s) flagged, %d sanction(s) read.",
                       static_cast<int32>(Self->FlaggedPlayers.size()),
                       static_cast<int32>(Self->BoardSanctions.size()));
                // Bounded by the views' own size too, since there may be fewer views than boards.
                for (int32 Index = 0; Index < BwNumBoards && Index < static_cast<int32>(Self->BoardViews.size());
                     ++Index)
                {
                    const FBwBoardView& View = Self->BoardViews[static_cast<size_t>(Index)];
                    // A YourRank of 0 means not on the board. A rank can be deeper than the rows
                    // listed below: "#37 with 340" may stand beside "10 place(s) shown".
                    const FString Place = View.YourRank < 1 ? FString("not on it")
                                                            : FString::Printf("#%d with %lld", View.YourRank,
                                                                              static_cast<long long>(View.YourScore));
                    UE_LOG(LogBwCore, Log, "Board probe: board %s: %s", BwBoardLeaderboardId(Index),
                           View.bOk ? *FString::Printf("%d place(s) shown, you're %s.",
                                                       static_cast<int32>(View.Rows.size()), *Place)
                                    : *View.Message);
                    for (const FBwBoardRow& Row : View.Rows)
                    {
                        UE_LOG(LogBwCore, Log, "Board probe:   #%d %s %lld%s", Row.Rank, *Row.Name,
                               static_cast<long long>(Row.Score), Row.bYou ? " (you)" : "");
                    }
                }
                UE_LOG(LogBwCore, Log, "Board probe: done.");
            });
    };
    const auto SendZeros = [Weak, Finish]
    {
        UBwEpicOnlineSubsystem* const Self = Weak.Get();
        if (!Self)
        {
            return;
        }
        // Uses the same stats as real games and the flag, so the sending path is tried with their
        // real names. Zeros neither flag nor place anyone: QueryTotals takes only a count above 0
        // as flagged, and the views show only scores above 0.
        TArray<std::pair<FString, int32>> Zeros = {{BwLifetimeStatName, 0}, {BwFlaggedStatName, 0}};
        for (const FBwEndlessBoardRow& Row : BwEndlessBoardRows())
        {
            Zeros.push_back({Row.StatName, 0});
        }
        Self->IngestStats(Zeros,
                          [Finish](const bool bSent, const FString& Why)
                          {
                              UE_LOG(LogBwCore, Log, "Board probe: sending zeros: %s",
                                     bSent ? "sent." : *FString::Printf("couldn't (%s).", *Why));
                              Finish();
                          });
    };
    GiveBoardsName(
        [Weak, SendZeros]
        {
            UBwEpicOnlineSubsystem* const Self = Weak.Get();
            if (!Self)
            {
                return;
            }
            Self->QueryTotals(
                [Weak, SendZeros](const bool bRead, const FBwOnlineStanding& Totals, const FString& Why)
                {
                    // Logged before the subsystem is looked up, so the totals are reported even if
                    // it is gone by now.
                    UE_LOG(LogBwCore, Log, "Board probe: your totals: %s",
                           bRead ? *FString::Printf("lifetime %lld; best endless: %s; flagged %s.",
                                                    static_cast<long long>(Totals.LifetimePoints),
                                                    *BwEndlessBestsText(Totals), YesNo(Totals.bOffBoardsBefore))
                                 : *FString::Printf("couldn't read them (%s).", *Why));
                    UBwEpicOnlineSubsystem* const Self = Weak.Get();
                    if (!Self)
                    {
                        return;
                    }
                    Self->QuerySanctions(Self->EpicId,
                                         [SendZeros](const bool bAsked, const bool bBarred)
                                         {
                                             // bAsked is tested first, because bBarred says
                                             // nothing when the sanctions couldn't be read.
                                             UE_LOG(LogBwCore, Log, "Board probe: your sanctions: %s",
                                                    !bAsked   ? "couldn't read them."
                                                    : bBarred ? "off the boards."
                                                              : "none on the boards.");
                                             SendZeros();
                                         });
                });
        });
}
