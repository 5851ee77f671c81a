// The online boards of the online subsystem: reading them, hiding flagged and barred players, the shown views.
#include "BwLog.h"
#include "HAL/PlatformTime.h"
#include "Online/BwEpicOnlineSubsystem.h"
#include "Online/BwOnlineLog.h"
#include "OnlineServices.h"
#include "Json/JsonObject.h"

#include <algorithm>

namespace BwEpicOnlineBoardsPrivate
{
// Wraps a handler so that a services object that answers twice is heard once.
template <class... Args>
TFunction<void(Args...)> OnlyOnce(TFunction<void(Args...)> Handler)
{
    // The flag is shared, so all copies of the returned function count as one. It is set before
    // the handler runs, which also drops an answer that arrives from inside the handler.
    TSharedRef<bool> bCalled = MakeShared<bool>(false);
    return [Handler = std::move(Handler), bCalled](Args... Values)
    {
        if (*bCalled)
        {
            return;
        }
        *bCalled = true;
        if (Handler)
        {
            Handler(Values...);
        }
    };
}

void LogBoardRead(const FString& LeaderboardId, const FBwBoardRead& Read)
{
    const TSharedRef<FJsonObject> Fields = MakeShared<FJsonObject>();
    Fields->SetStringField("board", LeaderboardId);
    Fields->SetNumberField("records", static_cast<double>(Read.Entries.size()));
    if (!Read.bOk)
    {
        Fields->SetStringField("why", Read.Message);
    }
    BwAppendOnlineLog("board", Read.bOk ? "read" : "failed", Fields);
}
} // namespace BwEpicOnlineBoardsPrivate

// Forcing skips only the age check; a missing sign-in or a read already running still stops the
// request.
void UBwEpicOnlineSubsystem::RequestBoards(const bool bForce)
{
    if (Status != EBwOnlineStatus::SignedIn || bBoardsLoading)
    {
        return;
    }
    // A negative BoardsReadAt counts as not read yet, so the first request goes through.
    if (!bForce && BoardsReadAt >= 0.0 && FPlatformTime::Seconds() - BoardsReadAt < BwBoardRefreshSeconds)
    {
        return;
    }
    RefreshBoards();
}

// Runs a chain of callbacks: the flagged players, then each board in turn, then the sanctions,
// then FinishBoardRead. Only that last step clears bBoardsLoading, so a new branch in the chain
// must still lead there or RequestBoards stays blocked.
void UBwEpicOnlineSubsystem::RefreshBoards(TFunction<void()> Completion)
{
    bBoardsLoading = true;
    // Stamped at the start, so a read that fails also holds back unforced requests for the refresh
    // time.
    BoardsReadAt = FPlatformTime::Seconds();
    BoardReads.resize(BwNumBoards);
    OnBoardsChanged.Broadcast();

    const TWeakObjectPtr<UBwEpicOnlineSubsystem> Weak(this);
    // The flagged list comes first because both the choice of sanction checks and the finished
    // views leave out or hide players by it.
    QueryBoardRanks(BwFlaggedLeaderboardId,
                    [Weak, Completion = std::move(Completion)](const FBwBoardRead& Read)
                    {
                        UBwEpicOnlineSubsystem* const Self = Weak.Get();
                        if (!Self)
                        {
                            return;
                        }
                        Self->FlaggedPlayers.clear();
                        for (const FBwBoardEntry& Entry : Read.Entries)
                        {
                            if (Entry.Score > 0)
                            {
                                Self->FlaggedPlayers.insert(Entry.UserId);
                            }
                        }
                        Self->ReadBoardsFrom(0, Completion);
                    });
}

// Reads one board per call and calls itself from the answer. With three boards, say, indexes 0 to
// 2 are queried and index 3 moves on to the sanctions. A failed read is stored like a good one and
// doesn't stop the rest.
void UBwEpicOnlineSubsystem::ReadBoardsFrom(const int32 Index, TFunction<void()> Completion)
{
    if (Index >= BwNumBoards)
    {
        CheckBoardSanctions(std::move(Completion));
        return;
    }
    const TWeakObjectPtr<UBwEpicOnlineSubsystem> Weak(this);
    const FString LeaderboardId = BwBoardLeaderboardId(Index);
    QueryBoardRanks(LeaderboardId,
                    [Weak, Index, LeaderboardId, Completion = std::move(Completion)](const FBwBoardRead& Read)
                    {
                        UBwEpicOnlineSubsystem* const Self = Weak.Get();
                        if (!Self)
                        {
                            return;
                        }
                        Self->BoardReads.resize(BwNumBoards);
                        Self->BoardReads[Index] = Read;
                        BwEpicOnlineBoardsPrivate::LogBoardRead(LeaderboardId, Read);
                        Self->ReadBoardsFrom(Index + 1, Completion);
                    });
}

// Without services the answer comes before this returns, so callers must have their state ready
// before they call.
void UBwEpicOnlineSubsystem::QueryBoardRanks(const FString& LeaderboardId, TFunction<void(const FBwBoardRead&)> Done)
{
    Done = BwEpicOnlineBoardsPrivate::OnlyOnce<const FBwBoardRead&>(std::move(Done));
    IOnlineServices* const Services = GetPlatformHandle();
    if (!Services)
    {
        FBwBoardRead Read;
        Read.Message = "Not signed in.";
        Done(Read);
        return;
    }
    Services->QueryLeaderboardRanks(LeaderboardId, EpicId,
                                    [Done](const EOnlineResult Result, const TArray<FOnlineLeaderboardRecord>& Records)
                                    { Done(BwMakeBoardRead(Result, Records)); });
}

// Asks about players near the top of each board whose standing isn't known yet, and finishes the
// read once the last answer is in.
void UBwEpicOnlineSubsystem::CheckBoardSanctions(TFunction<void()> Completion)
{
    TArray<FString> Ids;
    TSet<FString> Queued;
    const int32 NumReads = std::min(static_cast<int32>(BoardReads.size()), BwNumBoards);
    for (int32 Board = 0; Board < NumReads; ++Board)
    {
        int32 Considered = 0;
        for (const FBwBoardEntry& Entry : BoardReads[Board].Entries)
        {
            if (Entry.Score <= 0 || FlaggedPlayers.contains(Entry.UserId))
            {
                continue;
            }
            // Counts players looked at, not queries sent. With a limit of 10, say, and 4 of the
            // first 10 already known, 6 are queued and the eleventh ends the board.
            if (++Considered > BwMaxSanctionChecksPerBoard)
            {
                break;
            }
            // Queued keeps a player who stands on several boards down to one query.
            if (!BoardSanctions.contains(Entry.UserId) && Queued.insert(Entry.UserId).second)
            {
                Ids.push_back(Entry.UserId);
            }
        }
    }
    // With no query there is no answer to count down, so the read has to be finished here.
    if (Ids.empty())
    {
        FinishBoardRead(Completion);
        return;
    }

    const TWeakObjectPtr<UBwEpicOnlineSubsystem> Weak(this);
    // Holds the full number before the first query goes out. QuerySanctions can answer at once,
    // and a count raised inside the loop could reach zero too early.
    const TSharedRef<int32> Outstanding = MakeShared<int32>(static_cast<int32>(Ids.size()));
    const TSharedRef<TFunction<void()>> Complete = MakeShared<TFunction<void()>>(
        [Weak, Completion = std::move(Completion)]
        {
            if (UBwEpicOnlineSubsystem* const Self = Weak.Get())
            {
                Self->FinishBoardRead(Completion);
            }
        });
    for (const FString& Id : Ids)
    {
        const FBwSanctionReply Reply{Weak, Id, Outstanding, Complete};
        QuerySanctions(Id, [Reply](const bool bSucceeded, const bool bBarred)
                       { OnSanctionChecked(Reply, bSucceeded, bBarred); });
    }
}

// The handler's first value says whether the check worked; the second means something only if it
// did. A failed check gives false for both.
void UBwEpicOnlineSubsystem::QuerySanctions(const FString& UserId, TFunction<void(bool, bool)> Handler)
{
    // The countdown in OnSanctionChecked relies on one answer per query; a second one would finish
    // the read while others are still open.
    Handler = BwEpicOnlineBoardsPrivate::OnlyOnce<bool, bool>(std::move(Handler));
    IOnlineServices* const Services = GetPlatformHandle();
    const FString TargetId = BwEpicIdFromString(UserId);
    if (!Services || TargetId.IsEmpty())
    {
        Handler(false, false);
        return;
    }
    Services->QueryActivePlayerSanctions(
        TargetId, EpicId,
        [Handler](const EOnlineResult Result, const TArray<FOnlinePlayerSanction>& Sanctions)
        {
            if (Result != EOnlineResult::Success)
            {
                Handler(false, false);
                return;
            }
            Handler(true, BwIsBarredFromBoards(Sanctions));
        });
}

void UBwEpicOnlineSubsystem::OnSanctionChecked(const FBwSanctionReply& Reply, const bool bSucceeded, const bool bBarred)
{
    UBwEpicOnlineSubsystem* const Self = Reply.Subsystem.Get();
    if (!Self)
    {
        return;
    }
    // A failed check isn't stored, so the player's standing stays unknown and the next read asks
    // again.
    if (bSucceeded)
    {
        Self->BoardSanctions.insert_or_assign(Reply.UserId, bBarred);
    }
    if (*Reply.Outstanding <= 0)
    {
        return;
    }
    // Failed checks count down too, otherwise one lost answer would keep the boards loading.
    if (--*Reply.Outstanding == 0 && *Reply.Complete)
    {
        (*Reply.Complete)();
    }
}

// The flag and the views are settled before anyone is told, so listeners and Completion see the
// new boards and may ask for another read.
void UBwEpicOnlineSubsystem::FinishBoardRead(const TFunction<void()>& Completion)
{
    bBoardsLoading = false;
    RebuildBoardViews();
    OnBoardsChanged.Broadcast();
    if (Completion)
    {
        Completion();
    }
}

// Builds all views anew from the stored reads. Initialize calls it before anything has been read,
// so there is one view per board even on a run that stays offline.
void UBwEpicOnlineSubsystem::RebuildBoardViews()
{
    BoardReads.resize(BwNumBoards);
    BoardViews.assign(BwNumBoards, FBwBoardView());
    for (int32 Board = 0; Board < BwNumBoards; ++Board)
    {
        BoardViews[Board] =
            BwMakeBoardView(Board, BoardReads[Board], FlaggedPlayers, BoardSanctions, EpicId, bOffBoards);
    }
}
